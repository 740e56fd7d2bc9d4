// Cheap blob shadows under the walking passengers at night: a fixed pool of sprite shadows laid under each
// passenger, one per nearby port light, pointing away from the light and stretched and faded with distance.
#pragma once

#include "platform/Component.h"

#include <optional>
#include <vector>

namespace plat {
class SpriteRenderer;
}

class DynamicShaddow : public plat::Component {
public:
    static constexpr const char* kTypeName = "DynamicShaddow";

    plat::Ref<plat::GameObject> shadowTemplate; ///< one blob shadow with a sprite renderer on itself or a child
    int maxShadows = 100;                       ///< pool size and the most shadows shown a frame
    float maxDistance = 0.1f;                   ///< light distance at which a shadow has faded out
    bool shadowsEnabled = true;                 ///< written by the port lights
    bool disableUpdate = false;                 ///< switch off right after building the pool

    NV_FIELDS(shadowTemplate, maxShadows, maxDistance, shadowsEnabled, disableUpdate)
    NV_OPS(RefreshMen, DisableAllShadows)

    /// Finds the passengers again (every 2 s).
    void RefreshMen();
    /// Hides every shown shadow of the pool.
    void DisableAllShadows();
    /// Lays shadow number `index` under a passenger for one light; advances `index` when it placed one.
    void ApplyShadow(plat::Vec3 man, plat::Transform* light, float distanceSqr, int& index);

    /// The pooled shadows, in creation order (tests and dumps).
    const std::vector<plat::Ref<plat::GameObject>>& Pool() const { return shadowPool; }

protected:
    void onStart() override;
    void onFrame() override;

private:
    void findLights();
    void buildPool();
    void hideFrom(std::size_t first);
    void readLights();
    void layShadow(plat::Vec3 man, int light, float distanceSqr, int& index);
    void placeShadow(plat::Vec3 man, plat::Transform* light, plat::Vec3 lightPosition, float distanceSqr, int& index);

    struct LitSource {
        plat::Transform* light;
        plat::Vec3 position;
    };

    std::vector<plat::Ref<plat::Transform>> LightSources;
    plat::Ref<plat::Transform> mainControl; // "Norvessa3", whose roll tilts the shadows
    std::vector<plat::Ref<plat::GameObject>> shadowPool;
    std::vector<plat::Ref<plat::SpriteRenderer>> renderers;
    std::vector<plat::Vec3> originalScales;
    std::vector<plat::Vec3> originalChildRotations;
    std::vector<plat::Ref<plat::Transform>> spriteChildren;
    std::vector<plat::Ref<plat::GameObject>> men;
    float maxDistanceSqr = 0.f;
    std::vector<LitSource> lights_; // this frame's live port lights and their positions
    std::optional<float> rootRoll_; // this frame's roll of the liner, once a shadow needed it
    void tilt(plat::Transform& child, plat::Vec3 euler);
    plat::Vec3 tiltEuler_{0.f}; // the last lean worked out and its rotation
    plat::Quat tiltRotation_{1.f, 0.f, 0.f, 0.f};
    bool tiltValid_ = false;
};
