// The ship-wide lights switch on the power-out marker "SINK.point.POWER.OUT": lit windows, funnels, pipes and
// port lights for the day and night looks, the short flicker of the iceberg hit, and the power failure when
// the marker meets the sea (a flicker into darkness at night, sparks, splintering, electrical shorts).
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class Material;
class MeshRenderer;
} // namespace plat

class ShipPower : public plat::Component {
public:
    static constexpr const char* kTypeName = "ShipPower";
    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;
    using MaterialPtr = std::shared_ptr<plat::Material>;

    plat::Ref<plat::GameObject> DayNight; ///< the day/night holder
    plat::Ref<plat::MeshRenderer> FrontShip;
    plat::Ref<plat::MeshRenderer> FrontShipLower;
    plat::Ref<plat::MeshRenderer> BackShip;
    plat::Ref<plat::MeshRenderer> Funnal1;
    plat::Ref<plat::MeshRenderer> Funnal2;
    plat::Ref<plat::MeshRenderer> Funnal3;
    plat::Ref<plat::MeshRenderer> Funnal4;
    std::vector<plat::Ref<plat::GameObject>> PIPES;
    MaterialPtr LightsOFF;
    MaterialPtr LightsON;
    std::vector<MaterialPtr> LightsOffAndOn;
    MaterialPtr Funnaloff;
    MaterialPtr Funnalon;
    bool Once = true;
    float flickerDuration = 2.f;
    float minBlinkTime = 0.05f;
    float maxBlinkTime = 0.2f;
    std::vector<plat::Ref<plat::GameObject>> portLights;
    plat::Ref<plat::GameObject> LongGlows;
    plat::Ref<plat::GameObject> Electrics; ///< "ELECTRICS-SHORT"
    float Soundlevel = 0.f;
    Clips playsoundsparks;
    Clips WoodSplit;
    Clips playsound2;

    NV_FIELDS(DayNight, FrontShip, FrontShipLower, BackShip, Funnal1, Funnal2, Funnal3, Funnal4, PIPES, LightsOFF,
              LightsON, LightsOffAndOn, Funnaloff, Funnalon, Once, flickerDuration, minBlinkTime, maxBlinkTime,
              portLights, LongGlows, Electrics, Soundlevel, playsoundsparks, WoodSplit, playsound2)
    NV_OPS(PowerOff, PowerON, PowerOutIce, PowerOut, ElectronicDelay, ShipSplinter)

    /// Day lights: windows, funnels and pipes dark, port lights flicker out, long glows hidden.
    void PowerOff();
    /// Night lights: windows, funnels and pipes lit, port lights flicker on, long glows shown.
    void PowerON();
    /// The iceberg-hit flicker, at night only.
    void PowerOutIce();
    /// The power failure after the marker met the sea.
    void PowerOut();
    /// Starts the electrical shorts.
    void ElectronicDelay();
    /// The splintering-wood sound after the sparks.
    void ShipSplinter();

    /// The failure flicker that ends with every light out.
    plat::Sequence RandomLightFlicker();
    /// The iceberg flicker that ends with the lights back on.
    plat::Sequence RandomLightFlickerICE();
    /// The two spark sounds, then the splinter 3.5 s later.
    plat::Sequence LateSound();

protected:
    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    bool isNight() const;
    /// The time one blink of `wait` seconds takes.
    float blinkLength(float wait) const;
    void setWindowMaterial(const MaterialPtr& m);
    void setFunnels(const MaterialPtr& m, bool allFour);
    void eachPortLight(void (*fn)(plat::GameObject&));
    void playAtSelf(const Clips& clips, float volume);
};
