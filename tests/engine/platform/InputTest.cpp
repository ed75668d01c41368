#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/platform/SdlEventTranslator.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        // A 900×800 window of points shown at twice the pixels, with a 900×1600 viewport in its
        // middle.
        translator.SetGeometry({900, 800}, {1800, 1600}, {450, 0, 900, 1600});
    }
    void TearDown() override { Input::Reset(); }

    void Send(const SDL_Event& e) { translator.Handle(e, events); }
    SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event Finger(Uint32 type, SDL_TouchID touch, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SdlEventTranslator translator;
    PlatformEvents events;
};

TEST_F(InputTest, ATouchCountsOnceDespiteTheMouseEventsMadeFromIt) {
    Input::BeginFrame();
    // What SDL delivers for one finger: the touch and its mouse copy.
    Send(Finger(SDL_FINGERDOWN, 1, 7, 0.5f, 0.5f));
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 450, 400));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the finger also drives mouse button 0";
    EXPECT_EQ(translator.syntheticDropped(), 1);
    // The centre of the window is the centre of the screen (900×1600 pixels, y up).
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.x, 450.f);
    EXPECT_FLOAT_EQ(Input::GetTouch(0).position.y, 800.f);

    Input::BeginFrame();
    Send(Finger(SDL_FINGERUP, 1, 7, 0.5f, 0.5f));
    Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 450, 400));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, TheMouseIsOnePointerAndItsTouchCopiesAreDropped) {
    Input::BeginFrame();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 900,
                     800));  // points: pixels (1800, 1600), bottom-right
    Send(Finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 1.f, 1.f));
    EXPECT_EQ(Input::touchCount(), 1) << "the left button is a touch for code that reads touches";
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 1350.f)
        << "window pixel 1800 is 1350 past the left bar";
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 0.f);
    // The right button is no pointer.
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 10, 10, SDL_BUTTON_RIGHT));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
    Input::BeginFrame();
    Send(Finger(SDL_FINGERDOWN, 1, 100, 0.25f, 0.5f));
    Send(Finger(SDL_FINGERMOTION, 1, 100, 0.3f, 0.5f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began)
        << "a touch is Began in its first frame, moved or not";
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Send(Finger(SDL_FINGERMOTION, 1, 100, 0.35f, 0.5f));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_NEAR(Input::GetTouch(0).deltaPosition.x, 0.05f * 1800.f, 1e-3f);
    // A second finger takes the next free id; it does not drive the mouse.
    Send(Finger(SDL_FINGERDOWN, 1, 200, 0.6f, 0.5f));
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_NEAR(Input::mousePosition().x, 0.35f * 1800.f - 450.f, 1e-3f);
}

TEST_F(InputTest, APressAndReleaseInOneFrameIsSeenAsBothInTurn) {
    Input::BeginFrame();
    Send(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 450, 400));
    Send(MouseButton(SDL_MOUSEBUTTONUP, 0, 450, 400));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BackKeyIsEscapeAndWindowStateIsTheBackground) {
    Input::BeginFrame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_AC_BACK;
    Send(key);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));

    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(w);
    EXPECT_FALSE(events.inBackground) << "a window that never had focus is not in the background";
    w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Send(w);
    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Send(w);
    EXPECT_TRUE(events.inBackground);
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    Send(w);
    EXPECT_FALSE(events.inBackground);
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(w);
    EXPECT_TRUE(events.inBackground);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    EXPECT_TRUE(events.quit);
}

TEST_F(InputTest, KeysOfTheGameMapToTheirCodesAndRepeatsAreNotPresses) {
    struct Case {
        SDL_Keycode sym;
        KeyCode key;
    };
    for (const Case& c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_p, KeyCode::P},
                          Case{SDLK_KP_ENTER, KeyCode::Return}}) {
        Input::BeginFrame();
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = c.sym;
        Send(e);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        Input::BeginFrame();
        e.key.repeat = 1;  // held: the system repeats the key
        Send(e);
        EXPECT_FALSE(Input::GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_TRUE(Input::GetKey(c.key));
        e.type = SDL_KEYUP;
        e.key.repeat = 0;
        Send(e);
        EXPECT_TRUE(Input::GetKeyUp(c.key));
    }
}

TEST_F(InputTest, ScriptedFingersArriveWithTheNextFrame) {
    ScriptedInput::Down(0, {100.f, 200.f});
    EXPECT_EQ(Input::touchCount(), 0);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 200.f);
    ScriptedInput::Move(0, {150.f, 200.f});
    ScriptedInput::Up(0, {150.f, 200.f});
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 150.f);
}

}  // namespace
