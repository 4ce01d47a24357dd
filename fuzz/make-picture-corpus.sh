#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Writes the seed corpus of the picture fuzzer into corpus/picture/: one
# small JPEG for each coding the decoder has a path for. Needs ImageMagick
# and cjpeg.
set -eu

. "$(dirname "$0")/../scripts/require-tools.sh"
require_tools convert:imagemagick cjpeg:libjpeg-turbo-progs

cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=corpus/picture
mkdir -p "$out"

# A 16 x 16 picture with a gradient and an edge, so every block has detail.
convert -size 16x16 gradient:'#ff8000'-'#0040c0' -fill '#20a020' -draw 'rectangle 4,4 9,11' "$work/seed.ppm"
convert "$work/seed.ppm" -colorspace Gray "$work/seed.pgm"

cjpeg -quality 75 -baseline "$work/seed.ppm" >"$out/baseline-420.jpg"
cjpeg -quality 75 -sample 1x1 "$work/seed.ppm" >"$out/baseline-444.jpg"
cjpeg -quality 75 -sample 2x1 -optimize "$work/seed.ppm" >"$out/optimised-huffman-422.jpg"
cjpeg -quality 75 -progressive "$work/seed.ppm" >"$out/progressive.jpg"
cjpeg -quality 75 -restart 1B "$work/seed.ppm" >"$out/restart-intervals.jpg"
cjpeg -quality 75 -arithmetic "$work/seed.ppm" >"$out/arithmetic.jpg"
cjpeg -quality 75 "$work/seed.pgm" >"$out/grayscale.jpg"
