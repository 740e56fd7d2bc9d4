// The menu's plain buttons: each loader loads its scene, the page buttons open web pages, quit quits.
#include "gameflow/MenuControl.h"
#include "gameflow/MenuLoad.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/SceneLibrary.h"
#include "platform/Settings.h"
#include "platform/World.h"
#include "platform/backend/null/AppNull.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Builds a menu world on four empty scene files, so a load can succeed without the game's real
// scenes. The controls are added after MenuMain is loaded, so they live in that scene.
struct Menu {
    test::GameWorld t;
    MenuControl* control = nullptr;
    MenuLoad* loads = nullptr;
    Menu() {
        const std::string dir = t.tempDir() + "/menu-load-scenes";
        std::filesystem::create_directories(dir);
        for (const char* name : {"MenuMain", "MainVolcano", "HandsDemoScene", "HandGestures"})
            std::ofstream(dir + "/" + name + ".json") << R"({"objects": []})";
        t.world->setSceneLibrary(std::make_unique<plat::SceneLibrary>(dir));
        std::string err;
        EXPECT_TRUE(t.world->loadScene("MenuMain", &err)) << err;
        plat::GameObject& o = t.world->createObject("Buttons");
        control = &o.addComponent<MenuControl>();
        loads = &o.addComponent<MenuLoad>();
        t.frames(1);
    }
};

} // namespace

TEST(MenuLoad, EachLoaderLoadsItsScene) {
    using Op = void (*)(Menu&);
    // The operation is a plain function pointer, so the lambdas below cannot capture; they get the
    // menu as their argument.
    struct Case {
        const char* scene;
        Op press;
    };
    const Case cases[] = {
        {"HandsDemoScene", [](Menu& m) { m.loads->LoadDemo(); }},
        {"HandGestures", [](Menu& m) { m.loads->LoadDemo2(); }},
        {"MainVolcano", [](Menu& m) { m.loads->LoadVol(); }},
        {"MainVolcano", [](Menu& m) { m.control->StartVolSim(); }},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh menu, because the press leaves MenuMain. It also keeps the two
        // MainVolcano rows apart: the second cannot pass on the scene left by the first.
        Menu m;
        c.press(m);
        // The scene name is read after one frame, which gives the requested load time to take
        // effect.
        m.t.frames(1);
        EXPECT_EQ(m.t.world->activeSceneName(), c.scene);
    }
}

TEST(MenuControl, PagesOpenFromSettingsOrTheirDefaultsTheScreenStaysAwakeAndQuitQuits) {
    Menu m;
    auto* app = dynamic_cast<plat::AppNull*>(&m.t.world->app());
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->keepAwake());
    m.control->YouTube();
    m.control->VR();
    // Only the privacy address is stored. The other two pages are expected to open the addresses
    // in the component's own fields.
    m.t.world->settings().setString(MenuControl::kPrivacyKey, "https://example.org/privacy-policy");
    m.control->PrivacyPol();
    ASSERT_EQ(app->openedUrls.size(), 3u);
    EXPECT_EQ(app->openedUrls[0], m.control->VideoChannelURL);
    EXPECT_EQ(app->openedUrls[1], m.control->VideoPageURL);
    EXPECT_EQ(app->openedUrls[2], "https://example.org/privacy-policy");
    // A stored address that is not a web page is refused by the platform.
    m.t.world->settings().setString(MenuControl::kPrivacyKey, "file:///etc/passwd");
    m.control->PrivacyPol();
    // The count stays at three because a refused address is not recorded as opened.
    EXPECT_EQ(app->openedUrls.size(), 3u);
    m.control->QuitGame();
    EXPECT_TRUE(app->quitRequested());
}
