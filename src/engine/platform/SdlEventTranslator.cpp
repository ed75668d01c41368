#include "engine/platform/SdlEventTranslator.h"

#include <SDL.h>

#include "engine/platform/Input.h"
#include "engine/render/Letterbox.h"

namespace engine {

void SdlEventTranslator::SetGeometry(SizeInt windowPoints, SizeInt drawablePixels,
                                     RectInt viewport) {
    _points = {windowPoints.width > 0 ? windowPoints.width : 1,
               windowPoints.height > 0 ? windowPoints.height : 1};
    _pixels = {drawablePixels.width > 0 ? drawablePixels.width : 1,
               drawablePixels.height > 0 ? drawablePixels.height : 1};
    _viewport = viewport;
}

Vec2 SdlEventTranslator::FromPoints(float x, float y) const {
    const float sx = static_cast<float>(_pixels.width) / static_cast<float>(_points.width);
    const float sy = static_cast<float>(_pixels.height) / static_cast<float>(_points.height);
    return Letterbox::WindowToScreen({x * sx, y * sy}, _viewport);
}

Vec2 SdlEventTranslator::FromNormalized(float x, float y) const {
    return Letterbox::WindowToScreen(
        {x * static_cast<float>(_pixels.width), y * static_cast<float>(_pixels.height)}, _viewport);
}

void SdlEventTranslator::Handle(const SDL_Event& e, PlatformEvents& out) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            out.quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            _appBackground = true;
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            _appBackground = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = _hadFocus = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _focused = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    _minimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    _minimized = false;
                    _hidden = false;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    _hidden = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    _hidden = false;
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    out.exposed = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    out.quit = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                ++_syntheticDropped;  // the finger is already a touch
                break;
            }
            const Vec2 p =
                FromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    Input::PointerDown(Input::Source::Mouse, 0, p);
                else
                    Input::PointerUp(Input::Source::Mouse, 0, p);
            } else if (e.button.button == SDL_BUTTON_RIGHT) {
                Input::MouseButton(1, down, p);
            } else if (e.button.button == SDL_BUTTON_MIDDLE) {
                Input::MouseButton(2, down, p);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                ++_syntheticDropped;
                break;
            }
            Input::MouseMove(
                FromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                ++_syntheticDropped;  // the mouse is already a pointer
                break;
            }
            const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
            // Finger ids are unique per touch device only.
            const int64_t id = static_cast<int64_t>(e.tfinger.fingerId) ^
                               (static_cast<int64_t>(e.tfinger.touchId) << 40);
            if (e.type == SDL_FINGERDOWN)
                Input::PointerDown(Input::Source::Touch, id, p);
            else if (e.type == SDL_FINGERMOTION)
                Input::PointerMove(Input::Source::Touch, id, p);
            else
                Input::PointerUp(Input::Source::Touch, id, p);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    Input::Key(KeyCode::Escape, down);
                    break;
                case SDLK_SPACE:
                    Input::Key(KeyCode::Space, down);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    Input::Key(KeyCode::Return, down);
                    break;
                case SDLK_BACKSPACE:
                    Input::Key(KeyCode::Backspace, down);
                    break;
                case SDLK_p:
                    Input::Key(KeyCode::P, down);
                    break;
                case SDLK_1:
                case SDLK_KP_1:
                    Input::Key(KeyCode::Digit1, down);
                    break;
                case SDLK_2:
                case SDLK_KP_2:
                    Input::Key(KeyCode::Digit2, down);
                    break;
                case SDLK_3:
                case SDLK_KP_3:
                    Input::Key(KeyCode::Digit3, down);
                    break;
                case SDLK_PERIOD:
                case SDLK_RIGHT:
                    Input::Key(KeyCode::Period, down);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
    out.inBackground = inBackground();
}

}  // namespace engine
