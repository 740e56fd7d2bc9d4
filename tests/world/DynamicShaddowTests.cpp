// Blob shadows: laid under passengers near port lights while enabled, at most two each and the pool's size
// in all; faded and stretched with distance; none at level 0, past the fade distance, or with a fade
// distance of 0; a missing template or one without a sprite builds no pool.
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DynamicShaddow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fixture writes a small scene as JSON, with a blob template, passengers, three port lights,
// the liner and a DynamicShaddow, then loads it and runs one frame. Tests vary the shadow level,
// the component's fields, the template and the number of passengers, and judge the result by how
// many pool entries are active. Pool entries are reused, so a shadow that is not wanted is
// switched off and stays in the pool.
struct Blobs {
    test::GameWorld t;
    DynamicShaddow* shadows = nullptr;
    Blobs(int level, const std::string& fields, bool spriteInTemplate = true, int men = 1) {
        // The level is stored before the scene loads, so the component finds it when it starts.
        t.world->settings().setInt("ShadowLevel#", level);
        // The Camera variant keeps the template and its child valid but leaves it without a
        // SpriteRenderer, which separates that case from a missing template.
        std::string sprite = spriteInTemplate ? R"({"type": "SpriteRenderer"})" : R"({"type": "Camera"})";
        std::string people;
        // Passengers stand 0.001 apart from z = 0.2 on, so they share nearly the same distances to
        // the lights. Each entry ends in a comma because further objects follow it in the array.
        for (int i = 0; i < men; ++i)
            people += R"({"name": "Man", "tag": "MAN", "position": [0, 0, )" + std::to_string(0.2 + 0.001 * i) + "]},";
        std::string json =
            R"({"templates": [{"name": "Blob", "children": [{"name": "Sprite", "scale": [1, 2, 1], "components": [)" +
            sprite + R"(]}]}],
          "objects": [)" +
            people + R"(
            {"name": "Norvessa3"},
            {"name": "Port.1", "tag": "LightsPort", "position": [0, 0, 0]},
            {"name": "Port.2", "tag": "LightsPort", "position": [0.3, 0, 0.2]},
            {"name": "Main.Lights.port.lower", "tag": "LightsPort", "position": [0, 0, 0.2]},
            {"name": "Shadows", "components": [{"type": "DynamicShaddow", "fields": {)" +
            fields + "}}]}]}";
        std::string err;
        EXPECT_TRUE(t.loadText(json, &err)) << err;
        shadows = t.world->findComponent<DynamicShaddow>();
        t.frames(1);
    }
    int shown() const {
        int n = 0;
        // An entry may be empty, so it is tested before its object is asked whether it is active.
        for (auto& s : shadows->Pool()) n += s && s->activeSelf();
        return n;
    }
};

constexpr char kTemplate[] = R"("shadowTemplate": {"template": "Blob"}, "maxShadows": 4)";

TEST(BlobShadows, TwoNearestLightsEachCastOneWhileEnabled) {
    Blobs b(1, std::string(kTemplate) + R"(, "maxDistance": 1)");
    ASSERT_EQ(b.shadows->Pool().size(), 4u);
    EXPECT_EQ(b.shown(), 2) << "the lower main light is left out";
    b.shadows->shadowsEnabled = false; // the lights went out, or it is day
    b.t.frames(1);
    EXPECT_EQ(b.shown(), 0);
}

TEST(BlobShadows, ThePoolCapsThemAndTheFirstPassengersGetThem) {
    Blobs b(2, std::string(kTemplate) + R"(, "maxDistance": 1)", true, 3);
    // Three passengers with two lights each would want six shadows, and the pool holds four.
    EXPECT_EQ(b.shown(), 4);
}

TEST(BlobShadows, ALightAtTheFadeDistanceGivesAClearShadowTwiceAsLong) {
    Blobs b(1, std::string(kTemplate) + R"(, "maxDistance": 0.2)");
    // Port.1 is exactly 0.2 from the passenger, so the limit is inclusive, and Port.2 at 0.3 is
    // out. The lower main light stands at the passenger's own position; if it counted, two shadows
    // would show.
    ASSERT_EQ(b.shown(), 1) << "only the light 0.2 away is in range";
    plat::GameObject* s = b.shadows->Pool()[0].get();
    auto* sprite = s->getComponentInChildren<plat::SpriteRenderer>();
    // At the limit the shadow is still active but fully transparent, so the fade reaches zero
    // before the shadow is dropped.
    EXPECT_NEAR(sprite->color.a, 0.f, 1e-4f);
    // The template's sprite has a y scale of 2, and at the full fade distance the stretch doubles
    // it to 4.
    EXPECT_NEAR(sprite->transform().localScale().y, 4.f, 1e-3f);
    // The light is at z = 0 and the passenger at z = 0.2, so away from the light means along +z, a
    // yaw of 0.
    EXPECT_NEAR(s->transform().eulerAngles().y, 0.f, 1e-3f) << "pointing away from the light";
}

TEST(BlobShadows, SpritesLeanWithTheLinersRollAndBackAfterAnyTwist) {
    Blobs b(1, std::string(kTemplate) + R"(, "maxDistance": 1)");
    ASSERT_EQ(b.shown(), 2);
    // The liner's roll is about z, yet it appears on each sprite as a local x angle of the same 10
    // degrees.
    b.t.world->find("Norvessa3")->transform().setEulerAngles({0.f, 0.f, 10.f});
    b.t.frames(1);
    plat::Transform& first = b.shadows->Pool()[0]->getComponentInChildren<plat::SpriteRenderer>()->transform();
    plat::Transform& second = b.shadows->Pool()[1]->getComponentInChildren<plat::SpriteRenderer>()->transform();
    EXPECT_NEAR(first.localEulerAngles().x, 10.f, 1e-3f);
    EXPECT_NEAR(second.localEulerAngles().x, 10.f, 1e-3f);
    second.setLocalEulerAngles({0.f, 45.f, 0.f}); // something else turns one sprite
    b.t.frames(1);
    // The liner has not moved since the last frame, so the sprite's rotation must be set again
    // even when the roll is unchanged, and set whole, or the 45 degree yaw would remain.
    EXPECT_NEAR(second.localEulerAngles().x, 10.f, 1e-3f);
    EXPECT_NEAR(second.localEulerAngles().y, 0.f, 1e-3f);
    b.t.world->find("Norvessa3")->transform().setEulerAngles({0.f, 0.f, 0.f});
    b.t.frames(1);
    // Back at 0 and not at some sum: the lean is set from the current roll, not added up over
    // frames.
    EXPECT_NEAR(first.localEulerAngles().x, 0.f, 1e-3f);
}

TEST(BlobShadows, NoneAtLevelZeroOrWithoutRange) {
    {
        Blobs b(0, std::string(kTemplate) + R"(, "maxDistance": 1)");
        // Level 0 switches the component itself off before a pool is built, and logs that once.
        EXPECT_FALSE(b.shadows->enabled());
        EXPECT_TRUE(b.shadows->Pool().empty());
        EXPECT_EQ(b.t.lines("Shadows disabled by player preference.").size(), 1u);
    }
    {
        Blobs b(1, std::string(kTemplate) + R"(, "maxDistance": 0)");
        EXPECT_EQ(b.shown(), 0);
    }
}

TEST(BlobShadows, BadTemplatesBuildNoPool) {
    {
        // Without a shadowTemplate field there is nothing to copy; the second case finds its
        // template but no sprite in it.
        Blobs b(1, R"("maxDistance": 1)");
        EXPECT_TRUE(b.shadows->Pool().empty());
    }
    {
        Blobs b(1, std::string(kTemplate) + R"(, "maxDistance": 1)", false);
        EXPECT_TRUE(b.shadows->Pool().empty());
        EXPECT_EQ(b.shown(), 0);
    }
}

TEST(BlobShadows, ADestroyedPortLightIsSkipped) {
    Blobs b(1, std::string(kTemplate) + R"(, "maxDistance": 1)");
    b.t.world->destroy(b.t.world->find("Port.1"));
    b.t.frames(2);
    // Port.2 at distance 0.3 still casts its shadow. The lower main light does not move into the
    // free place, although it is nearest.
    EXPECT_EQ(b.shown(), 1);
}

} // namespace
