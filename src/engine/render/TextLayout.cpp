#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ColorUtility.h"
#include "engine/render/Font.h"

namespace engine {
namespace {

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) {
    return s.size() - at >= prefix.size() && s.compare(at, prefix.size(), prefix) == 0;
}

inline bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }

}  // namespace

TextLayout::~TextLayout() { ReleaseBake(); }

TextLayout::TextLayout(TextLayout&& o) noexcept { *this = std::move(o); }

TextLayout& TextLayout::operator=(TextLayout&& o) noexcept {
    if (this == &o) return *this;
    ReleaseBake();
    _font = o._font;
    _text = std::move(o._text);
    _style = o._style;
    _built = o._built;
    _glyphs = std::move(o._glyphs);
    _lines = std::move(o._lines);
    _plain = std::move(o._plain);
    _width = o._width;
    _height = o._height;
    _baked = o._baked;
    _steadyFrames = o._steadyFrames;
    _lastBucket = o._lastBucket;
    _bakeFailed = o._bakeFailed;
    o._baked = BakedImage();
    o._built = false;
    return *this;
}

void TextLayout::ReleaseBake() {
    if (_baked.slot.texture != kNoTexture) TextureAtlas::Shared().ReleaseSlot(_baked.slot);
    _baked = BakedImage();
}

const TextLayout::BakedImage* TextLayout::BakedFor(int bucket, bool tintIsWhite) {
    if (bucket != _lastBucket) {
        _lastBucket = bucket;
        _steadyFrames = 0;
        _bakeFailed = false;
    } else if (_steadyFrames < kBakeAfterFrames) {
        ++_steadyFrames;
    }
    const bool ready = _baked.valid && _baked.bucket == bucket;
    if (!ready) {
        if (_steadyFrames < kBakeAfterFrames || _bakeFailed) return nullptr;
        if (!Bake(bucket)) {
            _bakeFailed = true;
            return nullptr;
        }
    }
    return !_baked.tagged || tintIsWhite ? &_baked : nullptr;
}

bool TextLayout::Bake(int bucket) {
    if (!_font || _glyphs.empty() || _style.size <= 0.f) return false;
    const float s = static_cast<float>(bucket) / _style.size;  // raster pixels per layout unit
    // Glyphs are placed on whole pixels of the picture.
    int x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    bool tagged = false;
    for (const LaidGlyph& g : _glyphs) {
        const GlyphImage& gi = _font->Glyph(g.glyph, bucket);
        if (gi.texture == kNoTexture) continue;
        const int px = static_cast<int>(std::lround(g.x * s)) + static_cast<int>(gi.x0);
        const int py = static_cast<int>(std::lround(g.y * s)) + static_cast<int>(gi.y0);
        x0 = std::min(x0, px);
        y0 = std::min(y0, py);
        x1 = std::max(x1, px + gi.rect.width);
        y1 = std::max(y1, py + gi.rect.height);
        tagged = tagged || g.tagged;
    }
    if (x0 >= x1 || y0 >= y1) return false;
    const int w = x1 - x0 + 2, h = y1 - y0 + 2;  // a transparent ring keeps filtered edges clean
    if (w > 1024 || h > 512) return false;
    if (_baked.slot.texture != kNoTexture) TextureAtlas::Shared().ReleaseSlot(_baked.slot);
    _baked = BakedImage();
    AtlasRegion slot;
    if (!TextureAtlas::Shared().AllocateSlot(w, h, slot)) return false;
    // Every glyph is in the cache by now, so nothing below grows a page under `page`.
    Image& page = Textures::MutablePixels(slot.texture);
    const RectInt r = slot.rect;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) page.At(r.x + x, r.y + y) = 0x00FFFFFFu;
    for (const LaidGlyph& g : _glyphs) {
        const GlyphImage& gi = _font->Glyph(g.glyph, bucket);
        if (gi.texture == kNoTexture) continue;
        const Image& src = Textures::Pixels(gi.texture);
        const int ox =
            r.x + 1 + static_cast<int>(std::lround(g.x * s)) + static_cast<int>(gi.x0) - x0;
        const int oy =
            r.y + 1 + static_cast<int>(std::lround(g.y * s)) + static_cast<int>(gi.y0) - y0;
        const uint32_t rgb = g.tagged ? (g.color & 0x00FFFFFFu) : 0x00FFFFFFu;
        const uint32_t tagAlpha = g.tagged ? (g.color >> 24) : 255u;
        for (int y = 0; y < gi.rect.height; ++y)
            for (int x = 0; x < gi.rect.width; ++x) {
                const uint32_t a =
                    ((src.At(gi.rect.x + x, gi.rect.y + y) >> 24) * tagAlpha + 127) / 255;
                if (a == 0) continue;
                uint32_t& d = page.At(ox + x, oy + y);
                if (a > (d >> 24)) d = rgb | (a << 24);
            }
    }
    Textures::MarkChanged(slot.texture, r);
    const float inv = 1.f / s;
    _baked.slot = slot;
    _baked.used = {r.x, r.y, w, h};
    _baked.bucket = bucket;
    _baked.x0 = static_cast<float>(x0 - 1) * inv;
    _baked.y0 = static_cast<float>(y0 - 1) * inv;
    _baked.x1 = static_cast<float>(x1 + 1) * inv;
    _baked.y1 = static_cast<float>(y1 + 1) * inv;
    _baked.tagged = tagged;
    _baked.valid = true;
    return true;
}

uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    const uint8_t c = byte(i);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            i += static_cast<size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<TextLayout::Char>& TextLayout::ParsedChars() {
    thread_local std::vector<Char> chars;
    return chars;
}

void TextLayout::Parse(std::string_view text, bool rich) {
    std::vector<Char>& chars = ParsedChars();
    thread_local std::vector<uint32_t> colorStack;
    chars.clear();
    colorStack.clear();
    _plain.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool consumed = true;
                if (StartsWith(tag, 0, "color=")) {
                    std::string_view value = tag.substr(6);
                    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front())
                        value = value.substr(1, value.size() - 2);
                    Color c;
                    if (ColorUtility::TryParseHtmlString(value, c))
                        colorStack.push_back(c.ToRGBA8());
                    else
                        consumed = false;
                } else if (tag == "/color") {
                    if (!colorStack.empty()) colorStack.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                           tag == "/size" || StartsWith(tag, 0, "size=")) {
                    // The font is bold already and sizes stay uniform: these tags only vanish.
                } else {
                    consumed = false;
                }
                if (consumed) {
                    i = close + 1;
                    continue;
                }
            }
        }
        const size_t start = i;
        const uint32_t cp = DecodeUtf8(text, i);
        if (cp == '\r') continue;
        _plain.append(text.data() + start, i - start);
        const bool tagged = !colorStack.empty();
        chars.push_back({cp, tagged ? colorStack.back() : 0xFFFFFFFFu, tagged});
    }
}

bool TextLayout::Update(Font* font, std::string_view text, const TextStyle& style) {
    if (_built && font == _font && style == _style && text == _text) return false;
    Build(font, text, style);
    return true;
}

void TextLayout::Build(Font* font, std::string_view text, const TextStyle& style) {
    _built = true;
    _baked.valid = false;  // the slot stays for the next bake
    _steadyFrames = 0;
    _bakeFailed = false;
    _font = font;
    _text.assign(text.data(), text.size());
    _style = style;
    _glyphs.clear();
    _lines.clear();
    _width = _height = 0.f;
    Parse(text, style.richText);
    if (!font) return;

    const float size = style.size;
    const float wrapWidth = style.wrap && style.width > 0.f ? style.width / size : 0.f;  // in ems
    const float lineStep = font->lineHeight() * style.lineSpacing * size;
    const std::vector<Char>& chars = ParsedChars();
    const size_t n = chars.size();
    size_t start = 0;
    float widest = 0.f;
    for (;;) {
        // Find where this line ends.
        size_t end = n, next = n + 1;
        {
            float pen = 0.f;
            int prev = -1;
            size_t lastSpace = SIZE_MAX;
            for (size_t i = start; i < n; ++i) {
                const uint32_t cp = chars[i].codepoint;
                if (cp == '\n') {
                    end = i;
                    next = i + 1;
                    break;
                }
                const int g = font->GlyphIndex(IsSpace(cp) ? ' ' : cp);
                const float adv = font->Advance(g) + (prev >= 0 ? font->Kerning(prev, g) : 0.f);
                if (wrapWidth > 0.f && i > start && !IsSpace(cp) && pen + adv > wrapWidth) {
                    if (lastSpace != SIZE_MAX && lastSpace > start) {
                        end = lastSpace;
                        next = lastSpace + 1;
                    } else {
                        end = next = i;
                    }
                    break;
                }
                if (IsSpace(cp)) lastSpace = i;
                pen += adv;
                prev = g;
            }
        }
        // Place its glyphs.
        TextLine line;
        line.firstGlyph = static_cast<int>(_glyphs.size());
        line.baseline = font->ascent() * size + static_cast<float>(_lines.size()) * lineStep;
        float pen = 0.f, inkEnd = 0.f;
        int prev = -1;
        for (size_t i = start; i < end; ++i) {
            const Char& ch = chars[i];
            const int g = font->GlyphIndex(IsSpace(ch.codepoint) ? ' ' : ch.codepoint);
            if (prev >= 0) pen += font->Kerning(prev, g);
            if (!IsSpace(ch.codepoint))
                _glyphs.push_back({g, pen * size, line.baseline, ch.color, ch.tagged});
            pen += font->Advance(g);
            if (!IsSpace(ch.codepoint)) inkEnd = pen;
            prev = g;
        }
        line.glyphCount = static_cast<int>(_glyphs.size()) - line.firstGlyph;
        line.width = inkEnd * size;
        widest = std::max(widest, line.width);
        _lines.push_back(line);
        if (next > n) break;
        start = next;
    }
    _width = style.width > 0.f ? style.width : widest;
    const float f = style.alignment == TextAlignment::Center
                        ? 0.5f
                        : (style.alignment == TextAlignment::Right ? 1.f : 0.f);
    if (f > 0.f)
        for (const TextLine& line : _lines) {
            const float dx = (_width - line.width) * f;
            for (int k = 0; k < line.glyphCount; ++k)
                _glyphs[static_cast<size_t>(line.firstGlyph + k)].x += dx;
        }
    _height = (font->ascent() - font->descent()) * size +
              static_cast<float>(_lines.size() - 1) * lineStep;
}

}  // namespace engine
