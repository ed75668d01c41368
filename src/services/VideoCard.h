#pragma once
#include <array>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "services/VideoPresenter.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

// The full-screen card a local network's video plays on: a short generated animation, the
// seconds left, and a close button. Watched to the end it reports a finished video; closed early
// (by the player, or by the scripted choice) it reports an unfinished one. While it shows, the
// game's clock stands still and the sound is paused; it runs on unscaled time. The layout comes
// from a template the content registers; it sets the views below and leaves the card hidden.
class VideoCard : public BaseController {
  public:
    static constexpr int kSortOrder = 300;  // above every dialog and banner
    static constexpr int kBalls = 6;

    // Shows a video of `seconds`; `closeAfter` >= 0 closes it early after that long, as a player
    // would. `ended` is called once when the card goes.
    void Play(float seconds, float closeAfter, VideoEnded ended);
    // The close button: ends the video unfinished.
    void Close();
    bool Showing() const { return _showing; }
    float SecondsLeft() const { return _length - _elapsed; }

    engine::Ref<engine::GameObject> Card;
    engine::Ref<engine::ui::Text> TextCountdown;
    engine::Ref<engine::ui::Button> ButtonClose;
    std::array<engine::Ref<engine::ui::RectTransform>, kBalls> Balls;
    engine::Ref<engine::ui::RectTransform> Coin;

  public:
    // Engine callbacks.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void End(bool watchedToEnd);
    void Animate();
    void PauseGame(bool paused);

    VideoEnded _ended;
    float _length = 0.f;
    float _elapsed = 0.f;
    float _closeAfter = -1.f;
    float _savedTimeScale = 1.f;
    int _shownSeconds = -1;
    bool _showing = false;
    char _countdown[48] = {};
};
