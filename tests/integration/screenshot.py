"""Pixels of a screenshot for the integration tests' checks, in design pixels of the 1024 x 768 window.

Usage from a test's Python: sys.path.insert(0, "<tests/integration>"); from screenshot import Screenshot.
"""
import sys


def colour(hex_text):
    """(r, g, b) of "RRGGBB" or of the last six digits of a longer colour ("FF1F2A48")."""
    value = int(hex_text[-6:], 16)
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def near(got, want, tolerance):
    return max(abs(a - b) for a, b in zip(got, want)) <= tolerance


class Screenshot:
    """A binary PPM (djpeg -pnm) read from a file, or from stdin when no name is given."""

    def __init__(self, name=None):
        data = open(name, "rb").read() if name else sys.stdin.buffer.read()
        magic, size, depth, self.pixels = data.split(b"\n", 3)
        self.width, self.height = map(int, size.split())

    def at(self, x, y):
        """The colour at design pixel (x, y)."""
        i = (int(y * self.height / 768) * self.width + int(x * self.width / 1024)) * 3
        return tuple(self.pixels[i:i + 3])

    def count(self, box, test):
        """How many design pixels of (left, top, right, bottom) pass test."""
        left, top, right, bottom = box
        return sum(test(self.at(x, y)) for y in range(top, bottom) for x in range(left, right))
