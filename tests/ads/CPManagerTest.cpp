/*
 * Runs the ad manager against a loopback HTTP server and checks which feed entries survive, which
 * picture and store link it offers, and what a failed request leaves behind. The fixture builds a
 * bare world with its services; Fetch or Run then creates the manager, a first frame sends the
 * feed request, and Settle pumps frames until no request is open. The manager is a single instance
 * that asks for its feed once, so a test with several cases calls Restart between them. The last
 * two tests boot the whole game instead, one reading the bundled feed and one quitting during a
 * stalled request.
 */
#include "LoopbackServer.h"
#include "PictureBytes.h"
#include "RealTimePump.h"
#include "TrackingHttpClient.h"
#include "WarningCapture.h"

#include "ads/CPManager.h"
#include "ads/CPServer.h"
#include "app/GameApp.h"

#include "platform/app/RecordingAppServices.h"
#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/engine/MainThreadQueueSystem.h"
#include "platform/prefs/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>

using game::CPManager;
using testsupport::LoopbackServer;

namespace {

// The app services report this as the running game's id, so a feed entry carrying it counts as the
// game's own and has to be filtered out.
constexpr const char* OwnId = "com.example.cargotruck";
const std::string FeedPath(game::CP_LIVE_FEED_PATH);

// The feed's entries: picture /img/N.png (N + 1 pixels wide) and the store page of `id`.
std::string Entry(int n, const std::string& id) {
    // The "@" is a placeholder that Fetch swaps for the server's base. A test that serves its feed
    // itself has to swap it too. Entry(2, "b") points at /img/2.png, 3 pixels wide, so a picture's
    // width tells which entry it came from.
    return "<ad><imagelink>@/img/" + std::to_string(n) +
           ".png</imagelink><storelink>market://details?id=" + id + "</storelink><identifier>" + id +
           "</identifier></ad>";
}

// Identifiers of the entries left in a list, in order.
std::vector<std::string> Identifiers(const engine::XmlNodeList& list) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < list.Count(); ++i)
        ids.push_back(list.Item(i).FirstChildElement("identifier").InnerText());
    return ids;
}

// Time-outs short enough for a stalled request to end soon.
engine::HttpClientSettings ShortLimits() {
    engine::HttpClientSettings settings;
    settings.Text = {1 << 20, 2, 0.5f};
    settings.Picture = {4 << 20, 2, 0.5f};
    return settings;
}

// A bare world with the services the manager uses, fetching over curl from a loopback server.
class CPManagerTest : public ::testing::Test {
protected:
    // The members' initialisers, Http's included, have run before this body, so the services can
    // be provided here. They must be in the world before a test first asks for the manager.
    CPManagerTest() : Queue(engine::InstallMainThreadQueue(World)) {
        World.Provide<engine::PreferenceStore>(Prefs);
        World.Provide<engine::AppServices>(std::make_shared<engine::RecordingAppServices>(OwnId));
        World.Provide<engine::HttpClient>(Http);
        World.RegisterScene("Menu", [](engine::World&) {});
        World.LoadSceneNow("Menu");
        Restart();
    }

    // A new run of the game: no manager yet, a fresh server with the pictures.
    void Restart() {
        // Exists is asked first because Instance would create a manager just to destroy it. On the
        // constructor's call there is none yet.
        if (CPManager::Exists()) {
            World.Destroy(CPManager::Instance().GetGameObject());
            // One frame follows the destruction, so the old manager is gone before its server is
            // replaced and a later Instance call makes a new one.
            World.Tick(1.0f / 60.0f);
        }
        // Reset first, so that the old server is gone before the new one is built; a plain
        // assignment would have both alive for a moment.
        Server.reset();
        Server = std::make_unique<LoopbackServer>();
        // Provided again on every restart, because the new server has its own base address and the
        // next manager builds its feed link from it.
        World.Provide(std::make_shared<game::CPServer>(game::CPServer{Server->Base(), {}}));
        for (int n = 0; n < 8; ++n)
            Server->Serve("/img/" + std::to_string(n) + ".png", testsupport::PngBytes(n + 1, 1), 200,
                          "image/png");
    }

    // Serves the feed (with "@" standing for the server's base) and runs until the manager's
    // feed request has ended, then a few frames more for pictures.
    CPManager& Fetch(std::string feed) {
        // The search resumes where the base was just inserted, so this ends only as long as the
        // base itself holds no "@". An image link "@/img/0.png" becomes the base followed by
        // "/img/0.png".
        for (size_t at = feed.find('@'); at != std::string::npos; at = feed.find('@', at))
            feed.replace(at, 1, Server->Base());
        // The feed has to be in place before Run, whose first frame already requests it.
        Server->Serve(FeedPath, feed);
        return Run();
    }
    CPManager& Run() {
        // Creates the manager if there is none. The reference handed back is good until the next
        // Restart destroys the object.
        CPManager& manager = CPManager::Instance();
        World.Tick(1.0f / 60.0f); // the first frame sends the feed request
        Settle();
        return manager;
    }
    // Runs until every request of the manager has ended (a stalled one at the client's time-out)
    // and the frames after start no other (the pictures follow the feed).
    void Settle() {
        // Requests can start further requests, so one quiet moment is not enough. If the count is
        // 1 for the feed and the three frames after it start a picture, it becomes 2 and the loop
        // goes round again; when a round adds nothing, it ends.
        size_t made = 0;
        do {
            made = Http->Count();
            EXPECT_TRUE(testsupport::PumpUntil(World, *Queue, [this] { return Http->AllDone(); }));
            for (int i = 0; i < 3; ++i)
                World.Tick(1.0f / 60.0f);
        } while (Http->Count() != made);
    }
    // Runs until the condition holds, however slow the machine, then until all is quiet.
    bool Eventually(const std::function<bool()>& condition) {
        // The result is taken before Settle and the condition is not asked again, so callers
        // repeat their checks afterwards to catch a flag that changed late.
        bool held = testsupport::PumpUntil(World, *Queue, condition);
        Settle();
        return held;
    }

    // The order of these members matters: they are built from top to bottom, so the queue finds
    // its world, and the client finds its queue and settings. They are destroyed in reverse, the
    // world last.
    engine::World World;
    std::shared_ptr<engine::MainThreadQueue> Queue;
    std::shared_ptr<engine::MemoryPreferenceStore> Prefs = std::make_shared<engine::MemoryPreferenceStore>();
    engine::HttpClientSettings Settings = ShortLimits();
    // The wrapper supplies the Count and AllDone that Settle relies on, while the requests
    // themselves still go through curl, so time-outs and redirects are real ones.
    std::shared_ptr<testsupport::TrackingHttpClient> Http = std::make_shared<testsupport::TrackingHttpClient>(
        std::make_shared<engine::CurlHttpClient>(Queue, Settings));
    std::unique_ptr<LoopbackServer> Server;
    // Collects over the whole test, across restarts, so one check at the end covers all the cases
    // before it.
    testsupport::WarningCapture Warnings;
};

TEST_F(CPManagerTest, SectionsKeepOnlyCompleteEntriesOfOtherGames) {
    struct Case {
        const char* name;
        std::string sections;
        std::vector<std::string> icons, rects, interstitials; // left after filtering
    };
    // Two incomplete entries in a row catch a filter that skips the neighbour of an element it has
    // just removed. The complete entry inside <banner> has to go as well, since it is not a direct
    // child of the section.
    const Case cases[] = {
        {"the game's own entry is dropped",
         "<interstitialads>" + Entry(0, "com.example.a") + Entry(1, OwnId) + Entry(2, "com.example.b") +
             "</interstitialads>",
         {},
         {},
         {"com.example.a", "com.example.b"}},
        {"incomplete entries, other elements and comments go; two incomplete in a row both go",
         "<bannericonads><ad><imagelink>@/img/0.png</imagelink><identifier>x</identifier></ad>"
         "<ad><storelink>s</storelink><identifier>y</identifier></ad><banner>" +
             Entry(1, "b") +
             "</banner>"
             "<!-- note -->stray text" +
             Entry(2, "com.example.kept") + "<ad/></bannericonads>",
         {"com.example.kept"},
         {},
         {}},
        {"an empty identifier stays", "<bannerrectads>" + Entry(0, "") + "</bannerrectads>", {}, {""}, {}},
        {"the game's own entry is dropped with spaces or line breaks around its identifier",
         "<interstitialads>" + Entry(0, "com.example.a") +
             "<ad><imagelink>@/img/1.png</imagelink><storelink>market://details?id=x</storelink>"
             "<identifier>\n  " +
             OwnId + " \t</identifier></ad></interstitialads>",
         {},
         {},
         {"com.example.a"}},
        {"a section of only the game itself is not ready",
         "<bannerrectads>" + Entry(0, OwnId) + "</bannerrectads><bannericonads>" + Entry(1, "i") +
             "</bannericonads>",
         {"i"},
         {},
         {}},
        {"only the first section of a name counts",
         "<bannericonads>" + Entry(0, "first") + "</bannericonads><bannericonads>" + Entry(1, "second") +
             "</bannericonads>",
         {"first"},
         {},
         {}},
        {"sections in any order, an empty one not ready",
         "<interstitialads/><bannerrectads>" + Entry(3, "r") + "</bannerrectads><bannericonads>" +
             Entry(4, "i") + "</bannericonads>",
         {"i"},
         {"r"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPManager& manager = Fetch("<cpads>" + c.sections + "</cpads>");
        // Flags expected to be false hold from the start, so the wait ends once the expected true
        // ones arrive. The interstitial flag comes last, as it also needs a downloaded picture.
        EXPECT_TRUE(Eventually([&] {
            return manager.BannerIconAdNodeStatus() == !c.icons.empty() &&
                   manager.BannerRectAdNodeStatus() == !c.rects.empty() &&
                   manager.IsInterstitialAdReady() == !c.interstitials.empty();
        }));
        // Checked again after Eventually has settled, so a section that wrongly became ready in
        // the meantime is caught, and a mismatch names its flag.
        EXPECT_EQ(manager.BannerIconAdNodeStatus(), !c.icons.empty());
        EXPECT_EQ(manager.BannerRectAdNodeStatus(), !c.rects.empty());
        EXPECT_EQ(manager.IsInterstitialAdsNodeReady, !c.interstitials.empty());
        // Lists are read only for sections expected to be ready; for the others the false flag is
        // the whole check.
        if (!c.icons.empty()) {
            EXPECT_EQ(Identifiers(manager.GetBannerIconAdsList()), c.icons);
        }
        if (!c.rects.empty()) {
            EXPECT_EQ(Identifiers(manager.GetBannerRectAdsList()), c.rects);
        }
        if (!c.interstitials.empty()) {
            EXPECT_EQ(Identifiers(manager.InterstitialAdsList), c.interstitials);
        }
        EXPECT_EQ(manager.IsInterstitialAdReady(), !c.interstitials.empty());
        // The server is new for each case, so its count starts at zero and one hit means this
        // manager fetched once.
        EXPECT_EQ(Server->Hits(FeedPath), 1);
        Restart();
    }
    EXPECT_TRUE(Warnings.Warnings.empty());
}

// The entries left are numbers 0 and 2, with pictures 1 and 3 pixels wide. The game's own entry
// would show up as width 2.
TEST_F(CPManagerTest, ThePreparedPictureAndLinkBelongToTheSameEntry) {
    CPManager& manager = Fetch("<cpads><interstitialads>" + Entry(0, "com.example.a") + Entry(1, OwnId) +
                               Entry(2, "com.example.c") + "</interstitialads></cpads>");
    // Several rounds over two entries, so the pairing is checked after repeated loads, whichever
    // entry the manager picks.
    for (int round = 0; round < 6; ++round) {
        // Asserted rather than expected, because the lines below dereference the picture.
        ASSERT_TRUE(Eventually([&] { return manager.IsInterstitialAdReady(); }));
        ASSERT_NE(manager.GetInterstitialAdImage(), nullptr);
        int width = manager.GetInterstitialAdImage()->Width;
        EXPECT_EQ(manager.GetInterstitialAdStoreLink(),
                  width == 1 ? "market://details?id=com.example.a" : "market://details?id=com.example.c");
        EXPECT_NE(width, 2) << "the game's own entry is never prepared";
        // No frame runs between this call and the check, so the flag must drop within the call
        // itself.
        manager.LoadInterstitialAd();
        EXPECT_FALSE(manager.IsInterstitialAdReady()) << "not ready again until the next picture arrives";
    }
    // Six further loads reuse the feed already read instead of requesting it again.
    EXPECT_EQ(Server->Hits(FeedPath), 1);
}

TEST_F(CPManagerTest, EveryFailureLeavesAllFlagsFalseWithoutARetry) {
    // Still holds its "@" placeholders, because these cases call Run and not Fetch. Sent with 404
    // and 500 it shows that the status alone rejects the feed, as the body would parse.
    const std::string good = "<cpads><bannericonads>" + Entry(0, "i") + "</bannericonads><interstitialads>" +
                             Entry(1, "a") + "</interstitialads></cpads>";
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&)> serve;
        bool sectionsReady; // the feed arrived, only its picture failed
    };
    // The cases fall into two groups: in the first eight the feed itself fails and no section is
    // ready, in the last two the feed arrives and only the interstitial picture fails. The endless
    // answer runs to 8 << 20 bytes, eight times the 1 << 20 in the text settings of ShortLimits.
    const Case cases[] = {
        {"404", [&](LoopbackServer& s) { s.Serve(FeedPath, good, 404); }, false},
        {"500", [&](LoopbackServer& s) { s.Serve(FeedPath, good, 500); }, false},
        {"refused", [](LoopbackServer& s) { s.Stop(); }, false},
        {"stalls past the time-out", [](LoopbackServer& s) { s.Stall(FeedPath); }, false},
        {"over the size cap", [](LoopbackServer& s) { s.Endless(FeedPath, 8u << 20); }, false},
        {"malformed", [](LoopbackServer& s) { s.Serve(FeedPath, "<cpads><bannericonads><ad></cpads>"); },
         false},
        {"not XML at all",
         [](LoopbackServer& s) { s.Serve(FeedPath, "{\"json\": true}", 200, "application/json"); }, false},
        {"redirect loop", [](LoopbackServer& s) { s.Redirect(FeedPath, FeedPath); }, false},
        {"picture is not an image",
         [&](LoopbackServer& s) {
             std::string feed = good;
             // The 11 characters replaced are the whole of "@/img/1.png", placeholder included.
             feed.replace(feed.find("@/img/1.png"), 11, s.Url("/page.html"));
             s.Serve(FeedPath, feed.replace(feed.find("@/img/0.png"), 11, s.Url("/img/0.png")));
             // Labelled as a PNG on purpose, so the failure has to come from decoding the bytes
             // and not from the content type.
             s.Serve("/page.html", "<html/>", 200, "image/png");
         },
         true},
        {"spaces around the picture address",
         [&](LoopbackServer& s) {
             std::string feed = good;
             feed.replace(feed.find("@/img/1.png"), 11, "  " + s.Url("/img/1.png") + "\n");
             s.Serve(FeedPath, feed.replace(feed.find("@/img/0.png"), 11, s.Url("/img/0.png")));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        // Goes between Restart, which makes the server it changes, and Run, which sends the
        // request.
        c.serve(*Server);
        CPManager& manager = Run();
        EXPECT_EQ(manager.BannerIconAdNodeStatus(), c.sectionsReady);
        EXPECT_EQ(manager.IsInterstitialAdsNodeReady, c.sectionsReady);
        EXPECT_FALSE(manager.BannerRectAdNodeStatus());
        EXPECT_FALSE(manager.IsInterstitialAdReady());
        EXPECT_EQ(manager.GetInterstitialAdImage(), nullptr);
        // The name is compared as a std::string, since == on two char pointers would compare
        // addresses. Four hits allow the first request and three followed redirects; elsewhere a
        // second hit would be a retry.
        EXPECT_LE(Server->Hits(FeedPath), c.name == std::string("redirect loop") ? 4 : 1);
        // At most one of the two addresses is the interstitial's picture in any case, so a sum
        // above 1 would mean a retry.
        EXPECT_LE(Server->Hits("/page.html") + Server->Hits("/img/1.png"), 1);
    }
    EXPECT_TRUE(Warnings.Warnings.empty());
}

TEST_F(CPManagerTest, TheFeedIsFetchedOnlyWhileAdsAreOn) {
    struct Case {
        std::optional<std::string> removed;
        bool fetched;
    };
    // The case without the key must come first: Prefs outlives Restart, so once a later case has
    // stored a value it stays.
    for (Case c : {Case{std::nullopt, true}, Case{"No", true}, Case{"Yes", false}, Case{"", false}}) {
        SCOPED_TRACE(c.removed.value_or("absent"));
        if (c.removed) Prefs->SetString("IsAdRemoved", *c.removed);
        CPManager& manager = Fetch("<cpads><bannericonads>" + Entry(0, "i") + "</bannericonads></cpads>");
        if (c.fetched) {
            EXPECT_TRUE(Eventually([&] { return manager.BannerIconAdNodeStatus(); }));
        }
        EXPECT_EQ(Server->Hits(FeedPath), c.fetched ? 1 : 0);
        EXPECT_EQ(manager.CpAdsXml != nullptr, c.fetched);
        EXPECT_EQ(manager.BannerIconAdNodeStatus(), c.fetched);
        EXPECT_FALSE(Prefs->HasKey("IsAdRemoved") && !c.removed) << "the feed never writes the key";
        Restart();
    }
}

TEST_F(CPManagerTest, OneManagerLivesAcrossScenesAndFetchesTheLiveFeed) {
    // A valid feed without sections, so no picture requests follow and the hit count concerns the
    // feed alone.
    Server->Serve(FeedPath, "<cpads/>");
    CPManager& manager = CPManager::Instance();
    EXPECT_EQ(manager.GetGameObject().Name, "CPManager");
    EXPECT_EQ(manager.CpAdsXmlFileLink, Server->Url(FeedPath));
    EXPECT_EQ(&CPManager::Instance(), &manager);
    // A second manager, as a scene might bring along. The reload and one frame then have to leave
    // the first in place, and no object of the second, not even an inactive one.
    engine::GameObject& second = World.CreateGameObject("SceneCPManager");
    second.AddComponent<CPManager>();
    World.LoadSceneNow("Menu");
    World.Tick(1.0f / 60.0f);
    EXPECT_EQ(&CPManager::Instance(), &manager);
    EXPECT_EQ(World.FindIncludingInactive("SceneCPManager"), nullptr);
    Settle();
    EXPECT_EQ(Server->Hits(FeedPath), 1);
}

TEST(CPServer, TheHostDecidesTheFeedAddress) {
    EXPECT_EQ((game::CPServer{"cp.example.com", "file:///b/f.xml"}.FeedLink(game::CP_LIVE_FEED_PATH)),
              "https://cp.example.com/cp/xmls/googlecpads.xml");
    EXPECT_EQ((game::CPServer{"http://127.0.0.1:9/", ""}.FeedLink(game::CP_TEST_FEED_PATH)),
              "http://127.0.0.1:9/cp/xmls/cpadstesting.xml");
    EXPECT_EQ((game::CPServer{"", "file:///b/f.xml"}.FeedLink(game::CP_LIVE_FEED_PATH)), "file:///b/f.xml");
}

// The game as shipped: no host set, so the bundled feed and its drawn pictures are read.
TEST(CPManagerGame, WithoutAServerTheBundledFeedIsRead) {
    app::GameOptions options;
    options.Preferences = std::make_shared<engine::MemoryPreferenceStore>();
    app::GameApp game(options);
    engine::World& world = game.GetWorld();
    world.RegisterScene("Empty", [](engine::World&) {});
    world.LoadSceneNow("Empty");
    auto queue = engine::InstallMainThreadQueue(world);
    CPManager& manager = CPManager::Instance();
    EXPECT_EQ(manager.CpAdsXmlFileLink.rfind("file://", 0), 0u);
    ASSERT_TRUE(testsupport::PumpUntil(world, *queue, [&] { return manager.IsInterstitialAdReady(); }));
    EXPECT_EQ(manager.GetBannerIconAdsList().Count(), 3u);
    EXPECT_EQ(manager.GetBannerRectAdsList().Count(), 3u);
    EXPECT_EQ(manager.InterstitialAdsList.Count(), 3u);
    EXPECT_EQ(manager.GetInterstitialAdImage()->Width, 1280);
    EXPECT_NE(manager.GetInterstitialAdStoreLink().find("market://details?id=com.example."),
              std::string::npos);
}

TEST(CPManagerGame, QuittingWhileTheFeedStallsDoesNotWaitForIt) {
    // Declared before the game so that it outlives it and can still be asked what it holds.
    LoopbackServer server;
    server.Stall(FeedPath);
    app::GameOptions options;
    options.Preferences = std::make_shared<engine::MemoryPreferenceStore>();
    options.CrossPromoHost = server.Base();
    auto game = std::make_unique<app::GameApp>(options);
    game->GetWorld().RegisterScene("Empty", [](engine::World&) {});
    game->GetWorld().LoadSceneNow("Empty");
    CPManager::Instance();
    game->Frame(1.0f / 60.0f);
    // Without this wait the game might quit before the request reached the server, and the test
    // would prove nothing.
    ASSERT_TRUE(server.WaitForHits(FeedPath, 1));
    game->Shutdown();
    game.reset();
    // The server holds the feed request for ten seconds: the game ended while it still did.
    EXPECT_EQ(server.Holding(), 1);
}

} // namespace
