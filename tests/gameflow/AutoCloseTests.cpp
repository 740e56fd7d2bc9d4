// The welcome tab that closes itself, the day/night icon it flips and the advert box it shows.
#include "gameflow/AutoClose.h"
#include "gameflow/SpriteChange.h"
#include "gameflow/localAD.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "support/GameWorld.h"
#include "world/DayNight.h"

#include <gtest/gtest.h>

#include <map>

using plat::GameObject;

namespace {

// Builds a small world with a tab, an icon, an advert and a day/night control, closes the tab by a
// direct call or by letting its time run out, and checks what changed on the others. `Tab` does
// the wiring in its constructor, and the tests then step it in frames of 0.02 s. The last test
// works without `Tab` and shows an advert box many times with seeded random draws.
constexpr double kFrame = 1.0 / 50.0;

// Makes a sprite that carries just a name, which the tests compare to tell the pictures apart.
std::shared_ptr<plat::Sprite> picture(const char* name) {
    auto s = std::make_shared<plat::Sprite>();
    s->name = name;
    return s;
}

// With `wired` false the closer gets its tab but not the day/night control, icon or advert. The
// pointers refer to objects created in the world of `t`.
struct Tab {
    test::GameWorld t;
    GameObject *tab, *icon, *advert;
    AutoClose* closer = nullptr;
    SpriteChange* sprites = nullptr;
    DayNight* dayNight = nullptr;
    plat::Image* iconImage = nullptr;
    explicit Tab(bool autoClose, bool wired = true) {
        plat::World& w = *t.world;
        dayNight = &w.createObject("DAY NIGHT CONTROL" + std::string(35, '.')).addComponent<DayNight>();
        icon = &w.createObject("Icon");
        // The icon is off while its components are added and filled, so the pictures are in place
        // before it becomes active. The tab below is handled the same way.
        icon->setActive(false);
        iconImage = &icon->addComponent<plat::Image>();
        sprites = &icon->addComponent<SpriteChange>();
        sprites->Sun = picture("sun");
        sprites->Moon = picture("moon");
        sprites->buttonImage = iconImage;
        icon->setActive(true);
        advert = &w.createObject("Advert");
        advert->setActive(false);
        tab = &w.createObject("Tab");
        tab->setActive(false);
        closer = &tab->addComponent<AutoClose>();
        closer->MainTab = tab;
        closer->AutoCloseTab = autoClose;
        closer->AutoColseTime = 3.f;
        if (wired) {
            closer->DayNightControl = &dayNight->gameObject();
            closer->DayNightsprites = icon;
            closer->LocalAD = advert;
        }
        tab->setActive(true);
        t.frames(1, kFrame);
    }
    // Adding 0.5 rounds to the nearest whole frame: 2.9 s is 145 frames and 0.2 s is 10, even if
    // the division falls slightly short.
    void run(double s) { t.frames(static_cast<int>(s / kFrame + 0.5), kFrame); }
};

} // namespace

TEST(AutoClose, ClosingTurnsTheDayLookOnFlipsTheIconAndShowsTheAdvert) {
    Tab tab(false);
    EXPECT_EQ(tab.iconImage->sprite->name, "sun");
    tab.dayNight->DN = true;
    tab.closer->CloseTab();
    EXPECT_FALSE(tab.tab->activeSelf());
    EXPECT_TRUE(tab.advert->activeSelf());
    EXPECT_EQ(tab.iconImage->sprite->name, "moon"); // the first flip shows the moon
    EXPECT_FALSE(tab.sprites->DN);
    EXPECT_TRUE(tab.dayNight->DN); // cleared, then flipped by the day/night switch to the day look
}

TEST(AutoClose, AReShownTabClosesItselfAgainAfterItsTime) {
    Tab tab(true);
    // With the frame run by the constructor this reaches 2.92 s, just under the closing time of 3
    // s; the next 10 frames pass it.
    tab.run(2.9);
    EXPECT_TRUE(tab.tab->activeSelf());
    tab.run(0.2);
    EXPECT_FALSE(tab.tab->activeSelf());
    // The time counts afresh from here, so the tab must stay open for another 2.9 s.
    tab.tab->setActive(true);
    tab.run(2.9);
    EXPECT_TRUE(tab.tab->activeSelf());
    tab.run(0.2);
    EXPECT_FALSE(tab.tab->activeSelf());
    EXPECT_EQ(tab.iconImage->sprite->name, "sun"); // flipped twice
}

TEST(AutoClose, WithoutItsObjectsOrWithTheDayCheckOffOnlyTheTabCloses) {
    Tab bare(false, false);
    bare.closer->CloseTab();
    EXPECT_FALSE(bare.tab->activeSelf());
    Tab noCheck(false);
    // Here the objects are wired, so the unchanged advert and icon are due to this flag alone.
    noCheck.closer->NODayNightCheck = true;
    noCheck.closer->CloseTab();
    EXPECT_FALSE(noCheck.advert->activeSelf());
    EXPECT_EQ(noCheck.iconImage->sprite->name, "sun");
}

TEST(localAD, EachShowingDrawsOneOfTwoPicturesThreeTimesInFiveTheFirst) {
    test::GameWorld t;
    // A fixed seed makes the 500 draws repeatable.
    t.world->random().setSeed(3);
    GameObject& box = t.world->createObject("Advert");
    box.setActive(false);
    auto& image = t.world->createObject("Picture").addComponent<plat::Image>();
    auto& text = t.world->createObject("Words").addComponent<plat::Text>();
    auto& ad = box.addComponent<localAD>();
    ad.MainADimage = &image;
    ad.TextMain = &text;
    ad.Sprite1 = picture("one");
    ad.Sprite2 = picture("two");
    ad.text1 = "first";
    ad.text2 = "second";
    std::map<int, int> draws;
    for (int i = 0; i < 500; ++i) {
        box.setActive(true);
        const int mix = static_cast<int>(ad.MIX);
        ++draws[mix];
        // Draws 1 to 3 give the first picture and text, 4 and 5 the second.
        EXPECT_EQ(image.sprite->name, mix <= 3 ? "one" : "two");
        EXPECT_EQ(text.text, mix <= 3 ? "first" : "second");
        box.setActive(false);
    }
    // Five different whole numbers with 1 the lowest and 5 the highest can only be 1 to 5, so each
    // value came up.
    EXPECT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws.begin()->first, 1);
    EXPECT_EQ(draws.rbegin()->first, 5);
}
