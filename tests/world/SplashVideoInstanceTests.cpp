// The video splash: a render texture of its own per copy, shown through the renderer's own material, and
// released with its object.
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Texture.h"
#include "platform/VideoPlayer.h"
#include "support/EffectsWorld.h"
#include "world/SplashVideoInstance.h"

#include <gtest/gtest.h>

namespace {

// Sets up an inactive video splash whose player, renderer and material are wired together as a
// template. Tests either instantiate copies of it or activate it directly; activation is when the
// component makes its texture, points the player and the renderer's material at it and starts
// playback. The 256 by 128 scene target supplies only the size. With playOnAwake off, a playing
// video can only have been started by the component.
struct VideoSplash {
    test::EffectsWorld t;
    std::shared_ptr<plat::Material> shared = std::make_shared<plat::Material>("Unlit");
    std::shared_ptr<plat::Texture> sceneTarget = plat::Texture::renderTarget(256, 128);
    plat::GameObject* original = nullptr;
    explicit VideoSplash(bool withTarget = true) {
        plat::GameObject& o = t.object("Splash.Video");
        original = &o;
        auto& player = o.addComponent<plat::VideoPlayer>();
        player.playOnAwake = false;
        player.clip = std::make_shared<plat::VideoClip>();
        player.clip->frameCount = 30;
        if (withTarget) player.targetTexture = sceneTarget;
        auto& mr = o.addComponent<plat::MeshRenderer>();
        mr.materials = {shared};
        auto& vi = o.addComponent<SplashVideoInstance>();
        vi.videoPlayer = &player;
        vi.targetRenderer = &mr;
    }
};

} // namespace

TEST(SplashVideoInstance, EachCopyPlaysIntoARenderTextureOfItsOwn) {
    VideoSplash v;
    plat::GameObject* a = v.t.world->instantiate(*v.original, {0, 0, 0}, plat::identityQuat());
    plat::GameObject* b = v.t.world->instantiate(*v.original, {1, 0, 0}, plat::identityQuat());
    a->setActive(true);
    b->setActive(true);
    std::shared_ptr<plat::Texture> ta, tb;
    for (plat::GameObject* o : {a, b}) {
        // Everything is looked up on the copy itself, which also proves that the component's
        // references lead to the copy's own player and renderer and not to the template's.
        auto* vi = o->getComponent<SplashVideoInstance>();
        auto* player = o->getComponent<plat::VideoPlayer>();
        auto* mr = o->getComponent<plat::MeshRenderer>();
        const auto& tex = vi->ownTexture();
        ASSERT_TRUE(tex);
        EXPECT_TRUE(tex->isRenderTarget());
        EXPECT_FALSE(tex->hasDepthBuffer());
        EXPECT_EQ(tex->width(), 256);
        EXPECT_EQ(tex->height(), 128);
        EXPECT_EQ(player->targetTexture, tex);
        EXPECT_TRUE(player->isPlaying());
        EXPECT_TRUE(mr->ownsMaterial(0));
        EXPECT_EQ(mr->sharedMaterial()->getTexture("_MainTex"), tex);
        (o == a ? ta : tb) = tex;
    }
    // Two splashes sharing one texture would show each other's frames.
    EXPECT_NE(ta, tb);
    EXPECT_EQ(v.shared->getTexture("_MainTex"), nullptr) << "the shared material is untouched";
}

TEST(SplashVideoInstance, TheTextureAndMaterialCopyAreReleasedWithTheObject) {
    VideoSplash v;
    v.original->setActive(true);
    auto* mr = v.original->getComponent<plat::MeshRenderer>();
    // Weak pointers watch the texture and the material without keeping them alive; a shared
    // pointer held here would make the expiry checks fail.
    std::weak_ptr<plat::Texture> tex = v.original->getComponent<SplashVideoInstance>()->ownTexture();
    // Read after activation, so this is the renderer's own copy. The fixture keeps the original
    // material alive, so only the copy can expire.
    std::weak_ptr<plat::Material> inst = mr->sharedMaterial();
    ASSERT_FALSE(tex.expired());
    v.t.world->destroy(v.original);
    // Destruction is given one frame to complete before the pointers are checked.
    v.t.frames(1, test::EffectsWorld::kFrame);
    EXPECT_TRUE(tex.expired());
    EXPECT_TRUE(inst.expired());
}

TEST(SplashVideoInstance, WithoutATargetTextureItSkipsWithAWarning) {
    VideoSplash v(false);
    v.original->setActive(true);
    auto* vi = v.original->getComponent<SplashVideoInstance>();
    EXPECT_FALSE(vi->ownTexture());
    EXPECT_FALSE(v.original->getComponent<plat::VideoPlayer>()->isPlaying());
    // The component gives up before touching the renderer, so the shared material stays in place,
    // and the warning is logged exactly once.
    EXPECT_FALSE(v.original->getComponent<plat::MeshRenderer>()->ownsMaterial(0));
    EXPECT_EQ(v.t.lines("SplashVideoInstance: no video player with a target texture").size(), 1u);
}
