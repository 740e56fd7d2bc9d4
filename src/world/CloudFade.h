// Fades the clouds out while the nearest one is close to this object (the camera flying through them) and
// back in when it is clear again.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace plat {
class Material;
}

class CloudFade : public plat::Component {
public:
    static constexpr const char* kTypeName = "CloudFade";

    std::string cloudsTag = "Clouds"; ///< the tag of the clouds to fade
    float triggerDistance = 10.f;     ///< nearer than this to a cloud, the clouds fade out, units
    float fadeSpeed = 1.f;            ///< alpha change per game second

    NV_FIELDS(cloudsTag, triggerDistance, fadeSpeed)

    /// The cloud nearest to this object (the first of equals), or nullptr when there are none.
    plat::GameObject* GetClosestCloud() const;
    float alpha() const { return currentAlpha; }

protected:
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    std::vector<plat::Ref<plat::GameObject>> clouds;
    // Each cloud renderer's own copy, held weakly: the copy goes with its cloud.
    std::vector<std::weak_ptr<plat::Material>> cloudMaterials;
    float currentAlpha = 1.f;
};
