#include "gameplay/PlayController.h"

#include <algorithm>

#include "app/GameController.h"
#include "app/TavikPool.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "data/RecordRanges.h"
#include "data/RewardTimes.h"
#include "data/Saturating.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogSecondChance.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprites.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/BallsManager.h"
#include "gameplay/EndlessSpawnBall.h"
#include "gameplay/FrameGame.h"
#include "screens/MenuUI.h"
#include "screens/PlayUI.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"
#include "services/GooglePlayServiceManager.h"
#include "weapons/Canon.h"
#include "weapons/FieldFinger.h"

using Status = PlayController::Game_Status;

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

AudioController* Audio() { return GameController::AudioController.Get(); }

AnalyticsController* Analytics() { return GameController::AnalyticsController.Get(); }

DialogManager* Dialogs() { return GameController::DialogManager.Get(); }

// The four ball pictures, "Images/Gameplay/Ball/ball_" followed by 1 to 4.
const engine::Sprite* BallPicture(int n) {
    static const char* const kPaths[4] = {
        "Images/Gameplay/Ball/ball_1", "Images/Gameplay/Ball/ball_2", "Images/Gameplay/Ball/ball_3",
        "Images/Gameplay/Ball/ball_4"};
    return engine::Sprites::Get(kPaths[std::clamp(n, 1, 4) - 1]);
}

}  // namespace

::GameState* PlayController::CurrentGameState() const { return _currentGameState.Get(); }

void PlayController::Start() {
    SetBackground(engine::Random::Range(0, static_cast<int>(BackgroundPrefabs.size())));
    SetCanon(Data().CurrenCanon);
    if (Canon && FrameGame) TavikPool::Preload(Canon->Bullet, FrameGame->gameObject(), 20);
    Tutorial = false;
}

void PlayController::Update() {
    if (GameStatus == Status::PLAYING) _timePlay += engine::Time::deltaTime;
    if (_saveAfterPhysics) {
        _saveAfterPhysics = false;
        SavePlayData();
    }
    // The display stays on while a run is played (not while it is paused); in the menu it
    // sleeps as the system says.
    const bool playing = GameStatus == Status::PLAYING && !_runFrozen;
    engine::Screen::sleepTimeout =
        playing ? engine::Screen::kNeverSleep : engine::Screen::kSystemSetting;
}

void PlayController::OnStageOpen() {
    StageController::OnStageOpen();
    SetGameStatus(Status::START);
    CheckOfflineEarn();
}

void PlayController::OnStageClose() {
    FreezeRun(false);
    SavePlayData();
    StageController::OnStageClose();
}

void PlayController::OnApplicationPause(bool paused) {
    SavePlayData();
    if (!paused) CheckOfflineEarn();
}

void PlayController::OnApplicationQuit() { SavePlayData(); }

void PlayController::SavePlayData() { Preference::Instance().SaveData(); }

void PlayController::SaveAfterPhysics() { _saveAfterPhysics = true; }

void PlayController::SetGameStatus(Game_Status status) {
    GameStatus = status;
    if (_currentGameState) _currentGameState->Close();
    if (status == Status::START) {
        if (EffectController) EffectController->Clear();
        CheckAvaiableCanon();
        if (AudioController* audio = Audio()) {
            audio->StopBackgroundMusic(DATA_RESOURCES::AUDIO::BACKGROUND);
            audio->StopBackgroundMusic(DATA_RESOURCES::AUDIO::BACKGROUND2);
        }
    }
    ::GameState* next = status == Status::PLAYING ? static_cast<::GameState*>(PlayUI.Get())
                                                  : static_cast<::GameState*>(MenuUI.Get());
    _currentGameState = next;
    if (next) next->Open();
}

void PlayController::StartGame() {
    BallSprite = BallPicture(engine::Random::Range(1, 5));
    // The swipe that started the run goes on steering the cannon.
    FieldFinger::AdoptPress();
    SetGameStatus(Status::PLAYING);
    DataGame& data = Data();
    if (PlayUI) PlayUI->SetLevel(data.CurrentLevel);
    _secondChance = false;
    if (Canon) Canon->Reset();
    if (FrameGame) FrameGame->ReSet();
    CurrentCoin = 0;
    _timePlay = 0.f;
    if (Canon && !CanonOwned()) {
        CannonStatus& status = data.CannonStatuses[static_cast<size_t>(Canon->CanonId)];
        status.NumTry = std::max(0, status.NumTry - 1);
    }
    Saturating::Raise(data.NumPlay);
    const bool first = engine::Random::Range(0, 2) == 0;
    if (AudioController* audio = Audio())
        audio->PlayLoop(first ? DATA_RESOURCES::AUDIO::BACKGROUND
                              : DATA_RESOURCES::AUDIO::BACKGROUND2);

    if (SurvivalMode) {
        if (EndlessSpawnBall) EndlessSpawnBall->Spawn();
        if (AnalyticsController* a = Analytics()) a->LogEvent("start_game_surviral");
        return;
    }
    const int level = data.CurrentLevel + 1;
    BossFighting = level % 5 == 0;
    if (BossFighting) {
        if (FrameGame) FrameGame->CreateBoss();
    } else if (BallsManager) {
        BallsManager->Spawn();
    }
    SetLevelStat(::BallsManager::TotalBallInLevel);
    if (AnalyticsController* a = Analytics())
        a->LogEvent("start_game", "level", static_cast<float>(data.CurrentLevel));
}

void PlayController::SetLevelStat(int maxBall) {
    // The HUD's bar reset: its total, 0 %, and the bar sliding back to 0.
    if (PlayUI) PlayUI->SetMaxBall(maxBall);
}

void PlayController::NextLevel() {
    const DataGame& data = Data();
    if (GooglePlayServiceManager* services = GooglePlayServiceManager::Instance.Get();
        services && services->isAuth) {
        engine::Log::Info("<PlayController> update score%d", data.CurrentLevel);
        services->ReportScore(GooglePlayServiceManager::LeaderboardId, data.CurrentLevel + 1,
                              nullptr);
    }
    GameStatus = Status::WAIT;
    if (PlayUI) PlayUI->SetPercent(100);
    StartCoroutine(LevelClear());
}

engine::Routine PlayController::LevelClear() {
    co_await engine::Wait(BossFighting ? 4.f : 1.5f);
    GameStatus = Status::GAMEOVER;
    if (AudioController* audio = Audio()) audio->PlayOneShot(DATA_RESOURCES::AUDIO::REWARD);
    DataGame& data = Data();
    if (AnalyticsController* a = Analytics()) {
        a->LogEvent("win_game", "time_play", _timePlay);
        switch (data.CurrentLevel) {
            case 0:
                a->LogEvent("win_game_level_1");
                break;
            case 2:
                a->LogEvent("win_game_level_3");
                break;
            case 4:
                a->LogEvent("win_game_level_5");
                break;
            case 9:
                a->LogEvent("win_game_level_10");
                break;
            default:
                break;
        }
    }
    data.HighPercent = 0;
    data.NumLose = 0;
    Saturating::Raise(data.CurrentLevel, 1, RecordRanges::MAX_LEVEL);
    // The cleared level and the coins of the run are kept even if the game dies from here on.
    SavePlayData();
    if (DialogManager* dialogs = Dialogs()) dialogs->DialogLevelClear()->Show();
    if (Canon) Canon->Reset();
    if (FrameGame) FrameGame->ReSet();
}

void PlayController::GameOver() {
    GameStatus = Status::GAMEOVER;
    DataGame& data = Data();
    const AdsController* ads = GameController::AdsController.Get();
    const int score = PlayUI ? PlayUI->Score : 0;
    if (!_secondChance && ads && ads->IsReady() && data.CurrentLevel >= 2 && data.FirstDie &&
        score >= 50) {
        _secondChance = true;
        PauseGame();
        if (DialogManager* dialogs = Dialogs()) dialogs->DialogSecondChance()->Show();
        // The run may end here: its coins are kept.
        SaveAfterPhysics();
        return;
    }
    if (!data.FirstDie) {
        data.FirstDie = true;
        Tutorial = true;
    }
    PauseGame();
    if (_currentGameState) _currentGameState->Close();
    if (DialogManager* dialogs = Dialogs()) dialogs->DialogGameOver()->Show();
    if (SurvivalMode) {
        // The run's coins and the best score the dialog has just set.
        SaveAfterPhysics();
        return;
    }
    Saturating::Raise(data.NumLose);
    SaveAfterPhysics();
    if (AnalyticsController* a = Analytics()) {
        a->LogEvent("lose_game", "time_play", _timePlay);
        const int lose = data.NumLose;
        if (lose >= 25)
            a->LogEvent("lose_game_25");
        else if (lose >= 20)
            a->LogEvent("lose_game_20");
        else if (lose >= 15)
            a->LogEvent("lose_game_15");
        else if (lose >= 10)
            a->LogEvent("lose_game_10");
    }
}

void PlayController::SecondChance() {
    GameStatus = Status::PLAYING;
    if (Canon) Canon->TimeImmortal = 3.f;
    ResumeGame();
    // A reward was given: written at once, as every reward is.
    SavePlayData();
}

void PlayController::PauseGame() {
    if (!FrameGame) return;
    for (const engine::Ref<Ball>& ball : FrameGame->Balls)
        if (ball) ball->Pause();
}

void PlayController::ResumeGame() {
    if (!FrameGame) return;
    for (const engine::Ref<Ball>& ball : FrameGame->Balls)
        if (ball) ball->Resume();
}

void PlayController::FreezeRun(bool frozen) {
    _runFrozen = frozen;
    engine::Time::timeScale = frozen ? 0.f : 1.f;
}

void PlayController::ContinueGameOver() {
    if (BallsManager) BallsManager->StopAllCoroutines();
    if (EndlessSpawnBall) EndlessSpawnBall->StopAllCoroutines();
    if (FrameGame) {
        for (const engine::Ref<Ball>& ball : FrameGame->Balls)
            if (ball) ball->Pause();
        for (const engine::Ref<Ball>& ball : FrameGame->Balls)
            if (ball) ball->DestroyBall();
    }
    SetBackground(engine::Random::Range(0, static_cast<int>(BackgroundPrefabs.size())));
    if (FrameGame) {
        FrameGame->Balls.clear();
        FrameGame->ReSet();
    }
    SetGameStatus(Status::START);
    if (Canon) Canon->Reset();
}

void PlayController::SetCanon(int id) {
    Data().CurrenCanon = id;
    if (Canon) engine::Destroy(Canon->gameObject());
    Canon.Reset();
    const engine::Prefab* prefab = id >= 0 && id < static_cast<int>(CanonPrefabs.size())
                                       ? CanonPrefabs[static_cast<size_t>(id)]
                                       : nullptr;
    if (prefab) {
        engine::GameObject* copy = prefab->Instantiate(CanonParent.Get());
        Canon = copy->GetComponent<::Canon>();
        engine::Transform& t = copy->transform();
        t.SetLocalPosition({0.f, 3.f});
        engine::Tweens::LocalMoveY(t, 0.f, 0.5f).SetEase(engine::Ease::OutBounce).SetDelay(0.05f);
    }
    CheckSpriteBullet();
}

bool PlayController::CanonOwned() const {
    const auto& statuses = Data().CannonStatuses;
    const int id = Canon ? Canon->CanonId : 0;
    return id < 0 || id >= static_cast<int>(statuses.size()) ||
           statuses[static_cast<size_t>(id)].IsOpen;
}

void PlayController::CheckAvaiableCanon() {
    if (!Canon || CanonOwned()) return;
    if (Data().CannonStatuses[static_cast<size_t>(Canon->CanonId)].NumTry <= 0) SetCanon(0);
}

void PlayController::SetBackground(int id) {
    _backgroundId = id;
    if (MenuUI && MenuUI->TextSwipeToPlay)
        MenuUI->TextSwipeToPlay->SetColor({0.15f, 0.15f, 0.15f, 1.f});
    if (PlayUI && PlayUI->TextScore) PlayUI->TextScore->SetColor(engine::Color::White());
    if (Background) engine::Destroy(Background.Get());
    Background.Reset();
    const engine::Prefab* prefab = id >= 0 && id < static_cast<int>(BackgroundPrefabs.size())
                                       ? BackgroundPrefabs[static_cast<size_t>(id)]
                                       : nullptr;
    if (prefab) {
        engine::GameObject* copy = prefab->Instantiate(BackgroundParent.Get());
        Background = copy;
        engine::Transform& t = copy->transform();
        t.SetLocalPosition({0.f, 0.f});
        switch (id) {
            case 0:
                t.SetLocalScale(1.1f);
                break;
            case 1:
            case 3:
                t.SetLocalScale(1.15f);
                break;
            case 2:
            case 4:
                t.SetLocalScale(1.3f);
                break;
            default:
                break;
        }
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->transform().SetPosition({0.f, 0.f});
        camera->transform().SetLocalZ(-10.f);
    }
    CheckSpriteBullet();
}

void PlayController::CheckSpriteBullet() {
    if (BulletSprites.size() < 11) return;
    const bool dark = _backgroundId == 1 || _backgroundId == 5 || _backgroundId == 6;
    const int canon = Data().CurrenCanon;
    int k;
    if (dark) {
        k = engine::Random::Range(1, 5);
        if (canon == 7)
            k = 6;
        else if (canon == 8)
            k = 8;
        else if (canon == 9)
            k = 10;
    } else {
        k = engine::Random::Range(0, 3);
        if (canon == 7)
            k = 5;
        else if (canon == 8)
            k = 7;
        else if (canon == 9)
            k = 9;
    }
    BulletSprite = BulletSprites[static_cast<size_t>(k)];
}

bool PlayController::DailyRewardAvailable() const {
    return RewardTimes::DailyRewardDue(Data(), engine::Clock::LocalNowTicks());
}

void PlayController::CheckOfflineEarn() {
    if (GameStatus == Status::PLAYING) return;
    DataGame& data = Data();
    DialogManager* dialogs = Dialogs();
    const int64_t now = engine::Clock::LocalNowTicks();
    // A clock set far back gives up the stored times rather than wait for them.
    bool changed = RewardTimes::ForgetTimesAhead(data, now);
    if (RewardTimes::SecondsAway(data, now) > RewardTimes::kIdleAfterSeconds && dialogs) {
        dialogs->DialogIdleEarn()->Show();
        changed = true;
    }
    if (DailyRewardAvailable()) {
        // Reset before the calendar's own save, so that the new day's missions go with it.
        data.ResetDailyReward();
        if (dialogs) dialogs->DialogDailyReward()->Show(data.DailyRewardCycleCount);
        if (MenuUI) MenuUI->UpdateMission();
        changed = true;
    }
    // The reward times just set, so a restart does not offer the same reward again.
    if (changed) SavePlayData();
}
