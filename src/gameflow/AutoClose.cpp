// The menu's self-closing tab.
#include "gameflow/AutoClose.h"

#include "gameflow/SpriteChange.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "world/DayNight.h"

using namespace plat;

namespace {
// Closes a menu tab on a call to CloseTab(), or by a timed sequence started on enable that ends in
// the same method. Unless NODayNightCheck is set, it also resets the day/night look, flips the
// icon and shows the advert, skipping a missing control or icon.
template <class T> T* componentOf(const Ref<GameObject>& o) {
    GameObject* g = o.get();
    return g ? g->getComponent<T>() : nullptr;
}
} // namespace

void AutoClose::onEnable() {
    if (AutoCloseTab) startSequence(&AutoClose::closeLater);
}

Sequence AutoClose::closeLater() {
    co_await Wait{AutoColseTime};
    CloseTab();
}

void AutoClose::CloseTab() {
    if (!NODayNightCheck) {
        if (auto* dayNight = componentOf<DayNight>(DayNightControl)) {
            // The flag is cleared first, so DAYNIGHT() already runs with DN false.
            dayNight->DN = false;
            dayNight->DAYNIGHT();
        }
        if (auto* icon = componentOf<SpriteChange>(DayNightsprites)) icon->SwitchSprite();
        show(LocalAD, true);
    }
    show(MainTab, false);
}
