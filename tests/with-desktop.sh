#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs a command on a private X server (Xvfb, 96 dpi) with the openbox window
# manager and a private D-Bus session bus, as a user's desktop would run it,
# and stops them afterwards. Without a session bus, Qt's D-Bus client would
# try to start one through the X server at every start and fail.
# The session has a runtime folder of its own, as a user's session has.
# Usage: with-desktop.sh [--screen WIDTHxHEIGHT] COMMAND [ARGUMENT...]
set -eu

screen=1280x1024
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi

. "$(dirname "$0")/runtime-dir.sh"
. "$(dirname "$0")/bus-session.sh"
workdir=$(mktemp -d)
runtime=$(make_runtime_dir)
cleanup() {
    end_bus_session
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${x_pid:-}" ] && kill "$x_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$workdir"
    remove_runtime_dir "$runtime"
}
trap cleanup EXIT INT TERM

# Xvfb picks a free display and writes its number to the descriptor we give it.
exec 3>"$workdir/display"
Xvfb -displayfd 3 -screen 0 ${screen}x24 -dpi 96 -nolisten tcp -noreset >"$workdir/xvfb.log" 2>&1 &
x_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$workdir/display" ] && break
    sleep 0.05
done
[ -s "$workdir/display" ] || { echo "with-desktop: Xvfb did not start" >&2; cat "$workdir/xvfb.log" >&2; exit 1; }
DISPLAY=":$(head -n1 "$workdir/display")"
export DISPLAY

# Only the default openbox configuration, whatever the user's home holds.
XDG_CONFIG_HOME="$workdir/config" openbox --sm-disable >"$workdir/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "with-desktop: openbox did not start" >&2; exit 1; }

# The desktop settings the portal hands the program (reduced motion among
# them) are GSettings' defaults, whatever the user has set, unless the caller
# chose a back-end (desktop_settings_session.sh does).
export GSETTINGS_BACKEND="${GSETTINGS_BACKEND:-memory}"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME
XDG_RUNTIME_DIR=$runtime
export XDG_RUNTIME_DIR
run_bus_session "$@"
