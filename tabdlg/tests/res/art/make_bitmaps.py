#!/usr/bin/env python3
"""Writes the test tab bitmaps: 16-colour BMPs drawn from the pictures below.

Run from this folder; it writes ../tab0.bmp .. ../tab5.bmp.
Picture letters: . light grey ground, k black, b blue, B dark blue, r red,
R dark red, g green, G dark green, c teal, y yellow, w white, d dark grey.
"""
import struct

PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
INDEX = {'k': 0, 'R': 1, 'G': 2, 'B': 4, 'c': 6, '.': 7, 'd': 8, 'r': 9,
         'g': 10, 'y': 11, 'b': 12, 'w': 15}

PICTURES = [
    # A page of text with blue lines (13 x 15).
    [".kkkkkkkkk...",
     ".kwwwwwwwkk..",
     ".kwwwwwwwkwk.",
     ".kwbbbbbwkkkk",
     ".kwwwwwwwwwwk",
     ".kwbbbbbbbbwk",
     ".kwwwwwwwwwwk",
     ".kwbbbbbbbbwk",
     ".kwwwwwwwwwwk",
     ".kwbbbbbbbbwk",
     ".kwwwwwwwwwwk",
     ".kwbbbbbbwwwk",
     ".kwwwwwwwwwwk",
     ".kkkkkkkkkkkk",
     "............."],
    # A red arrow curving down to the right.
    ["...............",
     "..rrrrr........",
     ".rrrrrrrr......",
     "rrr....rrr.....",
     "rr......rrr....",
     "r........rr....",
     ".........rr....",
     ".........rr....",
     "......rrrrrrrr.",
     ".......rrrrrr..",
     "........rrrr...",
     ".........rr....",
     "...............",
     "...............",
     "..............."],
    # ABC above a blue tick.
    ["...............",
     ".k..kk...kk....",
     "k.k.k.k.k......",
     "kkk.kk..k......",
     "k.k.k.k.k......",
     "k.k.kk...kk....",
     "...............",
     "............b..",
     "...........bb..",
     "..b.......bb...",
     "..bb.....bb....",
     "...bb...bb.....",
     "....bb.bb......",
     ".....bbb.......",
     "......b........"],
    # A bar chart: green, blue and dark red bars.
    ["...............",
     "..........RR...",
     "..........RR...",
     "..........RR...",
     "......bb..RR...",
     "......bb..RR...",
     "......bb..RR...",
     "..gg..bb..RR...",
     "..gg..bb..RR...",
     "..gg..bb..RR...",
     "..gg..bb..RR...",
     "..gg..bb..RR...",
     ".kkkkkkkkkkkkk.",
     "...............",
     "..............."],
    # A dark blue triangle, a teal circle and a yellow square.
    ["...............",
     "...B...........",
     "..BBB..........",
     "..BBB..........",
     ".BBBBB.........",
     ".BBBBBccc......",
     "BBBBBcccccc....",
     "....cccccccc...",
     "....cccyyyyyyy.",
     "....cccyyyyyyy.",
     ".....ccyyyyyyy.",
     ".......yyyyyyy.",
     ".......yyyyyyy.",
     ".......yyyyyyy.",
     "..............."],
    # KOR in blue capitals.
    ["...............",
     "...............",
     "...............",
     "b..b.bbb..bbb..",
     "b.b..b.b..b..b.",
     "bb...b.b..b..b.",
     "b.b..b.b..bbb..",
     "b..b.b.b..b.b..",
     "b..b.bbb..b..b.",
     "...............",
     "...............",
     "...............",
     "...............",
     "...............",
     "..............."],
]


def bmp(picture):
    height = len(picture)
    width = len(picture[0])
    row_bytes = ((width + 1) // 2 + 3) // 4 * 4
    pixels = bytearray()
    for line in reversed(picture):
        assert len(line) == width
        row = bytearray(row_bytes)
        for x, ch in enumerate(line):
            v = INDEX[ch]
            row[x // 2] |= v << 4 if x % 2 == 0 else v
        pixels += row
    palette = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in PALETTE)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    offset = 14 + len(info) + len(palette)
    header = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    return header + info + palette + bytes(pixels)


for n, picture in enumerate(PICTURES):
    with open(f'../tab{n}.bmp', 'wb') as f:
        f.write(bmp(picture))
