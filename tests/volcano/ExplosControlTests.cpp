// An explosion's sound: the blast reaches the viewer after the distance delay, fainter with distance and
// never below silence, then fourteen panic cries; smoke clouds turn toward the sky above the viewer.
#include "volcano/ExplosControl.h"

#include "volcano/VolcanoFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::GameObject;
using plat::Vec3;
using volcano_test::kStep;
using volcano_test::namedClip;
using volcano_test::Played;
using volcano_test::Volcano;

namespace {

struct Blast {
    Volcano v; // for its world, viewer (at 13, 5, 10) and sound recorder
    GameObject* object = nullptr;
    ExplosControl* ec = nullptr;

    explicit Blast(Vec3 at, std::vector<double> draws = {0}) {
        v.setUp();
        v.vc->setEnabled(false);
        v.script(std::move(draws));
        object = &v.t.world->createObject("Explosion");
        object->transform().setPosition(at);
        ec = &object->addComponent<ExplosControl>();
        ec->SoundLevel = 1.f;
        ec->Explosion = {namedClip("Boom")};
        ec->Panic = {namedClip("Cry")};
        v.sounds.clear();
        v.t.frames(1, 0.001); // its set-up
    }
    std::vector<Played> of(const std::string& clip) const {
        std::vector<Played> out;
        for (auto& p : v.sounds)
            if (p.clip == clip) out.push_back(p);
        return out;
    }
};

} // namespace

TEST(ExplosControl, TheBlastArrivesAfterTheDistanceDelayThenTheCriesFollow) {
    Blast b(Vec3(13.f, 5.f, 3.f)); // 7 units from the viewer
    EXPECT_FLOAT_EQ(b.ec->distance, 7.f);
    double start = b.v.now();
    b.v.runFor(2.0 - 2 * kStep);
    EXPECT_TRUE(b.v.sounds.empty());
    b.v.runFor(3 * kStep);
    auto boom = b.of("Boom");
    ASSERT_EQ(boom.size(), 1u);
    EXPECT_FLOAT_EQ(boom[0].volume, 1.f - 7.f / 44.f);
    EXPECT_EQ(boom[0].at, Vec3(13.f, 5.f, 10.f)); // heard at the viewer
    EXPECT_NEAR(boom[0].time - start, 2.0, kStep);

    // With every draw at its lowest the cries take 13 s: the first 3 s after the blast, the last at 15 s.
    b.v.runFor(3.0 - 2 * kStep);
    EXPECT_TRUE(b.of("Cry").empty());
    b.v.runFor(13.0);
    auto cries = b.of("Cry");
    ASSERT_EQ(cries.size(), 14u);
    EXPECT_EQ(cries[0].at, Vec3(13.f, 5.f, 3.f)); // cried at the explosion
    EXPECT_NEAR(cries.back().time - start, 15.0, 2 * kStep);
    for (auto& c : cries) EXPECT_FLOAT_EQ(c.volume, 1.f);
    // The spent explosion removes itself.
    EXPECT_EQ(b.v.count("Explosion"), 0);
}

TEST(ExplosControl, TheLongestRunOfCriesTakesTwentyEightSecondsWithQuieterCries) {
    Blast b(Vec3(13.f, 5.f, 10.f), {1000}); // at the viewer; every draw its highest
    ASSERT_FALSE(b.v.sounds.empty());       // distance 0: the blast at once
    EXPECT_FLOAT_EQ(b.v.sounds[0].volume, 1.f);
    double start = b.v.now();
    b.v.runFor(28.0 - kStep);
    EXPECT_EQ(b.of("Cry").size(), 13u);
    b.v.runFor(3 * kStep);
    auto cries = b.of("Cry");
    ASSERT_EQ(cries.size(), 14u);
    EXPECT_NEAR(cries.back().time - start, 28.0, 2 * kStep);
    // The divisors at their highest: 1.4, 1.4, 1.3, 1, 1.2, 1.2, 1, 1, 1.1, 1, 1.1, 1, 2, 2.
    const float divisors[] = {1.4f, 1.4f, 1.3f, 1.f, 1.2f, 1.2f, 1.f, 1.f, 1.1f, 1.f, 1.1f, 1.f, 2.f, 2.f};
    for (std::size_t i = 0; i < 14; ++i) EXPECT_FLOAT_EQ(cries[i].volume, 1.f / divisors[i]) << i;
}

TEST(ExplosControl, AFarBlastIsSilentNotNegative) {
    Blast b(Vec3(13.f, 5.f, 60.f)); // 50 units away
    b.v.runFor(50.0 / 3.5 + 0.1);
    auto boom = b.of("Boom");
    ASSERT_EQ(boom.size(), 1u);
    EXPECT_FLOAT_EQ(boom[0].volume, 0.f);
}

TEST(ExplosControl, CloudsTurnTowardThePointHighAboveTheViewer) {
    Volcano v;
    GameObject& cloud = v.t.world->createObject("Cloud");
    cloud.setTag("SmokeLook");
    cloud.transform().setPosition({13.f, 5.f, -80.f}); // 90 below and 90 behind that point
    v.setUp();
    GameObject& e = v.t.world->createObject("Explosion");
    e.addComponent<ExplosControl>();
    v.t.frames(1, 0.001);
    Vec3 f = cloud.transform().forward();
    EXPECT_NEAR(f.y, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_EQ(e.getComponent<ExplosControl>()->Clouds.size(), 1u);
}

TEST(ExplosControl, WithoutAViewerItSaysSoAndStaysSilent) {
    test::GameWorld t;
    GameObject& e = t.world->createObject("Explosion");
    auto& ec = e.addComponent<ExplosControl>();
    ec.Explosion = {namedClip("Boom")};
    t.frames(600, kStep);
    EXPECT_TRUE(t.log.contains("no PLAYERcontroler"));
    EXPECT_EQ(t.world->audio().voiceCount(), 0u);
}
