// The small toggle widgets: hide-buttons, the menu panel, the warning box, the self-hiding button, and the
// level-variant switch.
#include "gameflow/CloseButton.h"
#include "gameflow/FenmarraSettings.h"
#include "gameflow/HideButtons.h"
#include "gameflow/MoreOptions.h"
#include "gameflow/OpenMenu.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

using plat::GameObject;

namespace {
// Only the name is filled in, because the tests tell the sprites apart by name and never draw
// them.
std::shared_ptr<plat::Sprite> picture(const char* name) {
    auto s = std::make_shared<plat::Sprite>();
    s->name = name;
    return s;
}
} // namespace

TEST(HideButtons, OnePressHidesTheButtonsAndShowsOpenTheNextShowsThemAndClose) {
    test::GameWorld t;
    plat::World& w = *t.world;
    GameObject* a = &w.createObject("A");
    GameObject* gone = &w.createObject("Gone");
    GameObject& o = w.createObject("Toggle");
    // The toggle is inactive while its fields are set, so the start-up that picks the first sprite
    // sees the image and both pictures when the object is switched on.
    o.setActive(false);
    auto& image = o.addComponent<plat::Image>();
    auto& h = o.addComponent<HideButtons>();
    h.Close = picture("close");
    h.Open = picture("open");
    h.buttonImage = &image;
    h.ButtonsToHide = {a, gone};
    o.setActive(true);
    EXPECT_TRUE(h.DN);
    EXPECT_EQ(image.sprite->name, "close");
    // The list still has an entry for this object after it is destroyed. Both presses below must
    // pass over that entry and go on handling the other button.
    w.destroy(gone);
    t.frames(1);
    h.SwitchSprite();
    EXPECT_TRUE(t.log.contains("Button Pressed"));
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(image.sprite->name, "open");
    h.SwitchSprite();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(image.sprite->name, "close");
}

TEST(OpenMenu, ThePanelStartsClosedAndTogglesAndTheWarningBoxOpensAndCloses) {
    test::GameWorld t;
    plat::World& w = *t.world;
    GameObject* panel = &w.createObject("Panel");
    GameObject* warning = &w.createObject("Warning");
    auto& menu = w.createObject("Menu button").addComponent<OpenMenu>();
    menu.Menu = panel;
    auto& more = w.createObject("More").addComponent<MoreOptions>();
    more.WarningBox = warning;
    // The references were set after the components joined active objects, yet both panels are
    // closed after this frame. The hiding therefore happens in the first frame; done while the
    // component was being added, it would have found no panel to hide.
    t.frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(warning->activeSelf());
    menu.OpenMenus();
    EXPECT_TRUE(panel->activeSelf() && menu.OP);
    menu.OpenMenus();
    EXPECT_FALSE(panel->activeSelf());
    more.OpenWarningBox();
    EXPECT_TRUE(warning->activeSelf());
    more.CloseWarningBox();
    EXPECT_FALSE(warning->activeSelf());
    auto& close = w.createObject("Close me").addComponent<CloseButton>();
    // The button switches off its own object at once, so the check needs no frame.
    close.CBN();
    EXPECT_FALSE(close.gameObject().activeSelf());
}

// The enable list is applied before the disable list, which decides the fate of an object in both:
// it is shown, then hidden. Reversing the two passes would leave it visible.
TEST(FenmarraSettings, ShowsThenHidesItsListsAnObjectInBothEndsHidden) {
    test::GameWorld t;
    plat::World& w = *t.world;
    GameObject* on = &w.createObject("On");
    on->setActive(false);
    GameObject* off = &w.createObject("Off");
    GameObject* both = &w.createObject("Both");
    plat::Ref<GameObject> gone = &w.createObject("Gone"); // a handle, so that it reads absent once destroyed
    w.destroy(gone.get());
    t.frames(1);
    GameObject& o = w.createObject("Variant");
    o.setActive(false);
    auto& f = o.addComponent<FenmarraSettings>();
    f.enableObjects = {on, both, gone};
    f.disableObjects = {off, both, gone};
    // Activation alone applies both lists, with no frame stepped. The destroyed entry in each list
    // is skipped without stopping the rest.
    o.setActive(true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_FALSE(both->activeSelf());
}
