// The start-time randomisers: presence, mesh, size, sprite and start rotations, over many seeds.
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "support/EffectsWorld.h"
#include "world/RandomMesh.h"
#include "world/RandomRotateStart.h"
#include "world/RandomSize.h"
#include "world/RandomSprite.h"
#include "world/RandomStartRotation.h"
#include "world/RandomStuff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

/// How many of `n` copies stay switched on.
int survivors(int enableOn, int maxChance, int n = 400) {
    // One seeded world serves all the copies, so each takes the next draw from the same stream and
    // the count is the same on each run.
    test::EffectsWorld t(7);
    int alive = 0;
    for (int i = 0; i < n; ++i) {
        plat::GameObject& o = t.object("Prop");
        auto& r = o.addComponent<RandomStuff>();
        r.EnableOn = enableOn;
        r.MAXchance = maxChance;
        o.setActive(true);
        // No frame is run after the switch-on, so the object has to decide during setActive
        // itself.
        if (o.activeSelf()) ++alive;
        if (maxChance <= 1) { EXPECT_EQ(r.ShowMe, 0) << "no draw without a number to win"; }
    }
    return alive;
}

} // namespace

TEST(RandomStuff, KeepsItsObjectWithOneChanceInMaxChanceLessOne) {
    struct Case {
        int enableOn, maxChance, low, high; // survivors of 400
    };
    // The upper bound is never drawn. For 5 the draw is 1 to 4, so an EnableOn of 2 wins about 400
    // / 4 = 100 times and an EnableOn of 5 never. For 2 the draw can only be 1, so each copy
    // stays. With a maximum of 1 or less there is nothing to draw and each copy goes.
    for (Case c : {Case{2, 5, 70, 130}, Case{5, 5, 0, 0}, Case{1, 2, 400, 400}, Case{1, 1, 0, 0}, Case{0, 0, 0, 0},
                   Case{1, -3, 0, 0}}) {
        const int n = survivors(c.enableOn, c.maxChance);
        EXPECT_GE(n, c.low) << c.enableOn << " of " << c.maxChance;
        EXPECT_LE(n, c.high) << c.enableOn << " of " << c.maxChance;
    }
}

TEST(RandomMesh, PicksAMeshAndHidesAboutTwoInThree) {
    test::EffectsWorld t(3);
    auto a = std::make_shared<plat::Mesh>(), b = std::make_shared<plat::Mesh>();
    std::set<const plat::Mesh*> picked;
    int hidden = 0;
    for (int i = 0; i < 300; ++i) {
        plat::GameObject& o = t.object("Bag");
        auto& r = o.addComponent<plat::MeshRenderer>();
        auto& m = o.addComponent<RandomMesh>();
        m.RandomMeshSelect = {a, b};
        m.RandomDel = true;
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        // There is no MeshFilter on this object, so the chosen mesh is expected on the renderer
        // itself.
        picked.insert(r.mesh.get());
        // Hiding switches off the renderer only; the object and its component stay.
        if (!r.enabled()) ++hidden;
    }
    EXPECT_EQ(picked, (std::set<const plat::Mesh*>{a.get(), b.get()}));
    // Two thirds of 300 is 200, with 30 allowed either way for chance.
    EXPECT_GT(hidden, 170);
    EXPECT_LT(hidden, 230);
}

TEST(RandomMesh, TheSkinnedRendererAndTheMeshFilterTakeTheMeshAndAnEmptyListIsReported) {
    test::EffectsWorld t;
    // The bare object below reports its empty list, so the message is allowed before anything is
    // switched on.
    t.watch.allow("no meshes to choose from");
    auto a = std::make_shared<plat::Mesh>();
    plat::GameObject& skin = t.object("Skinned");
    auto& sr = skin.addComponent<plat::SkinnedMeshRenderer>();
    auto& sm = skin.addComponent<RandomMesh>();
    // SkinMesh sends the choice to the skinned renderer's sharedMesh instead of a filter or plain
    // renderer.
    sm.SkinMesh = true;
    sm.RandomMeshSelect = {a};
    skin.setActive(true);
    plat::GameObject& filtered = t.object("Filtered");
    // This object has both a filter and a renderer, and the mesh is looked for on the filter.
    auto& mf = filtered.addComponent<plat::MeshFilter>();
    filtered.addComponent<plat::MeshRenderer>();
    filtered.addComponent<RandomMesh>().RandomMeshSelect = {a};
    filtered.setActive(true);
    plat::GameObject& bare = t.object("Bare");
    bare.addComponent<RandomMesh>();
    bare.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_EQ(sr.sharedMesh, a);
    EXPECT_EQ(mf.mesh, a);
    EXPECT_EQ(t.lines("RandomMesh: no meshes").size(), 1u);
}

TEST(RandomSize, ScalesByAFactorFromHalfToTheBound) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        test::EffectsWorld t(seed);
        plat::GameObject& o = t.object("Debris");
        // Three different sides, so that one shared factor can be told from a fixed size or from a
        // draw per axis.
        o.transform().setLocalScale({2, 4, 6});
        auto& r = o.addComponent<RandomSize>();
        r.MultiplyAmount = 1.5f;
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        const plat::Vec3 s = o.transform().localScale();
        // The scale from before the draw is kept beside the new one.
        EXPECT_EQ(r.OigScale, plat::Vec3(2, 4, 6));
        EXPECT_EQ(r.NewScale, s);
        // The factor runs from 0.5 to 1.5, so a side of 2 ends between 1 and 3.
        EXPECT_GE(s.x, 1.f);
        EXPECT_LE(s.x, 3.f);
        EXPECT_FLOAT_EQ(s.y, 2 * s.x) << "one factor for every axis";
    }
}

TEST(RandomSprite, PicksOneOfItsSpritesOrLeavesTheRendererAlone) {
    test::EffectsWorld t(5);
    auto a = std::make_shared<plat::Sprite>(), b = std::make_shared<plat::Sprite>(),
         own = std::make_shared<plat::Sprite>();
    std::set<const plat::Sprite*> seen;
    for (int i = 0; i < 40; ++i) {
        plat::GameObject& o = t.object("Poster");
        auto& r = o.addComponent<plat::SpriteRenderer>();
        r.sprite = own;
        // Only the first copy gets an empty list and must keep its own sprite; the other 39 choose
        // between two.
        o.addComponent<RandomSprite>().sprites =
            (i == 0) ? std::vector<std::shared_ptr<plat::Sprite>>{} : std::vector<std::shared_ptr<plat::Sprite>>{a, b};
        o.setActive(true);
        t.frames(1, test::EffectsWorld::kFrame);
        if (i == 0) EXPECT_EQ(r.sprite, own) << "an empty list changes nothing";
        else seen.insert(r.sprite.get());
    }
    // Both choices turn up, and `own` is missing from the set, so each copy with a list had its
    // sprite replaced.
    EXPECT_EQ(seen, (std::set<const plat::Sprite*>{a.get(), b.get()}));
}

TEST(RandomRotateStart, ARandomWholeYawOrTheSceneAngles) {
    test::EffectsWorld t(9);
    std::set<int> yaws;
    for (int i = 0; i < 20; ++i) {
        plat::GameObject& o = t.object("Crate");
        auto& r = o.addComponent<RandomRotateStart>();
        o.setActive(true);
        EXPECT_EQ(r.move.x, 0.f);
        EXPECT_EQ(r.move.y, std::floor(r.move.y)) << "a whole number of degrees";
        // Read straight after the switch-on: the rotation is applied during setActive, not on a
        // later frame.
        EXPECT_NEAR(o.transform().eulerAngles().y, r.move.y, 1e-3f);
        yaws.insert(static_cast<int>(r.move.y));
    }
    // Twenty draws over whole degrees rarely repeat, so more than ten different yaws is a mild
    // demand that still rules out a constant.
    EXPECT_GT(yaws.size(), 10u);
    plat::GameObject& set = t.object("Set");
    auto& r = set.addComponent<RandomRotateStart>();
    // With SetStartRot the three given angles are used as they are and no yaw is drawn.
    r.SetStartRot = true;
    r.Xrot = 10, r.Yrot = 20, r.Zrot = 30;
    set.setActive(true);
    EXPECT_NEAR(plat::angleBetween(set.transform().rotation(), plat::quatFromEuler({10, 20, 30})), 0.f, 1e-3f);
}

TEST(RandomStartRotation, OnlyTheYawIsDrawn) {
    test::EffectsWorld t(4);
    plat::GameObject& o = t.object("Chair");
    // The pitch of 30 and the roll of 40 are there to be wiped out by the component.
    o.transform().setEulerAngles({30, 0, 40});
    o.addComponent<RandomStartRotation>();
    o.setActive(true);
    t.frames(1, test::EffectsWorld::kFrame);
    const plat::Quat q = o.transform().rotation();
    // The yaw is random, so the expected rotation is built from the yaw the object ended with. The
    // two match only if no pitch or roll is left.
    EXPECT_NEAR(plat::angleBetween(q, plat::quatFromEuler({0, o.transform().eulerAngles().y, 0})), 0.f, 1e-2f);
}
