// The ship controller: power value per order, turn model, thrust cadence, order table and sound loops.
#include "gameflow/SceneNames.h"
#include "liner/UserControl.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Dump.h"
#include "platform/GameObject.h"
#include "platform/Joystick.h"
#include "platform/Rigidbody.h"
#include "support/GameWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using plat::GameObject;

namespace {

// Checks a ship controller that turns an order number into a slowly changing power value, a turn
// rate limited by that power, periodic thrust, volume targets and delayed voice calls. Joystick
// input and CruSetting go in, and the public fields, the body's pending forces and the queue of
// delayed calls are read back. The first step runs start-up, so most tests take one step before
// they overwrite fields. A step equals one frame of 0.02 s, which lets times be written as step
// counts: 50 steps are one second.
constexpr double kStep = 0.02;

struct Ship {
    test::GameWorld t;
    GameObject* obj = nullptr;
    UserControl* uc = nullptr;
    plat::Rigidbody* body = nullptr;
    plat::Joystick* left = nullptr;
    plat::Joystick* right = nullptr;

    Ship() {
        // The controller is never handed the joysticks, yet it reads them, so these object names
        // matter. They are created before the controller that uses them.
        left = &t.world->createObject("Variable Joystick Left").addComponent<plat::Joystick>();
        right = &t.world->createObject("Variable Joystick Right").addComponent<plat::Joystick>();
        obj = &t.world->createObject(names::kNorvessaMainControl);
        body = &obj->addComponent<plat::Rigidbody>();
        uc = &obj->addComponent<UserControl>();
    }
    /// Runs whole physics steps (one frame each).
    void steps(int n) { t.frames(n, kStep); }
};

} // namespace

TEST(UserControl, StartSetsThePowerValueAndPushesOnce) {
    Ship s;
    s.uc->CruSetting = 2;
    s.steps(1);
    // One step moves S by 50 * 0.02 = 1 beyond -340, which gives -341. More negative means more
    // power ahead.
    EXPECT_FLOAT_EQ(s.uc->S, -340.f - 50.f * kStep);
    EXPECT_FLOAT_EQ(s.uc->A, 50.f);
    EXPECT_FLOAT_EQ(s.uc->IceDrag, 1.f);
    EXPECT_TRUE(s.uc->VoiceOFF && s.uc->Vofftemp && s.uc->SoundRepeat);
    EXPECT_EQ(s.uc->rb.get(), s.body);
    EXPECT_FLOAT_EQ(s.t.world->time().timeScale(), 1.f);
    // The null physics never consumes forces, so the start push stays readable.
    EXPECT_NEAR(s.body->pending().acceleration.z, 2000.f / s.body->mass, 1e-3);
    s.steps(10);
    EXPECT_FLOAT_EQ(s.uc->S, -340.f - 50.f * kStep); // settles, never below
}

// Each case fixes the order, the power value and the ice drag, then states the power value one
// step later.
struct OrderCase {
    const char* label;
    int order;
    float startS;
    float iceDrag;
    float expected; // after one step
};

class PowerByOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PowerByOrder, MovesTowardTheOrdersTarget) {
    const auto& c = GetParam();
    Ship s;
    s.steps(1);
    // Values are written after the first step so that start-up can't replace them. A single step
    // then isolates the rate of change for this order.
    s.uc->CruSetting = c.order;
    s.uc->S = c.startS;
    s.uc->IceDrag = c.iceDrag;
    s.steps(1);
    EXPECT_NEAR(s.uc->S, c.expected, 1e-4) << c.label;
}

// All stop raises S by 5 + IceDrag per second, so a drag of 3 adds 8 * 0.02 = 0.16 in a step. The
// "lands_exactly" cases would overshoot without a clamp: -20.05 + 0.16 is -19.89, yet -20 is
// expected, and 54.9 + 0.16 is 55.06, yet 55 is expected. Going from full ahead back to ahead
// isn't gradual: -432 becomes -341 in one step.
INSTANTIATE_TEST_SUITE_P(Orders, PowerByOrder,
                         ::testing::Values(OrderCase{"full_ahead_settles", 3, -431.f - 1.f, 1.f, -431.f - 1.f},
                                           OrderCase{"full_ahead_from_ahead", 3, -341.f, 1.f, -341.f - 1.f},
                                           OrderCase{"ahead_jumps_from_full", 2, -432.f, 1.f, -341.f},
                                           OrderCase{"all_stop_icedrag_1", 0, -100.f, 1.f, -100.f + 6.f * 0.02f},
                                           OrderCase{"all_stop_icedrag_3", 0, -100.f, 3.f, -100.f + 8.f * 0.02f},
                                           OrderCase{"all_stop_lands_exactly", 0, -20.05f, 3.f, -20.f},
                                           OrderCase{"astern", -1, 0.f, 1.f, 0.16f},
                                           OrderCase{"astern_lands_on_55", -1, 54.9f, 1.f, 55.f},
                                           OrderCase{"idle_from_below", 1, -100.f, 1.f, -99.9f},
                                           OrderCase{"idle_from_above", 1, 0.f, 1.f, -0.1f},
                                           OrderCase{"unknown_order_keeps", 7, -123.f, 1.f, -123.f}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST(UserControl, TurnGrowsToTheCapAndDecaysOnlyWithBothSticksCentred) {
    Ship s;
    s.steps(1);
    s.uc->CruSetting = 3;
    s.right->setInput({1.f, 0.f});
    // A minute at full ahead gives S time to pass -200, where the cap stops growing, and gives the
    // turn time to reach that cap.
    s.steps(3000);
    EXPECT_NEAR(s.uc->turnS, 5.75f, 0.02f); // cap at S <= -200
    EXPECT_FLOAT_EQ(s.uc->smoothedSteer, 1.f);
    EXPECT_GT(s.uc->tT, 12.f);
    // The left stick alone keeps the turn.
    s.right->setInput({0.f, 0.f});
    // Half deflection of the other stick is enough to hold the turn. Without this input, 4 s of
    // decay would have taken off 2.8.
    s.left->setInput({0.5f, 0.f});
    s.steps(200);
    float kept = s.uc->turnS;
    EXPECT_NEAR(kept, 5.75f, 0.02f);
    // Both centred: decays by 0.7 per second.
    s.left->setInput({0.f, 0.f});
    s.steps(100);
    EXPECT_NEAR(s.uc->turnS, kept - 0.7f * 2.f, 0.02f);
    s.steps(1000);
    // The remaining 4.35 or so is gone after about 6 s of the 20 s run. The exact zero shows that
    // the decay stops there and doesn't swing the turn to the other side.
    EXPECT_FLOAT_EQ(s.uc->turnS, 0.f);
}

TEST(UserControl, TurnCapFollowsThePowerValue) {
    struct Case {
        float S;
        float cap;
    };
    // The cap grows linearly from 0 at S = -1 to 5.75 at S = -200, so -20 gives 19 / 199 * 5.75,
    // about 0.55. Beyond -200 it stays at 5.75, and with S above -1, as in the case of 30, it
    // stays at 0.
    for (Case c : {Case{-20.f, 19.f / 199.f * 5.75f}, Case{-1.f, 0.f}, Case{30.f, 0.f}, Case{-300.f, 5.75f}}) {
        Ship s;
        s.steps(1);
        s.uc->CruSetting = 99; // hold S where it is
        s.uc->S = c.S;
        // Starting with full steer skips its build-up, so the run measures the approach to the cap
        // and not the smoothing of the stick.
        s.uc->smoothedSteer = 1.f;
        s.right->setInput({1.f, 0.f});
        s.steps(3000);
        // Growth goes in steps and may pass the cap slightly. At a cap of 5.75 the allowance is
        // about 0.0096 above and 0.01 below.
        EXPECT_LE(s.uc->turnS, c.cap + 0.0031f + c.cap / 886.f) << c.S;
        EXPECT_GE(s.uc->turnS, c.cap - 0.01f) << c.S;
    }
}

TEST(UserControl, ThrustOnlyOnEveryTwentiethStep) {
    Ship s;
    s.uc->CruSetting = 2;
    // The step that ran start-up counts too, so these 19 steps stop just short of the first thrust
    // and only the start push is pending.
    s.steps(19);
    float start = 2000.f / s.body->mass;
    EXPECT_NEAR(s.body->pending().acceleration.z, start, 1e-3);
    s.steps(1);
    float d20 = 20.f * 0.02f;
    // One thrust covers the time of 20 steps, 0.4 s. S is subtracted, so at -341 it adds 0.4 * 341
    // = 136.4 to the forward force.
    float expectedForce = d20 * 0.012f + s.uc->Cruise - d20 * s.uc->S;
    EXPECT_NEAR(s.body->pending().acceleration.z, start + expectedForce / s.body->mass, 1e-2);
    // The next thrust is due at step 40. Step 39 must therefore still show the same sum, which
    // also proves that nothing is added in between.
    s.steps(19);
    EXPECT_NEAR(s.body->pending().acceleration.z, start + expectedForce / s.body->mass, 1e-2);
}

TEST(UserControl, OrderTableAndTheVoiceGate) {
    Ship s;
    s.steps(1);
    UserControl& uc = *s.uc;
    // Both flags read the other way round from their names: a voice is scheduled only while
    // VoiceOFF and Vofftemp are both true. Scheduling the all-ahead voice sets Vofftemp to false,
    // which holds back further voices until that call has run.
    uc.CruSetting = 3;
    uc.CheckSmokeStacks();
    EXPECT_FALSE(uc.Vofftemp);
    EXPECT_TRUE(uc.isCallPending("AllAheadVoice"));
    EXPECT_FLOAT_EQ(uc.EngineVolumeTarget, 1.f);
    EXPECT_FLOAT_EQ(uc.FrontVolumeTarget, 1.f);
    uc.CruSetting = 0; // gate closed: no all-stop voice
    uc.CheckSmokeStacks();
    EXPECT_FALSE(uc.isCallPending("AllStopVoice"));
    // The closed gate blocks only the voice. The volume target still follows the order at once.
    EXPECT_FLOAT_EQ(uc.EngineVolumeTarget, 0.f);
    s.steps(60); // the all-ahead voice reopens the gate
    EXPECT_TRUE(uc.Vofftemp);
    uc.CheckSmokeStacks();
    EXPECT_TRUE(uc.isCallPending("AllStopVoice"));
    uc.CruSetting = 1;
    uc.CheckSmokeStacks();
    // Idle leaves the gate open, so the astern order that follows can schedule its call without
    // waiting for the all-stop voice.
    EXPECT_TRUE(uc.Vofftemp);
    EXPECT_TRUE(s.t.log.contains(" 1:  Idle / low power "));
    uc.CruSetting = -1;
    uc.CheckSmokeStacks();
    EXPECT_TRUE(s.t.log.contains("NO SMOKE"));
    EXPECT_TRUE(uc.isCallPending("EngageRevEngines"));
    // After the sinking's all stop (VoiceOFF false) no voice is scheduled.
    uc.cancelAllCalls();
    uc.VoiceOFF = false;
    // With Vofftemp open, VoiceOFF is the only flag that can hold the voices back.
    uc.Vofftemp = true;
    for (int order : {3, 0, -1}) {
        uc.CruSetting = order;
        uc.CheckSmokeStacks();
    }
    EXPECT_FALSE(uc.isCallPending("AllAheadVoice") || uc.isCallPending("AllStopVoice") ||
                 uc.isCallPending("EngageRevEngines"));
    uc.CruSetting = 42;
    uc.CheckSmokeStacks();
    // The 0.4 is left over from order -1, the last one in the loop.
    EXPECT_FLOAT_EQ(uc.EngineVolumeTarget, 0.4f); // unknown order: targets unchanged
}

TEST(UserControl, SoundLoopsOutliveASwitchedOffComponentAndEndWithSoundRepeat) {
    Ship s;
    s.steps(1);
    EXPECT_TRUE(s.uc->isCallPending("PlayEngineSound"));
    EXPECT_TRUE(s.uc->isCallPending("PlayFrontSound"));
    // Disabling the component stops its updates but not its delayed calls, and the loops live
    // entirely in those calls.
    s.uc->setEnabled(false);
    s.steps(700); // 14 s
    EXPECT_TRUE(s.uc->isCallPending("PlayEngineSound"));
    s.uc->SoundRepeat = false;
    // The flag is read when a loop's call runs, not when it is cleared. The call already queued
    // still fires, and it then queues no successor.
    s.steps(350); // 7 s: each loop calls once more and stops
    EXPECT_FALSE(s.uc->isCallPending("PlayEngineSound"));
    EXPECT_FALSE(s.uc->isCallPending("PlayFrontSound"));
}

TEST(UserControl, AShipPutAwayKeepsItsLoopsGoingButAddsNoSources) {
    // The liner hidden at the rescue switch: its loops still reschedule, silently and without warnings.
    Ship s;
    s.t.watch.watchWarnings(true);
    GameObject& rudder = s.t.world->createObject("Rudder", &s.obj->transform());
    s.uc->Rudder = &rudder.transform();
    // The clip lasts longer than the whole run, so the first source can't vanish by playing to its
    // end and the count below stays meaningful.
    s.uc->EngineSound = {plat::AudioClip::silent(30.f)};
    s.steps(1);
    // The test stops here if the active ship didn't add its source, because the later count of one
    // would then prove nothing.
    ASSERT_EQ(s.uc->activeEngineSources.size(), 1u);
    s.obj->setActive(false);
    s.steps(700); // 14 s: two more passes of the engine loop
    EXPECT_TRUE(s.uc->isCallPending("PlayEngineSound"));
    EXPECT_EQ(rudder.getComponents<plat::AudioSource>().size(), 1u) << "only the first pass's source";
}

TEST(UserControl, IceHitVoiceComesElevenToFourteenWholeSecondsLater) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        Ship s;
        // Seeding before the first step fixes every later draw in this world, so a failing seed
        // fails again in the same way.
        s.t.world->random().setSeed(seed);
        s.steps(1);
        s.uc->ICEhitvoice();
        // 549 steps end one step short of 11 s, the shortest delay. The 202 that follow bring the
        // total to 751 steps, or 15.02 s, safely past the longest delay of 14 s.
        s.steps(549); // 10.98 s after
        EXPECT_TRUE(s.uc->isCallPending("LateVoice"));
        s.steps(202); // by 15 s it has run
        EXPECT_FALSE(s.uc->isCallPending("LateVoice"));
    }
}

TEST(UserControl, RegistersEachFieldOnceInTheOrderDumpsShow) {
    // The names and order scene files and dumps have always used for this class.
    const std::vector<std::string> expected = {"GameUnit",
                                               "Cruise",
                                               "S",
                                               "A",
                                               "turnS",
                                               "turnS2",
                                               "tT",
                                               "T",
                                               "ActionCam",
                                               "OAC",
                                               "FC",
                                               "joystickFB",
                                               "joystickLR",
                                               "leftTurnIndicator",
                                               "rightTurnIndicator",
                                               "indicatorFillSpeed",
                                               "CruSetting",
                                               "steeringWheel",
                                               "maxTurnAngle",
                                               "wheelRotateSpeed",
                                               "smokeEmitterClose",
                                               "smokeEmitterFar",
                                               "Waveparticles",
                                               "minEmission",
                                               "maxEmission",
                                               "idleParticles",
                                               "idleEmission",
                                               "scaleObjects",
                                               "videoPlayers",
                                               "minZScale",
                                               "maxZScale",
                                               "rb",
                                               "smoothedSteer",
                                               "steerAcceleration",
                                               "IceDrag",
                                               "CathSettings",
                                               "EngineSound",
                                               "FrontSound",
                                               "ChangeEngineSound",
                                               "VoiceSoundsAllahead",
                                               "VoiceAllStop",
                                               "VoiceSoundsRevers",
                                               "VoiceGeneral",
                                               "EngineVolume",
                                               "EngineVolumeTarget",
                                               "EngineVolumeLerpSpeed",
                                               "FrontVolume",
                                               "FrontVolumeTarget",
                                               "FrontVolumeLerpSpeed",
                                               "EngineRolloffMode",
                                               "FrontRolloffMode",
                                               "EngineMinDistance",
                                               "EngineMaxDistance",
                                               "FrontMinDistance",
                                               "FrontMaxDistance",
                                               "Rudder",
                                               "FrontRudder",
                                               "activeEngineSources",
                                               "activeFrontSources",
                                               "SoundRepeat",
                                               "IceWake",
                                               "VoiceOFF",
                                               "Vofftemp",
                                               "CloudsCheck"};
    Ship s;
    std::vector<std::string> registered;
    for (const auto& f : s.uc->classInfo().fields) registered.push_back(f.name);
    // Comparing whole lists catches a missing, repeated or misplaced field at once. Adding a field
    // to the class means adding its name here at the same position.
    EXPECT_EQ(registered, expected);

    // The ordered variant of the parser keeps keys as the dump wrote them. The default one sorts
    // keys itself and would hide a wrong order. If the ship's object isn't found by its name, the
    // list stays empty and the comparison fails.
    const auto dump = nlohmann::ordered_json::parse(plat::dumpScene(*s.t.world));
    std::vector<std::string> dumped;
    for (const auto& o : dump["objects"])
        if (o["name"] == "NORVESSA.MAIN.CONTROL")
            for (const auto& c : o["components"])
                if (c["type"] == "UserControl")
                    for (const auto& [name, value] : c["fields"].items()) dumped.push_back(name);
    // Dumps write fields in name order.
    auto sorted = expected;
    // The sort compares character codes, so capitals come before small letters: "Waveparticles"
    // stands ahead of "activeEngineSources".
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(dumped, sorted);
    // Enums are written by their enumerators' names.
    const auto* rolloff = s.uc->classInfo().findField("EngineRolloffMode");
    // A failed lookup gives null, so the test must stop here before the pointer is used.
    ASSERT_NE(rolloff, nullptr);
    EXPECT_EQ(rolloff->type.enumNames, (std::vector<std::string>{"Logarithmic", "Linear", "Custom"}));
    // Operations are found by member pointer.
    const auto* op = s.uc->classInfo().findOp(&UserControl::AllAheadVoice);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->name, "AllAheadVoice");
}
