/*
 * Drives a World by hand, frame by frame, to check lifecycle order, scene loading, references,
 * lookup, clocks and delayed calls. Spy components write their hooks to a journal whose exact
 * order is compared. Destroy empties references at once, while LoadScene waits for the end of the
 * frame, so the reference test looks both before and after a Tick. Fixed steps, Now and delayed
 * calls follow the scaled clock; RealNow does not.
 */
#include "Spy.h"

#include "WorldClock.h"

#include "platform/engine/World.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Ref;
using engine::World;
using testsupport::Spy;

namespace {

constexpr float Frame = 1.0f / 60.0f;

using testsupport::RunSeconds;

TEST(WorldLifecycle, HooksRunInOrderFromCreationToDestruction) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    GameObject& object = world.CreateGameObject("thing");
    object.AddComponent<Spy>(journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"spy.Awake", "spy.OnEnable"}));

    // A tick of 0.02 s is as long as one fixed step, so FixedUpdate gets its turn, after Start and
    // before Update. Hooks that repeat in the second tick add nothing, since Spy notes them once.
    world.Tick(0.02f);
    world.Tick(0.02f);
    world.Destroy(object);
    world.Tick(Frame);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"spy.Awake", "spy.OnEnable", "spy.Start", "spy.FixedUpdate",
                                        "spy.Update", "spy.LateUpdate", "spy.OnDisable", "spy.OnDestroy"}));
}

TEST(WorldLifecycle, SceneBuildWakesAllObjectsAfterTheyExist) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    world.RegisterScene("First", [&](World& w) {
        w.CreateGameObject("a").AddComponent<Spy>(journal, "a");
        journal.push_back("built a");
        GameObject& b = w.CreateGameObject("b");
        b.AddComponent<Spy>(journal, "b");
        b.SetActive(false); // inactive in the scene: wakes at its first activation
    });
    world.LoadSceneNow("First");
    // With LoadSceneNow the whole builder runs first: "built a" precedes a.Awake, although the
    // component was added before that line was pushed. In the test above, outside a scene build,
    // Awake had already run when AddComponent returned.
    EXPECT_EQ(journal, (std::vector<std::string>{"built a", "a.Awake", "a.OnEnable"}));

    journal.clear();
    world.Find("a");
    world.FindIncludingInactive("b")->SetActive(true);
    world.Tick(Frame);
    // Each phase covers both objects before the next begins. No FixedUpdate appears because one
    // frame of 1/60 s (about 0.0167) is shorter than a 0.02 s step.
    EXPECT_EQ(journal, (std::vector<std::string>{"b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
                                                 "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST(WorldLifecycle, InactiveObjectsAndDisabledComponentsGetNoFrameCalls) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    GameObject& parent = world.CreateGameObject("parent");
    GameObject& child = world.CreateGameObject("child", &parent.GetTransform());
    Spy& spy = child.AddComponent<Spy>(journal);
    world.Tick(Frame);
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(journal.back(), "spy.OnDisable");
    int updates = spy.Updates;
    RunSeconds(world, 1.0f);
    EXPECT_EQ(spy.Updates, updates);

    parent.SetActive(true);
    // The parent is active again, so now only the component's own switch holds updates back.
    spy.SetEnabled(false);
    RunSeconds(world, 1.0f);
    EXPECT_EQ(spy.Updates, updates);
    spy.SetEnabled(true);
    world.Tick(Frame);
    EXPECT_EQ(spy.Updates, updates + 1);
}

TEST(WorldRefs, ReadEmptyOnceTargetDestroyedOrSceneUnloaded) {
    std::vector<std::string> journal; // outlives the world, whose teardown still reports
    World world;
    Ref<Spy> inScene;
    Ref<GameObject> child;
    Ref<Spy> survivor;
    world.RegisterScene("One", [&](World& w) {
        GameObject& a = w.CreateGameObject("a");
        inScene = &a.AddComponent<Spy>(journal);
        child = &w.CreateGameObject("child", &a.GetTransform());
        GameObject& keep = w.CreateGameObject("keep");
        survivor = &keep.AddComponent<Spy>(journal);
        // This detaches the object from the fate of its scene, so of the three references only
        // survivor outlasts the load of Two.
        w.DontDestroyOnLoad(keep);
    });
    world.RegisterScene("Two", [](World& w) { w.CreateGameObject("b"); });
    world.LoadSceneNow("One");
    ASSERT_TRUE(inScene && child && survivor);

    world.LoadScene("Two");
    EXPECT_TRUE(inScene) << "the load waits for the end of the frame";
    world.Tick(Frame);
    EXPECT_FALSE(inScene);
    EXPECT_FALSE(child);
    EXPECT_TRUE(survivor);
    EXPECT_EQ(world.ActiveSceneName(), "Two");

    GameObject& b = *world.Find("b");
    Ref<GameObject> bRef = &b;
    world.Destroy(b);
    EXPECT_FALSE(bRef) << "a destroyed object reads empty at once";
    EXPECT_EQ(world.Find("b"), nullptr);
    world.Tick(Frame);
    EXPECT_FALSE(bRef);
}

TEST(WorldFind, ByNameTagAndChildName) {
    World world;
    GameObject& root = world.CreateGameObject("Root");
    GameObject& panel = world.CreateGameObject("Panel", &root.GetTransform());
    GameObject& label = world.CreateGameObject("Label", &panel.GetTransform());
    label.Tag = "Parking";
    EXPECT_EQ(world.Find("Label"), &label);
    EXPECT_EQ(world.FindWithTag("Parking"), &label);
    // Find follows a path starting at the direct children, so "Label" alone fails from the root;
    // FindDeep also searches further down.
    EXPECT_EQ(root.GetTransform().Find("Panel/Label"), &label.GetTransform());
    EXPECT_EQ(root.GetTransform().Find("Label"), nullptr);
    EXPECT_EQ(root.GetTransform().FindDeep("Label"), &label.GetTransform());
    panel.SetActive(false);
    EXPECT_EQ(world.Find("Label"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("Label"), &label);
}

TEST(WorldTime, FiftyFixedStepsPerSimulatedSecondWhateverTheFrameRate) {
    struct Case {
        float frame;
        float scale;
        long steps;
    };
    // The step count should be 50 times the scale, whichever frame length is listed: frames of 0.1
    // s need five steps each, while at 1/144 s most frames get none.
    for (Case c : {Case{1.0f / 60, 1, 50}, Case{1.0f / 30, 1, 50}, Case{1.0f / 144, 1, 50},
                   Case{0.02f, 1, 50}, Case{0.1f, 1, 50}, Case{1.0f / 60, 0.5f, 25}, Case{1.0f / 60, 0, 0}}) {
        std::vector<std::string> journal;
        World world;
        Spy& spy = world.CreateGameObject("s").AddComponent<Spy>(journal);
        world.Time.TimeScale = c.scale;
        RunSeconds(world, 1.0f, c.frame);
        EXPECT_EQ(world.Time.FixedStepCount, c.steps) << "frame " << c.frame << " scale " << c.scale;
        EXPECT_EQ(spy.FixedUpdates, c.steps);
    }
}

TEST(WorldTime, ScaledAndRealClocks) {
    World world;
    world.Time.TimeScale = 0;
    RunSeconds(world, 2.0f);
    EXPECT_DOUBLE_EQ(world.Time.Now, 0.0);
    EXPECT_NEAR(world.Time.RealNow, 2.0, 1e-4);
    world.Time.TimeScale = 2;
    RunSeconds(world, 1.0f);
    // Now stood at 0 through the first 2 s, so one real second at scale 2 brings it to 2.
    EXPECT_NEAR(world.Time.Now, 2.0, 1e-4);
}

class Caller : public engine::Component {
public:
    int Calls = 0;
};

TEST(WorldInvoke, NamedDelayedCallsRunOnScaledTimeAndCanBeCancelled) {
    World world;
    Caller& caller = world.CreateGameObject("c").AddComponent<Caller>();
    caller.Invoke("Once", 2.0f, [&] { caller.Calls += 1; });
    // Adding 100 rather than 1 would make a call that slipped past its cancellation stand out in
    // the count.
    caller.Invoke("Cancelled", 1.0f, [&] { caller.Calls += 100; });
    EXPECT_TRUE(caller.IsInvoking("Once"));
    RunSeconds(world, 0.5f);
    caller.CancelInvoke("Cancelled");
    EXPECT_FALSE(caller.IsInvoking("Cancelled"));
    EXPECT_TRUE(caller.IsInvoking("Once"));

    world.Time.TimeScale = 0;
    RunSeconds(world, 5.0f);
    EXPECT_EQ(caller.Calls, 0) << "a paused clock holds delayed calls";
    world.Time.TimeScale = 1;
    // 0.5 s had already passed, so 1.45 s more makes 1.95 s, just short of the 2 s delay; the next
    // 0.1 s passes it.
    RunSeconds(world, 1.45f);
    EXPECT_EQ(caller.Calls, 0);
    RunSeconds(world, 0.1f);
    EXPECT_EQ(caller.Calls, 1);
    EXPECT_FALSE(caller.IsInvoking());
}

TEST(WorldInvoke, RepeatingCallsEndWithTheirOwner) {
    World world;
    GameObject& object = world.CreateGameObject("c");
    Caller& caller = object.AddComponent<Caller>();
    int calls = 0;
    caller.InvokeRepeating("Tick", 0.5f, 1.0f, [&] { ++calls; });
    RunSeconds(world, 3.0f);
    EXPECT_EQ(calls, 3); // at 0.5, 1.5 and 2.5 s
    world.Destroy(object);
    // A fourth call would be due at 3.5 s, within this run, so the unchanged count shows that the
    // repeat ended with its owner.
    RunSeconds(world, 3.0f);
    EXPECT_EQ(calls, 3);
}

} // namespace
