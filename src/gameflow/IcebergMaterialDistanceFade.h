// The race and voyage tracker of the liner scenes: every ten seconds it measures how far the ship has come
// from the start, finishes the races past their distance, shows the distance to go and samples the distance
// for the Loyalty Miles; every frame it culls the sea objects far from the ship; at each check it gives the
// icebergs near the ship their night look and makes the nearest physical.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Material.h"

#include <string>
#include <vector>

namespace plat {
class Renderable;
class MeshCollider;
class Rigidbody;
class Text;
} // namespace plat

/// One iceberg the tracker looks after.
struct IcebergData {
    plat::Ref<plat::Transform> transform;
    plat::Ref<plat::Renderable> renderer;       ///< the first renderer on the iceberg or below it
    plat::Ref<plat::MeshCollider> meshCollider; ///< may be absent
    plat::Ref<plat::Rigidbody> rigidbody;       ///< may be absent
    plat::MaterialPropertyBlock block;          ///< its own look, laid over the shared material
};

class IcebergMaterialDistanceFade : public plat::Component {
public:
    static constexpr const char* kTypeName = "IcebergMaterialDistanceFade";

    plat::Ref<plat::Transform> referenceTransform;  ///< the ship that is tracked
    plat::Ref<plat::Transform> referenceTransform2; ///< the rescue ship, tracked after the rescue switch
    float fadeStart = 10.f;                         ///< units: icebergs this far and beyond take the second colour
    float fadeEnd = 5.f;                            ///< units: icebergs this near and nearer take the first colour
    float updateInterval = 10.f;                    ///< game seconds between checks
    plat::Color settingOneColor;
    plat::Color settingTwoColor;
    plat::Color settingOneColorDAY;
    plat::Color settingTwoColorDAY;
    int baseColorID = 0, metallicID = 0, smoothnessID = 0;
    bool DN = false;                           ///< the day look is shown (written by the day/night controller)
    plat::Ref<plat::Transform> OceanCollider;  ///< "OceanCollider", kept under the ship
    plat::Ref<plat::Transform> StartTransform; ///< where the run started: this object
    float distance = 0.f;                      ///< units from the start at the last check
    float MaxDistance = 0.f;                   ///< units: the race distance
    float RaceTime = 0.f;                      ///< game seconds since the first frame
    bool Once = false;
    plat::Ref<plat::GameObject> ScoreCanvas; ///< the score screen, hidden until a run ends
    std::string playerName;
    float disableDistance = 30.f; ///< units: sea objects farther from the ship are switched off
    std::vector<plat::Ref<plat::GameObject>> SeaObject;
    bool ICEchallange1 = false;
    bool MINElevel = false;
    bool SINKlevel = false;
    plat::Ref<plat::Text> DistanceTrack; ///< the distance-to-go display (may be absent)

    NV_FIELDS(referenceTransform, referenceTransform2, fadeStart, fadeEnd, updateInterval, settingOneColor,
              settingTwoColor, settingOneColorDAY, settingTwoColorDAY, baseColorID, metallicID, smoothnessID, DN,
              OceanCollider, StartTransform, distance, MaxDistance, RaceTime, Once, ScoreCanvas, playerName,
              disableDistance, SeaObject, ICEchallange1, MINElevel, SINKlevel, DistanceTrack)
    NV_OPS(ICEsearch, SaveDistance, ResetTimer, GoToMenu, ProcessIcebergs)

    /// Gathers the sea objects and the icebergs (0.15 s after the first frame).
    void ICEsearch();
    /// Stores the last measured distance for the Loyalty Miles.
    void SaveDistance();
    /// Makes the next frame run a check.
    void ResetTimer() { timer_ = updateInterval; }
    /// Time scale 0, then the main menu.
    void GoToMenu();
    /// The iceberg look and physics by distance from the ship.
    void ProcessIcebergs();

    const std::vector<IcebergData>& icebergs() const { return icebergs_; }

protected:
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

private:
    void check();
    void finish();
    void showDistanceToGo();
    void cullSeaObjects();

    std::vector<IcebergData> icebergs_;
    float timer_ = 0.f;
    float fadeStartSqr_ = 0.f;
    float disableDistSqr_ = 0.f;
    float disableDistanceSqr_ = 0.f;
    float DTGO_ = 0.f;
    bool warnedNoShip_ = false;
};
