// Starts one of three (or six) animator states at a random playback speed before the first frame: people,
// flags and debris that share one template move differently.
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class Animator;
}

class PlayRandomAnim : public plat::Component {
public:
    static constexpr const char* kTypeName = "PlayRandomAnim";

    std::string PlayClip1, PlayClip2, PlayClip3; ///< the three main states
    bool SellectAnimation = false;               ///< always start from the first state
    float NumberClip = 0.f;                      ///< the number drawn, 1 to 3
    float RanSpeed = 0.f;                        ///< the playback speed chosen
    std::string ChosenClip;                      ///< the state chosen
    plat::Ref<plat::Animator> Anim;              ///< the animator of its own object
    bool CustomSpeed = false;                    ///< draw the speed from `speedmin` to `speedmax`
    float speedmin = 0.f, speedmax = 0.f;
    bool SetSpeed = false;                       ///< play at exactly speed 1
    bool DelayAnim = false;                      ///< start from "Idle", the chosen state 0.12 s later
    bool ExtraAnim = false;                      ///< allow the three extra states
    std::string PlayClip4, PlayClip5, PlayClip6; ///< the extra states
    plat::Ref<plat::GameObject> GroundSplat;     ///< not read

    NV_FIELDS(PlayClip1, PlayClip2, PlayClip3, SellectAnimation, NumberClip, RanSpeed, ChosenClip, Anim, CustomSpeed,
              speedmin, speedmax, SetSpeed, DelayAnim, ExtraAnim, PlayClip4, PlayClip5, PlayClip6, GroundSplat)
    NV_OPS(PlayAnim)

    /// Plays `ChosenClip`.
    void PlayAnim();

protected:
    void onStart() override;

private:
    void choose();
    void maybeExtra();
    float pickSpeed();
};
