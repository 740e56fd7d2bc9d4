// The volcano's eruption controller: the pressure that touches, buttons and the automatic mode build up turns
// into crater light, flare and bar feedback, and every eruption step releases some of it and plays the band
// of effects that the remaining pressure falls in, up to the final blast.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class AudioClip;
class Camera;
class Image;
class Light;
class Material;
class ParticleSystem;
class SpriteRenderer;
} // namespace plat

class LensFlare;

class VolcanoControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "VolcanoControl";

    using Templates = std::vector<plat::Ref<plat::GameObject>>;
    using Objects = std::vector<plat::Ref<plat::GameObject>>;
    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;

    bool IOS = false;
    Templates GlowLow;
    Templates GlowLowBright;
    Templates LavaFlowPool1;
    Templates LavaFlowMain1;
    Templates LavaFlowMain2;
    Templates LavaFlow2;
    Templates LavaFlow3;
    Templates LavaFlow4;
    Templates VentLevel1;
    Templates VentLevel2;
    Templates VentLevel3;
    Templates VentLevel4;
    Templates SmokeCrator1;
    Templates SmokeCratorVent;
    Templates SmokePuffSmolder;
    Templates SmokePuffstart;
    Templates SmokePuffs;
    Templates SmokePuffsEnd;
    Templates LEVEL1;
    Templates LEVEL2;
    Templates LEVEL3;
    Templates LEVEL3op1;
    Templates LEVEL4;
    Templates LEVEL4op1;
    Templates LEVEL5;
    Templates LEVEL6;
    Templates LEVEL7;
    Templates LEVEL8;
    Templates LEVEL9;
    Templates LEVEL10;
    Templates LEVEL5op1;
    Templates LEVEL6op1;
    Templates LEVEL7op1;
    Templates LEVEL8op1;
    Templates LEVEL9op1;
    Templates LAVALFINAL;
    Templates ShockWave;
    Templates MassSplatter;
    Templates MassSplatter1;
    Templates LevelAfteExp;
    Templates LevelAfteExp2;
    plat::Ref<plat::Transform> InConst;
    plat::Ref<plat::Transform> In;
    plat::Ref<plat::Transform> Out;
    plat::Ref<plat::Transform> Outfar;
    plat::Ref<plat::Transform> H1;
    plat::Ref<plat::Transform> H2;
    plat::Ref<plat::Transform> H3;
    plat::Ref<plat::Transform> H4;
    plat::Ref<plat::Transform> FinalBlastPoint;
    plat::Ref<plat::Image> Fillbar;
    plat::Ref<plat::Light> LavaLight;
    plat::Ref<plat::Light> Llight;
    plat::Ref<LensFlare> LensFlares;
    std::shared_ptr<plat::Material> Volight;
    std::shared_ptr<plat::Material> Smoke5vol;
    plat::Color SmokeEf = plat::Color::clear;
    plat::Ref<plat::ParticleSystem> PSblack;
    plat::Ref<plat::ParticleSystem> PSblackL;
    plat::Ref<plat::ParticleSystem> PSblackHuge;
    plat::Ref<plat::ParticleSystem> PSred;
    plat::Ref<plat::ParticleSystem> PSvent1;
    plat::Ref<plat::ParticleSystem> PSvent2;
    plat::Ref<plat::ParticleSystem> Lightning1;
    plat::Ref<plat::ParticleSystem> Lightning2;
    plat::Ref<plat::ParticleSystem> Lightning3;
    plat::Ref<plat::ParticleSystem> Lightning4;
    plat::Ref<plat::ParticleSystem> Shockwave;
    float Delayer = 0.f;
    float timer = 0.f;
    float Fp = 0.f;
    float Div1 = 0.f;
    float Div2 = 0.f;
    float intens = 0.f;
    plat::Color color = plat::Color::clear;
    bool powerup = false;
    bool Auto = false;
    bool DNight = false;
    bool OnceEX = true;
    bool OncePool = true;
    float Poolcount = 0.f;
    bool Fade = false;
    float counts = 0.f;
    float counts2 = 0.f;
    plat::Ref<plat::GameObject> Particalcont;
    Objects flow;
    Clips Thunder;
    float SoundLevel = 0.f;
    plat::Ref<plat::GameObject> AutoGlow;
    plat::Ref<plat::GameObject> Closest;
    Objects ContainerShip;
    plat::Ref<plat::Transform> Player;
    Clips Hooter;
    float dfp = 0.f;
    plat::Ref<plat::SpriteRenderer> REDglow;
    bool Redon = false;
    plat::Ref<plat::Transform> TR;
    bool cceck = false;
    bool LC = false;
    plat::Ref<plat::Transform> PytoMSP;
    plat::Ref<plat::GameObject> PyroMain;
    bool SPyro = false;
    bool Oppt = false;
    plat::Ref<plat::GameObject> LaverEcoSplat;
    plat::Ref<plat::GameObject> LAVAvid;
    plat::Ref<plat::Transform> VV;
    float scaleValue = 0.f;
    plat::Ref<plat::Transform> BPoint;
    float maxDelayer = 700.f;
    int lastStep = -1;
    float fillAmount = 0.f;
    plat::Ref<plat::Transform> lensFlareTransform;
    plat::Ref<plat::Camera> mainCamera;
    int mountainLayer = 0;
    float fadeSpeed = 6.f;
    float currentIntensity = 0.f;
    float targetIntensity = 0.f;
    bool SF = false;
    float MINt = 0.f;
    float MAXt = 0.f;

    NV_FIELDS(IOS, GlowLow, GlowLowBright, LavaFlowPool1, LavaFlowMain1, LavaFlowMain2, LavaFlow2, LavaFlow3, LavaFlow4,
              VentLevel1, VentLevel2, VentLevel3, VentLevel4, SmokeCrator1, SmokeCratorVent, SmokePuffSmolder,
              SmokePuffstart, SmokePuffs, SmokePuffsEnd, LEVEL1, LEVEL2, LEVEL3, LEVEL3op1, LEVEL4, LEVEL4op1, LEVEL5,
              LEVEL6, LEVEL7, LEVEL8, LEVEL9, LEVEL10, LEVEL5op1, LEVEL6op1, LEVEL7op1, LEVEL8op1, LEVEL9op1,
              LAVALFINAL, ShockWave, MassSplatter, MassSplatter1, LevelAfteExp, LevelAfteExp2, InConst, In, Out, Outfar,
              H1, H2, H3, H4, FinalBlastPoint, Fillbar, LavaLight, Llight, LensFlares, Volight, Smoke5vol, SmokeEf,
              PSblack, PSblackL, PSblackHuge, PSred, PSvent1, PSvent2, Lightning1, Lightning2, Lightning3, Lightning4,
              Shockwave, Delayer, timer, Fp, Div1, Div2, intens, color, powerup, Auto, DNight, OnceEX, OncePool,
              Poolcount, Fade, counts, counts2, Particalcont, flow, Thunder, SoundLevel, AutoGlow, Closest,
              ContainerShip, Player, Hooter, dfp, REDglow, Redon, TR, cceck, LC, PytoMSP, PyroMain, SPyro, Oppt,
              LaverEcoSplat, LAVAvid, VV, scaleValue, BPoint, maxDelayer, lastStep, fillAmount, lensFlareTransform,
              mainCamera, mountainLayer, fadeSpeed, currentIntensity, targetIntensity, SF, MINt, MAXt)
    NV_OPS(DelayStart, AutoOnOff, DelayerADD, DelayerADD2, PowerUp, PowerDown, StopCheck, Level1, ParticleStart,
           ParticleStart1, ParticleStart2, Level5delay, Level6delay, Level7delay, Level8delay, Level9delay,
           Level10delay, LightningStart1, LightningStart2, LightningStart3, LightningStart4, FinalBlast, Splatters,
           ZeroDelay, ZeroPryro, SpawnPryroHuge, ResetPyro, Finaldelay)

    /// The band a released pressure falls in: 0 to 11, kBlastBand above 695, kQuietBand between 0 and 2.
    static int bandOf(float released);
    static constexpr int kBlastBand = 12;
    static constexpr int kQuietBand = -1;

    // ---- operations bound to scene controls ---------------------------------------------------------------
    /// Nine seconds after set-up: the first crater smoke.
    void DelayStart();
    /// Flips the automatic pressure rise and shows its indicator while it is on.
    void AutoOnOff();
    /// Adds 0.1 to the pressure.
    void DelayerADD();
    /// Adds 0.45 to the pressure.
    void DelayerADD2();
    void PowerUp();
    /// Clears the power flag and holds the check flag for 3.4 s.
    void PowerDown();
    void StopCheck();
    /// A lava fountain from the inner crater, on demand.
    void Level1();

    // ---- timed sequences of the bands: each starts its sequence and returns at once ----------------------
    /// Black ash and red glow puffs from the crater emitters.
    void ParticleStart();
    void ParticleStart1();
    void ParticleStart2();
    /// A rapid series of fountains and vent eruptions of one level (at most about 2.4 s).
    void Level5delay();
    void Level6delay();
    void Level7delay();
    void Level8delay();
    void Level9delay();
    void Level10delay();
    /// Lightning bolts, thunder and a flash, within 20 s.
    void LightningStart1();
    void LightningStart2();
    void LightningStart3();
    void LightningStart4();

    // ---- the blast chain -----------------------------------------------------------------------------------
    /// 0.19 s after the shock wave: the viewer backs off, the final lava blast faces the viewer, the flare fades.
    void FinalBlast();
    /// 2 s after the blast: the lava video goes and the aftermath begins.
    void Splatters();
    /// 6 s after the splatters: the reset; the pressure drops to -60 and the blast and pool are armed again.
    void ZeroDelay();
    /// 5.5 s after the reset: the main pyroclastic flow and the lava video again.
    void ZeroPryro();
    /// Sends the main pyroclastic flow down from its spawn point.
    void SpawnPryroHuge();
    void ResetPyro();
    /// A short burst of high fountains far above the crater, for scene events.
    void Finaldelay();

protected:
    void onStart() override;
    void onPhysicsStep() override;

private:
    // Per-step update and band table (VolcanoControl.cpp).
    void updateFlash();
    void updateLavaLight();
    void updateFlare();
    void updateBar();
    void eruptionStep();
    void soundHooter();
    void runBand(int band);
    void levelCounter(void (VolcanoControl::*sequence)());
    void flowCounter(float threshold, const Templates& list, std::string_view listName);
    /// A test 1 in n (=v): one whole draw from 1 to n.
    bool oneIn(int n, int v);
    /// Copies a random entry of `list` at `at`'s position and rotation; logs and skips what is missing.
    plat::GameObject* spawn(const Templates& list, std::string_view listName, const plat::Ref<plat::Transform>& at,
                            std::string_view pointName);
    /// The same at a given position, with a given rotation or the chosen template's own.
    plat::GameObject* spawnAt(const Templates& list, std::string_view listName, plat::Vec3 position,
                              std::optional<plat::Quat> rotation);
    /// A uniformly chosen entry of `list`; an empty list or an absent entry is logged once and gives nullptr.
    plat::GameObject* pickTemplate(const Templates& list, std::string_view listName);
    /// Copies `original` at a pose; a spent effect is removed after its particles' lifetime.
    plat::GameObject* place(const plat::GameObject& original, plat::Vec3 position, plat::Quat rotation);
    void setFlashLightShown(bool shown);
    void warnMissingReferences();
    /// Logs `message` the first time `key` is reported, so that a repeated step does not flood the log.
    void warnOnce(const std::string& key, const std::string& message);

    // Sequences (VolcanoSequences.cpp).
    plat::Sequence ParticleRoutine();
    plat::Sequence Particle1Routine();
    plat::Sequence Particle2Routine();
    plat::Sequence Level5Routine();
    plat::Sequence Level6Routine();
    plat::Sequence Level7Routine();
    plat::Sequence Level8Routine();
    plat::Sequence Level9Routine();
    plat::Sequence Level10Routine();
    plat::Sequence Lightning1Routine();
    plat::Sequence Lightning2Routine();
    plat::Sequence Lightning3Routine();
    plat::Sequence Lightning4Routine();
    /// A wait of U(a, b) game seconds.
    plat::Wait waitBetween(float a, float b);
    /// Makes one particle system emit `count` particles; a missing one is logged once and skipped.
    void emit(const plat::Ref<plat::ParticleSystem>& system, std::string_view name, int count = 1);
    /// Raises the flash by U(a, b) and caps it at `cap`.
    void flash(float a, float b, float cap);
    /// One random thunder clip at the controller, at SoundLevel over U(1, 2).
    void thunder();
    /// Moves the flash light to a random spot near its home.
    void jitter();

    // Blast chain (VolcanoBlast.cpp).
    plat::Sequence ExplodeEnd();
    plat::Sequence FinalRoutine();
    /// Writes the viewer rig's safe distance; a rig without its follow behaviour is logged and skipped.
    void setViewerSafeDistance(float distance);
    /// The aftermath's spawn: a random `list` entry at `at` when 1 in n (=2) passes.
    void maybeSpawn(int n, const Templates& list, std::string_view listName, const plat::Ref<plat::Transform>& at,
                    std::string_view pointName);

    std::set<std::string> warned_;
};
