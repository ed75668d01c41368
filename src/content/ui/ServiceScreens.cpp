#include "content/ui/ServiceScreens.h"

#include <string>

#include "content/templates/TemplateKit.h"
#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "services/AdsController.h"
#include "services/GooglePlayServiceManager.h"
#include "services/ServerBoardScreen.h"
#include "services/ServiceListScreen.h"
#include "services/VideoCard.h"

namespace content {

namespace {

using namespace content::ui;
using engine::GameObject;

constexpr Color kShade{0.04f, 0.06f, 0.14f, 0.92f};
// Five rows fit the shortest canvas (960 high) between the title and the buttons.
constexpr float kRowHeight = 104.f;
constexpr float kRowGap = 10.f;
constexpr float kPanelWidth = 660.f;
constexpr float kPanelTop = 40.f;
constexpr float kPanelBottom = 220.f;
constexpr Color kRowDim{0.55f, 0.6f, 0.72f, 1.f};  // a locked achievement's badge

constexpr Color kVideoBackdrop{0.05f, 0.07f, 0.16f, 1.f};
constexpr Color kVideoStage{0.16f, 0.3f, 0.58f, 1.f};
constexpr float kVideoBallSize = 96.f;

// Makes the template's root a root canvas of its own, drawn in `sortOrder` among the others.
RectTransform* OwnCanvas(GameObject& root, int sortOrder) {
    RectTransform* rect = RectTransform::Ensure(&root);
    auto* canvas = root.AddComponent<engine::ui::Canvas>();
    canvas->SetSortOrder(sortOrder);
    root.world().System<engine::ui::UISystem>().PlaceRootCanvas(canvas);
    return rect;
}

// What each list screen stands in: a shade over the game that takes every press, the blue panel
// between the top edge and the buttons whatever the screen's height (960 to 1680), and the
// ribbon across the panel's top with `title`.
struct ListFrame {
    RectTransform* shade = nullptr;
    RectTransform* panel = nullptr;
    engine::ui::Text* title = nullptr;
};

ListFrame BuildListFrame(RectTransform* rootRect, const char* title) {
    ListFrame frame;
    frame.shade = Fill("Shade", rootRect);
    AddImage(frame.shade, "Images/UI/panel", engine::ui::Image::Type::Sliced, kShade, true);
    frame.panel = Fill("Panel", frame.shade);
    frame.panel->SetOffsetMin({(720.f - kPanelWidth) / 2.f, kPanelBottom});
    frame.panel->SetOffsetMax({-(720.f - kPanelWidth) / 2.f, -kPanelTop});
    AddImage(frame.panel, "Images/UI/panel_blue", engine::ui::Image::Type::Sliced);
    RectTransform* ribbon =
        Node("Ribbon", frame.panel, Anchor::Top, Anchor::Center, {0.f, -10.f}, {520.f, 110.f});
    AddImage(ribbon, "Images/UI/ribbon_orange", engine::ui::Image::Type::Sliced);
    frame.title =
        Label("Title", ribbon, title, 46.f, engine::TextAnchor::MiddleCenter, Palette::White, 20.f);
    return frame;
}

void BuildServiceList(GameObject& root) {
    RectTransform* rootRect = OwnCanvas(root, ServiceListScreen::kSortOrder);
    auto* screen = root.AddComponent<ServiceListScreen>();
    screen->BadgeLit = Palette::White;
    screen->BadgeDim = kRowDim;
    screen->TitleLit = Palette::Ink;
    screen->TitleDim = Palette::SoftInk;

    const ListFrame frame = BuildListFrame(rootRect, "LEADERBOARD");
    RectTransform* shade = frame.shade;
    RectTransform* panel = frame.panel;
    screen->Panel = shade->gameObject();
    screen->TextTitle = frame.title;

    for (int i = 0; i < ServiceListScreen::kRows; ++i) {
        const float y = -110.f - static_cast<float>(i) * (kRowHeight + kRowGap);
        RectTransform* row =
            Node("Row", panel, Anchor::Top, {0.f, y}, {kPanelWidth - 60.f, kRowHeight});
        AddImage(row, "Images/UI/panel_inset", engine::ui::Image::Type::Sliced);
        ServiceListScreen::RowViews& views = screen->Rows[static_cast<size_t>(i)];
        views.Row = row->gameObject();
        views.Badge = Icon("Badge", Node("BadgeBox", row, Anchor::Left, {24.f, 0.f}, {80.f, 80.f}),
                           "Images/UI/icon_leaderboard", 64.f);
        views.Badge->SetColor(Palette::White);
        views.Title = AddText(Node("Title", row, Anchor::TopLeft, {124.f, -6.f}, {300.f, 52.f}), "",
                              34.f, engine::TextAnchor::MiddleLeft, Palette::Ink);
        views.Detail = AddText(Node("Detail", row, Anchor::TopRight, {-24.f, -6.f}, {200.f, 52.f}),
                               "", 32.f, engine::TextAnchor::MiddleRight, Palette::Ink);
        views.Caption =
            AddText(Node("Caption", row, Anchor::BottomLeft, {124.f, 8.f}, {460.f, 40.f}), "", 24.f,
                    engine::TextAnchor::MiddleLeft, Palette::SoftInk);
        views.Row->SetActive(false);
    }
    RectTransform* empty =
        Node("Empty", panel, Anchor::Top, {0.f, -260.f}, {kPanelWidth - 80.f, 200.f});
    screen->TextEmpty = AddText(empty, "", 34.f, engine::TextAnchor::MiddleCenter, Palette::Ink);
    screen->TextEmpty->SetWrap(true);
    empty->gameObject()->SetActive(false);

    RectTransform* close =
        Node("ButtonClose", shade, Anchor::Bottom, {-165.f, 80.f}, {300.f, 116.f});
    screen->ButtonClose = AddButton(close, "Images/UI/button_green");
    Label("Label", close, "CLOSE", 42.f);
    RectTransform* other =
        Node("ButtonSwitch", shade, Anchor::Bottom, {165.f, 80.f}, {300.f, 116.f});
    screen->ButtonSwitch = AddButton(other, "Images/UI/button_orange");
    screen->TextSwitch = Label("Label", other, "AWARDS", 42.f);

    // With a game server: what its answer is (between the title and the first row) and a retry
    // between the buttons.
    RectTransform* status = Node("Status", panel, Anchor::Top, Anchor::Center, {0.f, -88.f},
                                 {kPanelWidth - 60.f, 36.f});
    screen->TextStatus =
        AddText(status, "", 26.f, engine::TextAnchor::MiddleCenter, Palette::White);
    status->gameObject()->SetActive(false);
    // ServiceListScreen narrows CLOSE and AWARDS to make room for it in the middle.
    RectTransform* retry = Node("ButtonRetry", shade, Anchor::Bottom, {0.f, 80.f}, {210.f, 116.f});
    screen->ButtonRetry = AddButton(retry, "Images/UI/button_blue");
    Label("Label", retry, "RETRY", 38.f);
    retry->gameObject()->SetActive(false);

    shade->gameObject()->SetActive(false);
}

// The server's boards: four tabs (which board, which period), a status line, the top rows, the
// player's heading and five rows around the player, then CLOSE, RETRY and AWARDS. Everything
// fits between the title and the buttons on the shortest canvas (960 high).
constexpr float kBoardRow = 42.f;
constexpr float kBoardRowGap = 4.f;

engine::ui::Text* RowText(RectTransform* row, const char* name, Vec2 anchor, float x, float width,
                          engine::TextAnchor alignment) {
    RectTransform* rt = Node(name, row, anchor, {x, 0.f}, {width, kBoardRow});
    auto* text = AddText(rt, "", 26.f, alignment, Palette::Ink);
    text->SetRichText(false);  // names come from other players
    return text;
}

void BuildServerBoard(GameObject& root) {
    RectTransform* rootRect = OwnCanvas(root, ServerBoardScreen::kSortOrder);
    auto* screen = root.AddComponent<ServerBoardScreen>();
    screen->TabOn = Palette::White;

    const ListFrame frame = BuildListFrame(rootRect, "BEST LEVEL");
    RectTransform* shade = frame.shade;
    RectTransform* panel = frame.panel;
    screen->Panel = shade->gameObject();
    screen->TextTitle = frame.title;

    struct TabSpec {
        const char* name;
        const char* text;
        ServerBoardScreen::TabViews* views;
    };
    const TabSpec tabs[] = {{"TabLevel", "LEVEL", &screen->TabLevel},
                            {"TabSurvival", "SURVIVAL", &screen->TabSurvival},
                            {"TabAllTime", "ALL TIME", &screen->TabAllTime},
                            {"TabWeek", "THIS WEEK", &screen->TabWeek}};
    constexpr float kTabWidth = 150.f, kTabGap = 4.f;
    for (int i = 0; i < 4; ++i) {
        const float x = (static_cast<float>(i) - 1.5f) * (kTabWidth + kTabGap);
        RectTransform* tab = Node(tabs[i].name, panel, Anchor::Top, {x, -84.f}, {kTabWidth, 54.f});
        tabs[i].views->Button = AddButton(tab, "Images/UI/panel_inset");
        tabs[i].views->Back = tab->gameObject()->GetComponent<engine::ui::Image>();
        Label("Label", tab, tabs[i].text, 24.f, engine::TextAnchor::MiddleCenter, Palette::Ink,
              6.f);
    }
    screen->TextStatus = AddText(Node("Status", panel, Anchor::Top, {0.f, -142.f}, {600.f, 36.f}),
                                 "", 28.f, engine::TextAnchor::MiddleCenter, Palette::White);

    const auto row = [&](int i, float y) {
        RectTransform* rt =
            Node("Row", panel, Anchor::Top, {0.f, y}, {kPanelWidth - 60.f, kBoardRow});
        ServerBoardScreen::RowViews& views = screen->Rows[static_cast<size_t>(i)];
        views.Back = AddImage(rt, "Images/UI/panel_inset", engine::ui::Image::Type::Sliced);
        views.Rank = RowText(rt, "Rank", Anchor::Left, 14.f, 90.f, engine::TextAnchor::MiddleLeft);
        views.Name =
            RowText(rt, "Name", Anchor::Left, 110.f, 300.f, engine::TextAnchor::MiddleLeft);
        views.Value =
            RowText(rt, "Value", Anchor::Right, -14.f, 180.f, engine::TextAnchor::MiddleRight);
    };
    float y = -184.f;
    for (int i = 0; i < ServerBoardScreen::kTopRows; ++i, y -= kBoardRow + kBoardRowGap) row(i, y);
    screen->TextAround = AddText(Node("Around", panel, Anchor::Top, {0.f, y - 2.f}, {600.f, 34.f}),
                                 "", 26.f, engine::TextAnchor::MiddleCenter, Palette::White);
    y -= 38.f;
    for (int i = 0; i < ServerBoardScreen::kAroundRows; ++i, y -= kBoardRow + kBoardRowGap)
        row(ServerBoardScreen::kTopRows + i, y);

    const auto button = [&](const char* name, float x, const char* colour, const char* text) {
        RectTransform* rt = Node(name, shade, Anchor::Bottom, {x, 80.f}, {210.f, 116.f});
        auto* b = AddButton(rt, std::string("Images/UI/button_") + colour);
        Label("Label", rt, text, 38.f);
        return b;
    };
    screen->ButtonClose = button("ButtonClose", -225.f, "green", "CLOSE");
    screen->ButtonRetry = button("ButtonRetry", 0.f, "blue", "RETRY");
    screen->ButtonSwitch = button("ButtonSwitch", 225.f, "orange", "AWARDS");

    shade->gameObject()->SetActive(false);
}

void BuildVideoCard(GameObject& root) {
    RectTransform* rootRect = OwnCanvas(root, VideoCard::kSortOrder);
    auto* card = root.AddComponent<VideoCard>();

    RectTransform* back = Fill("Card", rootRect);
    // The backdrop takes every press: nothing behind the video can be touched.
    AddImage(back, "Images/UI/panel", engine::ui::Image::Type::Sliced, kVideoBackdrop, true);
    card->Card = back->gameObject();

    Label("Title", Node("TitleBand", back, Anchor::Top, {0.f, -150.f}, {640.f, 80.f}),
          "SPONSORED VIDEO", 44.f);
    RectTransform* stage = Node("Stage", back, Anchor::Center, {0.f, 40.f}, {620.f, 620.f});
    AddImage(stage, "Images/UI/panel", engine::ui::Image::Type::Sliced, kVideoStage);
    for (int i = 0; i < VideoCard::kBalls; ++i) {
        const std::string sprite = "Images/Gameplay/Ball/ball_" + std::to_string(1 + i % 4);
        RectTransform* ball =
            Node("Ball", stage, Anchor::Center, {0.f, 0.f}, {kVideoBallSize, kVideoBallSize});
        AddImage(ball, sprite)->SetPreserveAspect(true);
        card->Balls[static_cast<size_t>(i)] = ball;
    }
    RectTransform* coin = Node("Coin", stage, Anchor::Center, {0.f, 0.f}, {150.f, 150.f});
    AddImage(coin, "Images/UI/coin")->SetPreserveAspect(true);
    card->Coin = coin;

    card->TextCountdown =
        Label("Countdown", Node("CountdownBand", back, Anchor::Bottom, {0.f, 210.f}, {640.f, 80.f}),
              "", 40.f, engine::TextAnchor::MiddleCenter, Palette::Gold);

    RectTransform* close =
        Node("ButtonClose", back, Anchor::TopRight, {-40.f, -60.f}, {96.f, 96.f});
    card->ButtonClose = AddButton(close, "Images/UI/button_round_orange");
    Icon("Icon", close, "Images/UI/icon_close", 56.f);

    back->gameObject()->SetActive(false);
}

}  // namespace

void RegisterServiceTemplates() {
    namespace t = service_templates;
    templates::RegisterTemplate(t::kServiceList, "ServiceListScreen", BuildServiceList);
    templates::RegisterTemplate(t::kServerBoard, "ServerBoardScreen", BuildServerBoard);
    templates::RegisterTemplate(t::kVideoCard, "VideoCard", BuildVideoCard);
}

void WireServiceScreens(AdsController& ads, GooglePlayServiceManager& services) {
    namespace t = service_templates;
    ads.VideoCardPrefab = engine::Resources::Load<engine::Prefab>(t::kVideoCard);
    services.ScreenPrefab = engine::Resources::Load<engine::Prefab>(t::kServiceList);
    services.ServerBoardPrefab = engine::Resources::Load<engine::Prefab>(t::kServerBoard);
}

}  // namespace content
