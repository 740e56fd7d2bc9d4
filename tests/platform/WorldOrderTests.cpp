// The scene order and the frame-hook order while objects and components come, go and move, between frames
// and inside hooks.
#include "support/TestWorld.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using plat::GameObject;
using test::Probe;
using test::TestWorld;

namespace {

/// Every scene object depth first, children in their order, walked from the roots.
std::vector<GameObject*> walkedOrder(const plat::World& w) {
    std::vector<GameObject*> out;
    auto walk = [&](auto& self, GameObject* o) -> void {
        out.push_back(o);
        for (GameObject* c : o->children()) self(self, c);
    };
    for (GameObject* r : w.roots()) walk(walk, r);
    return out;
}

/// Names of the objects whose probes ran their frame hook, as the log tells them.
std::vector<std::string> frameHookNames(const TestWorld& t, std::size_t from) {
    std::vector<std::string> out;
    auto all = t.lines("frame ");
    for (std::size_t i = from; i < all.size(); ++i) out.push_back(all[i].substr(6));
    return out;
}

/// Changes the scene from inside the frame hook: copies the template given under the parent given.
class Spawner : public plat::Component {
public:
    static constexpr const char* kTypeName = "Spawner";
    plat::Ref<GameObject> Original;
    plat::Ref<GameObject> Under;
    int copies = 0;

protected:
    void onFrame() override {
        if (!Original) return;
        GameObject* o = Under ? instantiate(*Original, &Under->transform(), false) : instantiate(*Original);
        o->setName(gameObject().name() + "+" + std::to_string(copies++));
    }
};

} // namespace

TEST(WorldOrder, FollowsCopiesDestructionAndMovesInAndBetweenFrames) {
    TestWorld t;
    t.types.add<Spawner>();
    plat::World& w = *t.world;
    plat::Random rng(7);
    int next = 0;
    auto named = [&](GameObject& o) -> GameObject& {
        o.setName("o" + std::to_string(next++));
        o.addComponent<Probe>();
        return o;
    };
    // A small tree to start from, and a spawner that copies a branch under another object every frame.
    std::vector<GameObject*> made;
    for (int i = 0; i < 6; ++i) {
        GameObject& r = named(w.createObject(""));
        made.push_back(&r);
        for (int j = 0; j < 3; ++j) made.push_back(&named(w.createObject("", &r.transform())));
    }
    GameObject& spawner = w.createObject("spawner");
    Spawner& s = spawner.addComponent<Spawner>();
    s.Original = made[4];
    s.Under = made[1];

    for (int frame = 0; frame < 160; ++frame) {
        std::vector<GameObject*> live = walkedOrder(w);
        auto pick = [&]() { return live[static_cast<std::size_t>(rng.range(0, static_cast<int>(live.size())))]; };
        switch (rng.range(0, 8)) {
        case 0: named(w.createObject("")); break;
        case 1: named(w.createObject("", &pick()->transform())); break;
        case 2:
            if (GameObject* o = pick(); !o->getComponentInChildren<Spawner>(true)) {
                GameObject* copy = w.instantiate(*o, &pick()->transform(), rng.range(0, 2) == 1);
                copy->setName("c" + std::to_string(next++));
            }
            break;
        case 3:
            if (GameObject* o = pick(); o != &spawner && o != s.Under.get() && o != s.Original.get()) w.destroy(o);
            break;
        case 4:
            if (GameObject* o = pick(); o != &spawner && o != s.Under.get() && o != s.Original.get()) {
                GameObject* to = pick();
                if (to != o && !to->transform().isChildOf(o->transform())) o->transform().setParent(&to->transform());
            }
            break;
        case 5: pick()->addComponent<Probe>(); break;
        case 6:
            if (Probe* p = pick()->getComponent<Probe>()) w.destroy(p);
            break;
        default: pick()->setActive(rng.range(0, 2) == 1); break;
        }
        // The probes due to run their frame hook: started (all are by then) and active, in scene order.
        std::vector<std::string> expected;
        for (GameObject* o : walkedOrder(w))
            for (const auto& c : o->components())
                if (dynamic_cast<Probe*>(c.get()) && c->isActiveAndEnabled()) expected.push_back(o->name());
        const std::size_t before = t.lines("frame ").size();
        t.frames(1);
        ASSERT_EQ(frameHookNames(t, before), expected) << "frame " << frame;
        ASSERT_EQ(w.sceneObjects(), walkedOrder(w)) << "frame " << frame;
    }
    EXPECT_GT(s.copies, 100);
}

namespace {

/// Runs the scene changes it is given from inside its frame hook while it is switched on.
class Shuffler : public plat::Component {
public:
    static constexpr const char* kTypeName = "Shuffler";
    std::function<void()> work;

protected:
    void onFrame() override {
        if (work) work();
    }
};

const std::vector<std::string> kTags = {"A", "B", "C", "Untagged"};

/// What the tag finds must answer: a walk of the whole scene in order, active objects only; and the
/// world's listing of a component class: every one in the scene, in order.
void expectTagFindsAsAScan(const plat::World& w, const std::string& when) {
    const std::vector<GameObject*> order = walkedOrder(w);
    std::vector<plat::Component*> probes;
    for (GameObject* o : order)
        for (const auto& c : o->components())
            if (dynamic_cast<Probe*>(c.get())) probes.push_back(c.get());
    ASSERT_EQ(w.sceneComponentsOf<Probe>(), probes) << when;
    for (const std::string& tag : kTags) {
        std::vector<GameObject*> expected;
        for (GameObject* o : order)
            if (o->tag() == tag && o->activeInHierarchy()) expected.push_back(o);
        ASSERT_EQ(w.findAllWithTag(tag), expected) << tag << " " << when;
        ASSERT_EQ(w.findWithTag(tag), expected.empty() ? nullptr : expected.front()) << tag << " " << when;
    }
    ASSERT_EQ(w.sceneObjects(), order) << when;
}

} // namespace

TEST(WorldOrder, TagFindsAndHookOrderFollowTagsMovesActivationCopiesAndDestruction) {
    TestWorld t;
    t.types.add<Shuffler>();
    plat::World& w = *t.world;
    plat::Random rng(11);
    int next = 0;
    auto tagOf = [&]() { return kTags[static_cast<std::size_t>(rng.range(0, 4))]; };
    auto named = [&](GameObject& o) -> GameObject& {
        o.setName("o" + std::to_string(next++));
        o.setTag(tagOf());
        if (rng.range(0, 2)) o.addComponent<Probe>();
        return o;
    };
    for (int i = 0; i < 30; ++i) {
        std::vector<GameObject*> live = walkedOrder(w);
        named(w.createObject(
            "", live.empty() || rng.range(0, 3) == 0
                    ? nullptr
                    : &live[static_cast<std::size_t>(rng.range(0, static_cast<int>(live.size())))]->transform()));
    }
    // Places outside the scene that moved objects go to and come back from: a loose holder and a template.
    GameObject& holder = w.createDetached("holder");
    GameObject& stencil = w.createDetached("stencil");
    w.addTemplate(&stencil);
    GameObject& shufflerObject = w.createObject("shuffler");
    Shuffler& shuffler = shufflerObject.addComponent<Shuffler>();

    auto change = [&]() {
        std::vector<GameObject*> live = walkedOrder(w);
        std::erase(live, &shufflerObject);
        if (live.empty()) return;
        auto pick = [&]() { return live[static_cast<std::size_t>(rng.range(0, static_cast<int>(live.size())))]; };
        auto moveTo = [&](GameObject* o, GameObject* to) {
            if (to != o && !to->transform().isChildOf(o->transform()))
                o->transform().setParent(&to->transform(), rng.range(0, 2) == 1);
        };
        switch (rng.range(0, 14)) {
        case 0: named(w.createObject("")); break;
        case 1: named(w.createObject("", &pick()->transform())); break;
        case 2: w.destroy(pick()); break;
        case 3: pick()->setTag(tagOf()); break;
        case 4: moveTo(pick(), pick()); break;
        case 5: pick()->transform().setParent(nullptr); break;
        case 6: pick()->setActive(rng.range(0, 3) != 0); break;
        case 7: w.instantiate(*pick(), rng.range(0, 2) ? &pick()->transform() : nullptr, rng.range(0, 2) == 1); break;
        case 8: moveTo(pick(), rng.range(0, 2) ? &holder : &stencil); break;
        case 9: {
            GameObject& from = rng.range(0, 2) ? holder : stencil;
            if (!from.children().empty()) from.children().back()->transform().setParent(&pick()->transform());
            break;
        }
        case 10: w.instantiate(stencil); break;
        case 11: pick()->addComponent<Probe>(); break;
        case 12:
            if (Probe* p = pick()->getComponent<Probe>()) w.destroy(p);
            break;
        default: (void)w.findAllWithTag(tagOf()); break; // a read between changes keeps the lists in use
        }
    };
    shuffler.work = [&]() {
        for (int i = rng.range(0, 4); i > 0; --i) change();
    };

    for (int round = 0; round < 400; ++round) {
        const std::string when = "round " + std::to_string(round);
        for (int i = rng.range(1, 5); i > 0; --i) change();
        if (rng.range(0, 2)) expectTagFindsAsAScan(w, when);
        if (rng.range(0, 3) == 0) {
            // Frames where the hooks change the scene, and frames whose hook order is checked.
            const bool quiet = rng.range(0, 2) == 0;
            shuffler.setEnabled(!quiet);
            std::vector<std::string> expected;
            for (GameObject* o : walkedOrder(w))
                for (const auto& c : o->components())
                    if (dynamic_cast<Probe*>(c.get()) && c->isActiveAndEnabled()) expected.push_back(o->name());
            const std::size_t before = t.lines("frame ").size();
            t.frames(1);
            if (quiet) { ASSERT_EQ(frameHookNames(t, before), expected) << when; }
            expectTagFindsAsAScan(w, when);
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    EXPECT_GT(walkedOrder(w).size(), 40u);
}
