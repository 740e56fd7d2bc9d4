// The hull split: what the first sea contact does at once, the 28 s timeline that follows, and the split
// funnel that may already be gone.
#include "gameflow/SceneNames.h"
#include "liner/Fanrotate.h"
#include "liner/SINKsplit.h"
#include "liner/SinkSpeed.h"
#include "liner/SmokeStackControl.h"
#include "people/RopeAnchorWiggle.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"
#include "world/RandomEnable.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using plat::GameObject;

namespace {

/// Keeps the name and volume of every clip played, and nothing else.
class RecordingAudio final : public plat::Audio {
public:
    // Points at the vector in SplitScene, because the audio object itself is handed over to the
    // world and the tests read the record from the scene.
    std::vector<std::pair<std::string, float>>* played = nullptr;
    void update(plat::World&, double) override {}
    // A null clip is not recorded and gives 0. Real voices count up from 1, so 0 can stand for no
    // voice.
    plat::VoiceId play(const std::shared_ptr<plat::AudioClip>& clip, const plat::VoiceSettings& s, double) override {
        if (clip && played) played->emplace_back(clip->name, s.volume);
        return clip ? ++next_ : 0;
    }
    void setSettings(plat::VoiceId, const plat::VoiceSettings&) override {}
    void stop(plat::VoiceId) override {}
    void setPaused(plat::VoiceId, bool) override {}
    // Voices report themselves dead at once and the voice counts stay 0, so these tests must count
    // entries in the played list, not voices.
    bool alive(plat::VoiceId) const override { return false; }
    bool playing(plat::VoiceId) const override { return false; }
    double position(plat::VoiceId) const override { return 0; }
    void setPosition(plat::VoiceId, double) override {}
    float gain(plat::VoiceId) const override { return 0; }
    std::size_t voiceCount() const override { return 0; }
    std::size_t audibleVoiceCount() const override { return 0; }
    void setListener(plat::Vec3, plat::Quat) override {}
    plat::Vec3 listenerPosition() const override { return plat::Vec3(0.f); }

private:
    plat::VoiceId next_ = 0;
};

std::shared_ptr<plat::AudioClip> clip(const char* name) {
    auto c = std::make_shared<plat::AudioClip>();
    c->name = name;
    return c;
}

// Gives the animator one clip per state name, so that a test can ask isInState for it. The clips
// carry nothing but the name.
plat::Animator& animatorWith(GameObject& o, std::initializer_list<const char*> states) {
    auto& a = o.addComponent<plat::Animator>();
    for (const char* s : states) {
        auto c = std::make_shared<plat::AnimationClip>();
        c->name = s;
        a.clips.push_back(c);
    }
    return a;
}

constexpr double kFrame = 0.02;

// A whole scene around one SINKsplit marker. Some pieces are handed over through fields, others
// are left for the marker to find in the world. The raw pointers own nothing: once a test destroys
// an object, the pointer here must not be used again, and the marker's own handle is checked
// instead.
struct SplitScene {
    test::GameWorld t;
    std::vector<std::pair<std::string, float>> played;
    GameObject* root = nullptr;
    DayNight* dayNight = nullptr;
    plat::Animator* hullAnim = nullptr;
    plat::Animator* reflection = nullptr;
    plat::Animator* flag = nullptr;
    GameObject* funnel = nullptr;
    SmokeStackControl* stack = nullptr;
    RopeAnchorWiggle* cable1 = nullptr;
    GameObject *parent, *rag1, *rag2, *reflectionCam, *splash, *contents, *pressure, *back, *drops, *gone, *shown;
    SINKsplit* split = nullptr;
    GameObject* sea = nullptr;

    // With groans false the GeneralGronsMetal list stays empty, which is the case of a scene
    // without groan clips.
    explicit SplitScene(bool groans = true) {
        // The recorder goes in before any object is created, so no sound can be missed.
        auto audio = std::make_unique<RecordingAudio>();
        audio->played = &played;
        t.world->setAudio(std::move(audio));
        plat::World& w = *t.world;
        root = &w.createObject(names::kNorvessa3);
        root->addComponent<SinkSpeed>();
        root->addComponent<Fanrotate>();
        dayNight = &w.createObject(names::kDayNightControl).addComponent<DayNight>();
        // This animator gets no clips, as only its Split flag is read.
        hullAnim = &w.createObject("NorvessaHULL").addComponent<plat::Animator>();
        reflection = &animatorWith(w.createObject(names::kHullReflectionControl), {"ReflectionFade"});
        flag = &animatorWith(w.createObject("Flag"), {"FLAG_TurnSink"});
        reflectionCam = &w.createObject("Reflection Render");
        splash = &w.createObject("MASIVE SPLASH HOLDER");
        w.createObject("ELECTRICS-SHORT2").addComponent<RandomEnable>();
        GameObject& inner = w.createObject("Inner shorts");
        inner.addComponent<RandomEnable>();
        funnel = &w.createObject("Funnel 4");
        stack = &funnel->addComponent<SmokeStackControl>();
        GameObject& cable = w.createObject("Funnel 4 cable");
        cable.setActive(false); // only the snap call counts here
        cable1 = &cable.addComponent<RopeAnchorWiggle>();
        stack->Cable1 = &cable;
        GameObject& collapsed = w.createObject("Funnel 4 collapsed");
        // The collapsed funnel is left active here, yet the timeline expects it hidden until the
        // collapse; hiding it is not the fixture's job.
        stack->smokeStackdestroy = &collapsed;
        parent = &w.createObject("Parent control");
        rag1 = &w.createObject("Ragdoll trigger 1");
        rag2 = &w.createObject("Ragdoll trigger 2");
        contents = &w.createObject("Ship contents");
        // Contents and drops are hidden by hand, so that the timeline can see them appear. Pieces
        // such as the pressure points and the splash are left active on purpose: the wake test
        // checks that they get hidden.
        contents->setActive(false);
        pressure = &w.createObject("PRESSURE POINTS");
        back = &w.createObject("Ship back");
        drops = &w.createObject("Drops");
        drops->setActive(false);
        gone = &w.createObject("Stern deck house");
        shown = &w.createObject("Broken deck");

        // The marker is built hidden so that its fields are in place when it wakes.
        GameObject& m = w.createObject(names::kSinkShipSplit, &root->transform());
        m.setActive(false);
        m.addComponent<plat::MeshRenderer>();
        split = &m.addComponent<SINKsplit>();
        split->FunnalDes4 = funnel;
        split->ParentControl = parent;
        split->RagdollTrigger1 = rag1;
        split->RagdollTrigger2 = rag2;
        // Each list ends in an empty slot, to check that a null entry does no harm.
        split->DestroyList = {gone, nullptr};
        split->EnableList = {shown, nullptr};
        split->DROPSremerg = {drops, nullptr};
        split->ElectricsInner = &inner;
        split->ShipContents = contents;
        split->PRESSUREPOINTS = pressure;
        split->FlagAnim = flag;
        split->ShipBACK = back;
        // The splash is expected at exactly this volume, and the late groan at 0.6 / 1.3, about
        // 0.46. A value other than 1 shows that the level is really applied.
        split->Soundlevel = 0.6f;
        split->SplashDown = {clip("splash")};
        split->CREEKup = {clip("creak")};
        if (groans) split->GeneralGronsMetal = {clip("groan")};
        // The scene objects the marker finds for itself exist by now. Only the sea comes later,
        // which is fine because its contact is delivered by hand.
        m.setActive(true);

        sea = &w.createObject("Ocean");
        sea->setTag("OceanSurface");
    }
    void touchSea() {
        plat::Contact c;
        c.object = sea;
        c.tag = "OceanSurface";
        t.world->deliverContact(split->gameObject(), plat::ContactEvent::TriggerEnter, c);
    }
    /// Runs frames until `seconds` of game time after the contact at `contactTime`.
    void runTo(double contactTime, double seconds) {
        while (t.world->time().time() < contactTime + seconds - 1e-9) t.frames(1, kFrame);
    }
    // Adds the result of each name comparison, 1 or 0, so clips played twice count twice.
    int count(const std::string& name) const {
        int n = 0;
        for (auto& [clipName, volume] : played) n += clipName == name;
        return n;
    }
};

} // namespace

TEST(SINKsplit, WakesWithItsPiecesHiddenAndItsSceneFound) {
    SplitScene s;
    s.t.frames(1, kFrame);
    EXPECT_FALSE(s.split->Split);
    EXPECT_TRUE(s.split->Once);
    for (GameObject* o : {s.parent, s.rag1, s.rag2, s.shown, s.splash, s.pressure})
        EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(s.split->Reflection.get(), s.reflection);
    EXPECT_EQ(s.split->ReflectionCam.get(), s.reflectionCam);
    EXPECT_EQ(s.split->HUGESPLASH.get(), s.splash);
    ASSERT_NE(s.split->Electrics.get(), nullptr);
    EXPECT_EQ(s.split->NorvessaHull.get(), &s.hullAnim->gameObject());
    EXPECT_EQ(s.split->NORVESSA3.get(), s.root);
    EXPECT_EQ(s.split->DayNight.get(), &s.dayNight->gameObject());
    EXPECT_FALSE(s.split->gameObject().getComponent<plat::MeshRenderer>()->enabled());
}

TEST(SINKsplit, TheSplitActsAtOnce) {
    SplitScene s;
    s.t.frames(1, kFrame);
    // The checks that follow come before any further frame, so they cover only what happens inside
    // the contact itself.
    s.touchSea();
    EXPECT_TRUE(s.split->Split);
    EXPECT_FALSE(s.split->Once);
    EXPECT_TRUE(s.dayNight->Split);
    EXPECT_TRUE(s.parent->activeSelf());
    EXPECT_TRUE(s.flag->isInState("FLAG_TurnSink"));
    EXPECT_FALSE(s.cable1->Once); // the fast funnel collapse has begun
    EXPECT_TRUE(s.hullAnim->getBool("Split"));
    EXPECT_FLOAT_EQ(s.root->getComponent<SinkSpeed>()->ValueSink, 1.9e-6f);
    EXPECT_FLOAT_EQ(s.root->getComponent<Fanrotate>()->ValueTurn, 4e-5f);
    EXPECT_TRUE(s.splash->activeSelf());
    EXPECT_TRUE(s.shown->activeSelf());
    // Just the splash may sound at the contact; creak and groans belong to the timeline.
    ASSERT_EQ(s.played.size(), 1u);
    EXPECT_EQ(s.played[0].first, "splash");
    EXPECT_FLOAT_EQ(s.played[0].second, 0.6f);
    // The destroyed entry is checked after a frame has passed, as its handle need not read null
    // before that.
    s.t.frames(1, kFrame);
    EXPECT_EQ(s.split->DestroyList[0].get(), nullptr);

    // A second sea contact does nothing more.
    s.touchSea();
    EXPECT_EQ(s.count("splash"), 1);
}

TEST(SINKsplit, TimelineOverTwentyEightSeconds) {
    SplitScene s;
    s.t.frames(1, kFrame);
    // Taken right before the contact with no frame between, so every time in the table counts from
    // the contact.
    const double t0 = s.t.world->time().time();
    s.touchSea();
    struct Step {
        // An exact time has both values equal. The funnel has a range instead: it must still stand
        // at 1.6 s and be down by 2.25 s, and may fall at any moment between.
        double from, at; // not done before `from` - 0.1, done at `at` + 0.05
        std::function<bool(SplitScene&)> done;
        const char* what;
    };
    // Rows must stay sorted by time, since runTo only moves forward. If a row began before the
    // previous one ended, its first run would stop at once and the check for being too early would
    // come late.
    const Step steps[] = {
        {0.5, 0.5, [](SplitScene& x) { return !x.parent->activeSelf(); }, "parent control hidden"},
        {1.7, 2.2,
         [](SplitScene& x) { return x.funnel->getComponent<SmokeStackControl>()->smokeStackdestroy->activeSelf(); },
         "funnel collapsed"},
        {2.7, 2.7, [](SplitScene& x) { return x.contents->activeSelf(); }, "ship contents shown"},
        {5, 5, [](SplitScene& x) { return x.drops->activeSelf(); }, "drops shown"},
        {9, 9, [](SplitScene& x) { return x.rag1->activeSelf(); }, "first ragdoll trigger"},
        {13, 13, [](SplitScene& x) { return x.rag2->activeSelf() && x.reflection->isInState("ReflectionFade"); },
         "second ragdoll trigger and reflection fade"},
        {15, 15, [](SplitScene& x) { return x.count("creak") == 1; }, "creak"},
        {23, 23,
         [](SplitScene& x) { return x.pressure->activeSelf() && !x.back->activeSelf() && x.count("groan") == 1; },
         "pressure jets, ship back hidden, groan"},
        {27, 27, [](SplitScene& x) { return !x.reflectionCam->activeSelf(); }, "reflection camera off"},
        {28, 28, [](SplitScene& x) { return x.count("groan") == 2; }, "late groan"},
    };
    for (const Step& step : steps) {
        s.runTo(t0, step.from - 0.1);
        EXPECT_FALSE(step.done(s)) << "too early: " << step.what;
        // The margin of 0.05 s is two and a half frames, which gives a timer room to fire on the
        // frame after its due time.
        s.runTo(t0, step.at + 0.05);
        EXPECT_TRUE(step.done(s)) << step.what;
    }
    // The late groan plays quieter.
    EXPECT_FLOAT_EQ(s.played.back().second, 0.6f / 1.3f);
}

TEST(SINKsplit, WithoutGroansThePressureJetsStillAppear) {
    SplitScene s(false);
    s.t.frames(1, kFrame);
    const double t0 = s.t.world->time().time();
    s.touchSea();
    // Runs past both groan times, 23 s and 28 s, so a groan from either would be noticed.
    s.runTo(t0, 30);
    // The jets appear at the same step as the first groan, so the missing clips must not cut that
    // step short.
    EXPECT_TRUE(s.pressure->activeSelf());
    EXPECT_EQ(s.count("groan"), 0);
    EXPECT_EQ(s.played.size(), 2u); // splash and creak
}

TEST(SINKsplit, AFunnelAlreadyGoneIsSkipped) {
    SplitScene s;
    s.t.frames(1, kFrame);
    s.t.world->destroy(s.funnel); // a standing funnel removes its holder once the water reaches it
    s.t.frames(1, kFrame);
    // The frame above lets the destruction take effect; the test proves nothing unless the
    // marker's handle really reads null before the contact.
    ASSERT_EQ(s.split->FunnalDes4.get(), nullptr);
    s.touchSea();
    EXPECT_TRUE(s.split->Split);
    EXPECT_TRUE(s.t.log.contains("SINKsplit: the split funnel is gone"));
    // The growth is still set, which shows that a missing funnel skips its own part and does not
    // end the split.
    EXPECT_FLOAT_EQ(s.root->getComponent<SinkSpeed>()->ValueSink, 1.9e-6f);
}
