// The splash marker: hidden mesh, and the effect it leaves at its pose when the water-line detector fires it.
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "support/EffectsWorld.h"
#include "world/SplashSpawn.h"

#include <gtest/gtest.h>

namespace {

// Fires a splash marker that hangs under a turned liner and examines the effect copy it leaves
// behind. The liner is turned 30 degrees about y and the effect -90 about x, so marker and effect
// have clearly different rotations and a test can tell which one the copy took. The effect object
// is an inactive template; StartSplash makes the copy from it.
struct Marker {
    test::EffectsWorld t;
    plat::GameObject* marker = nullptr;
    SplashSpawn* ss = nullptr;
    plat::GameObject* effect = nullptr;
    explicit Marker(bool effectRot, bool withEffect = true) {
        plat::GameObject& liner = t.world->createObject("Norvessa3");
        liner.transform().setEulerAngles({0, 30, 0});
        if (withEffect) {
            effect = &t.world->createObject("Splash.Burst");
            effect->transform().setEulerAngles({-90, 0, 0});
            effect->setActive(false);
        }
        plat::GameObject& m = t.object("SPLASH.1", &liner.transform());
        marker = &m;
        m.setTag("SPLASH");
        m.transform().setLocalPosition({0.14f, -0.02f, 0.5f});
        m.addComponent<plat::MeshRenderer>();
        ss = &m.addComponent<SplashSpawn>();
        ss->splashEffect = effect;
        ss->EffectRot = effectRot;
        m.setActive(true);
    }
    // Finds the spawned copy by the template's name, leaving out the template by address; null
    // means that nothing was spawned.
    plat::GameObject* copy() const {
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == "Splash.Burst" && o != effect) return o;
        return nullptr;
    }
};

} // namespace

TEST(SplashSpawn, TheMarkerIsInvisible) {
    Marker m(false);
    EXPECT_FALSE(m.marker->getComponent<plat::MeshRenderer>()->enabled());
}

TEST(SplashSpawn, StartSplashLeavesTheEffectAtTheMarkerAndHidesTheMarker) {
    for (bool rot : {false, true}) {
        Marker m(rot);
        // World position, read before firing; it differs from the local one because the parent is
        // turned.
        const plat::Vec3 at = m.marker->transform().position();
        m.ss->StartSplash();
        EXPECT_FALSE(m.marker->activeSelf());
        plat::GameObject* c = m.copy();
        ASSERT_TRUE(c);
        EXPECT_LT(plat::distance(c->transform().position(), at), 1e-5f);
        EXPECT_EQ(c->transform().parent(), nullptr) << "the splash stays on the sea as the liner moves on";
        // EffectRot chooses the marker's world rotation; without it the copy keeps the template's
        // own.
        const plat::Quat want = rot ? m.marker->transform().rotation() : m.effect->transform().rotation();
        EXPECT_LT(plat::angleBetween(c->transform().rotation(), want), 0.01f) << rot;
    }
}

TEST(SplashSpawn, WithoutAnEffectTheMarkerStillGoesOff) {
    // The effect pointer stays null here, and StartSplash must still switch the marker off.
    Marker m(false, false);
    m.ss->StartSplash();
    EXPECT_FALSE(m.marker->activeSelf());
}
