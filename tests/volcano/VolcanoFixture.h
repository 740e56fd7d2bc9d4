// A volcano with every reference of its controller set, for the controller's tests: one empty template per list,
// named "T.<list>", spawn points at known places (so that a copy's name and position tell which list and point
// it came from), named emitters, a viewer rig, and a sound recorder.
#pragma once

#include "liner/AvoidanceBehavior.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/ParticleSystem.h"
#include "platform/Time.h"
#include "support/GameWorld.h"
#include "volcano/LensFlare.h"
#include "volcano/PositionChanger.h"
#include "volcano/VolcanoControl.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace volcano_test {

using plat::GameObject;
using plat::Transform;
using plat::Vec3;

// One frame of this length advances one physics step, so steps(50) covers one second of game time.
constexpr double kStep = 0.02;

/// One sound that started: its clip, volume, world position and the game time it started at.
struct Played {
    // Taken from the clip at the start of play. Renaming the clip later leaves the record as it
    // was.
    std::string clip;
    float volume = 0.f;
    Vec3 at{0.f};
    double time = 0;
};

/// Keeps every sound that starts; plays nothing.
class RecordingAudio final : public plat::Audio {
public:
    // Borrowed, not owned. Left null, sounds still get ids but are not recorded.
    std::vector<Played>* played = nullptr;
    // Borrowed too. Without a clock, the time of each record is 0.
    const plat::Time* clock = nullptr;
    void update(plat::World&, double) override {}
    plat::VoiceId play(const std::shared_ptr<plat::AudioClip>& clip, const plat::VoiceSettings& s, double) override {
        // A null clip starts nothing. It leaves no record and uses up no id, and 0 is the answer
        // for "no voice".
        if (!clip) return 0;
        // Copies the values as they are at the start. setSettings() is ignored here, so a later
        // fade or move of the voice does not show in the record.
        if (played) played->push_back({clip->name, s.volume, s.position, clock ? clock->time() : 0.0});
        // Incremented before it is returned, so the first voice gets 1 and no started voice shares
        // the 0 of a null clip.
        return ++next_;
    }
    void setSettings(plat::VoiceId, const plat::VoiceSettings&) override {}
    void stop(plat::VoiceId) override {}
    void setPaused(plat::VoiceId, bool) override {}
    bool alive(plat::VoiceId) const override { return false; }
    bool playing(plat::VoiceId) const override { return false; }
    double position(plat::VoiceId) const override { return 0; }
    void setPosition(plat::VoiceId, double) override {}
    float gain(plat::VoiceId) const override { return 0; }
    std::size_t voiceCount() const override { return 0; }
    std::size_t audibleVoiceCount() const override { return 0; }
    void setListener(Vec3, plat::Quat) override {}
    Vec3 listenerPosition() const override { return Vec3(0.f); }

private:
    plat::VoiceId next_ = 0;
};

// The name is what RecordingAudio keeps of a clip, so a test recognises a sound by the name given
// here.
inline std::shared_ptr<plat::AudioClip> namedClip(const char* name) {
    auto c = plat::AudioClip::silent(1.f);
    c->name = name;
    return c;
}

/// Rays hit something only while `blocked`; the last ray's arguments are kept.
class FlarePhysics : public plat::Physics {
public:
    bool blocked = false;
    // Counts rays that miss as well as those that hit.
    int rays = 0;
    Vec3 origin{0.f}, direction{0.f};
    float length = 0.f;
    std::uint32_t mask = 0;
    void step(plat::World&, double) override {}
    std::optional<plat::RaycastHit> raycast(Vec3 o, Vec3 d, float l, std::uint32_t m, bool) override {
        // Recorded before the decision below, so a ray that misses can be checked too. Each ray
        // overwrites the arguments of the one before.
        ++rays, origin = o, direction = d, length = l, mask = m;
        if (!blocked) return std::nullopt;
        // A default hit that has no object, point or distance filled in here. It tells the caller
        // that something was hit and nothing more.
        return plat::RaycastHit{};
    }
};

// Built completely by the constructor, but no frame runs there. A test first adjusts fields or
// scripts the random draws, then calls setUp(), and then drives time with steps(), runFor() or
// eruptTo(). The recorder holds the address of `sounds` and the pointers below refer into the
// world of `t`, so the fixture has to stay where it was constructed.
struct Volcano {
    // Declared before the pointers because the constructor takes everything they refer to from
    // this world.
    test::GameWorld t;
    // Owned by the world once the constructor has handed it over. Kept here so that tests can set
    // `blocked` and read the last ray.
    FlarePhysics* rays = nullptr;
    std::vector<Played> sounds;
    GameObject* mountain = nullptr;
    VolcanoControl* vc = nullptr;
    plat::Light* lava = nullptr;
    plat::Light* flash = nullptr;
    PositionChanger* jitter = nullptr;
    LensFlare* flare = nullptr;
    plat::Image* bar = nullptr;
    plat::ParticleSystem* shockwave = nullptr;
    // Keyed by the controller's field name. The shockwave is not in it and has its own pointer.
    std::map<std::string, plat::ParticleSystem*> emitters;
    Transform* glow = nullptr;
    Transform* bpoint = nullptr;
    GameObject* viewer = nullptr;
    AvoidanceBehavior* rig = nullptr;
    GameObject* video = nullptr;
    // Name and position of each place where a copy may appear, as they were at construction.
    // Moving a point's transform later does not update this list, and spawned() would then answer
    // "?" for copies made there.
    std::vector<std::pair<std::string, Vec3>> points;
    // What mark() saw. The pointers are compared and not followed, so an object in it may be
    // destroyed meanwhile.
    std::set<const GameObject*> before;

    explicit Volcano(bool ios = false) {
        auto p = std::make_unique<FlarePhysics>();
        // The plain pointer is taken before the move, since `p` is empty afterwards.
        rays = p.get();
        t.world->setPhysics(std::move(p));
        auto a = std::make_unique<RecordingAudio>();
        a->played = &sounds;
        // The world's own clock, so the recorded times can be compared directly with now().
        a->clock = &t.world->time();
        t.world->setAudio(std::move(a));
        mountain = &t.world->createObject("Mountain");
        // Away from the origin, so that a copy placed at the mountain differs from one placed at a
        // point near the origin.
        mountain->transform().setPosition({10.f, 0.f, 10.f});
        mountain->setTag("Mountain");
        vc = &mountain->addComponent<VolcanoControl>();
        // Set before the first frame, so the controller's per-frame code sees the chosen platform
        // from the start.
        vc->IOS = ios;
        // The mountain's own position, listed under "TR". It must equal the position set above, or
        // copies made there come out as "?".
        points.emplace_back("TR", Vec3{10.f, 0.f, 10.f});

        using L = VolcanoControl::Templates VolcanoControl::*;
        using C = VolcanoControl;
        // Pairs each list with its name through a pointer to member, so one loop body fills them
        // all. A list added to the controller needs a row here to get a template, and the string
        // must match the field because spawned() reports the string.
        for (auto [field, name] :
             std::initializer_list<std::pair<L, const char*>>{{&C::LavaFlowPool1, "LavaFlowPool1"},
                                                              {&C::LavaFlowMain2, "LavaFlowMain2"},
                                                              {&C::LavaFlow2, "LavaFlow2"},
                                                              {&C::LavaFlow3, "LavaFlow3"},
                                                              {&C::LavaFlow4, "LavaFlow4"},
                                                              {&C::VentLevel1, "VentLevel1"},
                                                              {&C::VentLevel2, "VentLevel2"},
                                                              {&C::VentLevel3, "VentLevel3"},
                                                              {&C::VentLevel4, "VentLevel4"},
                                                              {&C::SmokeCrator1, "SmokeCrator1"},
                                                              {&C::SmokeCratorVent, "SmokeCratorVent"},
                                                              {&C::SmokePuffSmolder, "SmokePuffSmolder"},
                                                              {&C::SmokePuffs, "SmokePuffs"},
                                                              {&C::SmokePuffsEnd, "SmokePuffsEnd"},
                                                              {&C::LEVEL1, "LEVEL1"},
                                                              {&C::LEVEL2, "LEVEL2"},
                                                              {&C::LEVEL3, "LEVEL3"},
                                                              {&C::LEVEL3op1, "LEVEL3op1"},
                                                              {&C::LEVEL4, "LEVEL4"},
                                                              {&C::LEVEL4op1, "LEVEL4op1"},
                                                              {&C::LEVEL5, "LEVEL5"},
                                                              {&C::LEVEL6, "LEVEL6"},
                                                              {&C::LEVEL7, "LEVEL7"},
                                                              {&C::LEVEL8, "LEVEL8"},
                                                              {&C::LEVEL9, "LEVEL9"},
                                                              {&C::LEVEL10, "LEVEL10"},
                                                              {&C::LEVEL5op1, "LEVEL5op1"},
                                                              {&C::LEVEL6op1, "LEVEL6op1"},
                                                              {&C::LEVEL7op1, "LEVEL7op1"},
                                                              {&C::LEVEL8op1, "LEVEL8op1"},
                                                              {&C::LEVEL9op1, "LEVEL9op1"},
                                                              {&C::LAVALFINAL, "LAVALFINAL"},
                                                              {&C::ShockWave, "ShockWave"},
                                                              {&C::LevelAfteExp, "LevelAfteExp"},
                                                              {&C::LevelAfteExp2, "LevelAfteExp2"}}) {
            // The "T." prefix is what spawned() later uses to tell copies of templates from other
            // objects.
            GameObject& tmpl = t.world->createDetached(std::string("T.") + name);
            t.world->addTemplate(&tmpl);
            (vc->*field).emplace_back(&tmpl);
        }
        // A single reference and not a list, so it is filled outside the table. It has the same
        // prefix, so its copies appear as "PyroMain@" and the point.
        GameObject& pyro = t.world->createDetached("T.PyroMain");
        t.world->addTemplate(&pyro);
        vc->PyroMain = &pyro;

        using P = plat::Ref<Transform> VolcanoControl::*;
        // The positions must stay further apart than the 1e-4 tolerance of spawned(), or a copy
        // would match two points. The closest pairs, such as In and InConst, are 0.5 apart.
        for (auto [field, name, pos] : std::initializer_list<std::tuple<P, const char*, Vec3>>{
                 {&C::In, "In", {0.f, 1.f, 0.f}},
                 {&C::InConst, "InConst", {0.5f, 1.f, 0.f}},
                 {&C::Out, "Out", {0.f, 2.f, 0.f}},
                 {&C::Outfar, "Outfar", {0.f, 3.f, 0.f}},
                 {&C::H1, "H1", {1.f, 0.5f, 0.f}},
                 {&C::H2, "H2", {-1.f, 0.5f, 0.f}},
                 {&C::FinalBlastPoint, "FinalBlastPoint", {0.f, 1.5f, 0.f}},
                 {&C::PytoMSP, "PytoMSP", {0.f, 1.2f, -1.f}}}) {
            GameObject& o = t.world->createObject(name);
            o.transform().setPosition(pos);
            vc->*field = &o.transform();
            // Records the same position that the transform was given, so name lookup and scene
            // agree.
            points.emplace_back(name, pos);
        }

        lava = &t.world->createObject("LavaLight").addComponent<plat::Light>();
        GameObject& flashObj = t.world->createObject("FlashLight");
        flashObj.transform().setPosition({0.f, 4.f, 1.f});
        flash = &flashObj.addComponent<plat::Light>();
        jitter = &flashObj.addComponent<PositionChanger>();
        GameObject& flareObj = t.world->createObject("Flare");
        // This is also the position of In. The flare is not in `points`, so a copy made here is
        // still reported as "In".
        flareObj.transform().setPosition({0.f, 1.f, 0.f});
        flare = &flareObj.addComponent<LensFlare>();
        bar = &t.world->createObject("Bar").addComponent<plat::Image>();
        GameObject& camObj = t.world->createObject("Camera");
        camObj.transform().setPosition({0.f, 1.f, -10.f});
        auto& cam = camObj.addComponent<plat::Camera>();
        GameObject& shockObj = t.world->createObject("Shockwave");
        shockwave = &shockObj.addComponent<plat::ParticleSystem>();
        // Stopped and with no steady emission, like the emitters below, so time passing alone adds
        // no particles.
        shockwave->stop();
        shockwave->emissionRate = 0.f;
        using E = plat::Ref<plat::ParticleSystem> VolcanoControl::*;
        for (auto [field, name] : std::initializer_list<std::pair<E, const char*>>{{&C::PSblack, "PSblack"},
                                                                                   {&C::PSblackL, "PSblackL"},
                                                                                   {&C::PSblackHuge, "PSblackHuge"},
                                                                                   {&C::PSred, "PSred"},
                                                                                   {&C::PSvent1, "PSvent1"},
                                                                                   {&C::PSvent2, "PSvent2"},
                                                                                   {&C::Lightning1, "Lightning1"},
                                                                                   {&C::Lightning2, "Lightning2"},
                                                                                   {&C::Lightning3, "Lightning3"},
                                                                                   {&C::Lightning4, "Lightning4"}}) {
            auto& ps = t.world->createObject(name).addComponent<plat::ParticleSystem>();
            ps.stop(); // it started when added; only emits make particles
            // With a rate of zero, even an emitter that is started again gives no steady stream
            // that would blur the counts.
            ps.emissionRate = 0.f;
            ps.startLifetime = plat::MinMax(1000.f); // particles outlive every test, so counts tell emits
            vc->*field = &ps;
            emitters[name] = &ps;
        }
        glow = &t.world->createObject("Glow").transform();
        bpoint = &t.world->createObject("BPoint").transform();
        // One unit above the mountain's own position and not in `points`, so a copy placed here
        // would be reported with "?".
        bpoint->setPosition({10.f, 1.f, 10.f});
        viewer = &t.world->createObject("PLAYERcontroler");
        // Three units to the side of the mountain and five above it.
        viewer->transform().setPosition({13.f, 5.f, 10.f});
        rig = &viewer->addComponent<AvoidanceBehavior>();
        video = &t.world->createObject("LavaVideo");

        vc->LavaLight = lava;
        vc->Llight = flash;
        vc->LensFlares = flare;
        vc->lensFlareTransform = &flareObj.transform();
        vc->Fillbar = bar;
        vc->mainCamera = &cam;
        vc->Shockwave = shockwave;
        vc->VV = glow;
        vc->BPoint = bpoint;
        vc->Player = &viewer->transform();
        vc->LAVAvid = video;
        // A mask with only bit 8 set, value 256, not the layer number 8.
        vc->mountainLayer = 1 << 8;
        vc->Thunder = {namedClip("Thunder")};
        vc->SoundLevel = 0.8f;
        // Materials are shared objects that can be changed at run time, so each fixture makes its
        // own and no colour carries over from one test to the next.
        vc->Volight = std::make_shared<plat::Material>("Unlit");
        // Three different channel values, so a test can tell scaling of the whole colour from a
        // change in one channel.
        vc->Volight->setColor(plat::Color(1.f, 0.5f, 0.2f, 1.f));
        vc->Smoke5vol = std::make_shared<plat::Material>("Unlit");
    }

    /// Runs the set-up and no physics step.
    void setUp() { t.frames(1, 0.001); }
    void steps(int n) { t.frames(n, kStep); }
    /// Runs frames of one physics step each up to `seconds` of game time from now.
    void runFor(double seconds) {
        // The end is fixed from the current time. The loop's small tolerance absorbs the rounding
        // of summed steps: runFor(0.1) is five steps of 0.02, and a sum just short of 0.1 must not
        // cause a sixth.
        double end = t.world->time().time() + seconds;
        while (t.world->time().time() < end - 1e-9) t.frames(1, kStep);
    }
    double now() const { return t.world->time().time(); }
    void script(std::vector<double> draws) {
        // Replaces the whole source, so draws left over from an earlier script are dropped. Call
        // it before the steps whose draws it should decide.
        t.world->setRandom(std::make_unique<test::ScriptedRandom>(std::move(draws)));
    }
    /// No further eruption step happens by itself.
    void holdSteps() { vc->MINt = vc->MAXt = 1e9f; }
    // Throws std::out_of_range for a name that is not in `emitters`, so a misspelt name fails the
    // test and does not read as zero.
    int particles(const std::string& emitter) const { return emitters.at(emitter)->particleCount(); }

    /// Remembers what exists, so that spawned() lists only later copies.
    void mark() {
        // Cleared first, so each mark starts a new count.
        before.clear();
        for (GameObject* o : t.world->sceneObjects()) before.insert(o);
    }
    /// Copies made since mark(), as "List@Point", in the order made.
    std::vector<std::string> spawned() const {
        std::vector<std::string> out;
        for (GameObject* o : t.world->sceneObjects()) {
            // Skips what existed at the mark, and objects made since whose name does not begin
            // with "T.", because rfind from position 0 matches the prefix alone.
            if (before.count(o) || o->name().rfind("T.", 0) != 0) continue;
            // Stays "?" when the copy is at none of the known points, which shows a wrong position
            // in the test's output.
            std::string at = "?";
            for (auto& [name, pos] : points)
                if (glm::length(o->transform().position() - pos) < 1e-4f) at = name;
            // Drops the two characters of "T.". A copy of "T.LEVEL5" at (0, 2, 0) becomes
            // "LEVEL5@Out".
            out.push_back(o->name().substr(2) + "@" + at);
        }
        return out;
    }
    /// One physics step that is an eruption step releasing the pressure to exactly `released`.
    void eruptTo(float released) {
        // The pressure and the timer are set before the mark, and the mark comes directly before
        // the step, so spawned() afterwards lists what this one step made.
        vc->Delayer = pressureReleasingTo(released);
        vc->timer = 100.f;
        mark();
        steps(1);
    }
    /// The pressure whose release by 1.3 gives exactly `released` (boundaries must be hit exactly).
    static float pressureReleasingTo(float released) {
        // A first guess that rounding may put slightly off. For a target of 0 it is 1.3, and 1.3 -
        // 1.3 is exactly 0, so the loop ends at once. Otherwise x moves to the next float up or
        // down until the subtraction gives the target. The cap of 64 moves ends the search when no
        // float does, and the last value tried is returned.
        float x = released + 1.3f;
        for (int i = 0; i < 64 && x - 1.3f != released; ++i)
            x = std::nextafter(x, x - 1.3f < released ? std::numeric_limits<float>::infinity()
                                                      : -std::numeric_limits<float>::infinity());
        return x;
    }
    int count(const std::string& name) const {
        int n = 0;
        // Compares the full name, so "T.LEVEL5" does not count "T.LEVEL5op1". The comparison adds
        // 1 or 0.
        for (GameObject* o : t.world->sceneObjects()) n += o->name() == name;
        return n;
    }
    /// Log lines at the warning level that contain `text`.
    int warnings(const std::string& text) const {
        int n = 0;
        // Reads the whole log since the fixture was made. A line counts once, however often the
        // text occurs in it.
        for (auto& [kind, line] : t.log.recorded())
            n += kind == plat::LogKind::Warning && line.find(text) != std::string::npos;
        return n;
    }
};

} // namespace volcano_test
