// The planar probe: the mirror camera and one texture per viewing camera, made at the first notification,
// sized by the quality level and released (global texture first) when switched off or when a viewer goes;
// the skip rules; the old layout's values folded in.
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Render.h"
#include "platform/Texture.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/PlanarReflectionsProbe.h"

#include <gtest/gtest.h>

using PR::PlanarReflectionsProbe;

namespace {

// Builds a world with a main camera and a probe, runs frames and reads back what the probe made:
// its mirror camera, one texture per viewer and the texture published globally. Both objects exist
// before a frame runs, so the first frames(1) is the probe's first chance to see a camera. Tests
// change the probe or the viewer between frames and look at the effect after the next one. The
// last two need no frame: they call the size functions and the folding of old values directly.
struct Mirror {
    test::GameWorld t;
    PlanarReflectionsProbe* probe = nullptr;
    plat::Camera* viewer = nullptr;
    explicit Mirror(float viewerHeight = 1.f) {
        auto& cam = t.world->createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, viewerHeight, -5});
        viewer = &cam.addComponent<plat::Camera>();
        auto& o = t.world->createObject("REFLECTION.MAX");
        probe = &o.addComponent<PlanarReflectionsProbe>();
        // Low stands for a scale of one half, which the width check in the first test relies on.
        probe->quality = PlanarReflectionsProbe::QualityLevel::Low;
    }
    // The fixture leaves textureSlot at its default, so the probe has to publish under the name
    // ending in 1.
    std::shared_ptr<plat::Texture> published() const {
        return t.world->renderer().globalTexture("_PlanarReflectionsTex1");
    }
};

TEST(PlanarProbe, MirrorCameraAndTextureMadeAtTheFirstFrameAndPublished) {
    Mirror m;
    m.t.frames(1);
    plat::Camera* mirror = m.probe->MirrorCamera();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->cameraType, plat::CameraType::Reflection);
    EXPECT_FALSE(mirror->enabled());
    EXPECT_EQ(m.t.world->find(mirror->gameObject().name()), nullptr) << "the mirror is hidden from the scene";
    auto tex = m.probe->TextureFor(*m.viewer);
    ASSERT_NE(tex, nullptr);
    // Integer division agrees with TextureSide only for suitable widths: a viewer 1919 wide would
    // give 959 here but 960 from the probe.
    EXPECT_EQ(tex->width(), m.viewer->pixelWidth() / 2);
    EXPECT_EQ(m.published(), tex);
    EXPECT_NEAR(mirror->transform().position().y, -1.f, 1e-4f) << "as far below the plane as the viewer is above";
    EXPECT_GE(m.t.world->renderer().cameraRenders(), 1);
    m.t.frames(1);
    EXPECT_EQ(m.probe->TextureFor(*m.viewer), tex) << "reused while the size holds";
}

TEST(PlanarProbe, ACameraOnOrJustAboveThePlaneGetsNoReflection) {
    // Just above, on and below the plane. The fixture's usual height of 1 does reflect, so the
    // cut-off lies somewhere between 0.02 and 1.
    for (float h : {0.02f, 0.f, -1.f}) {
        Mirror m(h);
        m.t.frames(1);
        EXPECT_EQ(m.probe->TextureFor(*m.viewer), nullptr) << h;
        EXPECT_EQ(m.published(), nullptr);
    }
}

TEST(PlanarProbe, SwitchedOffItClearsTheGlobalTextureAndGivesEverythingBack) {
    Mirror m;
    m.t.frames(1);
    // No frame runs before the checks, so the release has to happen inside setEnabled(false).
    m.probe->setEnabled(false);
    EXPECT_EQ(m.published(), nullptr) << "nothing samples a released texture";
    EXPECT_EQ(m.probe->MirrorCamera(), nullptr);
    EXPECT_EQ(m.probe->TextureCount(), 0u);
    m.probe->setEnabled(true);
    m.t.frames(1);
    EXPECT_NE(m.probe->MirrorCamera(), nullptr) << "made again at the next camera";
    EXPECT_NE(m.published(), nullptr);
}

TEST(PlanarProbe, AResizeReplacesTheTextureAndADestroyedViewerLosesIts) {
    Mirror m;
    auto& second = m.t.world->createObject("Second Camera");
    second.transform().setPosition({1, 2, -5});
    auto* other = &second.addComponent<plat::Camera>();
    m.t.frames(1);
    EXPECT_EQ(m.probe->TextureCount(), 2u);
    auto kept = m.probe->TextureFor(*other);
    auto old = m.probe->TextureFor(*m.viewer);
    // Half the width changes the size the texture needs. The second camera keeps its size and so
    // must keep its texture.
    m.viewer->rect = {0.f, 0.f, 0.5f, 1.f};
    m.t.frames(1);
    EXPECT_NE(m.probe->TextureFor(*m.viewer), old);
    EXPECT_EQ(m.probe->TextureFor(*other), kept);
    // The viewer is not touched after this; the one texture left at the end belongs to the second
    // camera.
    m.t.world->destroy(&m.viewer->gameObject());
    m.t.frames(2);
    EXPECT_EQ(m.probe->TextureCount(), 1u);
}

TEST(PlanarProbe, IgnoredReflectionAndOverlayCamerasAreSkipped) {
    Mirror m;
    // Ignoring a camera twice and ignoring null must both be accepted.
    m.probe->IgnoreCamera(m.viewer);
    m.probe->IgnoreCamera(m.viewer);
    m.probe->IgnoreCamera(nullptr);
    EXPECT_TRUE(m.probe->IsIgnoring(m.viewer));
    m.t.frames(1);
    EXPECT_EQ(m.probe->TextureCount(), 0u);
    // One reason to skip is lifted as the next is set, so each zero count tests a different rule.
    m.probe->UnignoreCamera(m.viewer);
    m.viewer->renderType = plat::CameraRenderType::Overlay;
    m.t.frames(1);
    EXPECT_EQ(m.probe->TextureCount(), 0u);
    m.viewer->renderType = plat::CameraRenderType::Base;
    m.viewer->cameraType = plat::CameraType::Reflection;
    m.t.frames(1);
    EXPECT_EQ(m.probe->TextureCount(), 0u);
    m.viewer->cameraType = plat::CameraType::Game;
    m.probe->ClearIgnoredList();
    // With no reason left the same camera gets its texture, which shows that the zeros came from
    // the skip rules and not from an idle probe.
    m.t.frames(1);
    EXPECT_EQ(m.probe->TextureCount(), 1u);
}

TEST(PlanarProbe, TextureSidesScaleRoundHalvesToEvenAndNeverGoBelowEight) {
    using Q = PlanarReflectionsProbe::QualityLevel;
    // Half of 1919 is 959.5, a tie whose even neighbour is 960; truncation would give 959.
    EXPECT_EQ(PlanarReflectionsProbe::TextureSide(PlanarReflectionsProbe::QualityToScale(Q::Low), 1919), 960);
    EXPECT_EQ(PlanarReflectionsProbe::TextureSide(PlanarReflectionsProbe::QualityToScale(Q::Low), 1080), 540);
    EXPECT_EQ(PlanarReflectionsProbe::TextureSide(PlanarReflectionsProbe::QualityToScale(Q::VeryLow), 30), 8);
    EXPECT_EQ(PlanarReflectionsProbe::TextureSide(PlanarReflectionsProbe::QualityToScale(Q::VeryLow), 20), 8);
    EXPECT_FLOAT_EQ(PlanarReflectionsProbe::QualityToScale(Q::Medium), 0.75f);
    EXPECT_FLOAT_EQ(PlanarReflectionsProbe::QualityToScale(Q::Max), 1.f);
}

TEST(PlanarProbe, OldLayoutValuesAreFoldedIn) {
    test::GameWorld t;
    auto& probe = t.world->createObject("P").addComponent<PlanarReflectionsProbe>();
    probe._legacyTargetId = 3;
    // 0.6 lies between the scales of Low (0.5) and Medium (0.75) and is nearer to Low.
    probe._legacyQuality = 0.6f;
    probe.ValidateStoredValues();
    EXPECT_EQ(probe.textureSlot, PlanarReflectionsProbe::TextureSlot::ID3);
    EXPECT_EQ(probe.GlobalTextureName(), "_PlanarReflectionsTex3");
    EXPECT_EQ(probe.quality, PlanarReflectionsProbe::QualityLevel::Low);
    // 0 and -1 mark the old fields as used up, so a later validation does not fold them in again.
    // The value of 1.5 set next is above the largest scale, 1, and ends at Max.
    EXPECT_EQ(probe._legacyTargetId, 0);
    EXPECT_FLOAT_EQ(probe._legacyQuality, -1.f);
    probe._legacyQuality = 1.5f;
    probe.ValidateStoredValues();
    EXPECT_EQ(probe.quality, PlanarReflectionsProbe::QualityLevel::Max);
}

} // namespace
