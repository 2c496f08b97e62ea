"""Checks of grabs of the X display (common.sh's grab), in window coordinates, all in one process.

A run polls the screen while a slow game moves on, and on a loaded machine starting Python takes a good part of
a second: each poll starts it once, for every check of that grab together.
Usage: grabs.py WORK WINDOW_X WINDOW_Y DATA CHECK...; every CHECK is one argument, and all must hold:
  "differs A B X0 Y0 X1 Y1"   the grabs A and B differ somewhere in that rectangle (more than 50 pixels, by more
                              than 30 in a channel)
  "looks NAME X,Y:RRGGBB[~T] ..."  each point of NAME shows that colour, give or take T (12 unless given)
  "bare NAME PICTURE X0 Y0 X1 Y1"  NAME shows the data folder's PICTURE, drawn over the whole window, and nothing
                              over it in that rectangle
"""
import os
import subprocess
import sys

work, ox, oy, data = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
loaded = {}


def load(path):
    """(width, height, pixels) of a binary PPM."""
    if path not in loaded:
        magic, size, depth, pixels = open(path, "rb").read().split(b"\n", 3)
        loaded[path] = (int(size.split()[0]), int(size.split()[1]), pixels)
    return loaded[path]


def grab(name):
    return load(os.path.join(work, name + ".ppm"))


def differs(a, b, x0, y0, x1, y1):
    width, _, first = grab(a)
    _, _, second = grab(b)
    x0, y0, x1, y1 = int(x0), int(y0), int(x1), int(y1)
    # Only rows that differ at all are compared pixel by pixel, and only until enough have changed.
    changed = 0
    for y in range(y0 + oy, y1 + oy):
        row = slice((y * width + x0 + ox) * 3, (y * width + x1 + ox) * 3)
        ra, rb = first[row], second[row]
        if ra == rb:
            continue
        for i in range(0, len(ra), 3):
            if max(abs(ra[i] - rb[i]), abs(ra[i + 1] - rb[i + 1]), abs(ra[i + 2] - rb[i + 2])) > 30:
                changed += 1
                if changed > 50:
                    return True
    return False


def looks(name, *samples):
    width, _, pixels = grab(name)
    for sample in samples:
        place, colour = sample.split(":")
        colour, _, tolerance = colour.partition("~")
        x, y = map(int, place.split(","))
        i = ((y + oy) * width + x + ox) * 3
        if max(abs(a - b) for a, b in zip(pixels[i:i + 3], bytes.fromhex(colour))) > int(tolerance or 12):
            return False
    return True


def bare(name, picture, x0, y0, x1, y1):
    """Every eighth pixel of the rectangle is within 8 of the picture as the display filters it up to the window's
    1024 x 768: sampled between its four nearest texels."""
    width, _, screen = grab(name)
    converted = os.path.join(work, picture.replace("/", "_") + ".ppm")
    if not os.path.exists(converted):
        subprocess.run(["convert", os.path.join(data, picture), "-depth", "8", "ppm:" + converted], check=True)
    w, h, texels = load(converted)

    def texel(x, y):
        return texels[(y * w + x) * 3:(y * w + x) * 3 + 3]

    def filtered(x, y):
        u = min(max((x + 0.5) * w / 1024 - 0.5, 0), w - 1)
        v = min(max((y + 0.5) * h / 768 - 0.5, 0), h - 1)
        tx, ty = int(u), int(v)
        fu, fv = u - tx, v - ty
        nx, ny = min(tx + 1, w - 1), min(ty + 1, h - 1)
        return [(texel(tx, ty)[c] * (1 - fu) + texel(nx, ty)[c] * fu) * (1 - fv) +
                (texel(tx, ny)[c] * (1 - fu) + texel(nx, ny)[c] * fu) * fv for c in range(3)]

    for y in range(int(y0), int(y1), 8):
        for x in range(int(x0), int(x1), 8):
            i = ((y + oy) * width + x + ox) * 3
            if max(abs(a - b) for a, b in zip(screen[i:i + 3], filtered(x, y))) > 8:
                return False
    return True


CHECKS = {"differs": differs, "looks": looks, "bare": bare}
for check in sys.argv[5:]:
    kind, *arguments = check.split()
    if not CHECKS[kind](*arguments):
        sys.exit(1)
