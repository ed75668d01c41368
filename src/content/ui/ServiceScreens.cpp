#include "content/ui/ServiceScreens.h"

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServiceListScreen.h"

namespace content::ui {

namespace {

constexpr Color kShade{0.04f, 0.06f, 0.14f, 0.92f};
// Five rows fit the shortest canvas (960 high) between the title and the buttons.
constexpr float kRowHeight = 104.f;
constexpr float kRowGap = 10.f;
constexpr float kPanelWidth = 660.f;
constexpr float kPanelTop = 40.f;
constexpr float kPanelBottom = 220.f;

}  // namespace

ServiceListScreen* BuildServiceListScreen(engine::GameObject* parent) {
    engine::World::BuildScope scope(engine::World::Current());
    engine::ui::Canvas* canvas =
        engine::ui::Canvas::Create("ServiceListScreen", ServiceListScreen::kSortOrder);
    engine::GameObject* root = canvas->gameObject();
    if (parent) root->transform().SetParent(&parent->transform(), false);
    auto* screen = root->AddComponent<ServiceListScreen>();

    RectTransform* shade = Fill("Shade", RectTransform::Of(root));
    AddImage(shade, "Images/UI/panel", engine::ui::Image::Type::Sliced, kShade, true);
    screen->Panel = shade->gameObject();

    // Anchored at the top: the list starts under the title whatever the screen's height.
    // Between the top edge and the buttons, whatever the screen's height (960 to 1680).
    RectTransform* panel = Fill("Panel", shade);
    panel->SetOffsetMin({(720.f - kPanelWidth) / 2.f, kPanelBottom});
    panel->SetOffsetMax({-(720.f - kPanelWidth) / 2.f, -kPanelTop});
    AddImage(panel, "Images/UI/panel_blue", engine::ui::Image::Type::Sliced);
    RectTransform* ribbon =
        Node("Ribbon", panel, Anchor::Top, Anchor::Center, {0.f, -10.f}, {520.f, 110.f});
    AddImage(ribbon, "Images/UI/ribbon_orange", engine::ui::Image::Type::Sliced);
    screen->TextTitle = Label("Title", ribbon, "LEADERBOARD", 46.f,
                              engine::TextAnchor::MiddleCenter, Palette::White, 20.f);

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

    shade->gameObject()->SetActive(false);
    return screen;
}

}  // namespace content::ui
