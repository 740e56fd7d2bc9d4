// Deck clean-up points: what they hide and show, where their sound plays, and that they act once.
#include "../people/WalkerScene.h"
#include "liner/CleanUpPoint.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "support/RecordingAudio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Gives each possible sound origin its own place: the point at x = 3, the custom origin at z = 7
// and CHATTERpoints at y = 5. The recorded position then tells which one was used. Both object
// lists also hold a null entry, which has to be passed over.
struct CleanUpScene : test::WalkerScene {
    test::RecordingAudio* audio = nullptr;
    // The text is appended after the last field of the component, so anything but an empty string
    // must begin with a comma.
    explicit CleanUpScene(const std::string& fields)
        : WalkerScene(
              R"([{"name": "CHATTERpoints", "position": [0, 5, 0]}, {"name": "Custom", "id": "custom", "position": [0, 0, 7]},
            {"name": "Old", "id": "old"}, {"name": "New", "id": "new", "components": [{"type": "BoxCollider"}]},
            {"name": "Point", "position": [3, 0, 0], "components": [
                {"type": "MeshRenderer"}, {"type": "CleanUpPoint", "fields": {"DestroyList": ["old", null],
                 "EnableList": ["new", null], "playsound": ["Wash"], "Soundlevel": 0.3)" +
                  fields + "}}]}]",
              "[]", 2, nullptr, R"([{"name": "Wash", "type": "sound", "file": "assets/sounds/splash.wav"}])") {
        auto a = std::make_unique<test::RecordingAudio>();
        // The plain pointer is taken before ownership moves to the world; it stays valid only as
        // long as the world keeps this audio object.
        audio = a.get();
        t.world->setAudio(std::move(a));
        frames(1);
    }
    CleanUpPoint& point() { return *find("Point")->getComponent<CleanUpPoint>(); }
    // Walks through the scene's objects itself because find passes over hidden ones, and this
    // object starts out hidden in most cases here.
    plat::GameObject& newObject() {
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == "New") return *o;
        throw std::runtime_error("no New");
    }
};

} // namespace

TEST(CleanUpPoint, HidesItsListShowsTheOtherOnceAndRemovesItself) {
    CleanUpScene s("");
    EXPECT_FALSE(s.find("Point")->getComponent<plat::MeshRenderer>()->enabled());
    EXPECT_FALSE(s.newObject().activeSelf());
    s.point().RunCleanUP();
    // The repeated call must have no effect; a second run would show as a second recorded sound.
    s.point().RunCleanUP();
    EXPECT_FALSE(s.find("Old"));
    EXPECT_TRUE(s.newObject().activeSelf());
    ASSERT_EQ(s.audio->plays.size(), 1u);
    EXPECT_NEAR(s.audio->plays[0].settings.position.x, 3.f, 1e-6f); // no AudioOrigin: its own place
    EXPECT_FLOAT_EQ(s.audio->plays[0].settings.volume, 0.3f);
    // The point outlives its work for a moment: it is still there 0.15 s after the run and gone by
    // 0.25 s.
    s.seconds(0.15);
    EXPECT_TRUE(s.find("Point"));
    s.seconds(0.1);
    EXPECT_FALSE(s.find("Point"));
}

TEST(CleanUpPoint, WithJustCollidersOnlyTheCollidersSwitch) {
    CleanUpScene s(R"(, "JustColliders": true)");
    // In this mode the listed object remains active from the start, and just its collider is off
    // until the clean-up runs.
    EXPECT_TRUE(s.newObject().activeSelf());
    EXPECT_FALSE(s.newObject().getComponent<plat::Collider>()->enabled());
    s.point().RunCleanUP();
    EXPECT_TRUE(s.newObject().getComponent<plat::Collider>()->enabled());
}

// The custom origin alone is ignored and the sound plays at the point itself. With AutoFindOrigin
// it wins over CHATTERpoints, which is used when no custom origin is given.
TEST(CleanUpPoint, TheCustomOriginCountsOnlyWhenAnAudioOriginIsSet) {
    struct Case {
        const char* fields;
        plat::Vec3 at;
    } cases[] = {
        {R"(, "CustomOrigin": "custom")", {3, 0, 0}},
        {R"(, "CustomOrigin": "custom", "AutoFindOrigin": true)", {0, 0, 7}},
        {R"(, "AutoFindOrigin": true)", {0, 5, 0}},
    };
    for (const Case& c : cases) {
        CleanUpScene s(c.fields);
        s.point().RunCleanUP();
        // A fatal check, because the next line reads the first entry and must not run on an empty
        // list.
        ASSERT_EQ(s.audio->plays.size(), 1u) << c.fields;
        EXPECT_NEAR(plat::distance(s.audio->plays[0].settings.position, c.at), 0.f, 1e-6f) << c.fields;
    }
}
