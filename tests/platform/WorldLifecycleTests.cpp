// What the world does when hooks change the scene under it: destruction, moves and copies asked for from
// inside hooks, templates handed to destroy, and scene changes.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

using plat::GameObject;
using plat::Ref;
using test::Probe;
using test::TestWorld;

namespace {

/// Runs what a test gives it from one of its hooks.
class Meddler : public plat::Component {
public:
    static constexpr const char* kTypeName = "Meddler";
    std::function<void(Meddler&)> atEnable, atFrame, atDisable, atDestroy;

protected:
    void onEnable() override { run(atEnable); }
    void onFrame() override { run(atFrame); }
    void onDisable() override { run(atDisable); }
    void onDestroy() override { run(atDestroy); }

private:
    void run(const std::function<void(Meddler&)>& fn) {
        if (fn) fn(*this);
    }
};

/// Counts the waits of a sequence that have ended.
class Waiter : public plat::Component {
public:
    static constexpr const char* kTypeName = "Waiter";
    int woke = 0;
    plat::Sequence waitFor(double seconds) {
        co_await plat::Wait{seconds};
        ++woke;
    }
};

struct WorldLifecycle : ::testing::Test {
    TestWorld t;
    plat::World& w = *t.world;
    WorldLifecycle() {
        t.types.add<Meddler>();
        t.types.add<Waiter>();
    }
    GameObject& make(const std::string& name, plat::Transform* parent = nullptr) {
        return w.createObject(name, parent);
    }
};

} // namespace

TEST_F(WorldLifecycle, ATemplateHandedToDestroyIsRefusedAndStillCopies) {
    ASSERT_TRUE(t.loadText(R"({
      "templates": [{"name": "Boat", "components": [{"type": "Probe", "fields": {"Count": 3}}],
                     "children": [{"name": "Oar", "components": [{"type": "Probe"}]}]}],
      "objects": [{"name": "Keeper", "components": [{"type": "Probe", "fields": {"Target": {"template": "Boat"}}}]}]
    })"));
    t.watch.allow("template");
    Ref<GameObject> boat = w.find("Keeper")->getComponent<Probe>()->Target;
    ASSERT_TRUE(boat && boat->isTemplate());
    w.destroy(boat.get());
    w.destroy(boat->transform().child(0).gameObject().getComponent<Probe>());
    t.frames(2);
    ASSERT_TRUE(boat);
    EXPECT_EQ(w.findTemplate("Boat"), boat.get());
    EXPECT_EQ(boat->transform().child(0).gameObject().getComponents<Probe>().size(), 1u);
    EXPECT_TRUE(t.log.contains("template"));
    GameObject* copy = w.instantiate(*boat);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getComponent<Probe>()->Count, 3);
    // The next scene frees the templates once.
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Next"}]})", nullptr, "Next"));
    EXPECT_FALSE(boat);
}

TEST_F(WorldLifecycle, DestroyedHooksOfATreeRunInSceneOrder) {
    GameObject& a = make("A");
    GameObject& b = make("B", &a.transform());
    make("C", &b.transform()).addComponent<Probe>();
    make("D", &a.transform()).addComponent<Probe>();
    a.addComponent<Probe>();
    b.addComponent<Probe>();
    w.destroy(&a);
    t.frames(1);
    EXPECT_EQ(t.lines("destroy"), (std::vector<std::string>{"destroy A", "destroy B", "destroy C", "destroy D"}));
}

TEST_F(WorldLifecycle, ObjectsMadeByDestroyedHooksDuringASceneChangeGoWithTheOldScene) {
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Old", "components": [{"type": "Meddler"}]}]})", nullptr, "Old"));
    Ref<GameObject> spawned;
    w.find("Old")->getComponent<Meddler>()->atDestroy = [&](Meddler& m) {
        GameObject& s = m.world().createObject("Spawned");
        s.addComponent<Probe>();
        spawned = Ref<GameObject>(s);
    };
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "New"}]})", nullptr, "New"));
    EXPECT_FALSE(spawned);
    EXPECT_EQ(t.lines("destroy Spawned").size(), 1u);
}

TEST_F(WorldLifecycle, ChildrenMovedInOrOutByADestroyedHook) {
    GameObject& dying = make("Dying");
    GameObject& leaving = make("Leaving", &dying.transform());
    leaving.addComponent<Probe>();
    GameObject& outsider = make("Outsider");
    outsider.addComponent<Probe>();
    Ref<GameObject> made;
    auto& m = dying.addComponent<Meddler>();
    m.atDestroy = [&](Meddler& self) {
        leaving.transform().setParent(nullptr);
        outsider.transform().setParent(&self.transform());
        GameObject& c = self.world().createObject("Made", &self.transform());
        c.addComponent<Probe>();
        made = Ref<GameObject>(c);
    };
    Ref<GameObject> rl(leaving), ro(outsider);
    w.destroy(&dying);
    t.frames(1);
    // What hangs below it when it goes goes with it, after its hooks; what had its hooks goes from wherever
    // it hangs now. Nothing is left half destroyed or freed without its hooks.
    EXPECT_FALSE(ro);
    EXPECT_FALSE(made);
    EXPECT_FALSE(rl);
    EXPECT_EQ(t.lines("destroy Outsider").size(), 1u);
    EXPECT_EQ(t.lines("destroy Made").size(), 1u);
    EXPECT_EQ(t.lines("destroy Leaving").size(), 1u);
    EXPECT_EQ(w.sceneObjects().size(), 0u);
}

TEST_F(WorldLifecycle, AnUnknownSceneAskedForFromAHookKeepsTheCurrentOne) {
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Here", "components": [{"type": "Meddler"}, {"type": "Probe"}]}]})",
                           nullptr, "Here"));
    t.watch.allow("NoSuchScene");
    int asked = 0;
    w.find("Here")->getComponent<Meddler>()->atFrame = [&](Meddler& m) {
        if (asked++ == 0) m.loadScene("NoSuchScene");
    };
    t.frames(3);
    EXPECT_EQ(w.activeSceneName(), "Here");
    ASSERT_TRUE(w.find("Here"));
    EXPECT_EQ(t.lines("frame Here").size(), 3u);
    EXPECT_TRUE(t.log.contains("NoSuchScene"));
}

TEST_F(WorldLifecycle, ComponentsSwitchedBackOnByADestroyedHookStayDown) {
    // Every enabled hook is matched by a disabled one: a component that was switched on again after its
    // destruction's hooks would go without ever hearing it was switched off.
    GameObject& o = make("O");
    auto& p = o.addComponent<Probe>();
    o.addComponent<Meddler>().atDestroy = [&](Meddler& m) {
        p.setEnabled(false);
        p.setEnabled(true);
        m.gameObject().setActive(false);
        m.gameObject().setActive(true);
    };
    w.destroy(&o);
    t.frames(1);
    EXPECT_EQ(t.lines("enable O").size(), t.lines("disable O").size());
    EXPECT_EQ(t.lines("destroy O").size(), 1u);
}

TEST_F(WorldLifecycle, ATemplateStaysATemplateWhenGivenAParent) {
    ASSERT_TRUE(t.loadText(R"({
      "templates": [{"name": "Boat", "components": [{"type": "Probe"}], "children": [{"name": "Oar"}]}],
      "objects": [{"name": "Keeper", "components": [{"type": "Probe", "fields": {"Target": {"template": "Boat"}}}]},
                  {"name": "Dock", "components": [{"type": "Probe"}]}]
    })"));
    t.watch.allow("is a template");
    Ref<GameObject> boat = w.find("Keeper")->getComponent<Probe>()->Target;
    GameObject* dock = w.find("Dock");
    ASSERT_TRUE(boat && dock);
    t.log.clearRecorded();
    boat->transform().setParent(&dock->transform());
    EXPECT_TRUE(boat->isTemplate());
    EXPECT_EQ(boat->transform().parent(), nullptr);
    EXPECT_TRUE(t.lines("create Boat").empty());
    // Were it below the dock, it would go with it and leave the scene's templates pointing at nothing.
    w.destroy(dock);
    t.frames(1);
    EXPECT_EQ(w.findTemplate("Boat"), boat.get());
    ASSERT_TRUE(w.instantiate(*boat));
    ASSERT_TRUE(t.loadText(R"({"objects": [{"name": "Next"}]})", nullptr, "Next"));
    EXPECT_FALSE(boat);
}

TEST_F(WorldLifecycle, DelaysOfZeroOrLessOrNoNumberAllMeanTheNextFrameAndStandStillAtTimeScaleZero) {
    for (double delay : {0.0, -1.0, std::nan(""), -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(delay);
        GameObject& o = make("O");
        auto& p = o.addComponent<Probe>();
        auto& s = o.addComponent<Waiter>();
        w.time().setTimeScale(0.f);
        p.callLater("Bump", delay);
        s.startSequence(s.waitFor(delay));
        t.frames(3);
        EXPECT_EQ(p.Count, 0);
        EXPECT_EQ(s.woke, 0);
        w.time().setTimeScale(1.f);
        t.frames(1);
        EXPECT_EQ(p.Count, 1);
        EXPECT_EQ(s.woke, 1);
        w.destroy(&o);
        t.frames(1);
    }
}

TEST_F(WorldLifecycle, AWholeNumberOperationGivenARealBeyondTheIntRangeGetsTheNearestItHolds) {
    struct Case {
        float arg;
        int count;
    };
    for (Case c : {Case{2.75f, 2}, Case{-2.75f, -2}, Case{3e9f, std::numeric_limits<int>::max()},
                   Case{-3e9f, std::numeric_limits<int>::min()}, Case{std::nanf(""), 0},
                   Case{std::numeric_limits<float>::infinity(), std::numeric_limits<int>::max()}}) {
        SCOPED_TRACE(c.arg);
        auto& p = make("O").addComponent<Probe>();
        EXPECT_TRUE(w.callOperation(p, "Add", c.arg));
        EXPECT_EQ(p.Count, c.count);
    }
}

TEST_F(WorldLifecycle, AParentThatWouldCloseALoopIsRefusedAndTheHierarchyStays) {
    t.watch.allow("its own descendant");
    GameObject& a = make("A");
    GameObject& b = make("B", &a.transform());
    GameObject& c = make("C", &b.transform());
    for (GameObject* below : {&a, &b, &c}) {
        SCOPED_TRACE(below->name());
        a.transform().setParent(&below->transform());
        EXPECT_EQ(a.transform().parent(), nullptr);
        EXPECT_EQ(c.transform().parent(), &b.transform());
        EXPECT_EQ(c.transform().root(), &a.transform());
    }
    EXPECT_EQ(w.sceneObjects().size(), 3u);
    EXPECT_EQ(t.lines("Transform.setParent: a parent cannot be its own descendant").size(), 3u);
}

TEST_F(WorldLifecycle, AChildTakenAwayByItsParentsHooksWhileComingUpStillComesUp) {
    // The parent's enabled hook hangs its child at the top level, where it is active: it comes up there all the
    // same, when the parent is switched on and when a copy of it is made.
    auto detachChild = [](Meddler& m) {
        if (m.transform().childCount() > 0) m.transform().child(0).setParent(nullptr);
    };
    GameObject& o = make("O");
    GameObject& child = make("Child", &o.transform());
    child.addComponent<Probe>();
    o.addComponent<Meddler>().atEnable = detachChild;
    GameObject* copy = w.instantiate(o);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->transform().childCount(), 0u);
    EXPECT_EQ(t.lines("enable Child").size(), 2u); // the original's, then the copy's
    child.transform().setParent(&o.transform());
    o.setActive(false);
    t.log.clearRecorded();
    o.setActive(true);
    EXPECT_EQ(child.transform().parent(), nullptr);
    EXPECT_EQ(t.lines("enable Child").size(), 1u);
    t.log.clearRecorded();
    t.frames(1);
    EXPECT_EQ(t.lines("frame Child").size(), 2u);
}

TEST_F(WorldLifecycle, AnObjectSwitchedBackOnByADisabledHookHasAllItsComponentsOn) {
    GameObject& o = make("O");
    GameObject& child = make("Child", &o.transform());
    child.addComponent<Probe>();
    // The hook runs again when the world goes, after this body: it keeps its own flag.
    o.addComponent<Meddler>().atDisable = [once = true](Meddler& m) mutable {
        if (std::exchange(once, false)) m.gameObject().setActive(true);
    };
    o.addComponent<Probe>();
    t.log.clearRecorded();
    o.setActive(false);
    EXPECT_TRUE(o.activeInHierarchy());
    t.frames(1);
    // Whatever was switched off on the way is on again: every component of the object and its child still
    // gets its frame.
    EXPECT_EQ(t.lines("frame O").size(), 1u);
    EXPECT_EQ(t.lines("frame Child").size(), 1u);
}
