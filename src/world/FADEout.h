// The fade of the liner's wake (and of other surfaces that fade when they reach the sea): the renderer takes
// the fade material and its alpha eases to 0.05.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Material;
class Renderable;
} // namespace plat

class FADEout : public plat::Component {
public:
    static constexpr const char* kTypeName = "FADEout";
    static constexpr const char* BaseColorID = "_BaseColor";
    static constexpr float kEndAlpha = 0.05f;

    plat::Ref<plat::Renderable> targetRenderer; ///< the renderer on its own object, taken before the first frame
    float fadeTime = 0.f;                       ///< game seconds of the fade
    bool Once = true;                           ///< cleared by the first trigger contact of any kind
    plat::Ref<plat::GameObject> MainSlashes;    ///< hidden at first, shown when the sea is reached
    std::shared_ptr<plat::Material> FadeMat;    ///< the material the renderer takes when the fade starts

    NV_FIELDS(targetRenderer, fadeTime, Once, MainSlashes, FadeMat)
    NV_OPS(StartFAD)

    /// Gives the renderer the fade material and fades its alpha to 0.05 over `fadeTime`.
    void StartFAD();

protected:
    void onStart() override;
    void onTriggerEnter(const plat::Contact& contact) override;

private:
    plat::Sequence Fade();
};
