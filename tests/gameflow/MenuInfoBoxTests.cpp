// The menu's message box: opening and idle states, the 4.5 s hide, the two messages, and a missing box.
#include "gameflow/MenuInfoBox.h"
#include "gameflow/SettingsKeys.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <limits>

using plat::GameObject;

namespace {

constexpr double kFrame = 1.0 / 50.0;

// The message box component sits on a holder that stays inactive until its fields are set, so its
// start-up already knows the box, the icon and the IngamePlay flag. Without a box, the scene still
// contains one, merely unassigned, and a test can see that nothing touched it.
struct Box {
    test::GameWorld t;
    MenuInfoBox* info = nullptr;
    GameObject* box = nullptr;
    GameObject* icon = nullptr;
    plat::Text* text = nullptr;
    explicit Box(bool ingame = false, bool withBox = true) {
        std::string err;
        EXPECT_TRUE(t.loadText(R"({"assets": [{"name": "States", "type": "animator", "states": [
            {"name": "INFOboxMenuIdle", "clip": {"length": 1, "curves": []}},
            {"name": "INFOboxMenu", "clip": {"length": 1, "curves": []}}]}],
          "objects": [{"name": "INFO.BOX", "components": [{"type": "Animator", "fields": {"controller": "States"}}],
                       "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
                      {"name": "Icon"}]})",
                               &err))
            << err;
        box = t.world->find("INFO.BOX");
        icon = t.world->find("Icon");
        text = box->transform().find("Text")->gameObject().getComponent<plat::Text>();
        GameObject& holder = t.world->createObject("Info");
        holder.setActive(false);
        info = &holder.addComponent<MenuInfoBox>();
        info->IngamePlay = ingame;
        if (withBox) {
            info->INFOBOX = box;
            info->INFOBOXtext = text;
        }
        info->IOSicon = icon;
        holder.setActive(true);
        t.frames(1, kFrame);
    }
    std::string state() const { return box->getComponent<plat::Animator>()->currentStateName(); }
    // Rounds to the nearest frame of 0.02 s, so 4.4 s is 220 frames even if the division lands
    // slightly below that.
    void run(double s) { t.frames(static_cast<int>(s / kFrame + 0.5), kFrame); }
};

} // namespace

// The box, text and animator state are read right after the call, so a message opens the box
// without waiting for a frame. The runs of 4.4 and 0.2 s then bracket the hide at 4.5 s.
TEST(MenuInfoBox, AMessageOpensTheBoxAndItHidesFourAndAHalfSecondsLater) {
    Box b;
    EXPECT_FALSE(b.box->activeSelf());
    EXPECT_FALSE(b.icon->activeSelf());
    b.info->ScoresResetbyUser();
    EXPECT_TRUE(b.box->activeSelf());
    EXPECT_EQ(b.text->text, "Top Scores have been reset");
    EXPECT_EQ(b.state(), "INFOboxMenu");
    b.run(4.4);
    EXPECT_TRUE(b.box->activeSelf());
    b.run(0.2);
    EXPECT_FALSE(b.box->activeSelf());
    EXPECT_EQ(b.state(), "INFOboxMenuIdle");
}

TEST(MenuInfoBox, ASecondMessageReplacesTheTextButTheBoxHidesOnTheFirstsClock) {
    Box b;
    b.info->EnableInfoBox("first");
    b.run(2);
    b.info->EnableInfoBox("second");
    EXPECT_EQ(b.text->text, "second");
    EXPECT_EQ(b.state(), "INFOboxMenu");
    // This is 4.6 s after the first message but only 2.6 s after the second. A timer restarted by
    // the second message would keep the box open until 6.5 s.
    b.run(2.6);
    EXPECT_FALSE(b.box->activeSelf());
    // Idle again: the next message gets its own 4.5 s.
    b.info->EnableInfoBox("third");
    b.run(4.4);
    EXPECT_TRUE(b.box->activeSelf());
}

TEST(MenuInfoBox, TheLockMessageCountsTheMilesStillNeeded) {
    struct Case {
        float total;
        int needed;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The stored total is divided by three and taken from 30, with the rest rounded up: 12.3 / 3 =
    // 4.1 leaves 25.9, shown as 26, and 89.9 still leaves 1. The result stays between 0 and 30,
    // and a NaN total counts as no miles travelled.
    const Case cases[] = {{12.3f, 26}, {0.f, 30}, {89.9f, 1}, {90.f, 0}, {1.0e12f, 0}, {-50.f, 30}, {nan, 30}};
    for (const Case& c : cases) EXPECT_EQ(MenuInfoBox::milesStillNeeded(c.total), c.needed) << c.total;
    Box b;
    b.t.world->settings().setFloat(keys::LoyaltyMilesTotal, 12.3f);
    b.info->LOCKmessageICEchallange();
    // The field keeps the stored total as it is; the division by three goes only into the number
    // in the message.
    EXPECT_FLOAT_EQ(b.info->LoyaltyMiles, 12.3f);
    EXPECT_EQ(b.text->text,
              "To Unlock, Travel <size=26>26</size> more Loyalty Miles\n<size=18>on the open seas</size>");
}

// With IngamePlay set, start-up hides neither the box nor the icon. With no box assigned, both
// messages and the time after them must pass without writing to the scene's text, which stays
// empty.
TEST(MenuInfoBox, InAGameSceneTheBoxIsLeftAloneAndWithoutABoxMessagesAreNoOps) {
    Box ingame(true);
    EXPECT_TRUE(ingame.box->activeSelf());
    EXPECT_TRUE(ingame.icon->activeSelf());
    Box none(false, false);
    none.info->ScoresResetbyUser();
    none.info->LOCKmessageICEchallange();
    none.run(5);
    EXPECT_EQ(none.text->text, "");
}
