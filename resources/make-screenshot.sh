#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Takes the screenshot that the metainfo shows in software centres: starts
# the built program on a private desktop (Xvfb with openbox, as the GUI tests
# use), presses "Старт", catches the trainer window, frame included, while the
# phrase is shown large, and writes it next to this script as
# screenshot-trainer.png, reduced to a small palette and optimised.
# Needs the test desktop's tools, ImageMagick and optipng.
# Usage: resources/make-screenshot.sh [PROGRAM]   (default: build/app/mayatnitsa)
set -eu

resources=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$resources")
. "$root/scripts/require-tools.sh"
require_tools Xvfb:xvfb openbox:openbox xprop:x11-utils xdotool:xdotool convert:imagemagick import:imagemagick optipng:optipng

if [ "${1:-}" != --on-desktop ]; then
    program=$(realpath "${1:-$root/build/app/mayatnitsa}")
    [ -x "$program" ] || { echo "make-screenshot: no program at $program; build it first" >&2; exit 1; }
    exec "$root/tests/with-desktop.sh" "$0" --on-desktop "$program"
fi
program=$2

workdir=$(mktemp -d)
cleanup() {
    [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$workdir"
}
trap cleanup EXIT INT TERM

"$program" &
program_pid=$!
trainer=$(timeout 20 xdotool search --sync --onlyvisible --pid "$program_pid" --name '^Маятница$' | head -n1)
# Give the first paint time to finish before pressing the button at the
# centre of "Старт" (left 304, top 8, 49 x 25 in the window).
sleep 1
xdotool mousemove --window "$trainer" 328 20 click 1
xdotool mousemove --window "$trainer" 590 200

# The large phrase fills a green display of 583 x 128 pixels; the small one
# only 60 x 14. Take pictures until one shows the large display: at the
# tempo of 1000 ms it is up for half of every second.
green_pixels() {
    convert "$1" -fill black +opaque '#008000' -fill white -opaque '#008000' -format '%[fx:round(mean*w*h)]' info:
}
for _ in $(seq 40); do
    import -silent -frame -window "$trainer" "$workdir/shot.png"
    [ "$(green_pixels "$workdir/shot.png")" -gt 40000 ] && break
    sleep 0.1
done
[ "$(green_pixels "$workdir/shot.png")" -gt 40000 ] || { echo "make-screenshot: never caught the large phrase" >&2; exit 1; }

# A palette of 64 colours keeps the text's smoothed edges and makes the file
# a fraction of its size in full colour.
convert "$workdir/shot.png" -strip -dither None -colors 64 "PNG8:$workdir/small.png"
optipng -quiet -o7 -strip all "$workdir/small.png"
cp "$workdir/small.png" "$resources/screenshot-trainer.png"
identify -format 'make-screenshot: wrote %f, %w x %h, %b\n' "$resources/screenshot-trainer.png"
