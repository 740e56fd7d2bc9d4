// Colliders on Bullet: each shape's size under scale and offset, meshes and their errors, shapes changed at run time.
#include "platform/PhysicsFixture.h"

#include "platform/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

using plat::Vec3;
using test::PhysicsWorld;

namespace {

// These tests build small physics worlds, step them, and judge colliders by their effects: where a
// body comes to rest, what distance a ray reports, which object a contact names, and what was
// logged. Most expected numbers follow from unit-sized shapes, whose top or bottom is 0.5 from the
// centre. Tables of cases carry functions that add, spoil or mend a shape, and each case gets its
// own world so that nothing carries over. Edits to a live shape are followed by a step before they
// are measured. The cube's eight corners made here feed the hull tests.
std::vector<Vec3> cubePoints(float half) {
    std::vector<Vec3> p;
    for (float x : {-half, half})
        for (float y : {-half, half})
            for (float z : {-half, half}) p.emplace_back(x, y, z);
    return p;
}

TEST(Colliders, EachShapeRestsOnTheGroundAtItsSize) {
    struct Case {
        const char* name;
        // Called once the object has its body, so a collider added here joins a body that already
        // exists.
        std::function<void(PhysicsWorld&, plat::GameObject&)> make;
        float restHeight; // of the object's origin, on a plane at 0
        float tolerance;
    };
    const Case cases[] = {
        {"box", [](PhysicsWorld& t, plat::GameObject& o) { t.box(o, Vec3(1, 2, 1)); }, 1.f, 0.02f},
        {"box scaled",
         [](PhysicsWorld& t, plat::GameObject& o) {
             // A default box is 1 high, so scaled by 3 its half height is 1.5.
             o.transform().setLocalScale(Vec3(1, 3, 1));
             t.box(o);
         },
         1.5f, 0.02f},
        {"box off centre", [](PhysicsWorld& t, plat::GameObject& o) { t.box(o).center = Vec3(0, 0.5f, 0); }, 0.f,
         0.02f},
        {"sphere scaled takes the largest axis",
         [](PhysicsWorld& t, plat::GameObject& o) {
             // Only x is enlarged, yet the ball stays round and grows to radius 0.5 * 2 = 1.
             o.transform().setLocalScale(Vec3(2, 1, 1));
             t.sphere(o);
         },
         1.f, 0.02f},
        {"capsule standing",
         [](PhysicsWorld& t, plat::GameObject& o) {
             auto& c = o.addComponent<plat::CapsuleCollider>();
             c.radius = 0.25f;
             // The height includes both round ends: half of 2 is 1, with no radius added.
             c.height = 2;
         },
         1.f, 0.02f},
        {"capsule lying along x",
         [](PhysicsWorld& t, plat::GameObject& o) {
             auto& c = o.addComponent<plat::CapsuleCollider>();
             c.radius = 0.25f;
             c.height = 2;
             // Once it lies down the height no longer matters, and it rests on its radius.
             c.direction = plat::Axis::X;
         },
         0.25f, 0.02f},
        {"capsule shorter than its width is a ball",
         [](PhysicsWorld& t, plat::GameObject& o) {
             auto& c = o.addComponent<plat::CapsuleCollider>();
             c.radius = 0.5f;
             // The height 0.2 is less than the two radii, 1, so no straight part is left and the
             // ball's radius alone sets the height.
             c.height = 0.2f;
         },
         0.5f, 0.02f},
        {"convex mesh (hull margin 0.01)",
         [](PhysicsWorld& t, plat::GameObject& o) {
             auto& c = o.addComponent<plat::MeshCollider>();
             c.convex = true;
             // A hull needs only points, so the index list is empty. The margin adds to the half
             // size: 0.5 + 0.01 = 0.51.
             c.setMesh(cubePoints(0.5f), {});
         },
         0.51f, 0.02f},
        {"child collider of the body",
         [](PhysicsWorld& t, plat::GameObject& o) {
             // The position is in world space. The foot's centre is 1 below the body's origin and
             // its half height is 0.25, which gives 1.25.
             auto& child = t.object("Foot", o.transform().position() + Vec3(0, -1, 0), &o.transform());
             t.box(child, Vec3(1, 0.5f, 1));
         },
         1.25f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld t;
        t.object("Ground").addComponent<plat::PlaneCollider>();
        auto& o = t.object("Thing", Vec3(0, 3, 0));
        auto& rb = t.body(o);
        rb.freezeRotation = true; // keep standing shapes standing
        c.make(t, o);
        // Long enough for the fall from 3 and for settling; the check below reads a resting
        // height, not a moving one.
        t.steps(150);
        EXPECT_NEAR(o.transform().position().y, c.restHeight, c.tolerance);
    }
}

TEST(Colliders, DroppedShapesComeToRestUprightAndSleep) {
    // 0 is a box on the plane, 1 a box on another box, 2 a hull on the plane. Rotation is left
    // free, unlike above, so staying upright depends on the contacts.
    for (int shape = 0; shape < 3; ++shape) {
        SCOPED_TRACE(shape);
        PhysicsWorld t;
        t.object("Ground").addComponent<plat::PlaneCollider>();
        auto& o = t.object("Thing", Vec3(0, 2, 0));
        auto& rb = t.body(o);
        if (shape == 0) t.box(o);
        // This platform has no body and so stays put. It is 1 high and centred at 0.5, which puts
        // its top at 1, half a unit below the dropped box.
        if (shape == 1) t.box(t.object("Under"), Vec3(4, 1, 4)).gameObject().transform().setPosition(Vec3(0, 0.5f, 0));
        if (shape == 1) t.box(o);
        if (shape == 2) {
            auto& m = o.addComponent<plat::MeshCollider>();
            m.convex = true;
            m.setMesh(cubePoints(0.5f), {});
        }
        t.steps(200);
        EXPECT_TRUE(rb.isSleeping());
        EXPECT_LT(plat::angleBetween(o.transform().rotation(), plat::identityQuat()), 1.f);
        EXPECT_NEAR(o.transform().position().x, 0.f, 0.01f);
    }
}

TEST(Colliders, StaticTriangleMeshHoldsBodiesAndBadMeshesAreSkipped) {
    struct Case {
        const char* name;
        std::vector<int> indices;
        bool holds;
        // Null where the mesh is good and no message is looked for.
        const char* message;
    };
    const Case cases[] = {
        {"two triangles", {0, 1, 2, 0, 2, 3}, true, nullptr},
        {"index out of range", {0, 1, 2, 0, 2, 7}, false, "index 7 is out of its 4 vertices"},
        {"not three a triangle", {0, 1, 2, 0}, false, "three indices per triangle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld t;
        auto& floor = t.object("Floor").addComponent<plat::MeshCollider>();
        floor.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
        floor.indices = c.indices;
        auto& ball = t.object("Ball", Vec3(0, 2, 0));
        t.body(ball);
        t.sphere(ball);
        t.steps(100);
        // A held ball rests with its centre near 0.5, its radius; one that met no floor has fallen
        // well below 0.4 by now.
        EXPECT_EQ(ball.transform().position().y > 0.4f, c.holds);
        if (c.message) { EXPECT_TRUE(t.log.contains(c.message)); }
        // Rays meet the mesh from either side.
        EXPECT_EQ(static_cast<bool>(t.physics().raycast(Vec3(3, -1, 3), Vec3(0, 1, 0), 2.f)), c.holds);
    }
}

// Values that make no shape are warned about once and skipped for as long as they stay; mended, they count.
TEST(Colliders, ValuesThatMakeNoShapeWarnOnceUntilMended) {
    struct Case {
        const char* name;
        bool onBody;
        // Spoil puts a bad value into a collider that is already in use, or swaps in a bad one;
        // mend repairs that same collider.
        std::function<void(plat::GameObject&)> spoil, mend;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"box size not a number", false,
         [&](plat::GameObject& o) { o.getComponent<plat::BoxCollider>()->size.x = nan; },
         [](plat::GameObject& o) { o.getComponent<plat::BoxCollider>()->size = Vec3(1.f); }},
        {"box centre not a number, on a body", true,
         [&](plat::GameObject& o) { o.getComponent<plat::BoxCollider>()->center.y = nan; },
         [](plat::GameObject& o) { o.getComponent<plat::BoxCollider>()->center = Vec3(0.f); }},
        {"radius endless", false,
         [](plat::GameObject& o) {
             // The box would still stop the ray, so it is switched off and the sphere alone
             // decides the result.
             o.getComponent<plat::BoxCollider>()->setEnabled(false);
             o.addComponent<plat::SphereCollider>().radius = std::numeric_limits<float>::infinity();
         },
         [](plat::GameObject& o) { o.getComponent<plat::SphereCollider>()->radius = 0.5f; }},
        {"radius not a number, on a body", true,
         [&](plat::GameObject& o) {
             o.getComponent<plat::BoxCollider>()->setEnabled(false);
             o.addComponent<plat::SphereCollider>().radius = nan;
         },
         [](plat::GameObject& o) { o.getComponent<plat::SphereCollider>()->radius = 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld t;
        t.watch.allow("not a finite number");
        auto& o = t.object("Thing");
        // The body is kinematic, so it does not fall and the ray distance at the end is the same
        // with or without a body.
        if (c.onBody) t.body(o, true);
        t.box(o);
        // One step with the good box first, so that spoiling it has to remove a shape already in
        // the world.
        t.steps(1);
        c.spoil(o);
        // Several steps with the bad value in place: a warning given on each step would be counted
        // ten times below.
        t.steps(10);
        int warnings = 0;
        for (const std::string& l : t.lines()) warnings += l.find("not a finite number") != std::string::npos;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(
            t.log.contains("on 'Thing' has a size, centre or scale that is not a finite number; it is skipped"));
        // A miss shows that the earlier good shape is not left behind either.
        EXPECT_FALSE(t.physics().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
        c.mend(o);
        t.steps(1);
        auto hit = t.physics().raycast(Vec3(0, 5, 0), Vec3(0, -1, 0));
        ASSERT_TRUE(hit);
        // Every mended shape has its top at 0.5, whether unit box or ball of radius 0.5, so a ray
        // from 5 travels 4.5.
        EXPECT_NEAR(hit->distance, 4.5f, 0.01f);
    }
}

TEST(Colliders, MeshAssetsServeAsTrianglesAndAsHulls) {
    PhysicsWorld t;
    auto& floor = t.object("Floor").addComponent<plat::MeshCollider>();
    floor.mesh = plat::Mesh::plane(); // 10 x 10, facing up
    auto& o = t.object("Crate", Vec3(0, 2, 0));
    t.body(o).freezeRotation = true;
    auto& hull = o.addComponent<plat::MeshCollider>();
    hull.convex = true;
    hull.mesh = plat::Mesh::sphere(); // diameter 1
    t.steps(150);
    // Radius 0.5 plus the hull margin of 0.01.
    EXPECT_NEAR(o.transform().position().y, 0.51f, 0.02f);
    // The ray comes down at x = 3, z = 3, clear of the crate, and meets the floor at 0, so the
    // triangles add no margin of their own.
    EXPECT_NEAR(t.physics().raycast(Vec3(3, 5, 3), Vec3(0, -1, 0))->distance, 5.f, 0.01f);
}

// Bullet names the triangle, not the body's child, for a point on a triangle mesh: with two meshes on one
// body, contacts and rays must still name the mesh they meet.
TEST(Colliders, TwoTriangleMeshesOnOneBodyAreToldApart) {
    PhysicsWorld t;
    auto& deck = t.object("Deck");
    t.body(deck, true);
    for (const char* name : {"Fore", "Aft"}) {
        // Fore is centred at x = 0 and Aft at x = 10. Each reaches 3 to either side, so they never
        // overlap and each ball can touch only one.
        auto& part = t.object(name, Vec3(name[0] == 'F' ? 0.f : 10.f, 0, 0), &deck.transform());
        auto& m = part.addComponent<plat::MeshCollider>();
        m.vertices = {{-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}};
        m.indices = {0, 1, 2, 0, 2, 3};
    }
    std::vector<test::ContactRecorder*> logs;
    for (float x : {0.f, 10.f}) {
        auto& ball = t.object(x == 0.f ? "ForeBall" : "AftBall", Vec3(x, 1, 0));
        t.body(ball);
        t.sphere(ball);
        logs.push_back(&t.recorder(ball));
    }
    t.steps(60);
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string mesh = i == 0 ? "Fore" : "Aft";
        SCOPED_TRACE(mesh);
        const auto* enter = logs[i]->first(plat::ContactEvent::CollisionEnter);
        ASSERT_TRUE(enter);
        EXPECT_EQ(enter->other, mesh);
        // The last entry is checked as well as the first, so the name must still be right after
        // the first touch.
        EXPECT_EQ(logs[i]->entries.back().other, mesh);
        // Two units off the ball's centre in x and z, the ray passes the ball, whose radius is
        // 0.5, and still falls within the mesh.
        auto hit = t.physics().raycast(Vec3(i == 0 ? 2.f : 12.f, 5, 2), Vec3(0, -1, 0));
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object->name(), mesh);
    }
}

TEST(Colliders, TriangleMeshOnADynamicBodyUsesItsHull) {
    PhysicsWorld t;
    t.object("Ground").addComponent<plat::PlaneCollider>();
    auto& o = t.object("Crate", Vec3(0, 2, 0));
    t.body(o).freezeRotation = true;
    auto& m = o.addComponent<plat::MeshCollider>();
    m.vertices = cubePoints(0.5f);
    // Indices are given and convex is left off, so this asks for a triangle mesh on a body that
    // moves; the hull takes its place, with a logged note, and rests at 0.51 like the other hulls.
    m.indices = {0, 1, 2};
    t.steps(150);
    EXPECT_TRUE(t.log.contains("its convex hull is used"));
    EXPECT_NEAR(o.transform().position().y, 0.51f, 0.02f);
}

TEST(Colliders, ShapesAndChildPosesChangedByCodeAreRebuilt) {
    PhysicsWorld t;
    auto& o = t.object("Thing");
    auto& b = t.box(o);
    auto distance = [&](Vec3 from) {
        auto hit = t.physics().raycast(from, Vec3(0, -1, 0));
        // A miss reads as -1, which no expected distance comes near, so it fails the check instead
        // of crashing on an empty hit.
        return hit ? hit->distance : -1.f;
    };
    EXPECT_NEAR(distance(Vec3(0, 5, 0)), 4.5f, 0.01f);
    b.size = Vec3(1, 4, 1);
    t.steps(1);
    // Half of 4 puts the top at 2, and 5 - 2 = 3.
    EXPECT_NEAR(distance(Vec3(0, 5, 0)), 3.f, 0.01f);
    o.transform().setLocalScale(Vec3(1, 2, 1));
    t.steps(1);
    // Size and scale multiply: 4 * 2 = 8, so the top is at 4.
    EXPECT_NEAR(distance(Vec3(0, 5, 0)), 1.f, 0.01f);

    // A child collider of a kinematic body moved by code within the body.
    auto& hull = t.object("Hull", Vec3(10, 0, 0));
    t.body(hull, true);
    auto& fin = t.object("Fin", Vec3(10, 0, 0), &hull.transform());
    t.box(fin);
    t.steps(1);
    EXPECT_NEAR(distance(Vec3(10, 5, 0)), 4.5f, 0.01f);
    fin.transform().setLocalPosition(Vec3(0, 2, 0));
    // Body and child move before the same step, and both must count: 1 + 2 + 0.5 puts the top at
    // 3.5, so the ray travels 1.5. With only the child's move it would be 2.5, with only the
    // body's 3.5.
    hull.transform().setPosition(Vec3(10, 1, 0));
    t.steps(1);
    EXPECT_NEAR(distance(Vec3(10, 5, 0)), 1.5f, 0.01f);
    // The hit names the child's own collider, though the body belongs to its parent.
    EXPECT_EQ(t.physics().raycast(Vec3(10, 5, 0), Vec3(0, -1, 0))->collider.get(),
              fin.getComponent<plat::BoxCollider>());
}

TEST(Colliders, BelongToTheNearestEnabledBody) {
    PhysicsWorld t;
    auto& root = t.object("Root");
    auto& rootBody = t.body(root);
    auto& mid = t.object("Mid", Vec3(0.f), &root.transform());
    auto& midBody = t.body(mid);
    auto& leaf = t.object("Leaf", Vec3(0.f), &mid.transform());
    auto& c = t.box(leaf);
    EXPECT_EQ(c.attachedRigidbody(), &midBody);
    // No step is taken between switching a body off and asking again, so the answer must follow
    // the enabled flags at once. The search then goes on to the next body up, and gives null when
    // none is left.
    midBody.setEnabled(false);
    EXPECT_EQ(c.attachedRigidbody(), &rootBody);
    rootBody.setEnabled(false);
    EXPECT_EQ(c.attachedRigidbody(), nullptr);
}

} // namespace
