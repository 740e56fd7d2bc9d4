// The day/night controller on "DAY NIGHT CONTROL...": DAYNIGHT flips the day flag and applies the day,
// sunset or night look to the render settings, lights, clouds, sea, wake, funnels, ice and the ship's power;
// it also switches and flickers the port lights. When a scene starts it wires itself to the scene's named
// objects, reads the stored time of day, writes the intro caption, applies the shadow level, picks a sky and
// shows the first look.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace plat {
struct Bloom;
class Light;
class ReflectionProbe;
class Volume;
class Material;
class MeshRenderer;
class Sprite;
class Text;
class Texture;
} // namespace plat

class DayNight : public plat::Component {
public:
    static constexpr const char* kTypeName = "DayNight";
    using MaterialPtr = std::shared_ptr<plat::Material>;
    using Materials = std::vector<MaterialPtr>;
    using Object = plat::Ref<plat::GameObject>;
    using Objects = std::vector<Object>;

    bool DN = false; ///< the day look (plain or sunset) is shown
    bool Menu = false;
    plat::Ref<plat::Light> DirLight;
    Object NightDayButton;
    std::shared_ptr<plat::Sprite> Sun;
    std::shared_ptr<plat::Sprite> Moon;
    Object DAY;
    Object NIGHT;
    MaterialPtr DaySkyBox;
    MaterialPtr NightSkyBox;
    MaterialPtr NightSkyBoxRed;
    MaterialPtr CloudsSprite;
    MaterialPtr CloudsSprite2;
    MaterialPtr CloudsSpriteShaddows;
    MaterialPtr Smoke1chimnie;
    MaterialPtr OceanBow;
    MaterialPtr OceanWave;
    MaterialPtr OceanSwirl;
    MaterialPtr BlastBubbles;
    int RanNight = 0;
    Materials skyboxes;
    Materials skyboxSunset;
    Object BirdsFollower;
    Object MainUserControl;
    Object WakeMain;
    MaterialPtr WakeDay;
    MaterialPtr WakeNight;
    MaterialPtr WakeSunSet;
    MaterialPtr WashUpwaves;
    Object Funnel1;
    Object Funnel2;
    Object Funnel3;
    Object Funnel4;
    Objects PIPES;
    MaterialPtr FunnelDay;
    MaterialPtr FunnelNight;
    MaterialPtr FunnelDayFQ;
    MaterialPtr FunnelNightFQ;
    MaterialPtr Bubbles;
    MaterialPtr ManDayNight;
    MaterialPtr MANDAYmat;
    MaterialPtr MANNIGHTmat;
    Objects portLights;
    bool Split = false; ///< the hull has split: ship power and long glows are left alone
    Object LongGlows;
    MaterialPtr WASHday;
    MaterialPtr WASHnight;
    MaterialPtr SplashGen;
    MaterialPtr SpriteDayNight;
    MaterialPtr ICE;
    MaterialPtr DeckUnlit;
    MaterialPtr OceanDepth;
    Object ICElight;
    Object BackLight;
    Object FrontLight;
    plat::Ref<plat::Transform> SeaGulls;
    plat::Ref<plat::Transform> SeaGullSpaw;
    Object ShipPower; ///< the holder of the ship-power component
    Object ICEHIDE;
    Object ICEHIDE2;
    Object ICEcolour; ///< the holder of the race tracker
    bool PLights = false;
    Object PLon;
    Object PLoff;
    bool SunSet = false;
    bool ICEchallange = false;
    bool ICEchallangePACK = false;
    bool FenmarraLevel = false;
    Object SunSetLight;
    Object DayLight;
    Object DayLight2;
    plat::Ref<plat::Volume> globalVolume; ///< the scene's "Global Volume"
    plat::Bloom* bloom = nullptr;         ///< the bloom settings of its profile, taken by the sunset look
    plat::Ref<plat::MeshRenderer> WaterPlainRend;
    MaterialPtr WPDAYmat;
    MaterialPtr WPNIGHTmat;
    MaterialPtr WPSUNSETmat;
    plat::Ref<plat::ReflectionProbe> probe;
    std::shared_ptr<plat::Texture> dayCubemap;
    std::shared_ptr<plat::Texture> sunsetCubemap;
    std::shared_ptr<plat::Texture> nightCubemap;
    plat::Ref<plat::Text> SceneOpenText;
    Object PARTICALcontrol;
    Object DAYclouds;
    Object SUNSETclouds;
    Objects ChimneBits;
    Object PlungeButton;

    NV_FIELDS(DN, Menu, DirLight, NightDayButton, Sun, Moon, DAY, NIGHT, DaySkyBox, NightSkyBox, NightSkyBoxRed,
              CloudsSprite, CloudsSprite2, CloudsSpriteShaddows, Smoke1chimnie, OceanBow, OceanWave, OceanSwirl,
              BlastBubbles, RanNight, skyboxes, skyboxSunset, BirdsFollower, MainUserControl, WakeMain, WakeDay,
              WakeNight, WakeSunSet, WashUpwaves, Funnel1, Funnel2, Funnel3, Funnel4, PIPES, FunnelDay, FunnelNight,
              FunnelDayFQ, FunnelNightFQ, Bubbles, ManDayNight, MANDAYmat, MANNIGHTmat, portLights, Split, LongGlows,
              WASHday, WASHnight, SplashGen, SpriteDayNight, ICE, DeckUnlit, OceanDepth, ICElight, BackLight,
              FrontLight, SeaGulls, SeaGullSpaw, ShipPower, ICEHIDE, ICEHIDE2, ICEcolour, PLights, PLon, PLoff, SunSet,
              ICEchallange, ICEchallangePACK, FenmarraLevel, SunSetLight, DayLight, DayLight2, globalVolume,
              WaterPlainRend, WPDAYmat, WPNIGHTmat, WPSUNSETmat, probe, dayCubemap, sunsetCubemap, nightCubemap,
              SceneOpenText, PARTICALcontrol, DAYclouds, SUNSETclouds, ChimneBits, PlungeButton)
    NV_OPS(DAYNIGHT, PortLightsONoFF, PortLightsFlikker, LateSmokeStackCheck, UpdateWashMaterials, CounterTime,
           CountUpOne, CountUpTwo, PlungeButtonEnable, SetRandomSkybox)

    /// Flips DN and applies the look for the new value (the ice challenges pin the result).
    void DAYNIGHT();
    /// Toggles the port lights (only the flag once the hull has split).
    void PortLightsONoFF();
    /// The iceberg flicker on every port light, unless the hull has split.
    void PortLightsFlikker();
    /// Re-applies the funnel materials of the current look (the liner's own set leaves the pipes alone).
    void LateSmokeStackCheck();
    /// Gives every "WASH" object's skinned mesh the day or night wash material.
    void UpdateWashMaterials();
    /// Sets the main colour of every present material of the list.
    void ApplyMaterialColor(const Materials& materials, plat::Color color);
    /// The intro clock: one minute on at 3, 6 and 9 s, each scheduling the next.
    void CounterTime();
    void CountUpOne();
    void CountUpTwo();
    /// Shows the plunge-view button again (20 s after a night start).
    void PlungeButtonEnable();
    /// Picks the sky from the sunset or the other list and recomputes the ambient light from it.
    void SetRandomSkybox();

protected:
    void onCreate() override;
    void onStart() override;

private:
    enum class Look { Day, Sunset, Night };
    void dayLook();
    void nightLook();
    void applyTints(Look look);
    void applyFunnels(bool day, bool withPipes);
    void findSceneObjects();
    void applyStoredTimeOfDay();
    void applySceneMode();
    void applyShadowLevel();
    /// Moves the caption one minute on when it reads the clock's text for `step` (0 to 2).
    void advanceClock(std::size_t step);
};
