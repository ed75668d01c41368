// The whole game started in windows of every shape: portrait screens from 9:21 to 3:4 are
// filled (the field as wide as the screen's shape makes it, the bars on the screen's edges),
// other windows are letterboxed to the nearest of those shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogFixture.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSetting.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/ShrinkToFit.h"
#include "engine/ui/UISystem.h"
#include "screens/ModeGame.h"
#include "shop/DialogShopCanon.h"
#include "support/PictureShots.h"

namespace {

using engine::Rect;
using engine::RectInt;
using engine::SizeInt;
using engine::Vec2;
using engine::ui::RectTransform;

struct ShapeCase {
    const char* name;
    SizeInt window;
    RectInt viewport;
    float halfWidth;     // H = 5 × screen width / height
    float canvasHeight;  // 720 units wide: screen height × 720 / screen width
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

const ShapeCase kShapes[] = {
    {"9:16", {720, 1280}, {0, 0, 720, 1280}, 2.8125f, 1280.f},
    {"9:19.5", {390, 844}, {0, 0, 390, 844}, 5.f * 390.f / 844.f, 844.f * 720.f / 390.f},
    {"9:21", {360, 840}, {0, 0, 360, 840}, 5.f * 9.f / 21.f, 1680.f},
    {"3:4", {600, 800}, {0, 0, 600, 800}, 3.75f, 960.f},
    {"landscape", {1280, 720}, {370, 0, 540, 720}, 3.75f, 960.f},
    {"taller than 9:21", {300, 900}, {0, 100, 300, 700}, 5.f * 9.f / 21.f, 1680.f},
};

// The named object anywhere below `root`.
RectTransform* FindRect(engine::Transform& root, const std::string& name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject()->name == name) return RectTransform::Of(child->gameObject());
        if (RectTransform* found = FindRect(*child, name)) return found;
    }
    return nullptr;
}

// True when a clipping rectangle stands between `rect` and `top` (`rect` itself excluded, `top`
// included).
bool HasMaskAbove(const RectTransform& rect, const RectTransform* top) {
    for (RectTransform* r = rect.parentRect(); r; r = r->parentRect()) {
        if (r->rectMask()) return true;
        if (r == top) return false;
    }
    return false;
}

class ScreenShapes : public DialogFixture, public ::testing::WithParamInterface<ShapeCase> {
  protected:
    void SetUp() override {
        screen = GetParam().window;
        DialogFixture::SetUp();
    }
    Vec2 Canvas() { return world->System<engine::ui::UISystem>().canvasSize(); }
    // Lets every panel finish its transition.
    void Settle() { RunSeconds(0.6f); }
};

TEST_P(ScreenShapes, TheScreenAndTheFieldFollowTheWindowsShape) {
    const ShapeCase& c = GetParam();
    auto& rs = world->System<engine::RenderSystem>();
    EXPECT_EQ(rs.viewport(), c.viewport);
    EXPECT_EQ(engine::Screen::width, c.viewport.width);
    EXPECT_EQ(engine::Screen::height, c.viewport.height);

    EXPECT_FLOAT_EQ(field->VertExtent, 5.f);
    EXPECT_NEAR(field->HorzExtent, c.halfWidth, 1e-4f);
    EXPECT_NEAR(field->Ground->size().x, 2.f * c.halfWidth, 1e-4f);
    const float halfWall = field->LeftFrame->size().x * 0.5f;
    EXPECT_NEAR(field->LeftFrame->transform().position().x + halfWall, -c.halfWidth, 1e-4f);
    EXPECT_NEAR(field->RightFrame->transform().position().x - halfWall, c.halfWidth, 1e-4f);

    // The camera shows exactly the field.
    const Rect view = engine::Camera::main()->visibleWorldRect();
    EXPECT_NEAR(view.width, 2.f * c.halfWidth, 1e-3f);
    EXPECT_NEAR(view.height, 10.f, 1e-3f);

    // Every background covers the whole view, at the play control's scale for it.
    for (int id = 0; id < static_cast<int>(play->BackgroundPrefabs.size()); ++id) {
        play->SetBackground(id);
        RunFrames(1);
        ASSERT_TRUE(play->Background);
        // The picture is drawn in tiles: their union.
        Rect b{0.f, 0.f, 0.f, 0.f};
        int tiles = 0;
        std::vector<engine::Transform*> open{&play->Background->transform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            for (engine::Transform* child : t->children()) open.push_back(child);
            auto* r = t->gameObject()->GetComponent<engine::SpriteRenderer>();
            if (!r) continue;
            const Rect tile = r->bounds();
            if (tiles++ == 0) {
                b = tile;
                continue;
            }
            const float x0 = std::min(b.x, tile.x), y0 = std::min(b.y, tile.y);
            const float x1 = std::max(b.xMax(), tile.xMax()), y1 = std::max(b.yMax(), tile.yMax());
            b = {x0, y0, x1 - x0, y1 - y0};
        }
        ASSERT_GT(tiles, 0);
        EXPECT_LE(b.x, view.x + 1e-3f) << "background " << id;
        EXPECT_GE(b.xMax(), view.xMax() - 1e-3f) << "background " << id;
        EXPECT_LE(b.y, view.y + 1e-3f) << "background " << id;
        EXPECT_GE(b.yMax(), view.yMax() - 1e-3f) << "background " << id;
    }

    // The cannon's scale follows the field's width, and a finger at either edge keeps the
    // whole cannon between the walls.
    Canon* canon = play->Canon.Get();
    ASSERT_NE(canon, nullptr);
    const float halfCannon = canon->_canonScale * canon->BoxCollider2D->size().x * 0.5f;
    EXPECT_NEAR(halfCannon * 2.f, c.halfWidth / 4.f, 1e-3f);
    Play();
    const Vec2 corners[2] = {{-5.f, 300.f}, {static_cast<float>(c.viewport.width) + 5.f, 300.f}};
    for (const Vec2& at : corners) {
        engine::ScriptedInput::Down(0, at);
        RunSeconds(1.f);
        const float x = canon->transform().position().x;
        EXPECT_NEAR(std::fabs(x), c.halfWidth - halfCannon, 1e-3f);
        engine::ScriptedInput::Up(0, at);
        RunFrames(1);
    }
}

TEST_P(ScreenShapes, TheBarsStayOnTheScreensEdgesAndTheMiddleFitsBetweenThem) {
    const ShapeCase& c = GetParam();
    const Vec2 canvas = Canvas();
    EXPECT_NEAR(canvas.x, 720.f, 1e-3f);
    EXPECT_NEAR(canvas.y, c.canvasHeight, 0.01f);

    // The menu: its top bar flush with the top edge, its bottom bar with the bottom edge.
    MenuUI* menu = play->MenuUI.Get();
    Settle();
    EXPECT_NEAR(menu->Top->worldRect().yMax(), canvas.y, 0.01f);
    EXPECT_NEAR(menu->Top->worldRect().width, 720.f, 0.01f);
    EXPECT_NEAR(menu->Bottom->worldRect().y, 0.f, 0.01f);

    // Its middle column (title, mode cards, prompt, slide hint) between the level ribbon and
    // the upgrade cards, centred, whole: without the mode cards (before the eighth level) and
    // with them.
    engine::Transform& root = menu->transform();
    RectTransform* column = FindRect(root, "Column");
    RectTransform* ribbon = FindRect(root, "ModeArea");
    ASSERT_TRUE(column && ribbon);
    auto* fit = column->gameObject()->GetComponent<engine::ui::ShrinkToFit>();
    auto checkColumn = [&](const char* when) {
        const Rect middle = column->worldRect();
        const Rect cards = RectTransform::Of(menu->ButonUpgradeSpeed->gameObject())->worldRect();
        EXPECT_GE(middle.y, cards.yMax()) << when;
        EXPECT_LE(middle.yMax(), ribbon->worldRect().y) << when;
        EXPECT_NEAR(middle.center().x, 360.f, 0.01f) << when;
        for (const char* part : {"Title", "SwipeToPlay", "SlideToShoot", "ModeGame"}) {
            RectTransform* r = FindRect(*column->transform().parent(), part);
            if (!r->gameObject()->activeInHierarchy()) continue;
            EXPECT_GE(r->worldRect().y, middle.y - 0.5f) << part << ", " << when;
            EXPECT_LE(r->worldRect().yMax(), middle.yMax() + 0.5f) << part << ", " << when;
        }
        // Shrunk only where the room is shorter than at 9:16.
        if (c.canvasHeight >= 1280.f)
            EXPECT_FLOAT_EQ(fit->scale(), 1.f) << when;
        else
            EXPECT_LT(fit->scale(), 1.f) << when;
        return fit->scale();
    };
    const float withoutCards = checkColumn("no mode cards");
    data().CurrentLevel = 7;
    menu->Open();
    Settle();
    ASSERT_TRUE(menu->ModeGame->gameObject()->activeSelf());
    const float withCards = checkColumn("with the mode cards");
    // On a short screen the hidden cards' slot is shut, so the column shrinks less without them.
    if (c.canvasHeight < 1280.f)
        EXPECT_GT(withoutCards, withCards + 0.1f);
    else
        EXPECT_FLOAT_EQ(withoutCards, withCards);

    // A toast over the menu shows between the level ribbon and the start prompt, whole.
    dialogs().Toast()->Show("The shop is coming soon");
    RunSeconds(0.4f);
    const Rect toast = dialogs().Toast()->Group->worldRect();
    EXPECT_NEAR(toast.center().x, 360.f, 0.5f);
    EXPECT_LE(toast.yMax(), ribbon->worldRect().y);
    EXPECT_GE(toast.y, FindRect(root, "SwipeToPlay")->worldRect().yMax());
    RunSeconds(1.f);

    // The HUD's top bar on the top edge too.
    Play();
    Settle();
    EXPECT_NEAR(play->PlayUI->Top->worldRect().yMax(), canvas.y, 0.01f);
    EXPECT_NEAR(play->PlayUI->Top->worldRect().width, 720.f, 0.01f);
}

TEST_P(ScreenShapes, DialogsAreCentredAndWholeWithTheirBackdropOverTheScreen) {
    const Vec2 canvas = Canvas();
    data().CurrentLevel = 3;
    play->StartGame();
    play->NextLevel();
    RunSeconds(1.5f + 0.6f);
    DialogLevelClear* dialog = dialogs().DialogLevelClear();
    ASSERT_TRUE(Active(dialog));
    const Rect panel = dialog->Group->worldRect();
    EXPECT_NEAR(panel.center().x, canvas.x / 2.f, 0.5f);
    EXPECT_NEAR(panel.center().y, canvas.y / 2.f, 0.5f);
    // The panel and the stars above it stay on the screen.
    Rect whole = panel;
    for (engine::Transform* child : dialog->Group->transform().children()) {
        if (child->gameObject()->name != "Star") continue;
        const Rect star = RectTransform::Of(child->gameObject())->worldRect();
        whole.height = std::max(whole.yMax(), star.yMax()) - whole.y;
    }
    EXPECT_GE(whole.x, 0.f);
    EXPECT_LE(whole.xMax(), canvas.x);
    EXPECT_GE(whole.y, 0.f);
    EXPECT_LE(whole.yMax(), canvas.y);
    const Rect backdrop = RectTransform::Of(dialog->BackgroundBlur->gameObject())->worldRect();
    EXPECT_NEAR(backdrop.x, 0.f, 0.01f);
    EXPECT_NEAR(backdrop.y, 0.f, 0.01f);
    EXPECT_NEAR(backdrop.xMax(), canvas.x, 0.01f);
    EXPECT_NEAR(backdrop.yMax(), canvas.y, 0.01f);
    // Its button is where a press lands.
    Click(dialog->ButtonContinue);
    RunSeconds(0.5f);
    EXPECT_FALSE(Active(dialog));
}

// Every drawn part of an open dialog, its title ribbon, stars and buttons included, lies on
// the screen.
TEST_P(ScreenShapes, EveryDialogsWholeFrameLiesOnTheScreen) {
    const Vec2 canvas = Canvas();
    const std::pair<const char*, Popup*> popups[] = {
        {"level clear", dialogs().DialogLevelClear()},
        {"game over", dialogs().DialogGameOver()},
        {"second chance", dialogs().DialogSecondChance()},
        {"pause", dialogs().DialogPause()},
        {"quit", dialogs().DialogQuit()},
        {"daily reward", dialogs().DialogDailyReward()},
        {"idle earnings", dialogs().DialogIdleEarn()},
        {"daily missions", dialogs().DialogDailyMission()},
        {"settings", dialogs().DialogSetting()},
        {"rate us", dialogs().DialogRateUs()},
        {"shop", dialogs().DialogShopCanon()},
    };
    for (const auto& [name, popup] : popups) {
        ASSERT_NE(popup, nullptr) << name;
        popup->Popup::Show();
        RunSeconds(0.6f);
        std::vector<engine::Transform*> open{&popup->Group->transform()};
        int parts = 0;
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            if (!t->gameObject()->activeInHierarchy()) continue;
            for (engine::Transform* child : t->children()) open.push_back(child);
            RectTransform* rt = RectTransform::Of(t->gameObject());
            // Only what is drawn: the shop's off-screen cards are clipped by its list.
            if (!rt || !rt->graphic() || HasMaskAbove(*rt, popup->Group.Get())) continue;
            const Rect r = rt->worldRect();
            ++parts;
            EXPECT_GE(r.x, -0.5f) << name << ": " << t->gameObject()->name;
            EXPECT_LE(r.xMax(), canvas.x + 0.5f) << name << ": " << t->gameObject()->name;
            EXPECT_GE(r.y, -0.5f) << name << ": " << t->gameObject()->name;
            EXPECT_LE(r.yMax(), canvas.y + 0.5f) << name << ": " << t->gameObject()->name;
        }
        EXPECT_GT(parts, 3) << name;
        popup->Hide();
        RunSeconds(0.5f);
    }
}

// The backgrounds are drawn in tiles whose edges fall between screen pixels: no edge may
// leave a line through the picture. A seam is a column darker than both its neighbours on
// most rows of the viewport (the menu's middle, where nothing else is drawn over the sky).
TEST_P(ScreenShapes, TheBackgroundShowsNoSeamBetweenItsTiles) {
    for (int background : {0, 3}) {
        play->SetBackground(background);
        RunSeconds(0.2f);
        engine::Image img;
        picture_shots::RenderToImage(*world, screen, img);
        ASSERT_FALSE(img.empty());
        const RectInt view = GetParam().viewport;
        auto brightness = [&](int x, int y) {
            const uint32_t p = img.At(x, y);
            return static_cast<int>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
        };
        for (int x = view.x + 1; x + 1 < view.x + view.width; ++x) {
            int dark = 0, rows = 0;
            for (int y = view.y + view.height / 3; y < view.y + view.height * 2 / 3; ++y, ++rows)
                if (brightness(x, y) + 90 < std::min(brightness(x - 1, y), brightness(x + 1, y)))
                    ++dark;
            EXPECT_LT(dark, rows / 2) << "a line at x = " << x << " on background " << background;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes, ::testing::ValuesIn(kShapes));

// A window that changes shape mid-run (a resized window, a turned phone): the field fits
// itself again at the next frame and brings back what a narrower field left outside.
TEST_F(DialogFixture, TheFieldRefitsWhenTheScreenChangesShape) {
    Play();
    auto& rs = world->System<engine::RenderSystem>();
    field->SpawnBall(5, 5, 0);
    Ball* ball = field->Balls.back().Get();
    ASSERT_NE(ball, nullptr);
    RunSeconds(1.f);
    ball->transform().SetPosition({2.6f, 0.f});
    rs.SetWindowSize({360, 840});
    RunFrames(2);
    const float h = 5.f * 9.f / 21.f;
    EXPECT_NEAR(field->HorzExtent, h, 1e-4f);
    EXPECT_NEAR(field->Ground->size().x, 2.f * h, 1e-4f);
    EXPECT_LE(ball->transform().position().x, h - ball->WorldRadius() + 0.05f);
    rs.SetWindowSize({1280, 720});
    RunFrames(1);
    EXPECT_NEAR(field->HorzExtent, 3.75f, 1e-4f);
}

// Windows resized while a screen is closed, through every shape: each screen opens with its
// bars on the screen's edges, and the screen that stays open keeps them there.
TEST_F(DialogFixture, TheBarsOpenOnTheScreensEdgesAfterAnyResize) {
    auto& rs = world->System<engine::RenderSystem>();
    rs.SetWindowSize({450, 800});
    RunSeconds(0.6f);
    std::string dir;
    const bool shoot = picture_shots::OpenFolder(dir);
    MenuUI* menu = play->MenuUI.Get();
    PlayUI* hud = play->PlayUI.Get();
    auto onTheEdges = [&](GameState* state, const std::string& when) {
        const Vec2 canvas = world->System<engine::ui::UISystem>().canvasSize();
        const Rect top = state->Top->worldRect();
        EXPECT_NEAR(top.yMax(), canvas.y, 0.01f) << when;
        EXPECT_NEAR(top.x, 0.f, 0.01f) << when;
        if (state->Bottom) {
            EXPECT_NEAR(state->Bottom->worldRect().y, 0.f, 0.01f) << when;
        }
        if (state != menu) return;
        for (const engine::Behaviour* part :
             {static_cast<const engine::Behaviour*>(menu->TextCoin.Get()),
              static_cast<const engine::Behaviour*>(menu->ButonUpgradeSpeed.Get()),
              static_cast<const engine::Behaviour*>(menu->ButtonUpgradePower.Get())}) {
            const Rect r = RectTransform::Of(part->gameObject())->worldRect();
            EXPECT_GE(r.x, 0.f) << part->gameObject()->name << ", " << when;
            EXPECT_LE(r.xMax(), canvas.x) << part->gameObject()->name << ", " << when;
            EXPECT_GE(r.y, 0.f) << part->gameObject()->name << ", " << when;
            EXPECT_LE(r.yMax(), canvas.y) << part->gameObject()->name << ", " << when;
        }
    };
    const std::pair<const char*, SizeInt> shapes[] = {
        {"3:4", {600, 800}}, {"9:21", {360, 840}}, {"landscape", {900, 500}}, {"9:16", {450, 800}}};
    // Two rounds, the second one step later, so that each screen is closed at each resize.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [name, window] : shapes) {
            const bool playing = play->GameStatus == Status::PLAYING;
            GameState* shown = playing ? static_cast<GameState*>(hud) : menu;
            GameState* closed = shown == menu ? static_cast<GameState*>(hud) : menu;
            rs.SetWindowSize(window);
            RunSeconds(0.1f);
            onTheEdges(shown, std::string("still open at ") + name);
            if (closed == hud)
                Play();
            else
                play->SetGameStatus(Status::START);
            RunSeconds(0.6f);
            ASSERT_TRUE(closed->gameObject()->activeSelf());
            ASSERT_FALSE(shown->gameObject()->activeSelf());
            onTheEdges(closed, std::string("opened at ") + name);
            if (shoot && window == SizeInt{900, 500})
                picture_shots::RenderToPng(
                    *world, window,
                    dir + "/resized-" + (closed == hud ? "hud" : "menu") + "-900x500.png");
        }
        if (round == 0) {
            play->SetGameStatus(play->GameStatus == Status::PLAYING ? Status::START
                                                                    : Status::PLAYING);
            RunSeconds(0.6f);
        }
    }
}

}  // namespace
