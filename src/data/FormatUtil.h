#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Text forms of coin amounts, scores and durations shown to the player.
// Stateless and pure. The Write* forms fill a caller's buffer (at least kMaxChars)
// and return the length, for counters redrawn every frame; the std::string forms of
// money fit the small-string buffer, so they do not allocate either.
class FormatUtil {
  public:
    static constexpr std::size_t kMaxChars = 48;

    // Short amount: cut (never rounded) to one decimal, with unit K, M, B or T: "12.3K".
    static std::string FormatMoney(int64_t money);
    // Digits grouped by ",": "1,234,567"; negative amounts show as "0".
    static std::string FormatMoneyDetail(int64_t money);
    // Grouped up to 9999, short above.
    static std::string FormatHighScore(int64_t score);
    // "00:05", "01:05", "01H 02M", "1D 0H".
    static std::string FormatTime(int64_t seconds);
    // "5 SECOND", "1 MINUTE", "01H 2M", "1D 0H".
    static std::string FormatTimeLeagues(int64_t seconds);
    // floor(f * 10) / 10 in single precision.
    static float Floor2(float f);

    static std::size_t WriteMoney(int64_t money, char* out);
    static std::size_t WriteMoneyDetail(int64_t money, char* out);
};
