#!/usr/bin/env python3
"""Draws the sample's tab bitmaps and its icon as 16-colour BMP and ICO files.

Each picture is a grid of characters, one per pixel, naming colours of the
standard 16-colour palette. Run from anywhere:

    make_art.py              writes the .bmp and .ico files into sample/res/
    make_art.py --preview D  also writes each picture enlarged as PNG into D
"""
import os
import struct
import sys
import zlib

# The standard 16 colours, in palette order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# One character per colour: lower case the dark half, upper case the bright half.
CODES = "krgybmt.dRGYBMCW"

TABBITMAP = """
.kkkkkkkk....
.kWWWWWWkk...
.kWWWWWWkWk..
.kWWWWWWkkkk.
.kWBBBBBWWWk.
.kWWWWWWWWWk.
.kWBBBBBBBWk.
.kWWWWWWWWWk.
.kWBBBBBBBWk.
.kWWWWWWWWWk.
.kWBBBBBBBWk.
.kWWWWWWWWWk.
.kWBBBBBWWWk.
.kWWWWWWWWWk.
.kkkkkkkkkkk.
"""

ARROW = """
...............
...............
.....rRRRr.....
...rRRRRRRRr...
..rRRr...rRRr..
.rRr.......rRr.
.RR.........RR.
rRr.........RR.
RR..........RR.
RR..........RR.
RR.......RRRRRR
.........rRRRRr
..........rRRr.
...........RR..
...............
"""

ABC = """
...............
..k...kk....kk.
.k.k..k.k..k...
.kkk..kk...k...
.k.k..k.k..k...
.k.k..kk....kk.
...............
.............BB
............BB.
..BB.......BB..
...BB.....BB...
....BB...BB....
.....BB.BB.....
......BBB......
.......B.......
"""

GRAPH = """
...............
.k.............
.k.......bbb...
.k.......BBB...
.k.......BBB...
.k.......BBB...
.k...ggg.BBB...
.k...GGG.BBB...
.k...GGG.BBB...
.k...GGG.BBBrrr
.k...GGG.BBBrrr
.k...GGG.BBBrrr
.k...GGG.BBBrrr
.kkkkkkkkkkkkkk
...............
"""

KOR = """
...............
...............
...............
...............
.B..B.BBBB.BBB.
.B.B..B..B.B..B
.BB...B..B.B..B
.BB...B..B.BBB.
.B.B..B..B.B.B.
.B..B.B..B.B..B
.B..B.BBBB.B..B
...............
...............
...............
...............
"""


def draw_shapes():
    """DRAW: a dark blue triangle, a teal circle and a yellow square overlapping."""
    w = h = 15
    grid = [["."] * w for _ in range(h)]
    for y in range(1, 9):  # the square, at the back, top right
        for x in range(6, 14):
            edge = y == 8 or x == 13
            grid[y][x] = "y" if edge else "Y"
    for y in range(h):  # the circle, bottom right, over the square
        for x in range(w):
            if (x - 9.0) ** 2 + (y - 9.5) ** 2 <= 4.4 ** 2:
                grid[y][x] = "t"
    for y in range(3, 14):  # the triangle, in front, on the left
        half = (y - 3) * 0.45
        for x in range(w):
            if abs(x - 4) <= half + 0.01:
                grid[y][x] = "b"
    return "\n".join("".join(row) for row in grid)


# Letters for the icon: 5 wide, 7 tall, strokes 1 pixel; drawn at double
# thickness horizontally for weight.
FONT = {
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."],
    "N": ["#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"],
}


def text_rows(word, colour):
    """A word in bold letters: each stroke doubled to the right, one pixel between letters."""
    rows = []
    for r in range(7):
        line = ""
        for i, ch in enumerate(word):
            glyph = FONT[ch][r]
            bold = ""
            for x in range(len(glyph) + 1):
                on = (x < len(glyph) and glyph[x] == "#") or (x > 0 and glyph[x - 1] == "#")
                bold += colour if on else "."
            line += bold + ("." if i + 1 < len(word) else "")
        rows.append(line)
    return rows


def draw_icon():
    """Icon 2: TAB in blue above CRVN in black, on a raised light-grey tile."""
    w = h = 32
    grid = [["."] * w for _ in range(h)]
    for i in range(w):
        grid[0][i] = grid[i][0] = "W"
        grid[h - 1][i] = grid[i][w - 1] = "k"
        if 0 < i < w - 1:
            grid[h - 2][i] = grid[i][w - 2] = "d"

    def place(rows, top):
        left = (w - len(rows[0])) // 2
        for dy, row in enumerate(rows):
            for dx, c in enumerate(row):
                if c != ".":
                    grid[top + dy][left + dx] = c

    place(text_rows("TAB", "B"), 6)
    place(text_rows("CRVN", "k"), 18)
    return "\n".join("".join(row) for row in grid)


def parse(art):
    rows = [line for line in art.strip("\n").split("\n")]
    width = len(rows[0])
    for row in rows:
        assert len(row) == width, f"ragged row {row!r}"
    return [[CODES.index(c) for c in row] for row in rows]


def dib_rows(pixels):
    """4-bit rows, bottom-up, each padded to 4 bytes."""
    width = len(pixels[0])
    stride = ((width * 4 + 31) // 32) * 4
    out = b""
    for row in reversed(pixels):
        padded = row + [0] * (stride * 2 - width)
        out += bytes((padded[i] << 4) | padded[i + 1] for i in range(0, stride * 2, 2))
    return out


def info_header(width, height, image_bytes):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_bytes, 0, 0, 16, 0)


def colour_table():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def bmp_bytes(pixels):
    bits = dib_rows(pixels)
    header = info_header(len(pixels[0]), len(pixels), len(bits)) + colour_table()
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + header + bits


def ico_bytes(pixels):
    """One 32x32 4-bit image; the AND mask is all zero: every pixel is opaque."""
    width, height = len(pixels[0]), len(pixels)
    xor = dib_rows(pixels)
    and_stride = ((width + 31) // 32) * 4
    mask = bytes(and_stride * height)
    image = info_header(width, height * 2, len(xor) + len(mask)) + colour_table() + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def png_bytes(pixels, scale):
    width, height = len(pixels[0]) * scale, len(pixels) * scale
    raw = b""
    for row in pixels:
        line = b"\x00" + b"".join(bytes(PALETTE[c]) * scale for c in row)
        raw += line * scale

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


PICTURES = {
    "tabbitmap.bmp": TABBITMAP,
    "arrow.bmp": ARROW,
    "abc.bmp": ABC,
    "graph.bmp": GRAPH,
    "draw.bmp": draw_shapes(),
    "kor.bmp": KOR,
    "crvn_sam.ico": draw_icon(),
}


def main():
    out_dir = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    preview = None
    if len(sys.argv) == 3 and sys.argv[1] == "--preview":
        preview = sys.argv[2]
        os.makedirs(preview, exist_ok=True)
    for name, art in PICTURES.items():
        pixels = parse(art)
        data = ico_bytes(pixels) if name.endswith(".ico") else bmp_bytes(pixels)
        with open(os.path.join(out_dir, name), "wb") as f:
            f.write(data)
        if preview:
            with open(os.path.join(preview, name + ".png"), "wb") as f:
                f.write(png_bytes(pixels, 16 if len(pixels) < 20 else 10))


if __name__ == "__main__":
    main()
