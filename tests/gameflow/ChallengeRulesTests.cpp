// The challenge rules: the ice field's countdown and gates, the mine spawner's timing and placement.
#include "gameflow/FlagColor.h"
#include "gameflow/ICEpackLevelcontrol.h"
#include "gameflow/SPAWNmines.h"
#include "gameflow/SettingsKeys.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {

// The pack starts at the origin and its spawner at z = 3, so a start that moves the pack to the
// spawner shows in its position. The difficulty, the two texts and both pack objects exist before
// the component is added, which lets it look them up from the outset.
struct Pack {
    test::GameWorld t;
    ICEpackLevelcontrol* pack = nullptr;
    plat::Text* timerText = nullptr;
    plat::Text* levelText = nullptr;
    explicit Pack(const char* difficulty = "HARD#HARD") {
        t.world->settings().setString(std::string(keys::Difficulty), difficulty);
        timerText = &t.world->createObject("TIMER pack text").addComponent<plat::Text>();
        levelText = &t.world->createObject("IP LEVEL text").addComponent<plat::Text>();
        t.world->createObject("PACK ICE CHALLANGE");
        t.world->createObject("PACK ICE CHALLANGE SPAWNER").transform().setPosition({0.f, 0.f, 3.f});
        pack = &t.world->createObject("Liner").addComponent<ICEpackLevelcontrol>();
    }
    GameObject& gate() {
        GameObject& g = t.world->createObject("Gate");
        g.setTag("LEVELtick");
        g.addComponent<FlagColor>();
        return g;
    }
    // Delivers the gate's trigger contact directly, so calling it twice without a frame between
    // stands for two liner colliders touching one gate in the same step.
    void pass(GameObject& g) {
        plat::Contact c;
        c.object = &g;
        c.tag = g.tag();
        t.world->deliverContact(pack->gameObject(), plat::ContactEvent::TriggerEnter, c);
    }
    // Converts to frames of 1/60 s. The added half rounds to the nearest frame, so a product that
    // lands just below a whole number does not lose one.
    void seconds(double s) { t.frames(static_cast<int>(s * 60 + 0.5)); }
};

} // namespace

// The second that passes before StartPackSystem leaves the timer at 55, so the countdown waits for
// the start. Ten seconds then take off 20, which leaves 35.
TEST(ICEpackLevelcontrol, CountdownRunsAtDoubleSpeedAndEachGateRefillsIt) {
    Pack p;
    EXPECT_EQ(p.levelText->text, "START");
    EXPECT_EQ(p.timerText->text, "55");
    p.seconds(1);
    p.pack->StartPackSystem();
    EXPECT_EQ(p.timerText->text, "55");
    EXPECT_FLOAT_EQ(p.t.world->find("PACK ICE CHALLANGE")->transform().position().z, 3.f);
    p.seconds(10);
    EXPECT_EQ(p.timerText->text, "35") << p.pack->currentTimer;
    // This makes 27.6 s since the start, or 55.2 off the timer at double speed, just past empty.
    // The display must then hold at 0 instead of going negative.
    p.seconds(17.6);
    EXPECT_EQ(p.timerText->text, "0");
    p.seconds(5);
    EXPECT_EQ(p.timerText->text, "0");
    // A gate still counts after the timer has run out: it refills the full 55 and raises the
    // level.
    p.pass(p.gate());
    EXPECT_EQ(p.timerText->text, "55");
    EXPECT_EQ(p.levelText->text, "LEVEL: 1");
}

TEST(ICEpackLevelcontrol, AStartedRunKeepsItsPackPastEightSecondsAnIdleOneHidesIt) {
    Pack idle, started;
    started.seconds(2);
    started.pack->StartPackSystem();
    // Both worlds reach 8.1 s, the started one as 2 + 6.1, so the only difference between them is
    // the call to StartPackSystem. The idle pack is hidden, which find reports as null.
    idle.seconds(8.1);
    started.seconds(6.1);
    EXPECT_FALSE(idle.t.world->find("PACK ICE CHALLANGE"));
    EXPECT_TRUE(started.t.world->find("PACK ICE CHALLANGE"));
}

TEST(ICEpackLevelcontrol, EachGateCountsOnceAndStoresTheCountPerDifficulty) {
    Pack p("HARD#HARD");
    p.seconds(0.1);
    for (int i = 1; i <= 3; ++i) {
        GameObject& g = p.gate();
        p.pass(g);
        p.pass(g); // a second collider of the liner in the same step
        EXPECT_EQ(p.pack->packHit, i);
        // The key ends in the difficulty, so "HARD#HARD" is stored under "_HARD". The record is
        // written at each gate rather than at the end of the run.
        EXPECT_EQ(p.t.world->settings().getInt("PACKICElevelsetRECORD_HARD"), i);
        p.t.frames(1);
    }
    EXPECT_TRUE(p.t.log.contains("PACKICElevelsetRECORD_HARD: 3"));
    GameObject& other = p.t.world->createObject("Floe");
    p.pass(other);
    EXPECT_EQ(p.pack->packHit, 3);
}

// The rows fit half the interval less 1.5 s at a power of -360: 9 / 2 - 1.5 = 3. At -600 the
// reduction is 2.5 s, which would take 2.2 below zero, so the floor of 0.05 applies.
TEST(SPAWNmines, TheDelayShortensWithTheLinersPowerDownToItsFloor) {
    struct Case {
        float interval, power, delay;
    } cases[] = {{4.4f, 0.f, 2.2f}, {9.f, -360.f, 3.f}, {4.4f, -360.f, 0.7f}, {4.4f, -600.f, 0.05f}, {12.f, 0.f, 6.f}};
    for (const Case& c : cases) EXPECT_NEAR(SPAWNmines::delayFor(c.interval, c.power), c.delay, 1e-5f) << c.interval;
}

TEST(SPAWNmines, MinesAppearAheadOfTheSpawnPointAndGoAfterTheirLifetime) {
    test::GameWorld t;
    t.world->settings().setString(std::string(keys::Difficulty), "EASY#EASY");
    GameObject& bell = t.world->createObject("Bell.warning");
    bell.transform().setPosition({0.f, 0.f, 10.f});
    GameObject& mine = t.world->createDetached("Mine");
    t.world->addTemplate(&mine);
    auto& spawner = t.world->createObject("Spawner").addComponent<SPAWNmines>();
    spawner.mineTemplate = &mine;
    spawner.mineLifetime = 20.f;
    auto mines = [&] {
        std::vector<GameObject*> out;
        // Matches by prefix, so a spawned copy counts whatever follows "Mine" in its name. The
        // template shares that name and is excluded by address.
        for (GameObject* o : t.world->sceneObjects())
            if (o->name().rfind("Mine", 0) == 0 && o != &mine) out.push_back(o);
        return out;
    };
    t.frames(1);
    ASSERT_EQ(mines().size(), 1u); // the first mine at once
    const plat::Vec3 first = mines()[0]->transform().position();
    EXPECT_LE(std::abs(first.x), 0.8f);
    EXPECT_FLOAT_EQ(first.y, -0.082f);
    EXPECT_GE(first.z, 10.5f);
    // With the spawn point at z = 10, the two bounds place the mine 0.5 to 1.6 units ahead of it.
    EXPECT_LE(first.z, 11.6f);
    EXPECT_FALSE(spawner.HARD);
    t.frames(60 * 60);
    const std::size_t live = mines().size();
    EXPECT_GE(live, 4u);
    EXPECT_LE(live, 20u / 2 + 2) << "spent mines are removed"; // at most one per 2.85 s lives 20 s
}

TEST(SPAWNmines, WithoutItsTemplateOrSpawnPointItWarnsOnceAndSpawnsNothing) {
    test::GameWorld t;
    t.world->createObject("Spawner").addComponent<SPAWNmines>();
    // Thirty seconds would cover many spawn delays, so a single log line shows that the warning is
    // not repeated at each attempt.
    t.frames(60 * 30);
    EXPECT_EQ(t.lines("SPAWNmines").size(), 1u);
}
