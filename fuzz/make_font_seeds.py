#!/usr/bin/env python3
"""Writes the seed fonts of the font fuzz target into fuzz/corpus/font.

Small synthetic TrueType fonts, built here from nothing, that between them reach every part
of the font loader: simple and composite outlines (byte, word and scaled placement, nested
parts), short and long loca, long and short horizontal metrics, character maps of format 0,
4, 6 and 12, kern and GPOS pair tables (pair sets and class pairs), a font collection, and a
truncated file.
"""
import os
import struct
import sys

UPEM = 1000


def simple_glyph(contours):
    """contours: lists of (x, y, on_curve)."""
    points = [p for c in contours for p in c]
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    out = struct.pack(">hhhhh", len(contours), min(xs), min(ys), max(xs), max(ys))
    end = -1
    for c in contours:
        end += len(c)
        out += struct.pack(">H", end)
    out += struct.pack(">H", 0)  # no instructions
    flags, xbytes, ybytes = [], b"", b""
    px = py = 0
    for x, y, on in points:
        f = 1 if on else 0
        for d, short, same, axis in ((x - px, 2, 16, "x"), (y - py, 4, 32, "y")):
            if d == 0:
                f |= same
            elif -255 <= d <= 255:
                f |= short | (same if d > 0 else 0)
                b = struct.pack(">B", abs(d))
            else:
                b = struct.pack(">h", d)
            if d != 0:
                if axis == "x":
                    xbytes += b
                else:
                    ybytes += b
        flags.append(f)
        px, py = x, y
    i = 0
    while i < len(flags):  # runs of equal flags use the repeat bit
        run = 1
        while i + run < len(flags) and flags[i + run] == flags[i] and run < 255:
            run += 1
        if run > 1:
            out += struct.pack(">BB", flags[i] | 8, run - 1)
        else:
            out += struct.pack(">B", flags[i])
        i += run
    return out + xbytes + ybytes


def composite_glyph(box, parts):
    """parts: (glyph, dx, dy, kind, values); kind: None, 'scale', 'xy', '2x2'."""
    out = struct.pack(">hhhhh", -1, *box)
    for i, (glyph, dx, dy, kind, values) in enumerate(parts):
        words = not (-128 <= dx <= 127 and -128 <= dy <= 127)
        flags = 2 | (1 if words else 0) | (32 if i + 1 < len(parts) else 0)
        flags |= {None: 0, "scale": 8, "xy": 64, "2x2": 128}[kind]
        out += struct.pack(">HH", flags, glyph)
        out += struct.pack(">hh" if words else ">bb", dx, dy)
        for v in values:
            out += struct.pack(">h", int(v * 16384))
    return out


def pad(b, n=4):
    return b + b"\0" * (-len(b) % n)


GLYPHS = [
    simple_glyph([[(50, 0, 1), (50, 700, 1), (450, 700, 1), (450, 0, 1)],
                  [(100, 50, 1), (400, 50, 1), (400, 650, 1), (100, 650, 1)]]),  # .notdef
    b"",  # space
    simple_glyph([[(0, 0, 1), (300, 700, 1), (600, 0, 1)]]),  # A
    simple_glyph([[(300, 0, 0), (600, 0, 0), (600, 700, 0), (0, 700, 0), (0, 0, 0)]]),  # O
    composite_glyph((0, 0, 900, 700), [(2, 10, -5, None, ()), (3, 300, 0, "scale", (0.5,))]),
    composite_glyph((-100, -100, 1200, 1400),
                    [(4, 1000, 200, "2x2", (1.0, 0.25, -0.25, 1.0)), (2, 0, 0, "xy", (1.5, 0.75))]),
    simple_glyph([[(0, 0, 1), (2000, 0, 0), (2000, 2000, 1), (-500, 300, 1)],
                  [(10, 10, 1), (20, 10, 1)]]),  # wide jumps, a two-point contour
]
NUM_GLYPHS = len(GLYPHS)
ADVANCES = [500, 250, 600, 600, 900, 1200]  # the last also serves glyph 6


def glyf_loca(long_loca):
    glyf, offsets = b"", [0]
    for g in GLYPHS:
        glyf += pad(g, 4 if long_loca else 2)
        offsets.append(len(glyf))
    if long_loca:
        loca = b"".join(struct.pack(">I", o) for o in offsets)
    else:
        loca = b"".join(struct.pack(">H", o // 2) for o in offsets)
    return glyf, loca


def head(long_loca):
    return struct.pack(">IIIIHHqqhhhhHHhhh", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, UPEM,
                       0, 0, -500, -100, 2000, 2000, 0, 8, 2, 1 if long_loca else 0, 0)


def hhea():
    return struct.pack(">Ihhh Hhhh hhh hhhh hH".replace(" ", ""), 0x00010000, 800, -200, 90,
                       1200, -500, 0, 2000, 1, 0, 0, 0, 0, 0, 0, 0, len(ADVANCES))


def hmtx():
    out = b"".join(struct.pack(">Hh", a, 0) for a in ADVANCES)
    return out + b"".join(struct.pack(">h", 0) for _ in range(NUM_GLYPHS - len(ADVANCES)))


def maxp():
    return struct.pack(">IH", 0x00005000, NUM_GLYPHS)


def cmap_format4():
    # A..C by delta, O through the glyph id array, a..f through it too, then the end mark.
    segs = [(0x20, 0x20, 1 - 0x20, None), (0x41, 0x43, 2 - 0x41, None), (0x4F, 0x4F, 0, [3]),
            (0x61, 0x66, 0, [2, 3, 4, 5, 6, 0]), (0xFFFF, 0xFFFF, 1, None)]
    n = len(segs)
    search = 1
    while search * 2 <= n:
        search *= 2
    ends = b"".join(struct.pack(">H", s[1]) for s in segs)
    starts = b"".join(struct.pack(">H", s[0]) for s in segs)
    deltas = b"".join(struct.pack(">h", s[2]) for s in segs)
    ids, range_offsets = b"", b""
    for i, s in enumerate(segs):
        if s[3] is None:
            range_offsets += struct.pack(">H", 0)
        else:
            range_offsets += struct.pack(">H", 2 * (n - i) + len(ids))
            ids += b"".join(struct.pack(">H", g) for g in s[3])
    body = (struct.pack(">HHH", 2 * n, 2 * search, search.bit_length() - 1)
            + struct.pack(">H", 2 * (n - search)) + ends + b"\0\0" + starts + deltas
            + range_offsets + ids)
    return struct.pack(">HHH", 4, 6 + len(body), 0) + body


def cmap_format12():
    groups = [(0x20, 0x20, 1), (0x41, 0x43, 2), (0x4F, 0x4F, 3), (0x1F600, 0x1F601, 5)]
    body = b"".join(struct.pack(">III", *g) for g in groups)
    return struct.pack(">HHIII", 12, 0, 16 + len(body), 0, len(groups)) + body


def cmap_format6():
    first, ids = 0x41, [2, 0, 4, 5, 6]
    body = b"".join(struct.pack(">H", g) for g in ids)
    return struct.pack(">HHHHH", 6, 10 + len(body), 0, first, len(ids)) + body


def cmap_format0():
    ids = bytearray(256)
    ids[0x20], ids[0x41], ids[0x4F], ids[0x61] = 1, 2, 3, 4
    return struct.pack(">HHH", 0, 262, 0) + bytes(ids)


def cmap(subtables):
    """subtables: (platform, encoding, bytes); stb_truetype takes the last Unicode one."""
    out = struct.pack(">HH", 0, len(subtables))
    offset = 4 + 8 * len(subtables)
    body = b""
    for platform, encoding, sub in subtables:
        out += struct.pack(">HHI", platform, encoding, offset + len(body))
        body += pad(sub, 2)
    return out + body


def kern():
    pairs = sorted([(2, 3, -40), (2, 4, -20), (3, 2, -35), (4, 5, 15)])
    body = struct.pack(">HHHH", len(pairs), 6, 1, 0)
    body += b"".join(struct.pack(">HHh", *p) for p in pairs)
    return struct.pack(">HH", 0, 1) + struct.pack(">HHH", 0, 6 + len(body), 1) + body


def gpos():
    # Lookup 0: pair sets (coverage format 1). Lookup 1: class pairs (coverage format 2).
    cov1 = struct.pack(">HH", 1, 2) + struct.pack(">HH", 2, 3)
    set_a = struct.pack(">H", 2) + struct.pack(">Hh", 3, -50) + struct.pack(">Hh", 4, -25)
    set_o = struct.pack(">H", 1) + struct.pack(">Hh", 2, -30)
    fmt1_head = 10 + 2 * 2
    fmt1 = struct.pack(">HHHHH", 1, 0, 4, 0, 2)
    off_a = fmt1_head
    off_o = off_a + len(set_a)
    off_cov = off_o + len(set_o)
    fmt1 += struct.pack(">HH", off_a, off_o) + set_a + set_o + cov1
    fmt1 = fmt1[:2] + struct.pack(">H", off_cov) + fmt1[4:]

    cov2 = struct.pack(">HH", 2, 1) + struct.pack(">HHH", 4, 6, 0)
    class1 = struct.pack(">HHH", 1, 4, 3) + struct.pack(">HHH", 1, 2, 1)
    class2 = struct.pack(">HH", 2, 2) + struct.pack(">HHH", 2, 3, 1) + struct.pack(">HHH", 5, 6, 2)
    records = b"".join(struct.pack(">h", v) for v in (0, -10, -20, 5, -15, 10, 0, 0, 0))
    fmt2_head = 16 + len(records)
    fmt2 = struct.pack(">HHHHHHHH", 2, fmt2_head, 4, 0, fmt2_head + len(cov2),
                       fmt2_head + len(cov2) + len(class1), 3, 3) + records + cov2 + class1 + class2

    lookups = []
    for sub in (fmt1, fmt2):
        lookups.append(struct.pack(">HHHH", 2, 0, 1, 8) + sub)
    other = struct.pack(">HHHH", 1, 0, 0, 0)  # a lookup type that is skipped
    lookups.insert(1, other)
    lookup_list = struct.pack(">H", len(lookups))
    offset = 2 + 2 * len(lookups)
    body = b""
    for lk in lookups:
        lookup_list += struct.pack(">H", offset + len(body))
        body += pad(lk, 2)
    return struct.pack(">IHHH", 0x00010000, 0, 0, 10) + lookup_list + body


def font(tables, base=0):
    """The sfnt: directory and tables; offsets count from `base` in the final file."""
    tags = sorted(tables)
    out = struct.pack(">IHHHH", 0x00010000, len(tags), 0, 0, 0)
    offset = base + 12 + 16 * len(tags)
    data = b""
    for tag in tags:
        t = tables[tag]
        out += struct.pack(">4sIII", tag.encode(), 0, offset + len(data), len(t))
        data += pad(t)
    return out + data


def tables(long_loca, cmap_subtables, extra):
    glyf, loca = glyf_loca(long_loca)
    t = {"head": head(long_loca), "hhea": hhea(), "hmtx": hmtx(), "maxp": maxp(),
         "glyf": glyf, "loca": loca, "cmap": cmap(cmap_subtables)}
    t.update(extra)
    return t


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__),
                                                                 "corpus", "font")
    os.makedirs(out_dir, exist_ok=True)
    seeds = {
        "format4-gpos.ttf": font(tables(False, [(3, 1, cmap_format4())], {"GPOS": gpos()})),
        "format12-kern.ttf": font(tables(True, [(3, 1, cmap_format4()), (3, 10, cmap_format12())],
                                         {"kern": kern()})),
        "format6-both.ttf": font(tables(False, [(0, 3, cmap_format6())],
                                        {"kern": kern(), "GPOS": gpos()})),
    }
    inner = tables(True, [(1, 0, cmap_format6()), (0, 4, cmap_format0())], {})
    seeds["format0-collection.ttc"] = struct.pack(">4sIII", b"ttcf", 0x00010000, 1, 16) + font(
        inner, base=16)
    seeds["truncated.ttf"] = seeds["format4-gpos.ttf"][:160]
    for name, data in seeds.items():
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
