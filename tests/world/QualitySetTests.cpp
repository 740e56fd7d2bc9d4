// The render-scale button: presses step 1, 2, 3, 4 and back to 1 with their scales, icons and stored level.
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "support/GameWorld.h"
#include "world/QualitySet.h"

#include <gtest/gtest.h>

// Presses the button through a full cycle and checks after each press that the render scale, the
// icon and the stored level agree. It then gives the button a level that is not a whole number,
// and finally restores the level and scale through the start-up call.
TEST(QualitySet, PressesCycleTheRenderScaleAndStoreTheLevel) {
    test::GameWorld t;
    auto& o = t.world->createObject("Button.RenderScale");
    auto& image = o.addComponent<plat::Image>();
    auto& q = o.addComponent<QualitySet>();
    q.QualityButtton = &image;
    q.sprite1 = std::make_shared<plat::Sprite>(), q.sprite2 = std::make_shared<plat::Sprite>();
    q.sprite3 = std::make_shared<plat::Sprite>(), q.sprite4 = std::make_shared<plat::Sprite>();
    struct Step {
        float scale;
        std::shared_ptr<plat::Sprite> icon;
        float stored;
    };
    // The fifth step repeats the first to check the wrap from 4 back to 1. Each icon is a separate
    // object, so comparing pointers is enough to tell them apart.
    const Step steps[] = {
        {1.f, q.sprite1, 1}, {1.2f, q.sprite2, 2}, {1.5f, q.sprite3, 3}, {1.75f, q.sprite4, 4}, {1.f, q.sprite1, 1}};
    for (const Step& s : steps) {
        q.UpdateRenderScale();
        EXPECT_FLOAT_EQ(t.world->renderer().quality().renderScale, s.scale);
        EXPECT_EQ(image.sprite, s.icon);
        EXPECT_FLOAT_EQ(t.world->settings().getFloat("RenderSettings#"), s.stored);
    }
    EXPECT_FLOAT_EQ(q.NumberLevel, 1.f);
    q.NumberLevel = 2.5f; // a fraction changes nothing
    // None of the four levels uses 0.7, so any write by the press would show.
    t.world->renderer().quality().renderScale = 0.7f;
    q.UpdateRenderScale();
    EXPECT_FLOAT_EQ(t.world->renderer().quality().renderScale, 0.7f);
    // The last whole level stored was 1, so the start-up call must replace the fractional 2.5 and
    // bring the scale back from 0.7 to 1.
    q.UpdateRenderScaleAtStart();
    EXPECT_FLOAT_EQ(q.NumberLevel, 1.f);
    EXPECT_FLOAT_EQ(t.world->renderer().quality().renderScale, 1.f);
}
