#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs a command as a client of a private Wayland compositor (weston with its
# headless back end, no configuration of the user's) in a private D-Bus
# session, and stops both afterwards. The command sees only the Wayland
# display: DISPLAY is unset, so nothing can fall back to an X server. The
# compositor draws its screen in memory and lets any client take a
# screenshot of it (weston-screenshooter), so that a test can see what
# reached the screen; the session bus lets it reach a program over AT-SPI.
# Usage: wayland_session.sh COMMAND [ARGUMENT...]
set -eu

runtime=$(mktemp -d)
chmod 0700 "$runtime"
cleanup() {
    [ -n "${compositor_pid:-}" ] && kill "$compositor_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$runtime"
}
trap cleanup EXIT INT TERM

XDG_RUNTIME_DIR=$runtime
export XDG_RUNTIME_DIR
socket="mayatnitsa-$$"
weston --no-config --backend=headless-backend.so --use-pixman --debug --socket="$socket" --idle-time=0 >"$runtime/weston.log" 2>&1 &
compositor_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    sleep 0.05
done
[ -S "$runtime/$socket" ] || { echo "wayland_session: weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }

unset DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME
WAYLAND_DISPLAY=$socket
QT_QPA_PLATFORM=wayland
export WAYLAND_DISPLAY QT_QPA_PLATFORM
status=0
dbus-run-session -- "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "wayland_session: the command exited with $status; the compositor's log follows" >&2
    cat "$runtime/weston.log" >&2
fi
exit "$status"
