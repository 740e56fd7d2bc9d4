// A video splash: each copy plays its video into a render texture of its own, shown by its renderer.
#pragma once

#include "platform/Component.h"

#include <memory>

namespace plat {
class Material;
class Renderable;
class Texture;
class VideoPlayer;
} // namespace plat

class SplashVideoInstance : public plat::Component {
public:
    static constexpr const char* kTypeName = "SplashVideoInstance";

    plat::Ref<plat::VideoPlayer> videoPlayer;
    plat::Ref<plat::Renderable> targetRenderer;

    NV_FIELDS(videoPlayer, targetRenderer)

    /// The render texture this copy made (nullptr when it made none).
    const std::shared_ptr<plat::Texture>& ownTexture() const { return texture_; }

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    std::shared_ptr<plat::Texture> texture_;
    std::shared_ptr<plat::Material> instance_;
    std::shared_ptr<plat::Material> shared_; ///< what the renderer showed before the copy took over
};
