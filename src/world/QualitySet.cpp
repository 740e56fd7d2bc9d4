/*
 * Each press raises a level counter and hands that level's scale and icon to one shared step, so
 * the renderer, the button and the stored setting change together.
 */
#include "world/QualitySet.h"

#include "gameflow/SettingsKeys.h"
#include "platform/Image.h"
#include "platform/Render.h"
#include "platform/Settings.h"

using namespace plat;

void QualitySet::UpdateRenderScale() {
    NumberLevel += 1.f;
    // Levels are whole numbers; a fraction (or anything past 5) changes nothing.
    if (NumberLevel == 1.f) apply(1, 1.f, sprite1);
    else if (NumberLevel == 2.f) apply(2, 1.2f, sprite2);
    else if (NumberLevel == 3.f) apply(3, 1.5f, sprite3);
    else if (NumberLevel == 4.f) apply(4, 1.75f, sprite4);
    else if (NumberLevel == 5.f) {
        // A press at level 4 makes the counter 5, which wraps to 1 before anything is applied or
        // stored.
        NumberLevel = 1.f;
        apply(1, 1.f, sprite1);
    }
}

void QualitySet::UpdateRenderScaleAtStart() {
    NumberLevel = 1.f;
    apply(1, 1.f, sprite1);
}

void QualitySet::apply(int level, float scale, const std::shared_ptr<Sprite>& icon) {
    renderer().quality().renderScale = scale;
    if (Image* button = QualityButtton.get()) button->sprite = icon;
    settings().setFloat(keys::RenderSettings, static_cast<float>(level));
}
