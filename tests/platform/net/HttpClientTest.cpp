/*
 * Runs the curl client against a server on this machine and checks what it accepts, refuses and
 * abandons. Get only starts a request; its result comes back through the main thread queue, so
 * nothing completes until the world is pumped, which Fetch does. Tests that need a transfer still
 * in flight call Get themselves. The last tests use no client and check the rules for picture
 * formats, addresses and decoding directly.
 */
#include "LoopbackServer.h"
#include "PictureBytes.h"
#include "RealTimePump.h"

#include "platform/backends/curl/CurlHttpClient.h"
#include "platform/backends/stb/StbPicture.h"
#include "platform/engine/MainThreadQueueSystem.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <vector>

using engine::HttpBody;
using engine::HttpRequest;
using testsupport::LoopbackServer;

namespace {

// A curl client in a bare world, with short limits so a stalled server runs out quickly.
class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() : Queue(engine::InstallMainThreadQueue(World)) {
        // The first number is the cap on a body in bytes: 1 MB for texts and 4 MB for pictures.
        Settings.Text = {1 << 20, 2, 0.5f};
        Settings.Picture = {4 << 20, 2, 0.5f};
        Settings.FileRoot = Root.string();
        std::filesystem::create_directories(Root);
        Client = std::make_unique<engine::CurlHttpClient>(Queue, Settings);
    }
    // The client goes first, while the server and the directory it may still be using exist. Left
    // to the members' own order, the server would be destroyed before it.
    ~HttpClientTest() override {
        Client.reset();
        std::filesystem::remove_all(Root);
    }

    // Starts a request and pumps the world until it is done. The checks are EXPECT because ASSERT
    // cannot be used in a function that returns a value, so a request that never finished is still
    // returned.
    std::shared_ptr<HttpRequest> Fetch(const std::string& url, HttpBody kind = HttpBody::Text) {
        std::shared_ptr<HttpRequest> request = Client->Get(url, kind);
        EXPECT_FALSE(request->IsDone()) << "completes on the main thread, never inside Get";
        EXPECT_TRUE(testsupport::PumpUntil(World, *Queue, [&] { return request->IsDone(); })) << url;
        return request;
    }

    // Declared before Queue because the constructor's initialiser list installs the queue into
    // this world, and members are built in the order of declaration.
    engine::World World;
    std::shared_ptr<engine::MainThreadQueue> Queue;
    engine::HttpClientSettings Settings;
    // The process id keeps test programs that run at the same time out of each other's directory.
    std::filesystem::path Root =
        std::filesystem::temp_directory_path() / ("http-root-" + std::to_string(::getpid()));
    std::unique_ptr<engine::CurlHttpClient> Client;
    LoopbackServer Server;
};

TEST_F(HttpClientTest, StatusDecidesSuccessAndOnlyASuccessKeepsItsBody) {
    struct Case {
        int status;
        bool succeeded;
    };
    for (Case c : {Case{200, true}, Case{204, true}, Case{404, false}, Case{500, false}, Case{503, false}}) {
        std::string path = "/status/" + std::to_string(c.status);
        Server.Serve(path, "<feed/>", c.status);
        std::shared_ptr<HttpRequest> request = Fetch(Server.Url(path));
        EXPECT_EQ(request->Succeeded(), c.succeeded) << c.status;
        EXPECT_EQ(request->Status(), c.status);
        // A 204 answer has no body by the rules of HTTP, so its text is empty although it
        // succeeded.
        EXPECT_EQ(request->Text(), c.succeeded && c.status != 204 ? "<feed/>" : "") << c.status;
        // One hit shows that a failed status such as 503 is not tried again.
        EXPECT_EQ(Server.Hits(path), 1);
    }
}

TEST_F(HttpClientTest, PicturesAreDecodedAndAnythingElseYieldsNone) {
    struct Case {
        const char* path;
        std::string body;
        const char* type;
        int width; // 0: no picture
    };
    // A picture needs an acceptable type and acceptable bytes, but the two need not name the same
    // format. Size is limited by side and by area: 2048 x 1152 is 2,359,296 pixels and passes,
    // while 1600 x 1600 is 2,560,000 and does not, though both its sides are shorter than 2048.
    const std::vector<Case> cases = {
        {"/ok.png", testsupport::PngBytes(3, 2), "image/png", 3},
        {"/ok.jpg", testsupport::JpegBytes(4, 2), "image/jpeg", 4},
        {"/typed.png", testsupport::PngBytes(3, 2), "Image/PNG; charset=binary", 3},
        {"/mislabelled.jpg", testsupport::PngBytes(5, 2), "image/jpeg", 5}, // a picture either way
        {"/page.png", testsupport::PngBytes(3, 2), "text/html", 0},
        {"/text.png", "<html>not a picture</html>", "image/png", 0},
        {"/picture.hdr", testsupport::TruncatedHdrBytes(), "image/vnd.radiance", 0},
        {"/disguised.hdr", testsupport::TruncatedHdrBytes(), "image/png", 0},
        {"/huge.png", testsupport::PngBytes(2049, 1), "image/png", 0},
        {"/square.png", testsupport::PngBytes(1600, 1600), "image/png", 0}, // sides fit, the whole does not
        {"/largest.png", testsupport::PngBytes(2048, 1152), "image/png", 2048},
    };
    for (const Case& c : cases)
        Server.Serve(c.path, c.body, 200, c.type);
    for (const Case& c : cases) {
        std::shared_ptr<HttpRequest> request = Fetch(Server.Url(c.path), HttpBody::Picture);
        // Success speaks of the transfer alone, so it holds for the rows without a picture too.
        EXPECT_TRUE(request->Succeeded()) << c.path;
        const std::shared_ptr<engine::Texture>& picture = request->Picture();
        EXPECT_EQ(picture ? picture->Width : 0, c.width) << c.path;
        if (!picture) continue;
        // Four bytes for each pixel whatever the source format: the 3 x 2 PNG gives 24.
        EXPECT_EQ(picture->Pixels.size(), static_cast<size_t>(picture->Width) * picture->Height * 4)
            << c.path;
        EXPECT_TRUE(picture->UploadInSlices) << "a download goes up to the GPU a band a frame";
    }
}

TEST_F(HttpClientTest, APictureOnlyAnotherDecoderWouldLoopOnEndsTheRequestAndTheClient) {
    // Served as a PNG: only the picture's own first bytes tell what it is.
    Server.Serve("/feed.png", testsupport::TruncatedHdrBytes(), 200, "image/png");
    std::shared_ptr<HttpRequest> picture = Fetch(Server.Url("/feed.png"), HttpBody::Picture);
    EXPECT_EQ(picture->Picture(), nullptr);
    Server.Serve("/after", "<feed/>");
    EXPECT_EQ(Fetch(Server.Url("/after"))->Text(), "<feed/>") << "the worker goes on with the next request";
    Client.reset(); // and ends when the game quits
}

TEST_F(HttpClientTest, BodiesOverTheCapAbortTheTransfer) {
    // A single byte over the text cap.
    Server.Serve("/long", std::string((1 << 20) + 1, 'a')); // announced length
    Server.Endless("/endless", 256u << 20);                 // no length, would go on and on
    EXPECT_FALSE(Fetch(Server.Url("/long"))->Succeeded());
    // Asked for as a picture, so the 4 MB cap applies.
    std::shared_ptr<HttpRequest> endless = Fetch(Server.Url("/endless"), HttpBody::Picture);
    EXPECT_FALSE(endless->Succeeded());
    EXPECT_EQ(endless->Picture(), nullptr);
    // Aborted near the 4 MB cap, long before the server ran out (allowing for socket buffers).
    EXPECT_LT(Server.StreamedBytes(), 32u << 20);
}

TEST_F(HttpClientTest, RedirectsAreFollowedThreeTimesAndOnlyToTheWeb) {
    // Each numbered path leads to the one below it, so the number is the count of redirects before
    // /end: /r3 needs three and arrives, /r4 needs four and fails.
    Server.Serve("/end", "arrived");
    Server.Redirect("/r1", "/end");
    Server.Redirect("/r2", "/r1");
    Server.Redirect("/r3", "/r2");
    Server.Redirect("/r4", "/r3");
    Server.Redirect("/loop", "/loop");
    Server.Redirect("/to-file", "file:///etc/passwd");
    Server.Redirect("/to-ftp", "ftp://127.0.0.1/x");
    std::shared_ptr<HttpRequest> three = Fetch(Server.Url("/r3"));
    EXPECT_TRUE(three->Succeeded());
    EXPECT_EQ(three->Text(), "arrived");
    for (const char* path : {"/r4", "/loop", "/to-file", "/to-ftp"})
        EXPECT_FALSE(Fetch(Server.Url(path))->Succeeded()) << path;
    EXPECT_EQ(Server.Hits("/loop"), 4); // the first request and three redirects, then it gives up
}

TEST_F(HttpClientTest, RefusedAndStalledServersEndNotSucceeded) {
    Server.Stall("/stall");
    std::shared_ptr<HttpRequest> stalled = Fetch(Server.Url("/stall"));
    EXPECT_FALSE(stalled->Succeeded());
    // Status 0 means that no HTTP status was received, which sets this apart from a server that
    // answers with an error.
    EXPECT_EQ(stalled->Status(), 0);
    // The address is taken while the server still runs. After Stop nothing listens on that port,
    // so the connection is refused instead of stalling.
    std::string refused = Server.Url("/feed");
    Server.Stop();
    std::shared_ptr<HttpRequest> request = Fetch(refused);
    EXPECT_FALSE(request->Succeeded());
    EXPECT_EQ(request->Status(), 0);
}

TEST_F(HttpClientTest, AnUnverifiedTlsPeerIsRefused) {
    LoopbackServer tls(true);
    tls.Serve("/feed", "<secret/>");
    // A second client with verification turned off proves that the server answers. Without it, a
    // broken server would make the refusal below pass for the wrong reason.
    httplib::SSLClient trusting("127.0.0.1", tls.Port());
    trusting.enable_server_certificate_verification(false);
    httplib::Result answer = trusting.Get("/feed");
    ASSERT_TRUE(answer) << "the https server itself works";
    EXPECT_EQ(answer->body, "<secret/>");
    std::shared_ptr<HttpRequest> request = Fetch(tls.Url("/feed"));
    EXPECT_FALSE(request->Succeeded()) << "a self-signed certificate must not be trusted";
    EXPECT_EQ(request->Text(), "");
    EXPECT_EQ(tls.Hits("/feed"), 1) << "only the trusting client got through";
}

TEST_F(HttpClientTest, DestroyingTheClientDuringAStalledDownloadDoesNotWaitForIt) {
    Server.Stall("/stall");
    // Raised far above the ten seconds for which the server holds a request, so the client's own
    // time limit cannot be what ends the download.
    Settings.Text.TotalTimeoutSeconds = 60;
    // The limits are handed over on construction, so the changed one needs a new client.
    Client = std::make_unique<engine::CurlHttpClient>(Queue, Settings);
    // Get is called directly because Fetch would pump until the request is done, and this one must
    // stay open.
    std::shared_ptr<HttpRequest> request = Client->Get(Server.Url("/stall"), HttpBody::Text);
    // Waits until the server has the request; otherwise the client might be destroyed before the
    // transfer had begun.
    ASSERT_TRUE(Server.WaitForHits("/stall", 1));
    Client.reset();
    // Had the client waited for the answer, the server would have let the request go first (it
    // holds it for ten seconds): it is still holding it, so the client gave up without waiting.
    EXPECT_EQ(Server.Holding(), 1);
    // Gives the queue a turn, so a completion left behind by the destroyed client would show up in
    // the next check.
    World.Tick(1.0f / 60.0f);
    EXPECT_FALSE(request->IsDone()); // abandoned, never completed late
}

TEST_F(HttpClientTest, FilesAreReadOnlyInsideTheBundledDirectory) {
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is fetched.
    std::ofstream(Root / "feed.xml") << "<bundled/>";
    // Root is an absolute path and brings the third slash of the address with it.
    std::shared_ptr<HttpRequest> inside = Fetch("file://" + (Root / "feed.xml").string());
    EXPECT_TRUE(inside->Succeeded());
    EXPECT_EQ(inside->Text(), "<bundled/>");
    EXPECT_FALSE(Fetch("file://" + (Root / "missing.xml").string())->Succeeded());
    EXPECT_FALSE(Fetch("file:///etc/hostname")->Succeeded());
}

TEST(HttpClientPictures, OnlyPngAndJpegAreHandedToADecoder) {
    using engine::HttpClient;
    using engine::PictureFormat;
    const std::string png = testsupport::PngBytes(2, 2), jpeg = testsupport::JpegBytes(2, 2);
    EXPECT_EQ(HttpClient::PictureFormatOf(png, ""), PictureFormat::Png) << "a bundled file has no type";
    EXPECT_EQ(HttpClient::PictureFormatOf(jpeg, " image/jpeg "), PictureFormat::Jpeg);
    EXPECT_EQ(HttpClient::PictureFormatOf(jpeg, "image/jpg"), PictureFormat::Jpeg);
    // The bytes are a good PNG, so the declared type alone is enough to refuse them.
    EXPECT_EQ(HttpClient::PictureFormatOf(png, "image/gif"), PictureFormat::None);
    EXPECT_EQ(HttpClient::PictureFormatOf(png, "application/octet-stream"), PictureFormat::None);
    EXPECT_EQ(HttpClient::PictureFormatOf("GIF89a" + std::string(20, '\0'), ""), PictureFormat::None);
    // The reverse case: the type is acceptable and the bytes are not.
    EXPECT_EQ(HttpClient::PictureFormatOf(testsupport::TruncatedHdrBytes(), "image/png"),
              PictureFormat::None);
    // A PNG signature is eight bytes long, so seven of them do not count.
    EXPECT_EQ(HttpClient::PictureFormatOf(png.substr(0, 7), ""), PictureFormat::None) << "a cut signature";
}

TEST(HttpClientUrls, OnlyWebAddressesAndBundledFilesAreFetched) {
    const std::string root = "/opt/game/crosspromo";
    struct Case {
        const char* url;
        bool fetched;
    };
    // The file rows try ways out of the root. %2e is an escaped dot, so that row climbs upwards
    // just as the plain one does. The crosspromotion row begins with the same characters as the
    // root, so comparing prefixes is not enough: the root has to end at a slash.
    const Case cases[] = {
        {"https://cp.example.com/cp/xmls/googlecpads.xml", true},
        {"http://127.0.0.1:8080/a.png", true},
        {"HTTPS://EXAMPLE.COM/A.PNG", true},
        {"file:///opt/game/crosspromo/feed.xml", true},
        {"file:///opt/game/crosspromo/pictures/a.png", true},
        {"file:///opt/game/crosspromo", false}, // the directory itself
        {"file:///opt/game/crosspromo/../../../etc/passwd", false},
        {"file:///opt/game/crosspromo/%2e%2e/%2e%2e/etc/passwd", false},
        {"file:///opt/game/crosspromotion/feed.xml", false},
        {"file:///etc/passwd", false},
        {"file://host/opt/game/crosspromo/feed.xml", false},
        {"ftp://example.com/a.png", false},
        {"javascript:alert(1)", false},
        {"data:image/png;base64,AAAA", false},
        {" https://example.com/a.png", false},
        {"https://example.com/a.png\n", false},
        {"https://example.com/a b.png", false},
        {"https://", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::HttpClient::IsFetchableUrl(c.url, root), c.fetched) << c.url;
    EXPECT_FALSE(engine::HttpClient::IsFetchableUrl("file:///opt/game/crosspromo/feed.xml", ""));
    // The form of this address is fine; its length of more than 5000 characters is what gets it
    // refused.
    EXPECT_FALSE(engine::HttpClient::IsFetchableUrl("https://example.com/" + std::string(5000, 'a'), root));
}

TEST(StbPicture, DecodesImagesAndRefusesEverythingElse) {
    struct Case {
        const char* name;
        std::string bytes;
        int width; // 0: refused
    };
    const std::string png = testsupport::PngBytes(5, 4);
    // The sizes sit right at the limits: 2048 wide passes and 2049 does not, in either direction.
    // 2048 x 1153 is one row more than the largest picture the client test accepts.
    const Case cases[] = {
        {"png", png, 5},
        {"jpeg", testsupport::JpegBytes(6, 3), 6},
        {"widest allowed", testsupport::PngBytes(2048, 1), 2048},
        {"too wide", testsupport::PngBytes(2049, 1), 0},
        {"too tall", testsupport::PngBytes(1, 2049), 0},
        {"too many pixels", testsupport::PngBytes(2048, 1153), 0},
        {"Radiance HDR, cut short", testsupport::TruncatedHdrBytes(), 0},
        {"BMP", "BM" + std::string(60, '\0'), 0},
        {"truncated", png.substr(0, png.size() / 2), 0},
        {"text", "<?xml version=\"1.0\"?><feed/>", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        // A refusal is a null pointer, which the next line counts as width 0.
        std::shared_ptr<engine::Texture> picture = engine::DecodePicture(c.bytes);
        EXPECT_EQ(picture ? picture->Width : 0, c.width) << c.name;
    }
}

} // namespace
