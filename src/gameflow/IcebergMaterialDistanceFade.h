// The race and voyage tracker of the liner scenes. Only what the sinking and the day/night look touch exists
// yet: its switched-on state and its day flag.
#pragma once

#include "gameflow/SceneNames.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

#include <string>

class IcebergMaterialDistanceFade : public plat::Component {
public:
    static constexpr const char* kTypeName = "IcebergMaterialDistanceFade";

    bool DN = false;                                ///< the day look is shown (written by the day/night controller)
    plat::Ref<plat::Transform> referenceTransform;  ///< the ship that is tracked
    plat::Ref<plat::Transform> referenceTransform2; ///< the rescue ship
    plat::Ref<plat::GameObject> ScoreCanvas;        ///< the score screen, hidden until a run ends

    NV_FIELDS(DN, referenceTransform, referenceTransform2, ScoreCanvas)
    NV_OPS(ResetTimer)
    /// Makes the next frame run a distance check (not built yet: does nothing).
    void ResetTimer() {}

protected:
    // The score screen waits hidden (the others find it by name when they wake, so it starts shown).
    void onStart() override {
        ScoreCanvas = find(names::kScoreCanvas);
        if (plat::GameObject* c = ScoreCanvas.get()) c->setActive(false);
    }
};
