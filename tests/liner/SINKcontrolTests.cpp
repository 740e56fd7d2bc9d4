// The sinking timeline: what the coordinator hides at the start, each stage of the 320 s chain at its time
// (also under the time boost), the pump-failure pairs, the steam vents and the second pump prompt.
#include "gameflow/IcebergMaterialDistanceFade.h"
#include "gameflow/SceneNames.h"
#include "liner/Fanrotate.h"
#include "liner/SINKcontrol.h"
#include "liner/SinkSpeed.h"
#include "liner/TouchSpriteRotationController.h"
#include "liner/UserControl.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using plat::GameObject;

namespace {

// Runs a ship's sinking timeline in a small scene and checks each stage just before and just after
// it is due. Liner loads the scene, records log lines with their game time and moves the clock
// with runUntil(). Stages with a visible effect are checked on the objects, others through pending
// calls or log lines. The pump and steam routines are also started on their own, where random
// pauses are checked against their limits.
constexpr double kFrame = 0.02;

// The json delimiter is needed because names such as "GenrelLighting (first)" contain a bracket
// followed by a quote, which would end a plain raw string. The null entries in LongSmoke and
// PROPELAS check that gaps in the lists are tolerated. Equal smallest and largest deploy delays
// fix the pause between vents at one second.
const char* kScene = R"json({"objects": [
  {"name": "DAY NIGHT CONTROL...................................", "components": [{"type": "ViewControls"}]},
  {"name": "NORVESSA.MAIN.CONTROL", "components": [
    {"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "UserControl"}]},
  {"name": "TOUCH CONTROLER.....................................", "components": [
    {"type": "TouchSpriteRotationController"}, {"type": "IcebergMaterialDistanceFade"}]},
  {"name": "Hull.Wake.Main", "components": [{"type": "FADEout"}]},
  {"name": "SPLASH.activator"},
  {"name": "GenrelLighting (first)"},
  {"name": "CROWD.WALKERS -  STAFF(SPECIAL)"},
  {"name": "CROWD.WALKERS -  BAND(SPECIAL)"},
  {"name": "ROCKET"},
  {"name": "TIMEZ2"},
  {"name": "ActionCambutton"},
  {"name": "NextViewBridge"},
  {"name": "Bell.warning"},
  {"name": "Smoke A", "id": "smokeA", "active": false},
  {"name": "Smoke B", "id": "smokeB", "active": false},
  {"name": "Vent 1", "id": "v1", "active": false},
  {"name": "Vent 2", "id": "v2", "active": false},
  {"name": "Vent 3", "id": "v3", "active": false},
  {"name": "Propeller", "id": "prop"},
  {"name": "Pump 1", "id": "p1", "tag": "WaterPump", "components": [{"type": "WaterPump"}]},
  {"name": "Pump 2", "id": "p2", "tag": "WaterPump", "components": [{"type": "WaterPump"}]},
  {"name": "Pump 3", "id": "p3", "tag": "WaterPump", "components": [{"type": "WaterPump"}]},
  {"name": "Pump 4", "id": "p4", "tag": "WaterPump", "components": [{"type": "WaterPump"}]},
  {"name": "Norvessa3", "components": [
    {"type": "SINKcontrol", "fields": {"LongSmoke": ["smokeA", null, "smokeB"], "SmokeHISS": ["v1", "v2", "v3"],
      "minDeployDelay": 1, "maxDeployDelay": 1, "PROPELAS": ["prop", null],
      "WaterPumps": ["p1", "p2", "p3", "p4"]}},
    {"type": "Fanrotate", "enabled": false}, {"type": "SinkSpeed", "enabled": false}]}
]})json";

// The log listener keeps a pointer to this object, so a Liner must stay where it was built; the
// helpers take it by reference.
struct Liner {
    test::GameWorld t;
    SINKcontrol* sink = nullptr;
    UserControl* uc = nullptr;
    TouchSpriteRotationController* wheel = nullptr;
    std::vector<std::pair<double, std::string>> lines; // game time and text of each info line

    Liner() {
        std::string err;
        EXPECT_TRUE(t.loadText(kScene, &err, "NorvessaSINK")) << err;
        sink = obj(names::kNorvessa3)->getComponent<SINKcontrol>();
        uc = obj(names::kNorvessaMainControl)->getComponent<UserControl>();
        wheel =
            obj("TOUCH CONTROLER.....................................")->getComponent<TouchSpriteRotationController>();
        t.log.addListener([this](const std::string& m, const std::string&, plat::LogKind) {
            lines.emplace_back(t.world->time().time(), m);
        });
        // One frame lets the components start before a test changes anything.
        t.frames(1, kFrame);
    }
    /// A scene object by name, shown or hidden.
    GameObject* obj(const std::string& name) const {
        // The first object with the name wins, and an unknown name gives null. shown() and most
        // callers use the result without a check, so the name has to be in the scene.
        for (GameObject* o : t.world->sceneObjects())
            if (o->name() == name) return o;
        return nullptr;
    }
    bool shown(const std::string& name) const { return obj(name)->activeSelf(); }
    double now() const { return t.world->time().time(); }
    // Takes an absolute game time and does nothing if it has already passed. The small tolerance
    // keeps rounding from adding a frame. A frame is 0.02 s, or 0.032 s at a time scale of 1.6, so
    // the clock overshoots by less than the 0.05 s margin the stage checks use.
    void runUntil(double at) {
        while (now() < at - 1e-9) t.frames(1, kFrame);
    }
    /// Game times of the log lines that start with `prefix`.
    std::vector<double> timesOf(const std::string& prefix) const {
        std::vector<double> out;
        for (auto& [at, text] : lines)
            if (text.rfind(prefix, 0) == 0) out.push_back(at);
        return out;
    }
    // Keeps the order of logging, so callers can compare which pump stopped first as well as which
    // ones stopped.
    std::vector<std::string> textsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& [at, text] : lines)
            if (text.rfind(prefix, 0) == 0) out.push_back(text);
        return out;
    }
};

} // namespace

TEST(SINKcontrol, HidesTheLaterStagesBeforeTheSinking) {
    Liner l;
    l.runUntil(0.3);
    EXPECT_FALSE(l.sink->Sinking);
    for (const char* hidden : {"CROWD.WALKERS -  STAFF(SPECIAL)", "CROWD.WALKERS -  BAND(SPECIAL)", "ROCKET", "TIMEZ2",
                               "Propeller", "SPLASH.activator"})
        EXPECT_FALSE(l.shown(hidden)) << hidden;
    EXPECT_TRUE(l.shown("GenrelLighting (first)"));
    EXPECT_TRUE(l.shown("Bell.warning"));
    EXPECT_EQ(
        l.sink->iceChecker.get(),
        l.obj("TOUCH CONTROLER.....................................")->getComponent<IcebergMaterialDistanceFade>());
}

// The stages at their times, checked just before and just after each: every stage schedules the next.
void checkChain(Liner& l, double t0, double scale) {
    // Game time runs at `scale` until 203 s, where the rocket stage sets it back to 1.
    auto at = [&](double s) { return t0 + s; };
    // No frame has run since StartSink(), so these first changes are made inside that call.
    EXPECT_TRUE(l.sink->Sinking);
    EXPECT_TRUE(l.shown("TIMEZ2"));
    EXPECT_FALSE(l.shown("Bell.warning"));
    EXPECT_EQ(l.uc->CruSetting, 0); // all stop through the wheel

    l.runUntil(at(19.95));
    // The wake stage is followed through its pending call: FadeWake is waiting just before 20 s,
    // and once it has run EnableLongSmoke is waiting in its place.
    EXPECT_TRUE(l.sink->isCallPending("FadeWake"));
    l.runUntil(at(20.05));
    EXPECT_TRUE(l.sink->isCallPending("EnableLongSmoke"));

    l.runUntil(at(39.95));
    EXPECT_FALSE(l.shown("Smoke A"));
    l.runUntil(at(40.05));
    EXPECT_TRUE(l.shown("Smoke A") && l.shown("Smoke B"));
    // The prompt schedules its own hiding when it appears, so the pending call shows that it is
    // up.
    EXPECT_TRUE(l.wheel->isCallPending("HideCAPButton")); // the "Start Pumps?" prompt

    l.runUntil(at(69.95));
    EXPECT_TRUE(l.uc->enabled());
    l.runUntil(at(70.05));
    auto* body = l.obj(names::kNorvessaMainControl)->getComponent<plat::Rigidbody>();
    // From here the body no longer answers to forces and the ship's control is off. The component
    // that sinks the wreck is enabled only 15 s later.
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    EXPECT_FALSE(l.obj(names::kNorvessaMainControl)->getComponent<plat::BoxCollider>()->enabled());
    EXPECT_FALSE(l.uc->enabled());
    EXPECT_FALSE(l.uc->SoundRepeat);
    EXPECT_TRUE(l.shown("SPLASH.activator"));
    EXPECT_FALSE(l.shown("GenrelLighting (first)"));

    l.runUntil(at(84.95));
    EXPECT_FALSE(l.obj(names::kNorvessa3)->getComponent<SinkSpeed>()->enabled());
    l.runUntil(at(85.05));
    EXPECT_TRUE(l.obj(names::kNorvessa3)->getComponent<SinkSpeed>()->enabled());
    EXPECT_TRUE(l.obj(names::kNorvessa3)->getComponent<Fanrotate>()->enabled());
    EXPECT_FALSE(l.shown("Hull.Wake.Main"));
    EXPECT_FALSE(l.sink->iceChecker->enabled());
    EXPECT_TRUE(l.shown("Propeller"));

    l.runUntil(at(122.95));
    EXPECT_FALSE(l.shown("CROWD.WALKERS -  STAFF(SPECIAL)"));
    l.runUntil(at(123.05));
    EXPECT_TRUE(l.shown("CROWD.WALKERS -  STAFF(SPECIAL)"));
    EXPECT_EQ(l.timesOf("STOP  PUMPS  ROUTINE STARTED").size(), 1u);

    l.runUntil(at(132.95));
    // The pump routine started at 123 s and waits ten seconds before it stops the first pair.
    EXPECT_TRUE(l.timesOf("STOP PUMP -> ").empty());
    l.runUntil(at(133.05));
    EXPECT_EQ(l.textsOf("STOP PUMP -> "), (std::vector<std::string>{"STOP PUMP -> Pump 1", "STOP PUMP -> Pump 2"}));

    l.runUntil(at(202.95));
    EXPECT_FALSE(l.shown("ROCKET"));
    // The scale must last until this stage. The boost test is the one that enters it with a scale
    // other than 1.
    EXPECT_FLOAT_EQ(l.t.world->time().timeScale(), static_cast<float>(scale));
    l.runUntil(at(203.05));
    EXPECT_TRUE(l.shown("ROCKET"));
    EXPECT_FALSE(l.shown("TIMEZ2"));
    EXPECT_FLOAT_EQ(l.t.world->time().timeScale(), 1.f);
    EXPECT_EQ(l.timesOf("STOP  PUMPS NOW ROUTINE STARTED").size(), 1u);

    l.runUntil(at(242.95));
    EXPECT_FALSE(l.shown("CROWD.WALKERS -  BAND(SPECIAL)"));
    l.runUntil(at(243.05));
    EXPECT_TRUE(l.shown("CROWD.WALKERS -  BAND(SPECIAL)"));

    l.runUntil(at(261.95));
    // The objects checked at 319.95 s are still shown after this stage, so the change of pending
    // call is what proves that it ran at 262 s.
    EXPECT_TRUE(l.sink->isCallPending("DisableCAPviews"));
    l.runUntil(at(262.05));
    EXPECT_TRUE(l.sink->isCallPending("DisableFireWork"));

    l.runUntil(at(319.95));
    EXPECT_TRUE(l.shown("ROCKET") && l.shown("NextViewBridge") && l.shown("ActionCambutton"));
    l.runUntil(at(320.05));
    EXPECT_FALSE(l.shown("ROCKET"));
    EXPECT_FALSE(l.shown("NextViewBridge"));
    EXPECT_FALSE(l.shown("ActionCambutton"));
}

TEST(SINKcontrol, ChainRunsEveryStageAtItsTime) {
    Liner l;
    l.runUntil(1.0);
    // The clock stops on the first frame at or after the requested time, so the start is read back
    // and not assumed to be exactly 1.0.
    const double t0 = l.now();
    l.sink->StartSink();
    checkChain(l, t0, 1.0);
}

TEST(SINKcontrol, TimeBoostBringsTheStagesBefore203SecondsSooner) {
    Liner l;
    l.runUntil(1.0);
    l.t.world->time().setTimeScale(1.6f);
    const double t0 = l.now();
    const double real0 = l.t.world->time().unscaledTime();
    l.sink->StartSink();
    l.runUntil(t0 + 70.05);
    // Stages wait in game time, so 70 s pass in 70 / 1.6 = 43.75 s of real time, and 203 s in
    // about 126.9 s.
    EXPECT_NEAR(l.t.world->time().unscaledTime() - real0, 70.0 / 1.6, 0.1);
    EXPECT_TRUE(l.obj(names::kNorvessaMainControl)->getComponent<plat::Rigidbody>()->isKinematic);
    l.runUntil(t0 + 203.05);
    EXPECT_FLOAT_EQ(l.t.world->time().timeScale(), 1.f);
    const double real203 = l.t.world->time().unscaledTime();
    EXPECT_NEAR(real203 - real0, 203.0 / 1.6, 0.1);
    l.runUntil(t0 + 243.05);
    EXPECT_NEAR(l.t.world->time().unscaledTime() - real203, 40.0, 0.1); // normal speed from 203 s on
    EXPECT_TRUE(l.shown("CROWD.WALKERS -  BAND(SPECIAL)"));
}

TEST(SINKcontrol, PumpPromptReturnsAt85SecondsOnlyWhenThePumpsAreOff) {
    for (bool started : {false, true}) {
        Liner l;
        l.runUntil(1.0);
        const double t0 = l.now();
        l.sink->StartSink();
        l.runUntil(t0 + 60.0); // the first prompt has hidden itself by now
        EXPECT_FALSE(l.wheel->isCallPending("HideCAPButton"));
        // Set after the first prompt has gone and before the 85 s stage, so only the second prompt
        // depends on it.
        l.wheel->PumpsON = started;
        l.runUntil(t0 + 85.05);
        EXPECT_EQ(l.wheel->isCallPending("HideCAPButton"), !started) << started;
    }
}

// One list of pumps and the groups expected to stop together. An empty entry still takes its place
// in a pair, so "Pump 1", "", "Pump 3" gives Pump 1 alone and then Pump 3.
struct PumpCase {
    const char* label;
    std::vector<const char*> pumps; // "" is an empty entry
    std::vector<std::vector<std::string>> pairs;
};

class SINKcontrolPumps : public ::testing::TestWithParam<PumpCase> {};

TEST_P(SINKcontrolPumps, StopsThePumpsInPairsInArrayOrder) {
    const auto& c = GetParam();
    // Both routines share the pairing and the first wait of ten seconds. They differ in the pause
    // between pairs, 32 to 65 s against 6 to 10 s.
    for (bool now : {false, true}) {
        Liner l;
        l.sink->WaterPumps.clear();
        for (const char* name : c.pumps) l.sink->WaterPumps.emplace_back(*name ? l.obj(name) : nullptr);
        const double t0 = l.now();
        auto h = l.sink->startSequence(now ? l.sink->STOPpumpsRoutineNOW() : l.sink->STOPpumpsRoutine());
        EXPECT_EQ(l.timesOf(now ? "STOP  PUMPS NOW ROUTINE STARTED" : "STOP  PUMPS  ROUTINE STARTED").size(), 1u);
        const double minPause = now ? 6.0 : 32.0, maxPause = now ? 10.0 : 65.0;
        double last = t0 + 10.0;
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            // Runs to the longest pause allowed, so the pair must have stopped whatever pause was
            // drawn. The exact count below suits cases of at most two pairs: two short pauses of
            // 32 s would bring a third pair at 64 s, inside the same window.
            l.runUntil(last + (i == 0 ? 0.0 : maxPause) + 0.05);
            auto stops = l.timesOf("STOP PUMP -> ");
            std::vector<std::string> names = l.textsOf("STOP PUMP -> ");
            std::size_t before = 0;
            // Counts the pumps of the earlier pairs to find where this pair begins in the log. For
            // the second pair of "four" that is index 2.
            for (std::size_t k = 0; k < i; ++k) before += c.pairs[k].size();
            ASSERT_EQ(names.size(), before + c.pairs[i].size()) << c.label << " pair " << i;
            const double at = stops.back();
            if (i == 0) {
                EXPECT_NEAR(at, t0 + 10.0, 0.03);
            } else EXPECT_TRUE(at >= last + minPause - 0.03 && at <= last + maxPause + 0.03) << at - last;
            for (std::size_t k = 0; k < c.pairs[i].size(); ++k)
                EXPECT_EQ(names[before + k], "STOP PUMP -> " + c.pairs[i][k]);
            // The next window is measured from the stop that was observed, because the pause
            // before it was random.
            last = at;
        }
        // The routine may still wait once more after its last pair, so it gets a full pause before
        // it has to be finished.
        l.runUntil(last + maxPause + 0.1);
        EXPECT_FALSE(l.sink->isRunning(h)) << c.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, SINKcontrolPumps,
    ::testing::Values(
        PumpCase{"none", {}, {}}, PumpCase{"one", {"Pump 1"}, {{"Pump 1"}}},
        PumpCase{"three", {"Pump 1", "Pump 2", "Pump 3"}, {{"Pump 1", "Pump 2"}, {"Pump 3"}}},
        PumpCase{"four", {"Pump 1", "Pump 2", "Pump 3", "Pump 4"}, {{"Pump 1", "Pump 2"}, {"Pump 3", "Pump 4"}}},
        PumpCase{"empty_entry_skipped", {"Pump 1", "", "Pump 3"}, {{"Pump 1"}, {"Pump 3"}}}),
    [](const auto& c) { return std::string(c.param.label); });

TEST(SINKcontrol, SteamVentsOpenOneByOneAfterTheirLongWait) {
    Liner l;
    // The gap goes in after loading but before the routine starts, so the routine meets it between
    // the first and second vent.
    l.sink->SmokeHISS.insert(l.sink->SmokeHISS.begin() + 1, plat::Ref<GameObject>()); // an empty entry is skipped
    const double t0 = l.now();
    auto h = l.sink->startSequence(l.sink->HISSstart());
    auto open = [&] {
        int n = 0;
        for (const char* v : {"Vent 1", "Vent 2", "Vent 3"}) n += l.shown(v);
        return n;
    };
    l.runUntil(t0 + 119.9);
    EXPECT_EQ(open(), 0);
    // The first wait is checked by its limits, with no vent open at 119.9 s and the wait over by
    // 159 s. The added seconds are the one-second delays, so all three vents are open by 162.05 s.
    l.runUntil(t0 + 159.0 + 1.05);
    EXPECT_GE(open(), 1);
    l.runUntil(t0 + 159.0 + 3.05);
    EXPECT_EQ(open(), 3);
    EXPECT_FALSE(l.sink->isRunning(h));
}

TEST(SINKcontrol, SteamVentsWithoutVentsEndAfterTheFirstWait) {
    Liner l;
    l.sink->SmokeHISS.clear();
    const double t0 = l.now();
    auto h = l.sink->startSequence(l.sink->HISSstart());
    l.runUntil(t0 + 119.9);
    // An empty list does not end the routine early: it still sits through the first wait.
    EXPECT_TRUE(l.sink->isRunning(h));
    l.runUntil(t0 + 159.05);
    EXPECT_FALSE(l.sink->isRunning(h));
}

TEST(SINKcontrol, SecondStartRunsASecondChainBesideTheFirst) {
    Liner l;
    const double t0 = l.now();
    l.sink->StartSink();
    l.runUntil(t0 + 5.0);
    // StartSink() does not check for a running chain, so each call adds its own set of timed
    // stages. The second pump routine therefore starts at 5 + 123 = 128 s.
    l.sink->StartSink();
    l.runUntil(t0 + 123.05);
    EXPECT_EQ(l.timesOf("STOP  PUMPS  ROUTINE STARTED").size(), 1u);
    l.runUntil(t0 + 128.05);
    EXPECT_EQ(l.timesOf("STOP  PUMPS  ROUTINE STARTED").size(), 2u);
}
