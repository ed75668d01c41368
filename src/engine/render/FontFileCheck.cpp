/*
 * Reads a font file and checks the structures stb_truetype will follow, so that offsets, counts
 * and nesting stay within the file and within fixed limits. ReadFile fetches the bytes; Check
 * hands them to a Checker, whose Run goes through the steps in order and stops at the first
 * failure. The order matters: Directory finds the font's start, Tables locates the tables, and
 * Metrics supplies the glyph count and location format that the glyph step needs. An empty string
 * means accepted; otherwise the text is the reason.
 */
#include "engine/render/FontFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Bounds stb_truetype cannot take past: its outline code recurses per composite level and
// builds every vertex of a glyph at once, and its pair lookups walk every GPOS subtable.
constexpr int kMaxCompositeDepth = 8;
// 131072 vertices, summed through composites: a part used twice counts twice.
constexpr uint64_t kMaxGlyphVertices = 1u << 17;
// Kept a little under the int16 limit of 32767.
constexpr float kMaxCoordinate = 32000.f;  // transformed outlines are stored as int16
// About 4.2 million entries, compared with the running total in _work.
constexpr uint64_t kMaxGposWork = 1u << 22;
constexpr int kMaxPairSubtables = 4096;

// Offsets count from the start of the file, even for a font inside a collection.
struct Table {
    uint32_t offset = 0;
    uint32_t length = 0;
    bool found = false;
};

// Borrows the bytes, which must outlive it, and serves for one Run, as _work and _reason are not
// reset.
class Checker {
  public:
    Checker(const unsigned char* data, size_t size) : _p(data), _n(size) {}

    std::string Run() {
        // Directory reads the first 16 bytes without a bounds check of its own, so kMinBytes must
        // not drop below 16.
        if (_n < FontFileCheck::kMinBytes) return "file too small for a font";
        if (_n > FontFileCheck::kMaxBytes) return "file too large for a font";
        if (Directory() && Tables() && Metrics() && Cmap() && Glyphs() && Kern() && Gpos())
            return {};
        return _reason;
    }

  private:
    // Testing offset first keeps the subtraction from wrapping. In a 100-byte file, offset 90 with
    // length 10 passes and length 11 fails.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= _n && length <= _n - offset;
    }
    // Font data is big-endian: bytes 01 02 give 258. These readers do no bounds check, so the
    // caller must have covered the range with Has, Need or a length test.
    uint16_t U16(uint64_t at) const { return static_cast<uint16_t>(_p[at] << 8 | _p[at + 1]); }
    int16_t S16(uint64_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(uint64_t at) const {
        return static_cast<uint32_t>(U16(at)) << 16 | static_cast<uint32_t>(U16(at + 2));
    }
    bool Tag(uint64_t at, const char* tag) const { return std::memcmp(_p + at, tag, 4) == 0; }
    // Keeps the first reason and returns false, so a check can end with return Fail(...).
    bool Fail(const char* why) {
        if (_reason.empty()) _reason = why;
        return false;
    }
    bool Need(uint64_t offset, uint64_t length, const char* why) {
        return Has(offset, length) || Fail(why);
    }

    // The font's start: 0, or the first font of a collection (as stbtt_GetFontOffsetForIndex).
    bool Directory() {
        if (Tag(0, "ttcf")) {
            const uint32_t version = U32(4);
            if (version != 0x00010000u && version != 0x00020000u)
                return Fail("unknown font collection version");
            // The font count is read as signed, so values from 0x80000000 up are refused along
            // with zero.
            if (static_cast<int32_t>(U32(8)) < 1) return Fail("empty font collection");
            _start = U32(12);
        }
        if (!Need(_start, 12, "font header outside the file")) return false;
        static const char kOneZeros[4] = {'1', 0, 0, 0};
        static const char kVersion1[4] = {0, 1, 0, 0};
        // OTTO is let through here, but such a font still needs the glyf table that Tables asks
        // for.
        if (!Tag(_start, kOneZeros) && !Tag(_start, kVersion1) && !Tag(_start, "true") &&
            !Tag(_start, "OTTO") && !Tag(_start, "typ1"))
            return Fail("not a TrueType font");
        // Directory entries are 16 bytes each after a 12-byte header: 10 tables need 172 bytes
        // from the font's start.
        _tableCount = U16(_start + 4);
        return Need(_start + 12, 16ull * _tableCount, "table directory cut off");
    }

    // The first entry with this tag, as stb_truetype looks it up.
    Table Find(const char* tag) const {
        Table t;
        for (uint32_t i = 0; i < _tableCount; ++i) {
            const uint64_t at = _start + 12 + 16ull * i;
            if (!Tag(at, tag)) continue;
            t.offset = U32(at + 8);
            t.length = U32(at + 12);
            t.found = true;
            // With duplicate tags the first entry counts, so the table checked is the table used.
            break;
        }
        return t;
    }

    // minLength covers the fixed fields Metrics and Cmap read directly, such as head up to byte 52
    // and hhea up to byte 36. Raise it if a later field is read. Offset 0 counts as missing.
    bool Required(Table& t, const char* tag, uint32_t minLength, const char* missing,
                  const char* outside) {
        t = Find(tag);
        if (!t.found || t.offset == 0) return Fail(missing);
        if (t.length < minLength || !Has(t.offset, t.length)) return Fail(outside);
        return true;
    }

    bool Tables() {
        return Required(_cmap, "cmap", 4, "no cmap table", "cmap table outside the file") &&
               Required(_head, "head", 54, "no head table", "head table outside the file") &&
               Required(_hhea, "hhea", 36, "no hhea table", "hhea table outside the file") &&
               Required(_hmtx, "hmtx", 4, "no hmtx table", "hmtx table outside the file") &&
               Required(_maxp, "maxp", 6, "no maxp table", "maxp table outside the file") &&
               Required(_glyf, "glyf", 0, "outlines are not TrueType (no glyf table)",
                        "glyf table outside the file") &&
               Required(_loca, "loca", 2, "no loca table", "loca table outside the file");
    }

    bool Metrics() {
        const uint16_t unitsPerEm = U16(_head.offset + 18);
        // Rules out zero too, by which the em scale would divide.
        if (unitsPerEm < 16 || unitsPerEm > 16384) return Fail("implausible unitsPerEm");
        _locFormat = U16(_head.offset + 50);
        if (_locFormat > 1) return Fail("unknown indexToLocFormat");
        _glyphCount = U16(_maxp.offset + 4);
        if (_glyphCount == 0) return Fail("font has no glyphs");
        const uint32_t longMetrics = U16(_hhea.offset + 34);
        if (longMetrics == 0) return Fail("no horizontal metrics");
        // Glyphs beyond the long metrics store just a 2-byte bearing. With 100 glyphs and 40 long
        // metrics the table needs 4 * 40 + 2 * 60 = 280 bytes.
        const uint64_t shortMetrics = _glyphCount > longMetrics ? _glyphCount - longMetrics : 0;
        if (_hmtx.length < 4ull * longMetrics + 2 * shortMetrics)
            return Fail("hmtx table shorter than the glyph count");
        // One entry more than there are glyphs, because a glyph ends where the next begins: 100
        // glyphs need 202 bytes in the short format and 404 in the long one.
        const uint64_t locaBytes = (_glyphCount + 1ull) * (_locFormat == 0 ? 2 : 4);
        if (_loca.length < locaBytes) return Fail("loca table shorter than the glyph count");
        return true;
    }

    bool Cmap() {
        const uint16_t records = U16(_cmap.offset + 2);
        if (_cmap.length < 4ull + 8ull * records) return Fail("cmap records cut off");
        // The last Unicode record wins, as in stbtt_InitFont.
        uint64_t map = 0;
        for (uint32_t i = 0; i < records; ++i) {
            const uint64_t rec = _cmap.offset + 4 + 8ull * i;
            const uint16_t platform = U16(rec), encoding = U16(rec + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                map = _cmap.offset + static_cast<uint64_t>(U32(rec + 4));
        }
        // The cmap table's own offset is not zero, so 0 here means that no record matched.
        if (map == 0) return Fail("no Unicode character map");
        if (!Need(map, 2, "character map outside the file")) return false;
        const uint16_t format = U16(map);
        switch (format) {
            case 0:
                if (!Need(map, 6, "character map cut off")) return false;
                return Need(map, U16(map + 2), "character map cut off");
            case 6:
                if (!Need(map, 10, "character map cut off")) return false;
                // Format 6 is a plain array: the count is at byte 8 and 2-byte glyph ids start at
                // byte 10.
                return Need(map + 10, 2ull * U16(map + 8), "character map cut off");
            case 4:
                return CmapSegments(map);
            case 12:
            case 13:
                if (!Need(map, 16, "character map cut off")) return false;
                // Groups take 12 bytes each. The 64-bit product keeps a huge 32-bit count from
                // wrapping to a small length.
                return Need(map + 16, 12ull * U32(map + 12), "character map cut off");
            default:
                return Fail("unsupported character map format");
        }
    }

    // Format 4: stb_truetype's binary search trusts searchRange and rangeShift, and every
    // idRangeOffset leads into the glyph id array.
    bool CmapSegments(uint64_t map) {
        if (!Need(map, 14, "character map cut off")) return false;
        // The file stores these fields doubled, as byte counts, hence the shifts.
        const uint32_t segments = U16(map + 6) >> 1;
        const uint32_t searchRange = U16(map + 8) >> 1;
        const uint32_t rangeShift = U16(map + 12) >> 1;
        // With 39 segments, searchRange is 32 and rangeShift 7, which add up to 39. A larger sum
        // would start the search past the last segment.
        if (segments == 0 || searchRange == 0 || searchRange + rangeShift > segments)
            return Fail("character map search fields do not match its segments");
        // A 14-byte header, 2 bytes of padding and four arrays of 2 bytes per segment.
        if (!Need(map, 16 + 8ull * segments, "character map cut off")) return false;
        const uint64_t ends = map + 14, starts = ends + 2 * segments + 2;
        // Skips the start codes and the deltas, 2 bytes each per segment.
        const uint64_t rangeOffsets = starts + 4ull * segments;
        for (uint32_t i = 0; i < segments; ++i) {
            const uint16_t end = U16(ends + 2 * i), first = U16(starts + 2 * i);
            const uint16_t offset = U16(rangeOffsets + 2 * i);
            // Offset 0 means glyph ids come from the delta alone, and a segment whose start is
            // above its end holds no codepoint.
            if (offset == 0 || first > end) continue;
            // The offset counts from its own place in the file. Codes 65 to 90 need 2 * 25 + 2 =
            // 52 bytes.
            if (!Need(rangeOffsets + 2 * i + offset, 2ull * (end - first) + 2,
                      "character map glyph ids outside the file"))
                return false;
        }
        return true;
    }

    // Starts from every glyph at depth 0. Parts already checked through a composite return at
    // once, so each outline is read one time.
    bool Glyphs() {
        _state.assign(_glyphCount, 0);
        _reach.assign(_glyphCount, 0.f);
        _vertices.assign(_glyphCount, 0);
        _height.assign(_glyphCount, 0);
        for (uint32_t g = 0; g < _glyphCount; ++g)
            if (!Glyph(g, 0)) return false;
        return true;
    }

    // The short format stores half the offset: 50 means byte 100. index may equal the glyph count,
    // since Metrics made sure of the extra entry.
    uint32_t Location(uint32_t index) const {
        return _locFormat == 0 ? 2u * U16(_loca.offset + 2ull * index)
                               : U32(_loca.offset + 4ull * index);
    }

    // One glyph's outline, read the way stbtt_GetGlyphShape reads it; components first.
    bool Glyph(uint32_t g, int depth) {
        if (_state[g] == 2) return true;
        // State 1 means this glyph is still being read further up the recursion, so reaching it
        // again is a cycle.
        if (_state[g] == 1) return Fail("composite glyph contains itself");
        if (depth > kMaxCompositeDepth) return Fail("composite glyphs nested too deep");
        _state[g] = 1;
        const uint32_t from = Location(g), to = Location(g + 1);
        if (from > to || to > _glyf.length) return Fail("glyph location outside the glyf table");
        // Equal locations are a valid blank glyph, whose reach and vertex count stay 0.
        if (from < to) {
            if (to - from < 10) return Fail("glyph header cut off");
            const uint64_t at = _glyf.offset + static_cast<uint64_t>(from);
            const uint64_t end = _glyf.offset + static_cast<uint64_t>(to);
            // The sign picks the kind: positive for a simple outline, negative for a composite,
            // and 0 has nothing more to read.
            const int16_t contours = S16(at);
            if (contours > 0 && !SimpleGlyph(g, at, end, contours)) return false;
            if (contours < 0 && !CompositeGlyph(g, at, end, depth)) return false;
        }
        _state[g] = 2;
        return true;
    }

    // Walks the data in its stored order with p as the cursor: contour ends, instructions, flags,
    // all x values, then all y values. Each read is tested against the glyph's own end, not the
    // file's.
    bool SimpleGlyph(uint32_t g, uint64_t at, uint64_t end, int contours) {
        const uint64_t endPoints = at + 10;
        // The extra 2 bytes are the instruction length read below.
        if (endPoints + 2ull * contours + 2 > end) return Fail("glyph contours cut off");
        int previous = -1, beforeLast = -1;
        for (int c = 0; c < contours; ++c) {
            const int e = U16(endPoints + 2ull * c);
            // Equal ends are accepted. Rising order makes the last end the highest point index,
            // from which the point count follows.
            if (e < previous) return Fail("glyph contour ends out of order");
            beforeLast = previous;
            previous = e;
        }
        const uint32_t points = static_cast<uint32_t>(previous) + 1;
        uint64_t p = endPoints + 2ull * contours;
        p += 2 + U16(p);  // instructions
        if (p > end) return Fail("glyph instructions cut off");
        _flags.resize(points);
        uint8_t flags = 0;
        // Bit 8 says a repeat count follows: a flag with count 3 covers four points. A count
        // running past the last point is cut by the loop.
        unsigned repeat = 0;
        for (uint32_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (p >= end) return Fail("glyph flags cut off");
                flags = _p[p++];
                if (flags & 8) {
                    if (p >= end) return Fail("glyph flags cut off");
                    repeat = _p[p++];
                }
            } else {
                --repeat;
            }
            _flags[i] = flags;
        }
        int32_t reach = 0;
        for (int axis = 0; axis < 2; ++axis) {
            // Per axis, a short delta is one byte whose sign is the other bit (set means
            // positive). Without the short bit, the other bit means no change, and neither bit
            // means a signed 2-byte delta.
            const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
            int32_t v = 0;
            for (uint32_t i = 0; i < points; ++i) {
                if (_flags[i] & shortBit) {
                    if (p + 1 > end) return Fail("glyph coordinates cut off");
                    v += (_flags[i] & sameBit) ? _p[p] : -static_cast<int32_t>(_p[p]);
                    p += 1;
                } else if (!(_flags[i] & sameBit)) {
                    if (p + 2 > end) return Fail("glyph coordinates cut off");
                    v += S16(p);
                    p += 2;
                }
                // Measured after the cast to int16, the type in which the outline stores its
                // points.
                reach = std::max(reach, std::abs(static_cast<int32_t>(static_cast<int16_t>(v))));
            }
        }
        // A contour that starts on the last point and is off the curve makes stb_truetype
        // look one point past its array.
        const bool startsOnLast =
            points == 1 || (contours > 1 && beforeLast == static_cast<int>(points) - 2);
        // With contour ends 4 and 5 there are 6 points, and 4 equals 6 - 2, so point 5 is a
        // contour by itself and its flag bit 1 must mark it as on the curve.
        if (startsOnLast && !(_flags[points - 1] & 1))
            return Fail("glyph ends with a lone off-curve point");
        _reach[g] = static_cast<float>(reach);
        // Allows two extra vertices per contour for opening and closing it: 6 points in 2 contours
        // count as 10.
        _vertices[g] = points + 2ull * contours;
        return true;
    }

    // Goes through the parts, checks each glyph they name, and derives this glyph's reach, vertex
    // count and nesting from theirs.
    bool CompositeGlyph(uint32_t g, uint64_t at, uint64_t end, int depth) {
        uint64_t p = at + 10, vertices = 0;
        float reach = 0.f;
        int height = 0;
        for (bool more = true; more;) {
            if (p + 4 > end) return Fail("composite glyph cut off");
            const uint16_t flags = U16(p), component = U16(p + 2);
            p += 4;
            if (!(flags & 2)) return Fail("composite glyph places a part by point numbers");
            // A 2x2 matrix followed by the offset, starting as the identity for parts that give no
            // scale.
            float m[6] = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};
            const unsigned argBytes = (flags & 1) ? 4 : 2;
            // One shared scale, separate x and y scales, or a full matrix. The size is worked out
            // first so that one test covers all the reads below.
            const unsigned scaleBytes = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (p + argBytes + scaleBytes > end) return Fail("composite glyph cut off");
            if (flags & 1) {
                m[4] = S16(p);
                m[5] = S16(p + 2);
            } else {
                m[4] = static_cast<signed char>(_p[p]);
                m[5] = static_cast<signed char>(_p[p + 1]);
            }
            p += argBytes;
            if (flags & 8) {
                // Scales are fixed-point with 16384 as 1, so 8192 means 0.5.
                m[0] = m[3] = S16(p) / 16384.f;
            } else if (flags & 64) {
                m[0] = S16(p) / 16384.f;
                m[3] = S16(p + 2) / 16384.f;
            } else if (flags & 128) {
                for (int k = 0; k < 4; ++k) m[k] = S16(p + 2ull * k) / 16384.f;
            }
            p += scaleBytes;
            if (component >= _glyphCount) return Fail("composite glyph uses a missing glyph");
            // Must come before _reach, _vertices and _height are read for this part, as it fills
            // them in.
            if (!Glyph(component, depth + 1)) return false;
            const float r = _reach[component];
            const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]);
            const float sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
            // An upper bound on the placed part's coordinates; stb_truetype multiplies the offset
            // by the axis scale too. Reach 1000, scale 0.5 and offset 200 give 0.5 * (500 + 200) =
            // 350.
            const float rx = sx * (std::fabs(m[0]) * r + std::fabs(m[2]) * r + std::fabs(m[4]));
            const float ry = sy * (std::fabs(m[1]) * r + std::fabs(m[3]) * r + std::fabs(m[5]));
            if (rx > kMaxCoordinate || ry > kMaxCoordinate)
                return Fail("composite glyph places a part out of range");
            reach = std::max({reach, rx, ry});
            vertices += _vertices[component];
            if (vertices > kMaxGlyphVertices) return Fail("composite glyph too complex");
            // A part already checked returns before Glyph's depth test, so nesting is also counted
            // from below: a parent of a glyph with height 8 gets 9 and is refused.
            height = std::max(height, _height[component] + 1);
            if (height > kMaxCompositeDepth) return Fail("composite glyphs nested too deep");
            more = (flags & 32) != 0;
        }
        _reach[g] = reach;
        _vertices[g] = vertices;
        _height[g] = height;
        return true;
    }

    bool Kern() {
        const Table t = Find("kern");
        if (!t.found || t.offset == 0) return true;
        if (!Need(t.offset, 12, "kern table outside the file")) return false;
        if (U16(t.offset + 2) < 1 || U16(t.offset + 8) != 1) return true;  // not used
        // Pairs take 6 bytes each: left glyph, right glyph and value.
        return Need(t.offset + 18, 6ull * U16(t.offset + 10), "kern pairs outside the file");
    }

    // The highest index a coverage table can give, -1 when it gives none.
    bool Coverage(uint64_t at, int64_t& highest) {
        highest = -1;
        if (!Need(at, 2, "GPOS coverage outside the file")) return false;
        const uint16_t format = U16(at);
        if (format != 1 && format != 2) return true;  // stb_truetype skips these
        if (!Need(at, 4, "GPOS coverage outside the file")) return false;
        const uint16_t count = U16(at + 2);
        if (format == 1) {
            // An empty list gives -1, which tells PairSubtable that no glyph can match.
            highest = static_cast<int64_t>(count) - 1;
            _work += count;
            return Need(at + 4, 2ull * count, "GPOS coverage outside the file");
        }
        if (!Need(at + 4, 6ull * count, "GPOS coverage outside the file")) return false;
        _work += count;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t range = at + 4 + 6ull * i;
            const uint16_t first = U16(range), last = U16(range + 2);
            // A range from glyph 10 to 20 with start index 5 reaches index 15. Reversed ranges
            // hold no glyph and are passed over.
            if (first <= last)
                highest = std::max<int64_t>(highest, U16(range + 4) + int64_t{last} - first);
        }
        return true;
    }

    // Format 1 stores one class per glyph from a first glyph on, and format 2 stores 6-byte
    // ranges. Other formats pass without further reads.
    bool ClassDef(uint64_t at) {
        if (!Need(at, 2, "GPOS class table outside the file")) return false;
        const uint16_t format = U16(at);
        if (format == 1) {
            if (!Need(at, 6, "GPOS class table outside the file")) return false;
            return Need(at + 6, 2ull * U16(at + 4), "GPOS class table outside the file");
        }
        if (format == 2) {
            if (!Need(at, 4, "GPOS class table outside the file")) return false;
            _work += U16(at + 2);
            return Need(at + 4, 6ull * U16(at + 2), "GPOS class table outside the file");
        }
        return true;
    }

    // The pair adjustment subtables stbtt_GetGlyphKernAdvance reads.
    bool PairSubtable(uint64_t table) {
        if (!Need(table, 4, "GPOS subtable outside the file")) return false;
        int64_t highest = -1;
        if (!Coverage(table + U16(table + 2), highest)) return false;
        // With nothing covered, the rest of the subtable is not reached by a lookup.
        if (highest < 0) return true;
        const uint16_t format = U16(table);
        if (format != 1 && format != 2) return true;
        if (!Need(table, 8, "GPOS subtable outside the file")) return false;
        // Value format 4 is a horizontal advance for the first glyph, and 0 is no value for the
        // second.
        if (U16(table + 4) != 4 || U16(table + 6) != 0) return true;  // not used
        if (format == 1) {
            if (!Need(table, 10, "GPOS subtable outside the file")) return false;
            const uint16_t sets = U16(table + 8);
            // The pair set offset is read for any coverage index, before the count check.
            if (!Need(table + 10, 2ull * (highest + 1), "GPOS pair sets outside the file"))
                return false;
            _work += static_cast<uint64_t>(highest) + 1;
            for (int64_t i = 0; i <= highest; ++i) {
                const uint64_t set = table + U16(table + 10 + 2ull * i);
                if (!Need(set, 2, "GPOS pair set outside the file")) return false;
                // Each pair is a second glyph and a value, 4 bytes: 10 pairs take 40 after the
                // count.
                if (i < sets && !Need(set + 2, 4ull * U16(set), "GPOS pair set outside the file"))
                    return false;
            }
            return true;
        }
        if (!Need(table, 16, "GPOS subtable outside the file")) return false;
        if (!ClassDef(table + U16(table + 8)) || !ClassDef(table + U16(table + 10))) return false;
        // Widened before multiplying, as two 16-bit counts can exceed an int. 10 by 12 classes
        // need 240 bytes of values.
        const uint64_t classes = uint64_t{U16(table + 12)} * U16(table + 14);
        return Need(table + 16, 2 * classes, "GPOS class pairs outside the file");
    }

    bool Gpos() {
        const Table t = Find("GPOS");
        if (!t.found || t.offset == 0) return true;
        if (!Need(t.offset, 10, "GPOS table outside the file")) return false;
        if (U16(t.offset) != 1 || U16(t.offset + 2) != 0) return true;  // not used
        const uint64_t list = t.offset + U16(t.offset + 8);
        if (!Need(list, 2, "GPOS lookups outside the file")) return false;
        const uint16_t lookups = U16(list);
        if (!Need(list + 2, 2ull * lookups, "GPOS lookups outside the file")) return false;
        int pairSubtables = 0;
        for (uint32_t i = 0; i < lookups; ++i) {
            const uint64_t lookup = list + U16(list + 2 + 2ull * i);
            if (!Need(lookup, 6, "GPOS lookup outside the file")) return false;
            // Type 2 is pair adjustment, the kind used for kerning.
            if (U16(lookup) != 2) continue;
            const uint16_t subtables = U16(lookup + 4);
            if (!Need(lookup + 6, 2ull * subtables, "GPOS lookup outside the file")) return false;
            pairSubtables += subtables;
            // Tested before the subtables are visited, so the limit also bounds this loop.
            if (pairSubtables > kMaxPairSubtables) return Fail("GPOS has too many pair tables");
            for (uint32_t s = 0; s < subtables; ++s)
                if (!PairSubtable(lookup + U16(lookup + 6 + 2ull * s))) return false;
            // Many offsets may lead to the same bytes, so a small file can still ask for a lot of
            // work; the total over all lookups is what counts.
            if (_work > kMaxGposWork) return Fail("GPOS pair tables too large");
        }
        return true;
    }

    const unsigned char* _p;
    size_t _n;
    uint32_t _start = 0;
    uint32_t _tableCount = 0;
    Table _cmap, _head, _hhea, _hmtx, _maxp, _glyf, _loca;
    uint32_t _locFormat = 0;
    uint32_t _glyphCount = 0;
    std::vector<uint8_t> _state;  // per glyph: 0 unread, 1 being read, 2 good
    std::vector<float> _reach;    // per glyph: largest |coordinate| of its outline
    std::vector<uint64_t> _vertices;
    std::vector<int> _height;  // composite nesting below the glyph
    // Scratch for SimpleGlyph, reused between glyphs. This works because that method does not
    // recurse.
    std::vector<uint8_t> _flags;
    uint64_t _work = 0;
    std::string _reason;
};

}  // namespace

bool FontFileCheck::ReadFile(const std::string& path, std::vector<unsigned char>& out,
                             std::string& reason) {
    // What is checked is the file that was opened (a pipe put in its place meanwhile is
    // neither waited on nor read).
    struct stat st {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // Copied before close, which may change errno.
        reason = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    const char* refused = nullptr;
    if (!S_ISREG(st.st_mode))
        refused = S_ISDIR(st.st_mode) ? "a directory, not a font file" : "not a regular file";
    else if (st.st_size < static_cast<off_t>(kMinBytes))
        refused = "file too small for a font";
    else if (st.st_size > static_cast<off_t>(kMaxBytes))
        refused = "file too large for a font";
    // From here the stream owns fd and fclose closes it. If fdopen was skipped or failed, fd is
    // still open and is closed below.
    FILE* f = refused ? nullptr : ::fdopen(fd, "rb");
    if (!f) {
        reason = refused ? refused : std::strerror(errno);
        ::close(fd);
        return false;
    }
    // Read at most one byte past the size seen, so a file that grows meanwhile is noticed.
    out.resize(static_cast<size_t>(st.st_size) + 1);
    // For a 1000-byte file the buffer holds 1001: reading 1000 is right, 1001 means it grew, and
    // fewer means it shrank or the read failed.
    const size_t got = std::fread(out.data(), 1, out.size(), f);
    // Asked before fclose, after which the stream is gone.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed || got != static_cast<size_t>(st.st_size)) {
        reason = failed ? "read error" : "file changed while reading";
        out.clear();
        return false;
    }
    // Drops the spare byte, so the size matches the file.
    out.resize(got);
    return true;
}

// The pointer is tested here because Checker reads through it without asking.
std::string FontFileCheck::Check(const unsigned char* data, size_t size) {
    if (!data) return "no data";
    return Checker(data, size).Run();
}

}  // namespace engine
