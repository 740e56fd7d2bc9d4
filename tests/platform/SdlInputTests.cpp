// Window input from SDL events: fingers become touches with their phases, the mouse its buttons, typed text
// goes to the keyboard buffer, and the close button asks the application to quit.
#include "support/TestWorld.h"

#include "platform/App.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class SdlEvents : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        window = plat::SdlWindow::open("input", 1280, 720, false, err);
        ASSERT_TRUE(window) << err;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        t.world->input().addSource(std::make_unique<plat::SdlInput>(window, *t.world));
    }
    void finger(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 7;
        e.tfinger.x = x, e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    std::shared_ptr<plat::SdlWindow> window;
    test::TestWorld t;
};

} // namespace

TEST_F(SdlEvents, FingersBecomeTouchesFromBeganToEnded) {
    plat::Input& in = t.world->input();
    finger(SDL_FINGERDOWN, 0.25f, 0.25f);
    t.frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Began);
    EXPECT_FLOAT_EQ(in.touch(0).position.x, 320.f);
    EXPECT_FLOAT_EQ(in.touch(0).position.y, 540.f); // origin at the bottom left
    t.frames(1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Stationary);
    finger(SDL_FINGERMOTION, 0.5f, 0.25f);
    t.frames(1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.touch(0).deltaPosition.x, 320.f);
    finger(SDL_FINGERUP, 0.5f, 0.25f);
    t.frames(1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Ended);
    t.frames(1);
    EXPECT_EQ(in.touchCount(), 0);
}

// A quick tap or click, down and up between two frames (a slow frame, a fast finger): it is still seen
// going down on one frame and up on the next, so that a button under it clicks.
TEST_F(SdlEvents, ATapOrClickWithinOneFrameStillBeginsAndEnds) {
    plat::Input& in = t.world->input();
    finger(SDL_FINGERDOWN, 0.25f, 0.25f);
    finger(SDL_FINGERUP, 0.25f, 0.25f);
    t.frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Began);
    t.frames(1);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Ended);
    EXPECT_FLOAT_EQ(in.touch(0).position.x, 320.f);
    t.frames(1);
    EXPECT_EQ(in.touchCount(), 0);

    auto mouse = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 100, e.button.y = 700;
        SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEBUTTONDOWN);
    mouse(SDL_MOUSEBUTTONUP);
    t.frames(1);
    EXPECT_TRUE(in.mouseButtonDown(0));
    ASSERT_EQ(in.touchCount(), 1); // the mouse's stand-in touch
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Began);
    t.frames(1);
    EXPECT_TRUE(in.mouseButtonUp(0));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, plat::TouchPhase::Ended);
    t.frames(1);
    EXPECT_FALSE(in.mouseButton(0));
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(SdlEvents, MouseTextAndQuit) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100, e.button.y = 700;
    SDL_PushEvent(&e);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Å");
    SDL_PushEvent(&text);
    t.frames(1);
    plat::Input& in = t.world->input();
    EXPECT_TRUE(in.mouseButton(0));
    EXPECT_TRUE(in.mouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.mousePosition().y, 20.f);
    EXPECT_EQ(in.touchCount(), 1);                       // the mouse stands in for a touch
    EXPECT_EQ(t.world->renderer().keyboard().typed, ""); // no field is focused: nothing kept
    t.world->renderer().keyboard().wanted = true;
    SDL_PushEvent(&text);
    t.frames(1);
    EXPECT_EQ(t.world->renderer().keyboard().typed, "Å");
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    t.frames(1);
    EXPECT_TRUE(t.world->app().quitRequested());
}
