#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs a command on an X server whose screen is split into two RandR
# monitors side by side, as a laptop with an external screen has: LEFT,
# 1440 × 1080 pixels at 96 dpi, and RIGHT, 1920 × 1080 at 192 dpi. Run it
# inside with-desktop.sh with a screen of 3360 × 1080. A client reads the
# monitors when it connects, so they are made before the command starts.
# Qt is told each monitor's factor by the monitors' names
# (QT_SCREEN_SCALE_FACTORS) or takes it from their physical size
# (QT_USE_PHYSICAL_DPI).
# Usage: two_monitors.sh names|physical-dpi COMMAND [ARGUMENT...]
set -eu

case "${1:-}" in
names) QT_SCREEN_SCALE_FACTORS='LEFT=1;RIGHT=2' && export QT_SCREEN_SCALE_FACTORS ;;
physical-dpi) QT_USE_PHYSICAL_DPI=1 && export QT_USE_PHYSICAL_DPI ;;
*)
    echo "usage: $0 names|physical-dpi COMMAND [ARGUMENT...]" >&2
    exit 2
    ;;
esac
shift

# Sizes in millimetres that give exactly 96 and 192 dots per inch across.
xrandr --setmonitor LEFT 1440/381x1080/286+0+0 screen >/dev/null
xrandr --setmonitor RIGHT 1920/254x1080/143+1440+0 none >/dev/null
exec "$@"
