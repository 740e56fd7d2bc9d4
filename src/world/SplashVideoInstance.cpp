// The video splash's own render texture.
#include "world/SplashVideoInstance.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Renderable.h"
#include "platform/Texture.h"
#include "platform/VideoPlayer.h"

using namespace plat;

void SplashVideoInstance::onCreate() {
    VideoPlayer* player = videoPlayer.get();
    auto current = player ? std::dynamic_pointer_cast<Texture>(player->targetTexture) : nullptr;
    // A target that is missing or of another texture type ends here with the members still empty,
    // which leaves onDestroy nothing to undo.
    if (!current) {
        log().warning("SplashVideoInstance: no video player with a target texture on \"" + gameObject().name() +
                      "\"; the video splash is skipped");
        return;
    }
    // Matches the size of the target it replaces, but belongs to this copy alone, so several
    // splashes do not draw over each other.
    texture_ = Texture::renderTarget(current->width(), current->height(), false);
    player->targetTexture = texture_;
    if (Renderable* r = targetRenderer.get()) {
        // Must be read before material(), which puts a private copy on the renderer; afterwards
        // the original could no longer be restored.
        shared_ = r->sharedMaterial();
        instance_ = r->material();
        if (instance_) instance_->setTexture("_MainTex", texture_);
    }
    player->play();
}

// The texture and the material copy live only as long as this splash.
void SplashVideoInstance::onDestroy() {
    // Player and renderer are reset only if they still hold what this splash gave them, so a later
    // assignment by other code survives.
    if (VideoPlayer* player = videoPlayer.get())
        if (texture_ && player->targetTexture == texture_) player->targetTexture = nullptr;
    if (Renderable* r = targetRenderer.get())
        if (instance_ && r->sharedMaterial() == instance_) r->setSharedMaterial(shared_);
    if (instance_) instance_->setTexture("_MainTex", nullptr);
    instance_.reset();
    shared_.reset();
    texture_.reset();
}
