// Transform writes that would turn a value non-finite keep the last finite value and log one error naming
// the object.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

using plat::Quat;
using plat::Transform;
using plat::Vec3;

namespace {

// Checks transforms against values worked out independently of what they keep. One test tries
// writes with a non-finite outcome on a fresh object and expects its whole local pose to stay as
// it was. The others build parent chains, read world values, and compare them with a walk from the
// object up through its parents that uses only local values. These comparisons are exact, so the
// order of the products matters as well as their result.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Close below the largest float, about 3.4e38: finite by itself, but 3e38 + 3e38 overflows to
// infinity.
constexpr float kHuge = 3e38f;

TEST(Transform, NonFiniteWritesKeepTheLastFiniteValueAndLogOnce) {
    struct Case {
        const char* label;
        std::function<void(Transform&)> write;
    };
    const std::vector<Case> cases = {
        {"local position",
         [](Transform& t) {
             t.setLocalPosition({kNaN, 0, 0});
         }},
        {"world position",
         [](Transform& t) {
             t.setPosition({0, kInf, 0});
         }},
        {"moved past the float range",
         [](Transform& t) {
             // Only finite numbers are passed here. The object already stands at x = 3e38, so it
             // is the sum that overflows, and checking the argument alone would not catch it.
             t.translate({kHuge, 0, 0}, plat::Space::World);
         }},
        {"local scale",
         [](Transform& t) {
             t.setLocalScale({1, 1, kInf});
         }},
        {"local rotation", [](Transform& t) { t.setLocalRotation(Quat(kNaN, 0, 0, 0)); }},
        {"local Euler angles",
         [](Transform& t) {
             t.setLocalEulerAngles({0, kInf, 0});
         }},
        {"world Euler angles",
         [](Transform& t) {
             t.setEulerAngles({kNaN, 0, 0});
         }},
        {"rotation about an axis",
         [](Transform& t) {
             t.rotate({0, 1, 0}, kNaN);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TestWorld w;
        w.watch.allow("non-finite");
        plat::GameObject& parent = w.world->createObject("Parent");
        plat::GameObject& o = w.world->createObject("Drifter");
        o.transform().setParent(&parent.transform(), false);
        // No part of this pose is a default, so a refused write that reset the value instead of
        // keeping it would show below.
        o.transform().setLocalPosition({kHuge, 1, 2});
        o.transform().setLocalScale({2, 2, 2});
        o.transform().setLocalEulerAngles({0, 30, 0});
        // The pose is read back, not repeated from the literals, because the rotation is computed
        // from Euler angles and the comparison below is exact.
        const Vec3 pos = o.transform().localPosition(), scale = o.transform().localScale();
        const Quat rot = o.transform().localRotation();
        // Drops what the setup may have logged, so the count below covers the two writes alone.
        w.log.clearRecorded();

        c.write(o.transform());
        // The same bad write again: the value must hold a second time and no second error may be
        // added.
        c.write(o.transform());

        EXPECT_EQ(o.transform().localPosition(), pos);
        EXPECT_EQ(o.transform().localScale(), scale);
        EXPECT_EQ(o.transform().localRotation(), rot);
        // Stops here if nothing was logged, since the next lines index the first entry.
        ASSERT_EQ(w.log.recorded().size(), 1u);
        EXPECT_EQ(w.log.recorded()[0].first, plat::LogKind::Error);
        EXPECT_NE(w.log.recorded()[0].second.find("'Drifter'"), std::string::npos) << w.log.recorded()[0].second;
    }
}

// World matrices are kept between reads; every way an ancestor's pose or the hierarchy changes must show in the
// next read, and a kept matrix is the very matrix a walk up the chain gives.
// The world rotation is the plain walk of glm products bit for bit, signed zeros included: parents that hold
// exactly no turn, turns with zero parts (one of them negative) and arbitrary ones, at several depths.
TEST(Transform, WorldRotationsAreThePlainProductWalkBitForBit) {
    test::TestWorld w;
    plat::World& world = *w.world;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> part(-1.f, 1.f);
    // The parts are given as w, x, y, z. The yaw, for one, has w = 0.6 and y = 0.8, which is unit
    // length as 0.36 + 0.64 = 1.
    const std::vector<Quat> kinds = {
        plat::identityQuat(), Quat(0.6f, -0.f, 0.8f, 0.f), // a yaw with a negative zero
        Quat(0.8f, 0.f, 0.f, 0.6f),                        // a roll
        Quat(-0.f, 0.f, 1.f, 0.f),                         // half a turn, negative zero first
    };
    auto pick = [&] {
        // With four kinds this gives 0 to 4: 0 to 3 choose from the table and 4 makes a quaternion
        // of four random parts, which is not normalised.
        std::size_t k = rng() % (kinds.size() + 1);
        if (k < kinds.size()) return kinds[k];
        return Quat(part(rng), part(rng), part(rng), part(rng));
    };
    for (int chain = 0; chain < 200; ++chain) {
        SCOPED_TRACE(chain);
        // One to five links. With one link there is no parent, and the walk is just the local
        // rotation.
        const int depth = 1 + int(rng() % 5);
        plat::GameObject* o = nullptr;
        for (int d = 0; d < depth; ++d) {
            plat::GameObject& next = world.createObject("Link", o ? &o->transform() : nullptr);
            next.transform().setLocalRotation(pick());
            o = &next;
        }
        Quat walked = o->transform().localRotation();
        // The parent goes on the left, and the product is built from the object upwards. Float
        // products are not associative, so starting from the root could differ in the last bits.
        for (const Transform* p = o->transform().parent(); p; p = p->parent()) walked = p->localRotation() * walked;
        const Quat kept = o->transform().rotation();
        // Bytes are compared because == takes 0 and -0 for equal, and the sign of a zero is part
        // of what is tested.
        EXPECT_EQ(std::memcmp(&kept, &walked, sizeof(Quat)), 0)
            << kept.w << " " << kept.x << " " << kept.y << " " << kept.z << " against " << walked.w << " " << walked.x
            << " " << walked.y << " " << walked.z;
    }
}

TEST(Transform, KeptWorldMatricesFollowEveryChangeAboveThem) {
    test::TestWorld w;
    plat::World& world = *w.world;
    plat::GameObject& root = world.createObject("Root");
    plat::GameObject& mid = world.createObject("Mid", &root.transform());
    plat::GameObject& leaf = world.createObject("Leaf", &mid.transform());
    plat::GameObject& other = world.createObject("Other");
    root.transform().setLocalEulerAngles({10, 20, 30});
    mid.transform().setLocalPosition({1, 2, 3});
    mid.transform().setLocalScale({2, 2, 2});
    leaf.transform().setLocalPosition({0.5f, 0, -1});
    other.transform().setLocalPosition({-4, 0, 0});
    other.transform().setLocalScale({1.5f, 1, 0.5f});
    // Local matrices are kept too: the walk forms them from the values.
    auto local = [](const Transform& t) {
        // Scaling the three columns of the rotation matrix and putting the position in the fourth
        // gives translation * rotation * scale without two full matrix products.
        plat::Mat4 m = glm::mat4_cast(t.localRotation());
        m[0] *= t.localScale().x, m[1] *= t.localScale().y, m[2] *= t.localScale().z;
        m[3] = plat::Vec4(t.localPosition(), 1.f);
        return m;
    };
    auto walked = [&](const Transform& t) {
        plat::Mat4 m = local(t);
        // For the leaf under mid and root this forms root * (mid * leaf).
        for (const Transform* p = t.parent(); p; p = p->parent()) m = local(*p) * m;
        return m;
    };
    auto turned = [](const Transform& t) {
        plat::Quat q = t.localRotation();
        for (const Transform* p = t.parent(); p; p = p->parent()) q = p->localRotation() * q;
        return q;
    };
    auto scaled = [](const Transform& t) {
        plat::Vec3 s = t.localScale();
        // Scales are multiplied part by part and rotations are ignored, so under a turned parent
        // with uneven scale this is not the true extent along the axes.
        for (const Transform* p = t.parent(); p; p = p->parent()) s *= p->localScale();
        return s;
    };
    // The entries run in this order on the same objects and build on each other. Moving "Other"
    // reaches the leaf only because the entry before it put the middle there, and after the detach
    // the leaf's chain is just the middle.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"root moved",
         [&] {
             root.transform().setPosition({5, 0, 0});
         }},
        {"root turned",
         [&] {
             root.transform().rotate({0, 1, 0}, 45);
         }},
        {"middle scaled",
         [&] {
             mid.transform().setLocalScale({1, 3, 1});
         }},
        {"middle re-parented, world kept", [&] { mid.transform().setParent(&other.transform(), true); }},
        {"new parent moved",
         [&] {
             other.transform().translate({0, 1, 0}, plat::Space::World);
         }},
        {"middle re-parented, local kept", [&] { mid.transform().setParent(&root.transform(), false); }},
        {"middle detached", [&] { mid.transform().detach(); }},
        {"leaf scaled",
         [&] {
             leaf.transform().setLocalScale({0.5f, 1, 4});
         }},
        {"leaf turned in world space",
         [&] {
             leaf.transform().setRotation(plat::angleAxis(30, {1, 0, 0}));
         }},
        {"leaf placed in world space",
         [&] {
             leaf.transform().setPosition({3, -2, 7});
         }},
    };
    for (const auto& [label, change] : changes) {
        SCOPED_TRACE(label);
        (void)leaf.transform().position(); // keep the matrices, inverses and scales of the chain
        (void)leaf.transform().worldToLocal();
        (void)leaf.transform().lossyScale();
        (void)leaf.transform().rotation();
        (void)mid.transform().rotation();
        (void)mid.transform().localToWorld();
        (void)mid.transform().worldToLocal();
        // Everything has just been read, so a kept value that this change fails to renew shows up
        // as a stale one below.
        change();
        EXPECT_EQ(leaf.transform().localToWorld(), walked(leaf.transform()));
        EXPECT_EQ(leaf.transform().localMatrix(), local(leaf.transform()));
        // The expected value is the inverse of the whole product. Multiplying the inverses of the
        // single matrices would be equal on paper but could round differently.
        EXPECT_EQ(leaf.transform().worldToLocal(), glm::inverse(walked(leaf.transform())));
        EXPECT_EQ(mid.transform().worldToLocal(), glm::inverse(walked(mid.transform())));
        EXPECT_EQ(leaf.transform().lossyScale(), scaled(leaf.transform()));
        EXPECT_EQ(mid.transform().lossyScale(), scaled(mid.transform()));
        EXPECT_EQ(leaf.transform().rotation(), turned(leaf.transform()));
        EXPECT_EQ(mid.transform().rotation(), turned(mid.transform()));
        EXPECT_EQ(mid.transform().localToWorld(), walked(mid.transform()));
        // The local position goes through the parent's world matrix with w = 1, so that the
        // parent's translation counts.
        EXPECT_EQ(leaf.transform().position(),
                  plat::Vec3(walked(mid.transform()) * plat::Vec4(leaf.transform().localPosition(), 1)));
    }
    // A copy placed under a parent after its matrices were read.
    plat::GameObject* copy = world.instantiate(mid, &root.transform(), false);
    ASSERT_TRUE(copy);
    // The original middle stands detached by now, while its copy hangs under the root. Matrices
    // carried over from the original would lack the root's part.
    EXPECT_EQ(copy->transform().child(0).localToWorld(), walked(copy->transform().child(0)));
    EXPECT_EQ(copy->transform().child(0).lossyScale(), scaled(copy->transform().child(0)));
}

} // namespace
