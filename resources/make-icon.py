#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

"""Draws the program icon: five interlocking yellow rings, three above and two
below, as one-pixel outlines on a green field, 32 x 32 in the 16-colour
palette. Writes icon.xpm next to this script. Needs nothing beyond Python's
standard library."""

from pathlib import Path

SIZE = 32
GREEN, YELLOW = "g", "y"
PALETTE = {GREEN: "#008000", YELLOW: "#FFFF00"}
RADIUS = 6
CENTRES = [(8, 12), (16, 12), (24, 12), (12, 19), (20, 19)]


def ring(cx, cy, r):
    """The outline of a circle by the midpoint algorithm."""
    points = set()
    x, y, d = r, 0, 1 - r
    while x >= y:
        for px, py in ((x, y), (y, x), (-y, x), (-x, y), (-x, -y), (-y, -x), (y, -x), (x, -y)):
            points.add((cx + px, cy + py))
        y += 1
        if d < 0:
            d += 2 * y + 1
        else:
            x -= 1
            d += 2 * (y - x) + 1
    return points


def main():
    pixels = [[GREEN] * SIZE for _ in range(SIZE)]
    for cx, cy in CENTRES:
        for x, y in ring(cx, cy, RADIUS):
            pixels[y][x] = YELLOW
    lines = ["/* XPM */", "static const char *icon[] = {", f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    lines += [f'"{key} c {colour}",' for key, colour in PALETTE.items()]
    lines += ['"' + "".join(row) + '",' for row in pixels]
    lines[-1] = lines[-1].rstrip(",")
    lines.append("};")
    Path(__file__).with_name("icon.xpm").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
