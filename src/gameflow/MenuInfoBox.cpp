// The menu's message box.
#include "gameflow/MenuInfoBox.h"

#include "gameflow/SettingsKeys.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Handles.h"
#include "platform/Settings.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

using namespace plat;

namespace {
// Shows one message at a time in a shared box: EnableInfoBox sets the text and starts the hide
// sequence, and Waits keeps a second sequence from starting while one is pending.
constexpr double kShowSeconds = 4.5;
constexpr int kMilesToOpen = 30;
} // namespace

void MenuInfoBox::onStart() {
    Waits = true;
    if (IngamePlay) return;
    show(INFOBOX, false);
    show(IOSicon, false);
}

void MenuInfoBox::EnableInfoBox(const std::string& message) {
    GameObject* box = INFOBOX.get();
    Text* text = INFOBOXtext.get();
    if (!box || !text) return;
    text->text = message;
    box->setActive(true);
    playState("INFOboxMenu");
    // A message that arrives during the wait replaces the text but does not restart the clock: one
    // sent 4 s after the first is hidden about half a second later.
    if (Waits) {
        Waits = false;
        startSequence(&MenuInfoBox::hideLater);
    }
}

Sequence MenuInfoBox::hideLater() {
    co_await Wait{kShowSeconds};
    // The box may have gone during the wait; Waits is set again either way, or no later message
    // would ever be hidden.
    if (INFOBOX) {
        playState("INFOboxMenuIdle");
        show(INFOBOX, false);
    }
    Waits = true;
}

void MenuInfoBox::playState(const char* state) {
    GameObject* box = INFOBOX.get();
    if (Animator* a = box ? box->getComponent<Animator>() : nullptr) a->play(state);
}

void MenuInfoBox::ScoresResetbyUser() { EnableInfoBox("Top Scores have been reset"); }

int MenuInfoBox::milesStillNeeded(float storedTotal) {
    // The store is not checked: a negative, huge or non-finite total is held to what the menu can show.
    const float total = std::isfinite(storedTotal) ? std::clamp(storedTotal, 0.f, 3.f * kMilesToOpen) : 0.f;
    // Three stored units make one mile, and part miles are dropped: 47.9 becomes 47, then 15, so
    // 15 are still needed.
    const int shown = static_cast<int>(std::floor(total)) / 3;
    return kMilesToOpen - shown;
}

void MenuInfoBox::LOCKmessageICEchallange() {
    LoyaltyMiles = settings().getFloat(keys::LoyaltyMilesTotal);
    const int needed = milesStillNeeded(LoyaltyMiles);
    EnableInfoBox("To Unlock, Travel <size=26>" + std::to_string(needed) + "</size> more Loyalty Miles\n" +
                  "<size=18>on the open seas</size>");
}
