// The menu's message box: shows a short message with its opening animation and hides it 4.5 s later.
#pragma once

#include "platform/Component.h"

#include <string>

namespace plat {
class Text;
}

class MenuInfoBox : public plat::Component {
public:
    static constexpr const char* kTypeName = "MenuInfoBox";

    bool IngamePlay = false;             ///< used inside a game scene: the box is left alone at start
    plat::Ref<plat::GameObject> INFOBOX; ///< the box, with the states "INFOboxMenu" and "INFOboxMenuIdle"
    plat::Ref<plat::Text> INFOBOXtext;   ///< the box's text
    float LoyaltyMiles = 0.f;            ///< the stored total read for the remaining-miles message
    plat::Ref<plat::GameObject> IOSicon; ///< hidden at start in the menu

    NV_FIELDS(IngamePlay, INFOBOX, INFOBOXtext, LoyaltyMiles, IOSicon)
    NV_OPS(ScoresResetbyUser, LOCKmessageICEchallange)

    /// Shows `message` in the box.
    void EnableInfoBox(const std::string& message);
    /// "Top Scores have been reset".
    void ScoresResetbyUser();
    /// How many Loyalty Miles are still needed to open the iceberg challenge.
    void LOCKmessageICEchallange();

    /// The miles still missing to 30 for a stored total (a whole number, 0 to 30).
    static int milesStillNeeded(float storedTotal);

protected:
    void onStart() override;

private:
    plat::Sequence hideLater();
    void playState(const char* state);

    bool Waits = true; // no hide sequence is pending
};
