// The wake fade: the fade material, the alpha easing to 0.05, the one-shot sea contact, and a material
// without the base colour.
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "support/EffectsWorld.h"
#include "world/FADEout.h"

#include <gtest/gtest.h>

namespace {

// The fixture builds a wake with its own material, a trigger box and a FADEout that holds a
// separate fade material, plus a hidden set of slashes, a tagged sea and a deck. A fade can begin
// in two ways, by calling StartFAD or by the first trigger contact, and the tests follow the alpha
// of the material the renderer then uses. One frame runs before each test so that the starting
// state is settled.
struct Wake {
    test::EffectsWorld t;
    plat::GameObject* wake = nullptr;
    plat::GameObject* slashes = nullptr;
    plat::MeshRenderer* mr = nullptr;
    FADEout* fade = nullptr;
    // The fixture keeps its own pointer to the fade material, so a test can check it after the
    // renderer has switched to an instance.
    std::shared_ptr<plat::Material> fadeMat = std::make_shared<plat::Material>("Unlit");
    plat::GameObject* sea = nullptr;
    plat::GameObject* deck = nullptr;
    explicit Wake(float fadeTime, bool baseColor = true) {
        // The other branch stores the same colour under "_Color", which leaves the material
        // without the property that the fade works on.
        if (baseColor) fadeMat->setColor("_BaseColor", plat::Color(0.9f, 0.95f, 1.f, 0.6f));
        else fadeMat->setColor("_Color", plat::Color(0.9f, 0.95f, 1.f, 0.6f));
        slashes = &t.world->createObject("Main.Slashes");
        sea = &t.world->createObject("Sea");
        sea->setTag("OceanSurface");
        deck = &t.world->createObject("Deck");
        plat::GameObject& o = t.object("Hull.Wake.Main");
        wake = &o;
        mr = &o.addComponent<plat::MeshRenderer>();
        mr->materials = {std::make_shared<plat::Material>("Unlit")};
        o.addComponent<plat::BoxCollider>().isTrigger = true;
        fade = &o.addComponent<FADEout>();
        fade->fadeTime = fadeTime;
        fade->FadeMat = fadeMat;
        fade->MainSlashes = slashes;
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
    }
    float alpha() const { return mr->material()->getColor("_BaseColor").a; }
    // The contact goes straight to the wake, so no overlap is needed. It carries the other
    // object's tag as well as the object.
    void touch(plat::GameObject& other) {
        plat::Contact c;
        c.object = other.ref();
        c.tag = other.tag();
        t.world->deliverContact(*wake, plat::ContactEvent::TriggerEnter, c);
    }
};

} // namespace

TEST(FADEout, StartFADTakesTheFadeMaterialAndEasesItsAlphaTo0Point05) {
    Wake w(2.f);
    EXPECT_FALSE(w.slashes->activeSelf()) << "hidden before the first frame";
    w.fade->StartFAD();
    EXPECT_TRUE(w.mr->ownsMaterial(0)) << "its own instance of the fade material";
    EXPECT_EQ(w.fadeMat->getColor("_BaseColor").a, 0.6f) << "the shared material is untouched";
    w.t.seconds(1.0);
    // Halfway through the 2 s the alpha is 0.6 - 0.55 * 0.5 = 0.325; the tolerance allows for a
    // frame more or less.
    EXPECT_NEAR(w.alpha(), 0.6f + (0.05f - 0.6f) * 0.5f, 0.01f);
    const plat::Color mid = w.mr->material()->getColor("_BaseColor");
    EXPECT_FLOAT_EQ(mid.r, 0.9f);
    EXPECT_FLOAT_EQ(mid.b, 1.f);
    // This passes the end of the fade at 2 s, where the alpha must be exactly 0.05 and not
    // overshoot.
    w.t.seconds(1.1);
    EXPECT_FLOAT_EQ(w.alpha(), 0.05f);
}

TEST(FADEout, AZeroFadeTimeSetsTheEndAlphaAtOnce) {
    Wake w(0.f);
    w.fade->StartFAD();
    // No frame has run since StartFAD, so the end value is set within the call and no division by
    // the zero time may spoil it.
    EXPECT_FLOAT_EQ(w.alpha(), 0.05f);
}

TEST(FADEout, TheFirstSeaContactFadesAndShowsTheSlashes) {
    Wake w(1.f);
    w.touch(*w.sea);
    // Once goes from true to false at the first contact, and the collider is switched off with it.
    EXPECT_FALSE(w.fade->Once);
    EXPECT_FALSE(w.wake->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_TRUE(w.slashes->activeSelf());
    w.t.seconds(1.1);
    EXPECT_FLOAT_EQ(w.alpha(), 0.05f);
}

TEST(FADEout, AFirstContactThatIsNotTheSeaUsesUpTheOneShotButStartFADStillWorks) {
    Wake w(1.f);
    w.touch(*w.deck);
    // The deck has used up the one-shot, so the sea contact that would normally start the fade
    // does nothing. The collider stays on because no fade was started.
    w.touch(*w.sea);
    EXPECT_FALSE(w.slashes->activeSelf());
    EXPECT_TRUE(w.wake->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_NE(w.mr->sharedMaterial(), w.fadeMat) << "no fade by contact";
    // StartFAD does not look at the one-shot, so a direct call still fades.
    w.fade->StartFAD();
    w.t.seconds(1.1);
    EXPECT_FLOAT_EQ(w.alpha(), 0.05f);
}

TEST(FADEout, AMaterialWithoutBaseColourWarnsAndKeepsTheFadeMaterial) {
    Wake w(1.f, false);
    w.fade->StartFAD();
    EXPECT_EQ(w.t.lines("Material does not support _BaseColor").size(), 1u);
    // The fade material has been taken over before the missing property is noticed, so its colour
    // shows at the full 0.6.
    EXPECT_EQ(w.mr->material()->getColor("_Color").a, 0.6f);
    // Running past the 1 s fade time shows that no fade is working on the other colour.
    w.t.seconds(1.1);
    EXPECT_EQ(w.mr->material()->getColor("_Color").a, 0.6f);
}
