// The free sinking scene's effects: the warning bell before the iceberg, distress rockets from the rocket
// button once the timeline shows it, and the electrical shorts after the power failure.
#include "liner/SINKcontrol.h"
#include "liner/SINKsplit.h"
#include "liner/ShipPower.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/backend/bullet/PhysicsBullet.h"
#include "support/GameWorld.h"
#include "world/OnSpawnEnable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A single long run of the sinking scene is stepped in frames of this length with scripted button
// presses, up to 470 s. While it runs, the test notes the first time each event is seen:
// collision, star shell, power failure, split and the sparks that follow. The order and gaps of
// those times are checked afterwards, so the test does not depend on the exact moment of the
// collision.
constexpr double kFrame = 0.02;

struct SinkRun {
    test::GameWorld t;
    explicit SinkRun(const std::string& script) {
        // Physics, the fixed seed and the scripted input are set up before the scene loads, so its
        // objects start with them in place and the random choices repeat from run to run.
        t.world->setPhysics(std::make_unique<plat::PhysicsBullet>());
        t.world->random().setSeed(1);
        std::string err;
        auto input = plat::ScriptedInput::fromText(script, "script", err);
        EXPECT_TRUE(input) << err;
        t.world->input().addSource(std::move(input));
        EXPECT_TRUE(t.world->loadScene("NorvessaSINK", &err)) << err;
    }
    double now() const { return t.world->time().time(); }
    int shells() const {
        int n = 0;
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name() == "StarShell") ++n;
        return n;
    }
    int sparksOn(const std::string& prefix = "Spark.") const {
        int n = 0;
        for (plat::GameObject* o : t.world->sceneObjects())
            if (o->name().rfind(prefix, 0) == 0 && o->activeSelf()) ++n;
        return n;
    }
};

} // namespace

TEST(EffectsScene, RocketsAfterTheRocketStageAndShortsAfterThePowerFailureAndTheSplit) {
    // Presses every 7 s from 240 s: the button shows at the rocket stage, 203 s after the collision.
    std::string events;
    // This gives presses at 240, 247 and so on up to 324. The repeats mean some press falls after
    // the button appears, whenever the collision happened.
    for (int at = 240; at <= 330; at += 7)
        events +=
            std::string(events.empty() ? "" : ",") + "{\"at\": " + std::to_string(at) + ", \"button\": \"ROCKET\"}";
    SinkRun run("{\"events\": [" + events + "]}");
    SINKcontrol* sink = run.t.world->findComponentOn<SINKcontrol>("Norvessa3");
    ShipPower* power = run.t.world->findComponentOn<ShipPower>("SINK.point.POWER.OUT");
    auto splits = run.t.world->findComponents<SINKsplit>(true);
    ASSERT_TRUE(sink && power && splits.size() == 1u);
    SINKsplit* split = splits[0];
    EXPECT_EQ(run.sparksOn(), 0) << "the shorts are off until they start";

    // A value of -1 means not seen yet. The tests for < 0 in the loop then keep the first frame of
    // each event and ignore later ones.
    double hit = -1, firstShell = -1, powerOut = -1, powerSpark = -1, splitAt = -1, splitSpark = -1;
    bool shellBefore = false;
    while (run.now() < 470) { // the wreck is under and the run back at the menu before 500 s
        run.t.frames(1, kFrame);
        if (hit < 0 && sink->Sinking) hit = run.now();
        if (firstShell < 0 && run.shells() > 0) firstShell = run.now();
        // A cleared Once is taken as the sign that the power has failed.
        if (powerOut < 0 && !power->Once) powerOut = run.now();
        if (powerSpark < 0 && run.sparksOn("Spark.Power.") > 0) powerSpark = run.now();
        if (splitAt < 0 && split->Split) splitAt = run.now();
        if (splitSpark < 0 && run.sparksOn("Spark.Split.") > 0) splitSpark = run.now();
        // The collision is recorded earlier in the same pass, so a shell first seen in the
        // collision frame is not counted as too early.
        if (hit < 0 && run.shells() > 0) shellBefore = true;
    }
    auto launchers = run.t.world->findComponents<OnSpawnEnable>(true);

    ASSERT_GT(hit, 0);
    EXPECT_TRUE(run.t.log.contains("Player entered the warning bell area!"));
    EXPECT_FALSE(shellBefore);
    ASSERT_GT(firstShell, 0) << "a star shell bursts after a press";
    EXPECT_GT(firstShell, hit + 203) << "only once the rocket stage has shown the button";
    ASSERT_EQ(launchers.size(), 1u);
    EXPECT_GT(launchers[0]->AnimationIndex, 0) << "the button reaches the launcher";
    ASSERT_GT(powerOut, 0);
    ASSERT_GT(powerSpark, 0);
    EXPECT_GT(powerSpark, powerOut + 1) << "the shorts start a second or two after the power failure";
    ASSERT_GT(splitAt, 0);
    // No separate check that split sparks appeared is needed: if none did, splitSpark is still -1
    // and this comparison fails.
    EXPECT_GT(splitSpark, splitAt + 5) << "and 5 s after the split";
    // The default prefix "Spark." covers both the power and the split sparks.
    EXPECT_EQ(run.sparksOn(), 9) << "every short is on by the end";
    // One warning or error anywhere in the run fails the test, and its text is printed.
    for (auto& [kind, text] : run.t.log.recorded()) EXPECT_TRUE(kind == plat::LogKind::Info) << text;
}
