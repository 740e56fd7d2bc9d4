// An explosion heard by the viewer: the blast arrives after the time sound needs to cover the distance, fainter
// the farther away it is, followed by a run of panic cries; smoke clouds turn toward the sky above the viewer.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
} // namespace plat

class ExplosControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "ExplosControl";

    using Clips = std::vector<std::shared_ptr<plat::AudioClip>>;

    /// Base volume of the blast and the cries.
    float SoundLevel = 1.f;
    /// Blast sounds; one plays at the viewer.
    Clips Explosion;
    /// Not used.
    Clips Explosion2;
    /// Cries played at the explosion.
    Clips Panic;
    /// The objects tagged "SmokeLook", found at set-up.
    std::vector<plat::Ref<plat::GameObject>> Clouds;
    /// Not used.
    float PosChangeAmount = 0.f;
    /// World units from the explosion to the viewer at set-up.
    float distance = 0.f;
    /// The viewer ("PLAYERcontroler"), found at set-up.
    plat::Ref<plat::Transform> Player;

    NV_FIELDS(SoundLevel, Explosion, Explosion2, Panic, Clouds, PosChangeAmount, distance, Player)
    NV_OPS(CheckCludsFac)

    /// Turns every smoke cloud to look toward a point 90 units above the viewer.
    void CheckCludsFac();

    /// Sound covers this many world units per game second.
    static constexpr float kSoundSpeed = 3.5f;
    /// The blast is this many world units from silence at the default volume.
    static constexpr float kFadeDistance = 44.f;

protected:
    void onStart() override;

private:
    plat::Sequence PlaySounds();
    /// A random cry at the explosion, at SoundLevel divided by `divisor`.
    void cry(float divisor);
    /// A wait of a whole number of seconds from a to b, both included.
    plat::Wait wholeWait(int a, int b);
};
