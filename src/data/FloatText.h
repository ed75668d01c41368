#pragma once
#include <cstddef>
#include <string_view>

// Float <-> text conversions in the forms the game shows and stores, independent
// of the C locale. Buffers of kMaxChars are always large enough.
class FloatText {
  public:
    static constexpr std::size_t kMaxChars = 32;

    // Shortest text that reads back to the same float ("20", "1.5", "24.2", "1e+20");
    // non-finite values as XML Schema writes them ("NaN", "INF", "-INF").
    static std::size_t WriteShortest(float value, char* out);
    // General form with at most 7 significant digits and no trailing zeros
    // (printf "%.7g"): 1 -> "1", 999.9f -> "999.9", 1e7f -> "1e+07".
    static std::size_t WriteGeneral7(float value, char* out);
    // Reads a whole decimal text ("1.5", "-2", "1e3", leading '+'); false when the text
    // is anything else or out of float range. Non-finite spellings read as such.
    static bool Parse(std::string_view text, float& value);
};
