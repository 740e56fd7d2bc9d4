// The ambient manager of a liner scene: spreads the clouds, keeps the birds and sea creatures swimming and
// flying forward and shown only near the viewer, turns and fades the clouds toward the reference point, and
// turns every registered smoke object toward it. The per-item work runs as parallel jobs.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/TransformJobs.h"

#include <functional>
#include <memory>
#include <vector>

namespace plat {
class Renderable;
}

/// The process-wide list of smoke objects. Entries belong to the scene that made them: a smoke object takes
/// itself out when it is destroyed, and a reader sees only the live entries of its own scene.
class SmokeRegistry {
public:
    /// Adds an object once (a second add of the same object changes nothing).
    void add(plat::GameObject& smoke);
    /// Takes an object out, with any entry whose object is gone.
    void remove(const plat::GameObject& smoke);
    /// Calls `fn` on each live entry of `world`'s scene, in the order added.
    void forEachLive(const plat::World& world, const std::function<void(plat::GameObject&)>& fn) const;
    /// Live entries of `world`'s scene.
    std::size_t count(const plat::World& world) const;

private:
    struct Entry {
        const plat::World* world;
        plat::Ref<plat::GameObject> object;
    };
    std::vector<Entry> entries_;
};

class ParticalLookAt : public plat::Component {
public:
    static constexpr const char* kTypeName = "ParticalLookAt";
    using Objects = std::vector<plat::Ref<plat::GameObject>>;

    /// The smoke registry, shared by the whole process (created empty at its first use).
    static SmokeRegistry& Smoke();

    float mySpeed = 0.f;                           ///< bird speed, units per second (sea creatures: a fifth)
    Objects Clouds;                                ///< every object tagged "Clouds"
    Objects Animals;                               ///< the birds (tag "Animal")
    Objects SeaAnimals;                            ///< the sea creatures (tag "SeaCre")
    float PosChangeAmount = 0.f;                   ///< half-width of the random cloud spread, units
    float MaxDistanceFromPlayer = 0.f;             ///< birds and sea creatures show within this distance, units
    std::shared_ptr<plat::Material> cloudMaterial; ///< not read
    float currentAlpha = 1.f;                      ///< not read
    float alpha = 0.f;                             ///< not read
    bool DAY = false;                              ///< cloud tint: full when true, a tenth when false
    float dfp = 0.f;                               ///< the last distance the visibility check measured, units
    float FadeDistanceThreshold = 15.f;            ///< clouds nearer than this to MainTransform fade, units
    plat::Ref<plat::Transform> Player;             ///< the viewer: centre of the visibility check
    plat::Vec3 lastPosition{0.f};                  ///< where MainTransform was at the last step
    Objects Target;                                ///< not read
    Objects Target1;                               ///< not read
    plat::Ref<plat::Transform> myTarget;           ///< not read
    plat::Ref<plat::Transform> TR;                 ///< not read
    float TU = 2.f;                                ///< game seconds to the next re-aim
    plat::Ref<plat::GameObject> closest;           ///< not read
    plat::Vec3 LOOKoffset{0.f};                    ///< not read
    plat::Vec3 direction{0.f};                     ///< not read
    plat::Quat rot2{0.f, 0.f, 0.f, 0.f};           ///< not read
    float FlowOfset = 0.f;                         ///< not read
    plat::Ref<plat::Transform> PlayerTransform;    ///< not read
    plat::Ref<plat::Transform> MainTransform;      ///< the reference point clouds and smoke turn toward

    NV_FIELDS(mySpeed, Clouds, Animals, SeaAnimals, PosChangeAmount, MaxDistanceFromPlayer, cloudMaterial, currentAlpha,
              alpha, DAY, dfp, FadeDistanceThreshold, Player, lastPosition, Target, Target1, myTarget, TR, TU, closest,
              LOOKoffset, direction, rot2, FlowOfset, PlayerTransform, MainTransform)
    NV_OPS(CheckCloudPos)

    /// Shows each bird and sea creature within MaxDistanceFromPlayer of Player and hides the rest, then turns
    /// every registered smoke object toward Player.
    void CheckCloudPos();

    /// A cloud's alpha at distance `d` from the reference point: 1 from the threshold on, else rising from 0
    /// at 6 units to 1 at 12.
    static float cloudAlpha(float d, float threshold);

    /// The job lists (tests read them): birds and sea creatures shown at the last re-aim, and the clouds.
    const plat::TransformJobList& birdJobs() const { return transformArray; }
    const plat::TransformJobList& seaJobs() const { return transformArray2; }
    const std::vector<plat::Color>& cloudColors() const { return colors; }
    const std::vector<float>& cloudDistances() const { return distances; }

protected:
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onDestroy() override;

private:
    void spreadClouds();
    void reaim(plat::Vec3 viewer);
    void moveForward(plat::TransformJobList& list, float distance);
    void updateClouds(plat::Vec3 reference);
    void uploadCloudColors();
    /// The renderer of cloud i (Clouds order), or nullptr when it has none.
    plat::Renderable* cloudRenderer(std::size_t i, plat::GameObject& cloud);
    void turnSmokeToward(plat::Vec3 point) const;
    /// The position of a reference transform, or nothing (with one warning per field) when it is missing.
    bool positionOf(const plat::Ref<plat::Transform>& ref, const char* name, bool& warned, plat::Vec3& out);

    plat::TransformJobList transformArray;  // birds shown at the last re-aim
    plat::TransformJobList transformArray2; // sea creatures shown at the last re-aim
    plat::TransformJobList cloudTransforms; // the clouds, in Clouds order
    std::vector<float> distances;
    std::vector<plat::Color> colors;
    plat::MaterialPropertyBlock materialPropertyBlock;
    std::vector<plat::Ref<plat::Renderable>> cloudRenderers_; // the renderer found for each cloud
    plat::Color blockColor_; // the colour materialPropertyBlock holds, once blockColorSet_
    bool blockColorSet_ = false;
    bool warnedPlayer_ = false;
    bool warnedMain_ = false;
};
