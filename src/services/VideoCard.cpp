#include "services/VideoCard.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Trig.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::ui::RectTransform;

namespace {

constexpr float kOrbit = 190.f;

}  // namespace

void VideoCard::Awake() {
    // Wired here, not in Start: a card is played in the frame it is made.
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Close(); });
}

void VideoCard::Play(float seconds, float closeAfter, VideoEnded ended) {
    if (_showing) End(false);
    _ended = std::move(ended);
    _length = seconds;
    _closeAfter = closeAfter;
    _elapsed = 0.f;
    _shownSeconds = -1;
    _showing = true;
    if (Card) Card->SetActive(true);
    PauseGame(true);
    Animate();
}

void VideoCard::Close() {
    if (_showing) End(false);
}

void VideoCard::Update() {
    if (!_showing) return;
    _elapsed += engine::Time::unscaledDeltaTime;
    if (_closeAfter >= 0.f && _elapsed >= _closeAfter && _elapsed < _length) {
        End(false);
        return;
    }
    if (_elapsed >= _length) {
        End(true);
        return;
    }
    Animate();
}

void VideoCard::Animate() {
    const float t = _elapsed;
    for (int i = 0; i < kBalls; ++i) {
        const float phase = t * 1.6f + static_cast<float>(i) * 6.2831853f / kBalls;
        const float radius =
            kOrbit * (0.75f + 0.25f * engine::Trig::Sin(t * 3.f + static_cast<float>(i)));
        if (RectTransform* ball = Balls[static_cast<size_t>(i)].Get()) {
            ball->SetAnchoredPosition(
                {radius * engine::Trig::Cos(phase), radius * engine::Trig::Sin(phase)});
            ball->gameObject()->transform().SetLocalRotation(-t * 120.f);
        }
    }
    if (RectTransform* coin = Coin.Get())
        coin->gameObject()->transform().SetLocalScale(
            engine::Vec2{engine::Trig::Cos(t * 4.f), 1.f});
    const int left = static_cast<int>(std::ceil(std::fmax(0.f, _length - _elapsed)));
    if (left != _shownSeconds && TextCountdown) {
        _shownSeconds = left;
        std::snprintf(_countdown, sizeof _countdown, "Reward in %d s", left);
        TextCountdown->SetText(_countdown);
    }
}

void VideoCard::End(bool watchedToEnd) {
    _showing = false;
    if (Card) Card->SetActive(false);
    PauseGame(false);
    VideoEnded ended = std::move(_ended);
    _ended = nullptr;
    if (ended) ended(watchedToEnd);
}

void VideoCard::PauseGame(bool paused) {
    if (paused) {
        _savedTimeScale = engine::Time::timeScale;
        engine::Time::timeScale = 0.f;
    } else {
        engine::Time::timeScale = _savedTimeScale;
    }
    gameObject()->world().System<engine::AudioSystem>().mixer().PauseAll(paused);
}

void VideoCard::OnDestroy() {
    if (_showing) {
        _showing = false;
        PauseGame(false);
    }
}
