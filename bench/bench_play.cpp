// Play as it runs headless, measured two ways.
//
// A level-6 run and the level-10 boss fight played by the bot: one simulated minute of frames
// (3600 at 60 per second) with the bot's turn after each, undrawn, as `kestrony --headless
// --autoplay` runs it; the target is a minute in under 60 ms (1,000 times faster than real
// time).
//
// The heavy fixed step: 16 balls bouncing, 40 coins resting on the floor and 300 bullets in
// flight in the real play stage (every behaviour's update, tweens, routines, the HUD, the
// physics layer), against the same bodies in a bare Box2D world with the bullets as kinematic
// sensors, stepped side by side; the target is at most 0.3 times the bare world. Heap
// allocations per frame of that steady scene are counted after its first seconds. The heaviest
// weapons (rockets, laser) are measured the same way, each against a bare world built from its
// own scene's bodies.
//
// Every ratio against bare Box2D is printed twice: `ratio` as measured, and
// `ratio_no_b2profile` with Box2D's profile clock frozen on both sides. Box2D 2.4.1 reads
// gettimeofday for its b2Profile thousands of times a step (`b2_clock_reads/step`), a cost
// both sides pay and nothing reads (support/Box2DProfileClock.h).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "bot/AutoPlayer.h"
#include "content/Content.h"
#include "content/stages/Stages.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "dialogs/DialogManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "gameplay/Ball.h"
#include "gameplay/Coin.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "support/AllocCounter.h"
#include "support/BareBox2D.h"
#include "support/Box2DProfileClock.h"
#include "support/HeadlessGame.h"
#include "support/Lcg.h"
#include "weapons/Bullet.h"
#include "weapons/Canon.h"
#include "weapons/RocketBullet.h"

namespace {

using engine::Vec2;
using Status = PlayController::Game_Status;

constexpr int kFramesPerMinute = 3600;

// ------------------------------------------------------------------ a level-6 run

// One simulated minute after another of the bot playing the level `currentLevel` + 1, with
// the given upgrades, put back at that level whenever the menu waits.
void RunLevelWithBot(benchmark::State& state, int currentLevel, int fireSpeed, float firePower) {
    HeadlessGame game(6);
    AutoPlayer::Options options;
    options.out = nullptr;
    options.buyUpgrades = false;
    AutoPlayer bot(options);
    game.app().SetFrameCallback([&bot, currentLevel] {
        bot.Tick();
        // Every run is the level as a player meets it first: the level is put back, and the
        // losses that would soften it forgotten, while the menu waits.
        PlayController* play = HeadlessGame::Play();
        if (play && play->GameStatus == Status::START) {
            HeadlessGame::Data().CurrentLevel = currentLevel;
            HeadlessGame::Data().NumLose = 0;
        }
    });
    DataGame& data = HeadlessGame::Data();
    data.CurrentLevel = currentLevel;
    data.FireSpeed = fireSpeed;
    data.FirePower = firePower;
    for (int i = 0; i < 600; ++i) game.Step();  // into the first run

    int64_t playing = 0, frames = 0;
    const int runsBefore = bot.runsStarted();
    AllocCounter::Scope allocations;
    for (auto _ : state) {
        for (int i = 0; i < kFramesPerMinute; ++i) {
            game.Step();
            const PlayController* play = HeadlessGame::Play();
            playing += play && play->GameStatus == Status::PLAYING;
        }
        frames += kFramesPerMinute;
    }
    const double news = static_cast<double>(allocations.Allocations());
    state.counters["x_realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 60.0, benchmark::Counter::kIsRate);
    state.counters["playing_share"] = static_cast<double>(playing) / static_cast<double>(frames);
    state.counters["runs"] = bot.runsStarted() - runsBefore;
    state.counters["news/frame"] = news / static_cast<double>(frames);
    game.app().SetFrameCallback(nullptr);
}

// The upgrades a player has on reaching level 6: what the bot's own progression has bought by
// then (seed 1: 13 shots a second of power 1.8).
void BM_Level6RunWithBot(benchmark::State& state) { RunLevelWithBot(state, 5, 13, 1.8f); }
BENCHMARK(BM_Level6RunWithBot)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The first walker boss (level 10: thrown balls, bombs from the pool, coin showers, the death
// sequence) with the upgrades the bot's progression has bought by then (seed 1: 20 shots a
// second of power 2.4).
void BM_Level10BossRunWithBot(benchmark::State& state) { RunLevelWithBot(state, 9, 20, 2.4f); }
BENCHMARK(BM_Level10BossRunWithBot)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ------------------------------------------------------------------ the heavy fixed step

constexpr int kBalls = 16;
constexpr int kCoins = 40;
constexpr int kBullets = 300;
constexpr int kBallHitPoints = 10'000'000;  // no ball bursts, should a bullet stray
constexpr int kFramesPerPass = 6;           // five fixed steps of 0.02 s at 60 frames a second
constexpr int kStepsPerPass = 5;

// What the bare world mirrors of the game's scene.
struct SceneBodies {
    struct Box {
        Vec2 centre, half;
    };
    struct Body {
        Vec2 at, velocity;
        float radius;
    };
    std::vector<Box> solids;  // floor and walls
    Box canon;
    std::vector<Body> balls, coins;
    std::vector<Vec2> bullets, rockets;
    Vec2 bulletHalf, rocketHalf;
    float rocketSpeed = 5.f;
    float bulletSpeed = 18.f, bulletBottom = -3.3f, bulletTop = 5.2f;
    float kick = 6.8f;  // the floor kick of the balls, as a speed
    float ballMass = 1.7f, coinMass = 1.f;
    float coinFriction = 0.8f, coinBounce = 0.35f, coinDrag = 0.6f;
    float wallFriction = 0.6f;
};

// The play stage in a run (status PLAYING, no level generator) at its heaviest: a cannon with
// the fire speed of a long progression (26 bullets a volley, a volley every other step: 300
// bullets in flight between the muzzle and the top, fanned out over 3.3 units) held down by a
// finger in the middle of the field, 16 small balls bouncing in place on both sides of its
// stream of bullets (so that the 300 stay in flight), and 40 coins resting on the floor. The cannon
// is protected for good. Everything runs as in play: the finger, the cannon's volleys from the
// pool, the bullets' flight and recycling at the top, the balls' bounces and camera shakes, the
// HUD.
class HeavyGameScene {
    static HeadlessGame::Options Options() {
        HeadlessGame::Options o;
        o.seed = 11;
        o.rewardTakenToday = true;  // the finger must reach the field, not a calendar
        return o;
    }

  public:
    static constexpr float kFireSpeed = 1040.f;  // 26 bullets a volley at MaxSpeed 40
    static constexpr float kLane = 1.72f;        // half the bullets' stream, world units

    HeavyGameScene() : _game(Options()) {
        _play = HeadlessGame::Play();
        _field = _play->FrameGame.Get();
        _canon = _play->Canon.Get();
        _play->SetGameStatus(Status::PLAYING);
        _canon->TimeImmortal = 1e9f;
        RunFrames(40);
        const float h = _field->HorzExtent;
        const float floor = _field->Ground->bounds().max().y;
        for (int i = 0; i < kBalls; ++i) {
            Ball* ball = BaseController::InstantiatePrefab<Ball>(DATA_RESOURCES::PREFAB::BALL);
            ball->transform().SetParent(&_field->transform(), true);
            ball->InitBall(_field, 0, kBallHitPoints);
            ball->StartRig();
            const float r = ball->WorldRadius();
            const float side = i % 2 ? 1.f : -1.f;
            ball->transform().SetPosition(
                {side * _rng.Range(kLane + r, h - r), _rng.Range(-3.f, 0.5f)});
            _field->Balls.emplace_back(ball);
        }
        _canon->FireSpeed = kFireSpeed;
        engine::ScriptedInput::DownAtWorld(0, {0.f, -1.f});
        RunFrames(120);
        // Coins settle on either side of the cannon; any the cannon picks up is dropped again.
        for (int round = 0; round < 20 && coins() < kCoins; ++round) {
            while (coins() < kCoins) {
                const float side = coins() % 2 ? 1.f : -1.f;
                _field->SpawnCoin({side * _rng.Range(0.9f, h - 0.2f), floor + 0.4f});
            }
            RunFrames(240);  // the first seconds: pools and lists grow to their steady sizes
        }
    }

    // The heaviest weapon load: cannon `id` (rockets or laser) at fire speed 200, held down,
    // against the first 8 of the balls; the rest are taken off the field.
    void ArmHeavyWeapon(int id) {
        DataGame& data = HeadlessGame::Data();
        data.CannonStatuses[static_cast<size_t>(id)].IsOpen = true;
        data.FireSpeed = 200;
        _play->SetCanon(id);
        while (_field->Balls.size() > kWeaponBalls) {
            Ball* ball = _field->Balls.back().Get();
            _field->Balls.pop_back();
            if (ball) engine::Destroy(ball->gameObject());
        }
        RunFrames(2);
        _canon = _play->Canon.Get();
        _canon->TimeImmortal = 1e9f;
        _canon->Reset();
        RunFrames(600);  // the launcher's and the beams' pools and lists reach their steady sizes
    }
    static constexpr size_t kWeaponBalls = 8;
    int ActiveUnder(const char* prefix) const {
        int n = 0;
        for (const engine::Transform* t : _field->transform().children())
            n += t->gameObject()->activeSelf() && t->gameObject()->name.rfind(prefix, 0) == 0;
        return n;
    }

    void Frame() { _game.Step(); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) _game.Step();
    }
    int BulletsInFlight() const {
        int n = 0;
        for (const engine::Transform* t : _field->transform().children())
            n += t->gameObject()->activeSelf() && t->gameObject()->GetComponent<Bullet>();
        return n;
    }
    int coins() const { return static_cast<int>(_field->Coins.size()); }
    int balls() const { return static_cast<int>(_field->Balls.size()); }

    // The bodies as they are now, for the bare world.
    SceneBodies Bodies() const {
        SceneBodies s;
        for (const engine::BoxCollider2D* box :
             {_field->Ground.Get(), _field->LeftFrame.Get(), _field->RightFrame.Get()}) {
            const engine::Bounds2D b = box->bounds();
            s.solids.push_back({b.center, b.extents()});
        }
        const engine::Bounds2D c = _canon->BoxCollider2D->bounds();
        s.canon = {c.center, c.extents()};
        for (const engine::Ref<Ball>& ball : _field->Balls)
            s.balls.push_back(
                {ball->transform().position(), ball->Rigidbody2D->velocity(), ball->WorldRadius()});
        for (const engine::Ref<Coin>& coin : _field->Coins)
            s.coins.push_back(
                {coin->transform().position(), coin->Rigidbody2D->velocity(), coin->_size});
        for (const engine::Transform* t : _field->transform().children()) {
            const engine::GameObject* go = t->gameObject();
            if (!go->activeSelf()) continue;
            if (const Bullet* bullet = go->GetComponent<Bullet>()) {
                s.bullets.push_back(t->position());
                s.bulletHalf = bullet->BoxCollider2D->bounds().extents();
            } else if (const RocketBullet* rocket = go->GetComponent<RocketBullet>()) {
                s.rockets.push_back(t->position());
                s.rocketHalf = rocket->BoxCollider2D->bounds().extents();
            }
        }
        s.bulletSpeed = _canon->BulletVelocity.y;
        s.bulletBottom = _canon->BulletEmiter->position().y;
        s.bulletTop = _field->VertExtent + s.bulletHalf.y * 2.f;
        const Ball& ball = *_field->Balls.front();
        s.ballMass = ball.Rigidbody2D->mass();
        s.kick = ball._yForce[0] * engine::Time::fixedDeltaTime / s.ballMass;
        const Coin& coin = *_field->Coins.front();
        s.coinMass = coin.Rigidbody2D->mass();
        s.coinFriction = coin.CircleCollider2D->friction();
        s.coinBounce = coin.CircleCollider2D->bounciness();
        s.coinDrag = coin.Rigidbody2D->drag();
        s.wallFriction = _field->Ground->friction();
        return s;
    }

  private:
    HeadlessGame _game;
    PlayController* _play = nullptr;
    FrameGame* _field = nullptr;
    Canon* _canon = nullptr;
    Lcg _rng;
};

// The same bodies in Box2D alone: balls bounce on the floor with the same kick, coins rest,
// the cannon's area and the bullets are kinematic sensors, bullets go back to the muzzle's
// height once above the top.
class BareScene {
  public:
    explicit BareScene(const SceneBodies& s)
        : _box(b2Vec2(0.f, engine::Physics2D::gravity().y)),
          _bulletTop(s.bulletTop),
          _bulletBottom(s.bulletBottom),
          _kick(s.kick) {
        const b2Fixture* floor = nullptr;
        for (const SceneBodies::Box& box : s.solids) {
            const b2Fixture* f =
                _box.AddStaticBox({box.centre.x, box.centre.y}, {box.half.x, box.half.y},
                                  s.wallFriction, BareBox2D::Filter(kGround, 0xFFFF));
            if (!floor) floor = f;
        }
        _box.AddKinematicSensor({s.canon.centre.x, s.canon.centre.y},
                                {s.canon.half.x, s.canon.half.y}, {0.f, 0.f});
        for (const SceneBodies::Body& b : s.balls)
            _box.AddCircle(
                Dynamic(b, s.ballMass, 0.f, 1.f, 0.f, 0.7f, kBall, kGround | kCanon | kBullet));
        for (const SceneBodies::Body& c : s.coins)
            _box.AddCircle(Dynamic(c, s.coinMass, s.coinFriction, s.coinBounce, s.coinDrag, 1.f,
                                   kCoin, kGround | kCoin | kCanon));
        for (Vec2 at : s.bullets)
            _box.AddBullet({at.x, at.y}, {s.bulletHalf.x, s.bulletHalf.y}, {0.f, s.bulletSpeed},
                           BareBox2D::Filter(kBullet, kBall));
        for (Vec2 at : s.rockets)
            _box.AddBullet({at.x, at.y}, {s.rocketHalf.x, s.rocketHalf.y}, {0.f, s.rocketSpeed},
                           BareBox2D::Filter(kBullet, kBall));
        _box.SetFloor(floor, kBall, s.balls.size());
    }

    void Step() {
        _box.RecycleBullets(_bulletTop, [this](float) { return _bulletBottom; });
        _box.KickLanded([this](b2Body* b) {
            b->SetLinearVelocity({b->GetLinearVelocity().x, _kick});
        });
        _box.Step(engine::Time::fixedDeltaTime);
    }
    long sensorBegins() const { return _box.sensorBegins(); }

  private:
    enum : uint16_t { kGround = 1, kBall = 2, kCoin = 4, kBullet = 8, kCanon = 16 };

    // Balls and coins do not turn, no more than the game's do.
    static BareBox2D::Circle Dynamic(const SceneBodies::Body& b, float mass, float friction,
                                     float bounce, float drag, float gravityScale,
                                     uint16_t category, uint16_t mask) {
        return {.at = {b.at.x, b.at.y},
                .velocity = {b.velocity.x, b.velocity.y},
                .radius = b.radius,
                .mass = mass,
                .friction = friction,
                .bounce = bounce,
                .linearDamping = drag,
                .gravityScale = gravityScale,
                .fixedRotation = true,
                .filter = BareBox2D::Filter(category, mask)};
    }

    BareBox2D _box;
    float _bulletTop, _bulletBottom, _kick;
};

HeavyGameScene& Scene() {
    static HeavyGameScene scene;
    return scene;
}

// The game's scene alone: time per fixed step (every frame's work, five steps to six frames).
void BM_HeavyStep_Game(benchmark::State& state) {
    HeavyGameScene& scene = Scene();
    AllocCounter::Scope allocations;
    for (auto _ : state)
        for (int i = 0; i < kFramesPerPass; ++i) scene.Frame();
    const double frames = static_cast<double>(state.iterations()) * kFramesPerPass;
    const double news = static_cast<double>(allocations.Allocations());
    // Once more outside the timing loop, so that nothing of the benchmark library is counted.
    AllocCounter::Scope steady;
    for (int i = 0; i < 600; ++i) scene.Frame();
    const double steadyNews = static_cast<double>(steady.Allocations());
    state.SetItemsProcessed(state.iterations() * kStepsPerPass);
    state.counters["news/frame"] = news / frames;
    state.counters["news_in_600_frames"] = steadyNews;
    state.counters["bullets"] = scene.BulletsInFlight();
    state.counters["balls"] = scene.balls();
    state.counters["coins"] = scene.coins();
}
BENCHMARK(BM_HeavyStep_Game)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_HeavyStep_BareBox2D(benchmark::State& state) {
    BareScene bare(Scene().Bodies());
    for (int i = 0; i < 200; ++i) bare.Step();
    for (auto _ : state)
        for (int i = 0; i < kStepsPerPass; ++i) bare.Step();
    state.SetItemsProcessed(state.iterations() * kStepsPerPass);
}
BENCHMARK(BM_HeavyStep_BareBox2D)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Steps the game and the bare world in the same loop, so that they share the machine's state:
// each pass once as they run, then once with Box2D's profile clock frozen on both sides.
// Reports each one's time per fixed step and their ratio both ways, and (from passes after
// the timed ones) the profile's clock reads a fixed step; returns the fixed steps timed (each
// way).
double TimeSideBySide(benchmark::State& state, HeavyGameScene& scene, BareScene& bare) {
    using Clock = std::chrono::steady_clock;
    Clock::duration gameTime{}, bareTime{}, gameFrozen{}, bareFrozen{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kFramesPerPass; ++i) scene.Frame();
        const auto t1 = Clock::now();
        for (int i = 0; i < kStepsPerPass; ++i) bare.Step();
        const auto t2 = Clock::now();
        gameTime += t1 - t0;
        bareTime += t2 - t1;
        Box2DProfileClock::Frozen frozen;
        const auto t3 = Clock::now();
        for (int i = 0; i < kFramesPerPass; ++i) scene.Frame();
        const auto t4 = Clock::now();
        for (int i = 0; i < kStepsPerPass; ++i) bare.Step();
        const auto t5 = Clock::now();
        gameFrozen += t4 - t3;
        bareFrozen += t5 - t4;
    }
    constexpr int kCountedPasses = 20;
    uint64_t gameReads = 0, bareReads = 0;
    for (int pass = 0; pass < kCountedPasses; ++pass) {
        {
            Box2DProfileClock::Counting reads;
            for (int i = 0; i < kFramesPerPass; ++i) scene.Frame();
            gameReads += reads.Reads();
        }
        Box2DProfileClock::Counting reads;
        for (int i = 0; i < kStepsPerPass; ++i) bare.Step();
        bareReads += reads.Reads();
    }
    const double countedSteps = kCountedPasses * kStepsPerPass;
    const double steps = static_cast<double>(state.iterations()) * kStepsPerPass;
    const auto us = [steps](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / steps;
    };
    state.counters["game_us/step"] = us(gameTime);
    state.counters["box2d_us/step"] = us(bareTime);
    state.counters["ratio"] = us(gameTime) / us(bareTime);
    state.counters["game_us/step_no_b2profile"] = us(gameFrozen);
    state.counters["box2d_us/step_no_b2profile"] = us(bareFrozen);
    state.counters["ratio_no_b2profile"] = us(gameFrozen) / us(bareFrozen);
    state.counters["b2_clock_reads/step"] = static_cast<double>(bareReads) / countedSteps;
    state.counters["game_b2_clock_reads/step"] = static_cast<double>(gameReads) / countedSteps;
    return steps;
}

// The game's heavy step against the bare world (the target is at most 0.3; both ratios, with
// and without Box2D's profile clock).
void BM_HeavyStep_SideBySide(benchmark::State& state) {
    HeavyGameScene& scene = Scene();
    BareScene bare(scene.Bodies());
    for (int i = 0; i < 200; ++i) bare.Step();
    const double steps = TimeSideBySide(state, scene, bare);
    state.counters["bare_sensor_begins/step"] = static_cast<double>(bare.sensorBegins()) / steps;
}
BENCHMARK(BM_HeavyStep_SideBySide)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// The heaviest weapons (run after the heavy step, whose scene they rearm): cannon 8 (rockets)
// or 9 (laser) at fire speed 200 against 8 balls, per fixed step beside a bare Box2D world of
// that scene's own bodies (its balls, coins, bullets and rockets; the same target, 0.3; both
// ratios, with and without Box2D's profile clock), and the heap allocations of 600 steady
// frames.
void BM_HeavyWeapon_SideBySide(benchmark::State& state) {
    HeavyGameScene& scene = Scene();
    scene.ArmHeavyWeapon(static_cast<int>(state.range(0)));
    BareScene bare(scene.Bodies());
    for (int i = 0; i < 200; ++i) bare.Step();
    TimeSideBySide(state, scene, bare);
    AllocCounter::Scope steady;
    for (int i = 0; i < 600; ++i) scene.Frame();
    const double steadyNews = static_cast<double>(steady.Allocations());
    state.counters["news_in_600_frames"] = steadyNews;
    state.counters["rockets"] = scene.ActiveUnder("Rocket");
    state.counters["smoke"] = scene.ActiveUnder("Smoke");
    state.counters["bullets"] = scene.BulletsInFlight();
    state.counters["balls"] = scene.balls();
}
BENCHMARK(BM_HeavyWeapon_SideBySide)->Arg(8)->Arg(9)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
