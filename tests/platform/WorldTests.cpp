// The object model, life cycle, frame loop, delayed calls, sequences and destruction of the world.
#include "support/TestWorld.h"

#include "platform/Time.h"

#include <gtest/gtest.h>

using plat::GameObject;
using plat::Ref;
using test::Probe;
using test::TestWorld;

namespace {

/// Runs timed sequences for the tests.
class Sequencer : public plat::Component {
public:
    static constexpr const char* kTypeName = "Sequencer";
    int hits = 0;
    // Stays -1 until a wait ends, which is also what a timing case expects when the wait is never
    // due.
    std::int64_t firedFrame = -1;
    std::vector<std::string> trace;
    // Filled in by the test once startSequence has returned. A body runs up to its first co_await
    // inside that call, so it may read this only after suspending once.
    plat::SequenceHandle self;

    // Counts the wait's end and notes the world's frame number at that moment, so a test can check
    // the exact frame and not just that it ended.
    plat::Sequence waitThen(double seconds) {
        co_await plat::Wait{seconds};
        ++hits;
        firedFrame = time().frameCount();
    }
    // Has no end of its own. The first tick is written inside startSequence and one more in each
    // frame it is resumed, so the trace's length tells how long the sequence lived.
    plat::Sequence ticker() {
        for (;;) {
            trace.push_back("tick");
            co_await plat::NextFrame{};
        }
    }
    plat::Sequence stopsItself() {
        trace.push_back("before");
        co_await plat::NextFrame{};
        // Stopping the running sequence does not cut the body short: it goes on to its next
        // co_await and is not resumed from there. Hence "after stop" is traced and "never" is not.
        stopSequence(self);
        trace.push_back("after stop");
        co_await plat::NextFrame{};
        trace.push_back("never");
    }
    plat::Sequence hidesOwnObject() {
        trace.push_back("hide");
        // This runs inside startSequence, before the caller has its handle. The object going
        // inactive ends the sequence, so the co_await below is its last stop.
        gameObject().setActive(false);
        co_await plat::NextFrame{};
        trace.push_back("never");
    }
};

struct Stepper : plat::Component {
    static constexpr const char* kTypeName = "Stepper";
    std::vector<double> dts, times;
    // Notes the clock as the hook sees it, to tell the step's own time from that of the frame
    // around it.
    void onPhysicsStep() override {
        dts.push_back(time().deltaTime());
        times.push_back(time().time());
    }
};

struct Thrower : plat::Component {
    static constexpr const char* kTypeName = "Thrower";
    void onFrame() override { throw std::runtime_error("boom"); }
};

struct WorldTest : ::testing::Test {
    TestWorld t;
    plat::World& w = *t.world;
    WorldTest() { t.types.add<Sequencer>(); }
    GameObject& make(const std::string& name, plat::Transform* parent = nullptr) {
        return w.createObject(name, parent);
    }
};

} // namespace

// A's second Probe is switched off: it is created but not enabled. B is inactive, so it gets no
// hook at all. An object's components are all created before the first of them is enabled, and
// only then come its children.
TEST_F(WorldTest, LoadRunsCreatedThenEnabledPerObjectThenStartsBeforeTheFirstStep) {
    std::string err;
    ASSERT_TRUE(t.loadText(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe"}, {"type": "Probe", "enabled": false}],
         "children": [{"name": "A1", "components": [{"type": "Probe"}]}]},
        {"name": "B", "active": false, "components": [{"type": "Probe"}]},
        {"name": "C", "components": [{"type": "Probe"}]}
    ]})",
                           &err))
        << err;
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"create A", "create A", "enable A", "create A1", "enable A1",
                                                       "create C", "enable C"}));
    t.log.clearRecorded();
    t.frames(2, 0.02);
    auto l = t.lines();
    ASSERT_GE(l.size(), 4u);
    // Only the first four lines are compared. They show that every start comes before the first
    // physics step, and what follows in the two frames is left open.
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 4),
              (std::vector<std::string>{"start A", "start A1", "start C", "step A"}));
}

TEST_F(WorldTest, ActivationRunsHooksInsideTheCallOwnObjectFirst) {
    GameObject& root = make("Root");
    // Switched off before any component is added, so that both probes' created hooks are held back
    // until setActive(true). The child's probe is added first, yet the root's hooks run first: the
    // hierarchy decides, not the order of adding.
    root.setActive(false);
    GameObject& child = make("Child", &root.transform());
    child.addComponent<Probe>();
    root.addComponent<Probe>();
    EXPECT_TRUE(t.lifecycle().empty()); // inactive: nothing created yet
    root.setActive(true);
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"create Root", "enable Root", "create Child", "enable Child"}));
    t.log.clearRecorded();
    root.setActive(false);
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"disable Root", "disable Child"}));
    t.log.clearRecorded();
    root.setActive(true); // created only once
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"enable Root", "enable Child"}));
}

TEST_F(WorldTest, AComponentMaySwitchItselfOrItsObjectOffInItsCreatedHook) {
    ASSERT_TRUE(t.loadText(R"({"objects": [
        {"name": "Self", "components": [{"type": "Probe", "fields": {"DisableSelfOnCreate": true}}]},
        {"name": "Hides", "components": [{"type": "Probe", "fields": {"HideObjectOnCreate": true}}]}
    ]})"));
    // Neither probe was ever enabled, so there is no "disable" line to match either, and the three
    // frames below bring no start and no frame hook.
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"create Self", "create Hides"}));
    t.log.clearRecorded();
    t.frames(3);
    EXPECT_TRUE(t.lines().empty());
}

TEST_F(WorldTest, CopyRemapsInsideReferencesAndRunsHooksBeforeReturning) {
    ASSERT_TRUE(t.loadText(R"({
      "templates": [{"name": "Boat", "components": [{"type": "Probe", "fields": {"Target": {"ref": "oar"}, "Other": "p2"}}],
                     "children": [{"name": "Oar", "id": "oar", "components": [{"type": "Probe", "id": "p2", "fields": {"Count": 7}}]}]}],
      "objects": [{"name": "Keeper", "id": "k", "components": [{"type": "Probe", "fields": {"Target": {"template": "Boat"}}}]},
                  {"name": "Outside", "id": "out"}]
    })"));
    GameObject* keeper = w.find("Keeper");
    ASSERT_TRUE(keeper);
    // A search of the scene does not see templates, so the test gets at this one through the
    // reference the Keeper holds.
    GameObject* tmpl = keeper->getComponent<Probe>()->Target.get();
    ASSERT_TRUE(tmpl && tmpl->isTemplate());
    EXPECT_EQ(w.find("Boat"), nullptr); // templates are not in the scene
    // A reference outside the copied tree keeps its target.
    tmpl->getComponent<Probe>()->Targets = {Ref<GameObject>(w.find("Outside"))};
    t.log.clearRecorded();
    GameObject* copy = w.instantiate(*tmpl, {1, 2, 3}, plat::identityQuat());
    ASSERT_TRUE(copy);
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"create Boat", "enable Boat", "create Oar", "enable Oar"}));
    Probe* p = copy->getComponent<Probe>();
    // In the template, Target and Other point at the template's own Oar and its Probe. In the copy
    // they have to point at the copy's Oar, or a change made through the copy would reach the
    // template.
    EXPECT_EQ(p->Target.get(), &copy->transform().child(0).gameObject());
    EXPECT_EQ(p->Other.get(), copy->transform().child(0).gameObject().getComponent<Probe>());
    EXPECT_EQ(p->Other->Count, 7);
    EXPECT_EQ(p->Targets.at(0).get(), w.find("Outside"));
    EXPECT_FLOAT_EQ(copy->transform().position().y, 2.f);
    t.log.clearRecorded();
    t.frames(1);
    // Keeper is in the list because no frame has run since the load: its start was still owed, and
    // it became ready before the copy did.
    EXPECT_EQ(t.lines("start"), (std::vector<std::string>{"start Keeper", "start Boat", "start Oar"}));
}

TEST_F(WorldTest, DisabledComponentsKeepContactsDelayedCallsAndSequences) {
    GameObject& o = make("O");
    auto& p = o.addComponent<Probe>();
    auto& s = o.addComponent<Sequencer>();
    p.callLater("Bump", 0.05);
    s.startSequence(s.waitThen(0.05));
    p.setEnabled(false);
    s.setEnabled(false);
    // Both components are off by now, but the object is active, and that is what counts for
    // contacts. Only the Probe logs one, hence a single line below.
    w.deliverContact(o, plat::ContactEvent::TriggerEnter, plat::Contact{});
    // Six frames of 1/60 s make 0.1 s, well past the 0.05 s both the call and the wait ask for.
    t.frames(6);
    EXPECT_EQ(p.Count, 1);
    EXPECT_EQ(s.hits, 1);
    EXPECT_EQ(t.lines("trigger").size(), 1u);
    EXPECT_TRUE(t.lines("frame").empty());
    // An inactive object gets no contacts at all.
    o.setActive(false);
    w.deliverContact(o, plat::ContactEvent::TriggerEnter, plat::Contact{});
    EXPECT_EQ(t.lines("trigger").size(), 1u);
}

TEST_F(WorldTest, HidingEndsSequencesForGoodButDelayedCallsStillRun) {
    GameObject& o = make("O");
    auto& s = o.addComponent<Sequencer>();
    auto& p = o.addComponent<Probe>();
    s.startSequence(s.ticker());
    p.callLater("Bump", 0.1);
    t.frames(2);
    o.setActive(false);
    t.frames(2);
    // Switching the object on again does not bring the ticker back: the ten frames that follow add
    // nothing to its trace. The delayed call needs 0.1 s, or six frames, and 14 run in all.
    o.setActive(true);
    t.frames(10);
    EXPECT_EQ(s.trace.size(), 3u); // started, then two frames
    EXPECT_EQ(p.Count, 1);
    // A sequence started on an inactive object only warns.
    o.setActive(false);
    // The handle that comes back is valid to ask about but belongs to no running sequence.
    auto h = s.startSequence(s.ticker());
    EXPECT_FALSE(s.isRunning(h));
    EXPECT_TRUE(t.log.contains("inactive object"));
}

TEST_F(WorldTest, ASequenceCanStopItselfAndHideItsObjectWithoutHarm) {
    GameObject& o = make("O");
    auto& s = o.addComponent<Sequencer>();
    // The call returns with the body waiting at its first co_await, after "before" was traced. The
    // handle is therefore in place when the next frame resumes the body and it stops itself.
    s.self = s.startSequence(s.stopsItself());
    EXPECT_TRUE(s.isRunning(s.self));
    GameObject& o2 = make("O2");
    auto& s2 = o2.addComponent<Sequencer>();
    auto h2 = s2.startSequence(s2.hidesOwnObject());
    t.frames(3);
    EXPECT_FALSE(s.isRunning(s.self));
    EXPECT_EQ(s.trace, (std::vector<std::string>{"before", "after stop"}));
    EXPECT_EQ(s2.trace, (std::vector<std::string>{"hide"}));
    EXPECT_FALSE(s2.isRunning(h2));
}

TEST_F(WorldTest, DestructionTakesEffectAtTheEndOfTheFrameAndHandlesReadAbsent) {
    GameObject& o = make("O");
    GameObject& child = make("Child", &o.transform());
    auto& p = o.addComponent<Probe>();
    auto& s = child.addComponent<Sequencer>();
    s.startSequence(s.ticker());
    p.callLater("Bump", 0.5);
    Ref<GameObject> ro(o), rc(child);
    Ref<Probe> rp(p);
    // Only asks for the destruction. Until the frame ends, handles and searches still find the
    // object, so hooks later in that frame can go on using it.
    w.destroy(&o);
    EXPECT_TRUE(ro); // still there until the frame ends
    EXPECT_EQ(w.find("O"), &o);
    t.frames(1);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rp);
    EXPECT_EQ(w.find("O"), nullptr);
    // The child goes with its parent but carries only a Sequencer, so the parent's Probe is the
    // one that logs.
    EXPECT_EQ(t.lines("destroy").size(), 1u);
    w.destroy(ro.get()); // absent: a no-op
    // 40 frames are about 0.67 s, past the 0.5 s at which the call was due: it went with its
    // component.
    t.frames(40);
    EXPECT_TRUE(t.lines("Bump").empty());
    // A slot reused by a new object does not revive an old handle.
    GameObject& n = make("New");
    EXPECT_FALSE(ro);
    EXPECT_TRUE(Ref<GameObject>(n));
}

TEST_F(WorldTest, DelayedDestroyEarliestWins) {
    GameObject& o = make("O");
    Ref<GameObject> r(o);
    w.destroy(&o, 1.0);
    // The second request does not wait for the first: 0.1 s is six frames, so the object is there
    // after five and gone after seven, long before the full second.
    w.destroy(&o, 0.1);
    t.frames(5);
    EXPECT_TRUE(r);
    t.frames(2);
    EXPECT_FALSE(r);
}

TEST_F(WorldTest, FindsGoInSceneOrderAndSkipInactiveObjects) {
    GameObject& a = make("Same");
    a.setTag("T");
    GameObject& hidden = make("Hidden");
    GameObject& b = make("Same", &hidden.transform());
    b.setTag("T");
    GameObject& c = make("Same");
    c.setTag("T");
    // Made last, but as a child of the first object it comes second: the order is depth first
    // through the hierarchy, not the order of creation. The one below Hidden is skipped because
    // its parent is inactive, though it is not switched off itself.
    GameObject& a1 = make("Same", &a.transform());
    a1.setTag("T");
    hidden.setActive(false);
    EXPECT_EQ(w.find("Same"), &a);
    EXPECT_EQ(w.findAllWithTag("T"), (std::vector<GameObject*>{&a, &a1, &c}));
    a.setActive(false);
    EXPECT_EQ(w.find("Same"), &c);
    // The start of a name is not enough for a match.
    EXPECT_EQ(w.find("Sam"), nullptr);
    c.addComponent<Probe>();
    a1.addComponent<Probe>();
    // Of the two probes, a1's is inactive through its parent, so only c's counts unless inactive
    // ones are asked for.
    EXPECT_EQ(w.findComponents<Probe>().size(), 1u);
    EXPECT_EQ(w.findComponents<Probe>(true).size(), 2u);
    EXPECT_EQ(a.getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(a.getComponentInChildren<Probe>(true), a1.getComponent<Probe>());
    // The search upward begins at the object itself, and here it answers although that object is
    // inactive.
    EXPECT_EQ(a1.getComponentInParent<Probe>(), a1.getComponent<Probe>());
}

TEST_F(WorldTest, NamesAreComparedByteForByte) {
    make("TOUCH CONTROLER.....................................");
    // Differs from the real name only in the number of dots at its end, so cutting or trimming
    // names would make this search succeed.
    EXPECT_EQ(w.find("TOUCH CONTROLER...................................."), nullptr);
    EXPECT_NE(w.find("TOUCH CONTROLER....................................."), nullptr);
}

struct TimingCase {
    float scale;
    // Frames are 1/60 s, so two scaled seconds take 2 * 60 / scale of them: 120 at scale 1, 75 at
    // 1.6, 12000 at 0.01.
    int dueFrame; // -1: never within the frames run
};

std::string timingName(const ::testing::TestParamInfo<TimingCase>& info) {
    // Picked by the case's index, so these must stay in the order of the values given to
    // INSTANTIATE_TEST_SUITE_P, with one name for each.
    static const char* const names[] = {"scale_1", "scale_1_6", "scale_0_01", "scale_0"};
    return names[info.index];
}

class WaitTiming : public WorldTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(WaitTiming, TwoSecondWaitLandsOnTheFrameWhereItIsDue) {
    auto [scale, dueFrame] = GetParam();
    w.time().setTimeScale(scale);
    GameObject& o = make("O");
    auto& s = o.addComponent<Sequencer>();
    auto& p = o.addComponent<Probe>();
    s.startSequence(s.waitThen(2.0));
    p.callLater("Bump", 2.0);
    std::int64_t callFrame = -1;
    // Two frames more than needed, so that a wait ending late is seen with its frame number. With
    // no due frame, 400 frames have to pass without either one firing.
    int frames = dueFrame > 0 ? dueFrame + 2 : 400;
    for (int i = 1; i <= frames; ++i) {
        // Frames are run one at a time because the Probe keeps only a count: the loop has to catch
        // the frame in which it first becomes 1. The sequence notes its frame itself.
        w.frame(1.0 / 60.0);
        if (p.Count == 1 && callFrame < 0) callFrame = i;
    }
    EXPECT_EQ(s.firedFrame, dueFrame);
    EXPECT_EQ(callFrame, dueFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, WaitTiming,
                         ::testing::Values(TimingCase{1.f, 120}, TimingCase{1.6f, 75}, TimingCase{0.01f, 12000},
                                           TimingCase{0.f, -1}),
                         timingName);

TEST_F(WorldTest, RepeatingCallsAndCancel) {
    t.watch.allow("has no operation 'Nope'");
    GameObject& o = make("O");
    auto& p = o.addComponent<Probe>();
    p.callRepeating("Bump", 0.5, 0.25);
    t.frames(60); // 1 s: at 0.5, 0.75, 1.0
    EXPECT_EQ(p.Count, 3);
    // A repeating call stays pending after it has run, until it is cancelled.
    EXPECT_TRUE(p.isCallPending("Bump"));
    p.cancelCalls("Bump");
    t.frames(60);
    EXPECT_EQ(p.Count, 3);
    // The name is looked up when the call is asked for: the message is there before another frame
    // has run.
    p.callLater("Nope", 0.1);
    EXPECT_TRUE(t.log.contains("no operation 'Nope'"));
    p.callLater("Bump", 0);
    EXPECT_EQ(p.Count, 3); // a delay of 0 runs on the next frame
    t.frames(1);
    EXPECT_EQ(p.Count, 4);
}

TEST_F(WorldTest, TimeInsidePhysicsStepsIsTheStepsOwn) {
    t.types.add<Stepper>();
    auto& s = make("S").addComponent<Stepper>();
    t.frames(3, 0.05); // 0.15 s: 7 steps of 0.02
    // The frames' time adds up to 0.05, 0.10 and 0.15 s, which gives 2, 5 and then 7 steps. 0.01 s
    // is left over for the next frame.
    ASSERT_EQ(s.dts.size(), 7u);
    EXPECT_FLOAT_EQ(s.dts[0], 0.02f);
    // The seventh step reads 7 * 0.02 = 0.14 s, its own time, and not the frame's 0.15 s.
    EXPECT_NEAR(s.times[6], 0.14, 1e-9);
    // The scaled frame is capped at 1/3 s.
    t.frames(1, 5.0);
    EXPECT_NEAR(w.time().frameTime(), 0.15 + 1.0 / 3.0, 1e-9);
    // At time scale 0 no step runs.
    w.time().setTimeScale(0);
    t.frames(5);
    // The capped frame brought 17 more: the 0.01 s left over plus 0.333 s is 0.343 s, and 17 *
    // 0.02 = 0.34. The five frames at scale 0 added none.
    EXPECT_EQ(s.dts.size(), 7u + 17u);
}

TEST_F(WorldTest, HookExceptionsAreLoggedAndTheFrameGoesOn) {
    t.watch.allow("Thrower: boom");
    t.types.add<Thrower>();
    // The throwing object comes first in scene order, so B's frame line shows that the hooks after
    // the exception still ran.
    make("A").addComponent<Thrower>();
    make("B").addComponent<Probe>();
    t.frames(1);
    EXPECT_TRUE(t.log.contains("boom"));
    EXPECT_EQ(t.lines("frame B").size(), 1u);
}

TEST_F(WorldTest, SceneLoadDestroysTheOldSceneAfterTheFrame) {
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Old", "components": [{"type": "Probe"}]}]})", nullptr, "One"));
    auto& p = *w.find("Old")->getComponent<Probe>();
    p.callLater("Bump", 0.5);
    std::string path = t.tempDir() + "/Two.json";
    // The change is complete when this returns: the old scene's objects are gone and their
    // destroyed hooks have run.
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "New"}]})", nullptr, "Two"));
    EXPECT_EQ(w.activeSceneName(), "Two");
    EXPECT_EQ(w.find("Old"), nullptr);
    EXPECT_EQ(t.lines("destroy Old").size(), 1u);
    // One second, past the 0.5 s of the old scene's call, which must not outlive the component it
    // was meant for.
    t.frames(60);
    EXPECT_TRUE(t.lines("Bump").empty());
    double before = w.time().frameTime();
    // Only a request: the scene changes in the course of the next frame, and the first scene's
    // objects are made anew from its file.
    w.requestLoad(t.tempDir() + "/One.json");
    t.frames(1);
    EXPECT_EQ(w.activeSceneName(), "One");
    EXPECT_NE(w.find("Old"), nullptr);
    EXPECT_GT(w.time().frameTime(), before); // game time is not reset by a load
}

TEST_F(WorldTest, TransformsFollowTheAxesAndKeepWorldPoseOnReparent) {
    GameObject& parent = make("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    GameObject& child = make("C", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});
    // A yaw of 90 degrees turns the forward axis from +z to +x, so one unit ahead of a parent at x
    // = 10 is x = 11, z = 0.
    plat::Vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 11.f, 1e-5);
    EXPECT_NEAR(p.z, 0.f, 1e-5);
    EXPECT_NEAR(child.transform().forward().x, 1.f, 1e-5);
    child.transform().detach();
    EXPECT_NEAR(child.transform().position().x, 11.f, 1e-5);
    EXPECT_NEAR(child.transform().eulerAngles().y, 90.f, 1e-3);
    // With false the local numbers are kept and the world pose changes: local x stays 11. Keeping
    // the world pose would have given local (0, 0, 1) again.
    child.transform().setParent(&parent.transform(), false);
    EXPECT_NEAR(child.transform().localPosition().x, 11.f, 1e-5);
    child.transform().rotate({0, 0, 0}, 45.f); // zero axis: nothing
    EXPECT_NEAR(child.transform().localEulerAngles().y, 90.f, 1e-3);
}

TEST_F(WorldTest, ComponentsAddedAndDestroyedOneByOne) {
    GameObject& o = make("O");
    auto& a = o.addComponent<Probe>();
    auto& b = o.addComponent<Probe>();
    EXPECT_EQ(t.lifecycle(), (std::vector<std::string>{"create O", "enable O", "create O", "enable O"}));
    Ref<Probe> ra(a), rb(b);
    a.callLater("Bump", 0.01);
    // Three frames' worth of delay: the component is there after two frames and gone after four.
    // Its call, due at 0.01 s, falls before that. Only this component goes; its twin on the same
    // object stays.
    w.destroy(&a, 0.05);
    t.frames(2);
    EXPECT_TRUE(ra);
    EXPECT_EQ(a.Count, 1); // its delayed call ran before it went
    t.frames(2);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rb);
    EXPECT_EQ(o.getComponents<Probe>().size(), 1u);
    EXPECT_EQ(t.lines("destroy").size(), 1u);
}

TEST_F(WorldTest, ComponentsEnabledDuringAFrameStartBeforeTheirFirstCallInReadyOrder) {
    GameObject& o = make("O");
    auto& a = o.addComponent<Probe>();
    GameObject& o2 = make("O2");
    auto& b = o2.addComponent<Probe>();
    // Both are switched off before their first frame, so they have been created and enabled but
    // their start is still owed.
    a.setEnabled(false);
    b.setEnabled(false);
    t.frames(1);
    t.log.clearRecorded();
    b.setEnabled(true);
    a.setEnabled(true);
    t.frames(1, 0.02);
    auto l = t.lines();
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[2], "start O2");
    EXPECT_EQ(l[3], "start O");
}

TEST(RandomDraws, IntegerExcludesTheUpperBoundRealIncludesBoth) {
    plat::Random r(42);
    bool sawLo = false, sawTop = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(3, 7);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 7);
        sawLo |= v == 3;
        sawTop |= v == 6;
        // The bounds are given the wrong way round on purpose: a real draw takes them in either
        // order.
        float f = r.range(2.f, -1.f);
        EXPECT_GE(f, -1.f);
        EXPECT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawLo && sawTop);
    // A whole-number range that is empty or reversed gives its first bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
    EXPECT_FLOAT_EQ(r.range(1.5f, 1.5f), 1.5f);
    // Two generators with the same seed have to give the same draws, which is what lets a seeded
    // test repeat its run.
    plat::Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));
}

TEST(LogListeners, HearEveryKindUntilRemoved) {
    plat::Log log;
    log.setEcho(false);
    std::vector<std::pair<std::string, plat::LogKind>> heard;
    int id =
        log.addListener([&](const std::string& m, const std::string&, plat::LogKind k) { heard.emplace_back(m, k); });
    log.info("a");
    log.warning("b");
    log.error("c");
    log.exception("d");
    log.removeListener(id);
    log.info("e");
    // The message logged after the listener was removed is not among them.
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[1].second, plat::LogKind::Warning);
    EXPECT_EQ(heard[3].second, plat::LogKind::Exception);
}
