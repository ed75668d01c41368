#pragma once
#include <charconv>
#include <cstdint>
#include <string_view>

#include "data/FormatUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// Small text and panel helpers shared by the screens. None of them builds a string on the heap,
// so they are safe in per-frame paths.
namespace ScreenText {

// `prefix`, `value` in decimal, then `suffix`.
inline void SetNumber(engine::ui::Text* text, std::string_view prefix, int64_t value,
                      std::string_view suffix = {}) {
    if (!text) return;
    char buffer[64];
    if (prefix.size() + suffix.size() > sizeof buffer - 24) return;
    char* p = buffer;
    for (char c : prefix) *p++ = c;
    p = std::to_chars(p, p + 24, value).ptr;
    for (char c : suffix) *p++ = c;
    text->SetText(std::string_view(buffer, static_cast<size_t>(p - buffer)));
}

// The short money form ("12.3K").
inline void SetMoney(engine::ui::Text* text, int64_t money) {
    if (!text) return;
    char buffer[FormatUtil::kMaxChars];
    text->SetText(std::string_view(buffer, FormatUtil::WriteMoney(money, buffer)));
}

// Digits grouped by "," ("12,345").
inline void SetMoneyDetail(engine::ui::Text* text, int64_t money) {
    if (!text) return;
    char buffer[FormatUtil::kMaxChars];
    text->SetText(std::string_view(buffer, FormatUtil::WriteMoneyDetail(money, buffer)));
}

// Shows or hides the panel a text sits in (its parent object).
inline void SetParentActive(const engine::Ref<engine::ui::Text>& text, bool active) {
    if (!text) return;
    if (engine::GameObject* panel = text->gameObject()->parent()) panel->SetActive(active);
}

}  // namespace ScreenText
