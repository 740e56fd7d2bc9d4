// The wash mesh that takes its day or night material once, before its first frame.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Material;
class SkinnedMeshRenderer;
} // namespace plat

class CheckDNightmat : public plat::Component {
public:
    static constexpr const char* kTypeName = "CheckDNightmat";

    plat::Ref<plat::GameObject> DAYNIGHT; ///< the day/night controller's object, found before the first frame
    plat::Ref<plat::SkinnedMeshRenderer> WashMain;
    std::shared_ptr<plat::Material> WASHday;
    std::shared_ptr<plat::Material> WASHnight;

    NV_FIELDS(DAYNIGHT, WashMain, WASHday, WASHnight)

protected:
    void onStart() override;
};
