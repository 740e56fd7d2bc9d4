// The loose end of a cable that snaps: when its funnel falls or the sea reaches its marker it creaks, snaps,
// whips its end to an anchor with a dying sideways wiggle while the line fades, splashes and is removed.
#pragma once

#include "platform/Component.h"
#include "platform/Curve.h"

#include <memory>
#include <vector>

namespace plat {
class AudioClip;
class LineRenderer;
class Material;
class Renderable;
} // namespace plat

class RopeAnchorWiggle : public plat::Component {
public:
    static constexpr const char* kTypeName = "RopeAnchorWiggle";
    using ClipList = std::vector<std::shared_ptr<plat::AudioClip>>;

    plat::Ref<plat::Transform> movingAnchor; ///< the loose end that flies
    plat::Ref<plat::Transform> targetAnchor; ///< where it flies to
    plat::Ref<plat::LineRenderer> rope;      ///< the cable's line (on this object or above)
    float moveDuration = 3.f;                ///< length of the flight, game seconds (drawn before the first frame)
    bool MoveMinMax = false;                 ///< draw moveDuration from [moveDurationMin, moveDurationMAX]
    float moveDurationMin = 3.f;
    float moveDurationMAX = 3.f;
    float maxWiggleAmplitude = 0.3f; ///< largest sideways offset of the flying end, world units
    float maxWiggleFrequency = 12.f; ///< wiggle rate at the start of the flight, radians per second
    plat::Curve wiggleCurve = plat::Curve::easeInOut(0.f, 0.f, 0.5f, 1.f); ///< wiggle envelope over the flight
    float SnapDelay = 0.f;                       ///< upper bound of the random wait before the flight, seconds (0: 3)
    plat::Ref<plat::Renderable> ropeRenderer;    ///< the renderer of `rope`
    std::shared_ptr<plat::Material> ropeMat;     ///< the line's own material copy, faded out during the flight
    bool NoDes = false;                          ///< keep the rope 55 s after the flight instead of 0.1 s
    bool DesOneSide = false;                     ///< also remove the moving anchor's object after the flight
    plat::Ref<plat::GameObject> RopeWaterEffect; ///< splash made where the cable meets the sea
    bool Once = true;                            ///< the cable snaps once
    bool NoBreak = false;                        ///< the cable holds 1 to 3 whole seconds longer
    ClipList TenstionSounds;
    ClipList SNAP;
    ClipList SNAPwire;

    /// The colour property faded on the rope's material.
    static constexpr const char* kBaseColor = "_BaseColor";

    NV_FIELDS(movingAnchor, targetAnchor, rope, moveDuration, MoveMinMax, moveDurationMin, moveDurationMAX,
              maxWiggleAmplitude, maxWiggleFrequency, wiggleCurve, SnapDelay, ropeRenderer, ropeMat, NoDes, DesOneSide,
              RopeWaterEffect, Once, NoBreak, TenstionSounds, SNAP, SNAPwire)
    NV_OPS(OceanWiggleMove, StartWiggleMove, RopeSplash)

    /// The sea reached the cable's marker: the rope comes free, creaks, and snaps 12 to 14 whole s later.
    void OceanWiggleMove();
    /// The snap, once: frees the rope and starts the flight of the loose end.
    void StartWiggleMove();
    /// The splash where the target anchor meets the sea.
    void RopeSplash();

    /// Whether the loose end is in flight.
    bool flying() const { return isRunning(wiggleRoutine_); }

protected:
    void onCreate() override;
    void onStart() override;

private:
    plat::Sequence flight();
    void findRope();
    void freeRope();
    void playRandom(const ClipList& clips, float minVolume, float maxVolume);
    void setRopeAlpha(plat::Color base, float alpha);
    void endFlight(plat::Color base);

    plat::SequenceHandle wiggleRoutine_;
};
