// Line, trail, sprite and skinned mesh renderers: their points, widths, ages and bent vertices.
#include "support/TestWorld.h"

#include "platform/LineRenderer.h"
#include "platform/PlatformTypes.h"
#include "platform/SkinnedMeshRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using plat::Vec3;

namespace {
// Checks the geometry that these renderers compute as plain numbers, without reading pixels. The
// fixture gives each test its own world and registers the render types before the body runs. A
// test places objects, sets fields on a renderer and asks it for its results. The trail depends on
// time, so its points are read after frames have run.
class Renderables : public ::testing::Test {
protected:
    void SetUp() override { plat::registerRenderTypes(t.types, t.world->sceneLibrary().decoders()); }
    test::TestWorld t;
};
} // namespace

TEST_F(Renderables, LinePointsInWorldOrLocalSpace) {
    t.watch.allow("is out of range");
    auto& o = t.world->createObject("Rope");
    o.transform().setPosition({10, 0, 0});
    auto& l = o.addComponent<plat::LineRenderer>();
    l.setPositionCount(2);
    l.setPosition(1, {0, 1, 0});
    // With two points the valid indices are 0 and 1, so this call is logged and point 1 keeps its
    // value.
    l.setPosition(2, {9, 9, 9});
    EXPECT_TRUE(t.log.contains("point 2 is out of range (2 points)"));
    EXPECT_EQ(l.worldPosition(1), Vec3(0, 1, 0));
    l.useWorldSpace = false;
    EXPECT_EQ(l.worldPosition(1), Vec3(10, 1, 0));
    l.startWidth = 1, l.endWidth = 3;
    EXPECT_FLOAT_EQ(l.widthAt(0.5f), 2.f);
    // The curve multiplies the blended width: halfway, 2 times 0.5 is 1.
    l.widthCurve = plat::Curve::linear(0, 1, 1, 0);
    EXPECT_FLOAT_EQ(l.widthAt(0.5f), 1.f);
    l.setPositionCount(-1);
    EXPECT_EQ(l.positionCount(), 0);
}

TEST_F(Renderables, TrailKeepsPointsForItsTimeAndStopsWhenNotEmitting) {
    auto& o = t.world->createObject("Rocket");
    auto& trail = o.addComponent<plat::TrailRenderer>();
    trail.time = 0.5f;
    for (int i = 0; i < 20; ++i) {
        o.transform().translate({0, 0.1f, 0}, plat::Space::World);
        t.frames(1, 0.05);
    }
    // Points live 0.5 s: ten frames of 0.05 s.
    EXPECT_EQ(trail.points().size(), 10u);
    EXPECT_NEAR(trail.points().back().position.y, 2.f, 1e-4f);
    EXPECT_LT(trail.ageOf(trail.points().back()), trail.ageOf(trail.points().front()));
    trail.emitting = false;
    // Eleven frames are 0.55 s, longer than the 0.5 s lifetime, so even the newest point expires.
    t.frames(11, 0.05);
    EXPECT_TRUE(trail.points().empty());
    auto* copy = t.world->instantiate(o);
    EXPECT_TRUE(copy->getComponent<plat::TrailRenderer>()->points().empty());
}

TEST_F(Renderables, SpriteQuadFollowsSizePivotAndTransform) {
    auto& o = t.world->createObject("Glow");
    o.transform().setPosition({1, 0, 0});
    o.transform().setLocalScale({2, 2, 2});
    auto& s = o.addComponent<plat::SpriteRenderer>();
    s.sprite = std::make_shared<plat::Sprite>();
    s.sprite->pixelSize = {50, 100};
    s.sprite->pivot = {0, 0};
    Vec3 c[4];
    // At scale 2 the 50 by 100 pixels cover 1 by 2 world units, so 100 pixels make one unit before
    // scaling. Pivot (0, 0) puts the first corner on the object's position.
    s.corners(c);
    EXPECT_EQ(c[0], Vec3(1, 0, 0));
    EXPECT_EQ(c[2], Vec3(2, 2, 0));
}

TEST_F(Renderables, SkinnedVerticesFollowTheirBones) {
    auto mesh = std::make_shared<plat::Mesh>();
    mesh->positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    mesh->indices = {0, 1, 2};
    mesh->recalculateNormals();
    plat::BoneWeights root, tip, half;
    // Only the bone index is set here; the default weights must give the first slot full weight
    // for this vertex to follow bone 1 alone.
    tip.bone = {1, 0, 0, 0};
    half.bone = {0, 1, 0, 0}, half.weight = {0.5f, 0.5f, 0, 0};
    mesh->boneWeights = {root, tip, half};
    // Bone 1 sits at y = 1 in the bind pose.
    mesh->bindPoses = {plat::Mat4(1.f), glm::translate(plat::Mat4(1.f), Vec3(0, -1, 0))};
    auto& body = t.world->createObject("Body");
    auto& hips = t.world->createObject("Hips");
    auto& head = t.world->createObject("Head");
    head.transform().setPosition({0, 1, 0});
    auto& r = body.addComponent<plat::SkinnedMeshRenderer>();
    r.sharedMesh = mesh;
    r.bones = {plat::Ref<plat::Transform>(&hips.transform()), plat::Ref<plat::Transform>(&head.transform())};
    head.transform().setPosition({3, 1, 0}); // the head bone moves 3 to the right
    std::vector<Vec3> p;
    r.skin(p);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0], Vec3(0, 0, 0));
    EXPECT_EQ(p[1], Vec3(3, 1, 0));
    // Bone 0 leaves the vertex at (1, 0, 0) and bone 1 takes it to (4, 0, 0); equal weights give
    // the middle, 2.5.
    EXPECT_EQ(p[2], Vec3(2.5f, 0, 0));
    t.world->destroy(&head);
    t.frames(1);
    r.skin(p); // a missing bone counts as the renderer's own transform
    EXPECT_EQ(p[1], Vec3(0, 0, 0));
    plat::Mesh baked;
    r.bakeMesh(baked);
    EXPECT_EQ(baked.indices, mesh->indices);
}
