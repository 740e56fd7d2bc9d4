// The low reflection: side switch and fade at level 1 only, every 0.3 s; the height ceiling at every level;
// a fade zone of 0 gives full strength; missing pieces are skipped. The bow marker swaps the mesh once.
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/CheckRot.h"
#include "world/ReflactionChange.h"

#include <gtest/gtest.h>

namespace {

// Drives CheckRot and ReflactionChange in a small built world and reads the results off the mesh
// filter, the camera object and the faded material. The fixture stores the level first, places two
// camera spots at x 1 and x -1 and the reflection object at height 3, then runs one frame, so a
// test can check the first pass right after construction. The contact test uses no fixture and
// calls the trigger hook by hand.
struct Low {
    test::GameWorld t;
    CheckRot* rot = nullptr;
    plat::GameObject* cam = nullptr;
    plat::MeshFilter* filter = nullptr;
    explicit Low(int level, float yaw = 90.f, float fadeZone = 0.17f, bool withReference = true) {
        t.world->settings().setInt("ReflectionLevel#", level);
        plat::World& w = *t.world;
        cam = &w.createObject("Reflection Render");
        auto& spot1 = w.createObject("Spot.1");
        spot1.transform().setPosition({1, 0, 0});
        auto& spot2 = w.createObject("Spot.2");
        spot2.transform().setPosition({-1, 0, 0});
        auto& reference = w.createObject("Viewer");
        auto& o = w.createObject("HullNorvess.Reflection.Control");
        o.transform().setEulerAngles({0, yaw, 0});
        o.transform().setPosition({0, 3, 0});
        filter = &o.addComponent<plat::MeshFilter>();
        o.addComponent<plat::MeshRenderer>().setSharedMaterial(std::make_shared<plat::Material>("Unlit"));
        auto& r = o.addComponent<CheckRot>();
        // Set before its creation hook would be better; the scene data does that. Here: fields, then start.
        rot = &r;
        r.RefecMESH = filter;
        r.SIDE1 = plat::Mesh::box(), r.SIDE2 = plat::Mesh::plane();
        r.RefecCamPOS1 = &spot1.transform(), r.RefecCamPOS2 = &spot2.transform();
        if (withReference) r.referenceObject = &reference.transform();
        r.fadeZone = fadeZone;
        t.frames(1);
    }
    // The -1 stands for "no faded material yet", so a missing material cannot pass as a fully
    // faded one with alpha 0.
    float alpha() const { return rot->FadedMaterial() ? rot->FadedMaterial()->color().a : -1.f; }
};

TEST(CheckRot, AtLevelOneTheSideFollowsTheViewAndTheAlphaFadesIn) {
    Low side1(1, 90.f);
    EXPECT_EQ(side1.filter->mesh, side1.rot->SIDE1);
    EXPECT_NEAR(side1.cam->transform().position().x, 1.f, 1e-5f);
    EXPECT_NEAR(side1.alpha(), 20.f / 255.f, 1e-5f);
    Low side2(1, -90.f);
    EXPECT_EQ(side2.filter->mesh, side2.rot->SIDE2);
    EXPECT_NEAR(side2.cam->transform().position().x, -1.f, 1e-5f);
    Low edgeOn(1, -10.f); // turned back by the 10 degrees: v.x is 0, side 2, no alpha
    EXPECT_NEAR(edgeOn.alpha(), 0.f, 1e-6f);
}

TEST(CheckRot, AFadeZoneOfZeroGivesFullStrength) {
    // Same yaw as the edge-on case above, where a zone of 0.17 gives alpha 0; only the zone
    // differs. A division by the zero zone that ended in NaN would fail EXPECT_NEAR too.
    Low l(1, -10.f, 0.f);
    EXPECT_NEAR(l.alpha(), 20.f / 255.f, 1e-5f);
}

TEST(CheckRot, OtherLevelsOnlyKeepTheCeilingAndMissingPiecesAreSkipped) {
    Low l(2, 90.f);
    // Both sides hold a mesh, so a filter that is still empty proves the side switch did not run
    // at level 2.
    EXPECT_EQ(l.filter->mesh, nullptr);
    EXPECT_LT(l.rot->transform().position().y, 3.f) << "pulled back under the ceiling";
    // The pull is gradual: below 3 after the first frame, within 0.05 of 2 after 600 more.
    l.t.frames(600);
    EXPECT_NEAR(l.rot->transform().position().y, 2.f, 0.05f);
    // Level and yaw match the first case of the side test, so only the absent reference can keep
    // the mesh from being set.
    Low lost(1, 90.f, 0.17f, false);
    EXPECT_EQ(lost.filter->mesh, nullptr) << "no reference frame: no side switch";
}

TEST(ReflactionChange, OnlyAFirstContactWithTheSeaSwapsTheMesh) {
    for (const char* firstTag : {"OceanSurface", "Untagged"}) {
        test::GameWorld t;
        auto& refl = t.world->createObject("HullNorvess.Reflection.Control");
        auto& filter = refl.addComponent<plat::MeshFilter>();
        auto& marker = t.world->createObject("Marker");
        auto& r = marker.addComponent<plat::MeshRenderer>();
        auto& change = marker.addComponent<ReflactionChange>();
        change.NewReflection = plat::Mesh::box();
        t.frames(1);
        EXPECT_FALSE(r.enabled()) << "the marker is invisible";
        plat::Contact c;
        c.tag = firstTag;
        t.world->find("Marker")->getComponent<ReflactionChange>();
        struct Caller : ReflactionChange {
            using ReflactionChange::onTriggerEnter;
        };
        static_cast<Caller&>(change).onTriggerEnter(c);
        c.tag = "OceanSurface";
        static_cast<Caller&>(change).onTriggerEnter(c);
        // Both passes end with a sea contact. With "Untagged" first, that second contact must
        // leave the filter empty, because the first contact of any kind uses up the one chance.
        EXPECT_EQ(filter.mesh != nullptr, std::string(firstTag) == "OceanSurface") << firstTag;
    }
}

} // namespace
