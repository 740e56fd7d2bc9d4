// A funnel piece that picks its day or night funnel material whenever it is switched on (dark funnels
// after the hull has split at night, since the lights are out).
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Material;
class MeshRenderer;
class SkinnedMeshRenderer;
} // namespace plat

class CheckDNight : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckDNight";

    plat::Ref<plat::GameObject> DAYNIGHT; ///< the day/night controller's object, found at each switch-on
    plat::Ref<plat::MeshRenderer> Funnalbit1;
    plat::Ref<plat::SkinnedMeshRenderer> Funnalbit2;
    plat::Ref<plat::GameObject> SHIPsplit; ///< the hull-split marker, found at each switch-on
    std::shared_ptr<plat::Material> FunnelDay;
    std::shared_ptr<plat::Material> FunnelNight;
    std::shared_ptr<plat::Material> FunnelDayFQ;
    std::shared_ptr<plat::Material> FunnelNightFQ;
    bool FenmarraLevel = false;

    NV_FIELDS(DAYNIGHT, Funnalbit1, Funnalbit2, SHIPsplit, FunnelDay, FunnelNight, FunnelDayFQ, FunnelNightFQ,
              FenmarraLevel)

protected:
    void onEnable() override;

private:
    void give(const std::shared_ptr<plat::Material>& m);
};
