#!/usr/bin/env python3
"""The page's copy of the game's font: python3 WebFont.py FONT OUT

Every character of FONT is kept, with its outline, advance and kerning; what the game's text
renderer (stb_truetype) never reads is left out: hinting programs and instructions, glyph
names, substitutions, positioning other than kerning and the signature. The text is drawn to
the same pixels at little over half the download. Exits 1, leaving no OUT, when the copy
would not map and measure every character as FONT does.
"""
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont


def metrics(font):
    widths = font['hmtx']
    return {code: widths[glyph] for code, glyph in font.getBestCmap().items()}


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: WebFont.py FONT OUT')
    source, out = sys.argv[1], sys.argv[2]
    options = subset.Options()
    options.hinting = False
    options.glyph_names = False
    options.layout_features = ['kern']
    options.notdef_outline = True
    options.drop_tables += ['DSIG', 'GSUB']
    font = TTFont(source, recalcTimestamp=False)  # the same bytes from build to build
    before = metrics(font)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=before.keys())
    subsetter.subset(font)
    temp = out + '.new'
    font.save(temp)
    if metrics(TTFont(temp)) != before:
        os.unlink(temp)
        sys.exit(f'WebFont.py: the copy of {source} maps or measures characters differently')
    os.replace(temp, out)


if __name__ == '__main__':
    main()
