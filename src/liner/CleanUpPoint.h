// A deck point that tidies up when the water reaches it: hides what the sea has taken, shows (or makes
// solid) what replaces it, plays a sound and removes itself. The water-line detector runs it.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
} // namespace plat

class CleanUpPoint : public plat::Component {
public:
    static constexpr const char* kTypeName = "CleanUpPoint";

    std::vector<plat::Ref<plat::GameObject>> DestroyList; ///< hidden by the clean-up
    std::vector<plat::Ref<plat::GameObject>> EnableList;  ///< hidden at the start and shown by the clean-up
    bool JustColliders = false;                           ///< switch only the colliders of EnableList off and on
    std::vector<std::shared_ptr<plat::AudioClip>> playsound;
    float Soundlevel = 0.f;
    bool Once = true;
    plat::Ref<plat::Transform> AudioOrigin;  ///< where the sound plays (its own position when unset)
    plat::Ref<plat::Transform> CustomOrigin; ///< takes precedence over AudioOrigin, only when that is set
    bool AutoFindOrigin = false;             ///< take AudioOrigin from "CHATTERpoints"

    NV_FIELDS(DestroyList, EnableList, JustColliders, playsound, Soundlevel, Once, AudioOrigin, CustomOrigin,
              AutoFindOrigin)
    NV_OPS(RunCleanUP)

    /// Runs the clean-up once; later calls do nothing.
    void RunCleanUP();

protected:
    void onStart() override;

private:
    void switchEnableList(bool on);
    plat::Vec3 soundPosition() const;
};
