#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Draws the about window's portrait, a plain figure of a person in a jacket
# and tie on a blue background, and writes it next to this script as
# portrait.jpg: baseline JFIF 1.01, 8-bit, three components with 4:2:0 chroma
# sampling, 282 x 262 pixels, 96 x 96 pixels per inch.
# Needs ImageMagick.
set -eu

. "$(dirname "$0")/../scripts/require-tools.sh"
require_tools convert:imagemagick

cd "$(dirname "$0")"

convert -size 282x262 gradient:'#5b7fa6'-'#23344d' \
    -fill '#2b2b33' -draw 'ellipse 141,262 118,70 180,360' \
    -fill '#e9e4da' -draw 'polygon 118,200 164,200 141,236' \
    -fill '#7a3b2e' -draw 'polygon 134,206 148,206 145,236 141,244 137,236' \
    -fill '#d9a98a' -draw 'rectangle 124,160 158,205' \
    -fill '#e6b898' -draw 'ellipse 141,110 52,66 0,360' \
    -fill '#e0b090' -draw 'ellipse 89,115 8,14 0,360' -draw 'ellipse 193,115 8,14 0,360' \
    -fill '#4a2e1f' -draw 'ellipse 141,70 56,34 180,360' -draw 'ellipse 96,82 12,30 0,360' -draw 'ellipse 186,82 12,30 0,360' \
    -fill white -draw 'ellipse 121,108 9,5 0,360' -draw 'ellipse 161,108 9,5 0,360' \
    -fill '#3a5a7a' -draw 'circle 121,108 124,108' -draw 'circle 161,108 164,108' \
    -stroke '#4a2e1f' -strokewidth 3 -fill none -draw 'arc 110,94 132,102 200,340' -draw 'arc 150,94 172,102 200,340' \
    -stroke '#b88468' -strokewidth 2 -draw 'line 141,112 137,132' -draw 'line 137,132 144,134' \
    -stroke '#a0503c' -strokewidth 3 -draw 'arc 126,140 156,156 20,160' \
    -stroke none \
    -strip -interlace none -sampling-factor 2x2,1x1,1x1 -quality 90 \
    -units PixelsPerInch -density 96 \
    jpeg:portrait.jpg

# The window's layout expects exactly this picture; stop if the encoder
# wrote anything else.
identify -format '%m %wx%h %[jpeg:sampling-factor] %x %U %z %[interlace]\n' portrait.jpg |
    grep -qx 'JPEG 282x262 2x2,1x1,1x1 96 PixelsPerInch 8 None' ||
    { echo "make-portrait: portrait.jpg does not have the expected format" >&2; exit 1; }
# JFIF marker with version 1.01, density in dots per inch, 96 by 96, and
# no thumbnail.
head -c 20 portrait.jpg | od -An -tx1 | tr -d ' \n' |
    grep -qx 'ffd8ffe000104a46494600010101006000600000' ||
    { echo "make-portrait: portrait.jpg does not start with a JFIF 1.01 header at 96 dpi" >&2; exit 1; }
