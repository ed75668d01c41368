#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// Checks a TrueType file before stb_truetype reads it. stb_truetype trusts every offset and
// count in the file, so a truncated or crafted font makes it read out of bounds, recurse
// forever or assert. The check walks everything it will read: the table directory, the
// tables it uses, the chosen cmap subtable, every glyph outline, the kern and GPOS pair
// tables. A font that passes can be queried and rasterised for any glyph below numGlyphs.
class FontFileCheck {
  public:
    static constexpr size_t kMinBytes = 100;
    static constexpr size_t kMaxBytes = 32u << 20;

    // Reads a regular file of kMinBytes..kMaxBytes; false with the reason otherwise.
    static bool ReadFile(const std::string& path, std::vector<unsigned char>& out,
                         std::string& reason);
    // Empty when stb_truetype may use the font; else why not, in a few words.
    static std::string Check(const unsigned char* data, size_t size);
};

}  // namespace engine
