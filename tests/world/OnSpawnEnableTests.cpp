// The distress-rocket launcher: arming, the star shell 5 s after a launch, the one gasp, and the scene
// data it can do without.
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "support/EffectsWorld.h"
#include "world/OnSpawnEnable.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Launches rockets against simulated time and counts what comes out: star shells in the world,
// plays of two clips and the states of two animators. The fixture builds a complete launcher,
// except that the spawn point or the template can be withheld, and activates it only after its
// fields are filled. Tests then call LaunchRocket and step the clock past each delay, so the
// checks rely on the order and the sum of those steps.
struct Launcher {
    test::EffectsWorld t;
    OnSpawnEnable* launcher = nullptr;
    plat::Animator* anim = nullptr;
    plat::Animator* sea = nullptr;
    // Two separate clips, both silent and 1 s long: only the pointer tells them apart when plays
    // are counted.
    std::shared_ptr<plat::AudioClip> bang = plat::AudioClip::silent(1.f), gasp = plat::AudioClip::silent(1.f);

    explicit Launcher(bool withSpawnPoint = true, bool withTemplate = true, std::uint64_t seed = 1) : t(seed) {
        // Detached, so the template itself is not counted as a star shell: the count is 0 until
        // one is spawned.
        plat::GameObject& shell = t.world->createDetached("StarShell");
        plat::GameObject& o = t.object("RocketLauncher");
        plat::GameObject& point = t.world->createObject("SpawnPoint", &o.transform());
        point.transform().setLocalPosition({0, 2, 0});
        anim = &o.addComponent<plat::Animator>();
        for (const char* s : {"RocketLaunchNo", "RocketLaunch1", "RocketLaunch2", "RocketLaunch3", "RocketLaunch4"})
            anim->clips.push_back(named(s));
        sea = &t.world->createObject("Sea light", &o.transform()).addComponent<plat::Animator>();
        for (const char* st : {"SeaLightUpIdel", "SeaLightUp"}) sea->clips.push_back(named(st));
        launcher = &o.addComponent<OnSpawnEnable>();
        if (withTemplate) launcher->templateToSpawn = shell;
        if (withSpawnPoint) launcher->spawnPoint = point.transform();
        launcher->playsound = {bang};
        launcher->CroudGasp = {gasp};
        launcher->Ani = anim;
        launcher->AniLightUp = sea;
        o.setActive(true);
        t.seconds(0.02);
    }
    static std::shared_ptr<plat::AnimationClip> named(const char* name) {
        auto c = std::make_shared<plat::AnimationClip>();
        c->name = name;
        c->length = 3.f;
        return c;
    }
    int shells() const { return t.count("StarShell"); }
    int playsOf(const std::shared_ptr<plat::AudioClip>& c) const {
        int n = 0;
        for (auto& p : t.audio->plays)
            if (p.clip == c) ++n;
        return n;
    }
};

} // namespace

TEST(OnSpawnEnable, LaunchesOnceUntilItRearms13SecondsLaterAndTheCrowdGaspsOnlyOnce) {
    Launcher l;
    l.launcher->LaunchRocket();
    EXPECT_FALSE(l.launcher->Spawn);
    EXPECT_EQ(l.playsOf(l.bang), 1);
    EXPECT_EQ(l.anim->currentStateName(), l.launcher->AnimationName);
    EXPECT_EQ(l.sea->currentStateName(), "SeaLightUp");
    l.t.seconds(4.9);
    EXPECT_EQ(l.shells(), 0) << "not yet at 5 s";
    l.t.seconds(0.2);
    EXPECT_EQ(l.shells(), 1);
    EXPECT_EQ(l.playsOf(l.gasp), 0);
    l.t.seconds(1.6);
    EXPECT_EQ(l.playsOf(l.gasp), 1) << "1.5 s after the first star shell";
    l.t.seconds(3.3); // 10 s after the launch
    l.launcher->LaunchRocket();
    EXPECT_EQ(l.playsOf(l.bang), 1) << "a press while waiting only redraws the animation";
    l.t.seconds(4.0); // 14 s
    EXPECT_TRUE(l.launcher->Spawn);
    l.launcher->LaunchRocket();
    EXPECT_EQ(l.playsOf(l.bang), 2);
    // 22 s after the first launch and 8 s after the second: the second shell came at 19 s, and a
    // gasp for it would have followed at 20.5 s.
    l.t.seconds(8.0);
    EXPECT_EQ(l.shells(), 2);
    EXPECT_EQ(l.playsOf(l.gasp), 1) << "never after later star shells";
}

TEST(OnSpawnEnable, EveryPressDrawsOneOfTheFourLaunchAnimations) {
    Launcher l;
    std::set<int> seen;
    // No time passes between presses, so only the first one launches; the other 39 still draw an
    // animation. If the four are equally likely, 40 draws miss one of them about once in 25,000
    // tries, and the fixed seed repeats the same draws on each run.
    for (int i = 0; i < 40; ++i) {
        l.launcher->LaunchRocket();
        seen.insert(l.launcher->AnimationIndex);
        EXPECT_EQ(l.launcher->AnimationName, "RocketLaunch" + std::to_string(l.launcher->AnimationIndex));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

TEST(OnSpawnEnable, MissingSceneDataIsSkipped) {
    { // no launch sounds: the rocket still goes, silently
        Launcher l;
        l.launcher->playsound.clear();
        l.launcher->LaunchRocket();
        // Stops at 5.1 s, after the shell but before the gasp due at 6.5 s, so the list of plays
        // must still be empty.
        l.t.seconds(5.1);
        EXPECT_EQ(l.shells(), 1);
        EXPECT_TRUE(l.t.audio->plays.empty());
    }
    { // no spawn point: no star shell and no gasp, one warning, and the launcher re-arms
        Launcher l(false);
        l.launcher->LaunchRocket();
        l.t.seconds(13.1);
        EXPECT_EQ(l.shells(), 0);
        EXPECT_EQ(l.playsOf(l.gasp), 0);
        EXPECT_EQ(l.t.lines("OnSpawnEnable: no spawn point").size(), 1u);
        EXPECT_TRUE(l.launcher->Spawn);
    }
    { // no star-shell template: the launcher stays unarmed after its first press
        Launcher l(true, false);
        l.launcher->LaunchRocket();
        // Well past the 13 s after which a complete launcher re-arms.
        l.t.seconds(20);
        EXPECT_FALSE(l.launcher->Spawn);
        EXPECT_EQ(l.playsOf(l.bang), 1);
    }
}
