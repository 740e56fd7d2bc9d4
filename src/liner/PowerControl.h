// A standalone lights switch for one object's lit-window material, bound to on-screen controls by the scene.
#pragma once

#include "platform/Component.h"

#include <memory>
#include <vector>

namespace plat {
class Material;
class MeshRenderer;
} // namespace plat

class PowerControl : public plat::Component {
public:
    static constexpr const char* kTypeName = "PowerControl";

    std::shared_ptr<plat::Material> lightsOnMaterial;
    std::shared_ptr<plat::Material> lightsOffMaterial;
    plat::Ref<plat::MeshRenderer> targetRenderer;
    plat::Ref<plat::MeshRenderer> targetRenderer2;
    std::vector<std::shared_ptr<plat::Material>> currentMaterials;
    bool isPoweredOn = false;

    NV_FIELDS(lightsOnMaterial, lightsOffMaterial, targetRenderer, targetRenderer2, currentMaterials, isPoweredOn)
    NV_OPS(PowerOn, PowerOff, TogglePower)

    /// Puts the lit material into slot 1 of the target renderers.
    void PowerOn();
    /// Puts the dark material into slot 1 of the target renderers.
    void PowerOff();
    /// PowerOff when powered, else PowerOn.
    void TogglePower();

protected:
    void onCreate() override;

private:
    void apply(const std::shared_ptr<plat::Material>& m, bool on);
};
