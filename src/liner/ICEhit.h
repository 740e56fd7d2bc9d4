// The bow's iceberg hit: the first ice collision starts the sinking, the iceberg-hit power flicker and, in
// the two ice challenges, the end of the run, then pushes the iceberg along the hull while the liner yaws.
// The rescue ship's copy (CathSetting) only breaks and pushes the iceberg.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
}

class UserControl;

class ICEhit : public plat::Component {
public:
    static constexpr const char* kTypeName = "ICEhit";

    plat::Ref<plat::GameObject> SINKcontrol; ///< "Norvessa3", the sinking coordinator's object
    plat::Ref<plat::GameObject> ICEdetect;
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    plat::Ref<plat::GameObject> SHIPpower; ///< "SINK.point.POWER.OUT"
    bool Once = false;
    plat::Ref<UserControl> userControl;
    bool CathSetting = false;
    bool PACKICElevel = false;
    bool ICEchallangelevel = false;
    plat::Ref<plat::GameObject> ScoreCanvas;
    std::vector<plat::Ref<plat::GameObject>> ALLBERGS;
    std::vector<plat::Ref<plat::GameObject>> ALLBERGSsmall;
    plat::Ref<plat::GameObject> DeckCollider;
    plat::Ref<plat::Transform> SHIP;
    plat::Ref<plat::Transform> RIGHTPOS;
    plat::Ref<plat::Transform> LEFTPOS;

    NV_FIELDS(SINKcontrol, ICEdetect, playsound, SHIPpower, Once, userControl, CathSetting, PACKICElevel,
              ICEchallangelevel, ScoreCanvas, ALLBERGS, ALLBERGSsmall, DeckCollider, SHIP, RIGHTPOS, LEFTPOS)
    NV_OPS(MissionOVER, ScoreScreen, GoToMenu, DisableIce, PowerFlikker, Sounds1, Sounds2, Sounds3)

    /// Reports the mission failed through the scene's menu controller, when there is one.
    void MissionOVER();
    /// Opens the score screen and returns to the menu 1 game second later.
    void ScoreScreen();
    /// Stops play and loads "MenuMain".
    void GoToMenu();
    /// Switches off the colliders of the ice gathered at the last collisions.
    void DisableIce();
    /// Shows the power-out marker and starts its iceberg-hit flicker; the deck collider goes 53 s later.
    void PowerFlikker();
    /// The impact sound chain.
    void Sounds1();
    void Sounds2();
    void Sounds3();
    /// The 10 s push of the iceberg `other` along the hull and the liner's yaw (`direction` is unused).
    plat::Sequence ApplyForce(plat::Vec3 direction, plat::Ref<plat::Transform> other);

protected:
    void onCreate() override;
    void onStart() override;
    void onCollisionEnter(const plat::Contact& contact) override;

private:
    void impact(plat::GameObject& ice, bool retagIced);
    void playRandom(float volume);
};
