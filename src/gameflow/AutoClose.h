// A self-closing tab of the menu: closing it turns the menu scene to the day look, flips the day/night icon
// and shows the advert box.
#pragma once

#include "platform/Component.h"

class AutoClose : public plat::Component {
public:
    static constexpr const char* kTypeName = "AutoClose";

    plat::Ref<plat::GameObject> MainTab;         ///< the tab to close
    bool AutoCloseTab = false;                   ///< close by itself after AutoColseTime
    float AutoColseTime = 0.f;                   ///< game seconds
    plat::Ref<plat::GameObject> DayNightControl; ///< the menu scene's day/night control object
    plat::Ref<plat::GameObject> DayNightsprites; ///< carrier of the day/night icon
    bool NODayNightCheck = false;                ///< close without touching the look, the icon or the advert
    plat::Ref<plat::GameObject> LocalAD;         ///< the advert box

    NV_FIELDS(MainTab, AutoCloseTab, AutoColseTime, DayNightControl, DayNightsprites, NODayNightCheck, LocalAD)
    NV_OPS(CloseTab)

    /// Closes the tab.
    void CloseTab();

protected:
    void onEnable() override;

private:
    plat::Sequence closeLater();
};
