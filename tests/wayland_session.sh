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
#
# With --sway, the compositor is sway on wlroots' headless back end instead,
# with one output: it has the idle-inhibit extension weston lacks, and tells
# through its IPC socket (SWAYSOCK, for swaymsg) which windows inhibit
# idleness. Sway refuses to run as root, so under root it runs as nobody.
# Usage: wayland_session.sh [--sway] COMMAND [ARGUMENT...]
set -eu

compositor=weston
if [ "${1:-}" = --sway ]; then
    compositor=sway
    shift
fi

. "$(dirname "$0")/runtime-dir.sh"
. "$(dirname "$0")/bus-session.sh"
runtime=$(make_runtime_dir)
cleanup() {
    end_bus_session
    [ -n "${compositor_pid:-}" ] && kill "$compositor_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    remove_runtime_dir "$runtime"
    [ -z "${sway_runtime:-}" ] || rm -rf "$sway_runtime"
}
trap cleanup EXIT INT TERM

XDG_RUNTIME_DIR=$runtime
export XDG_RUNTIME_DIR
log="$runtime/$compositor.log"
if [ "$compositor" = weston ]; then
    display="mayatnitsa-$$"
    socket="$runtime/$display"
    weston --no-config --backend=headless-backend.so --use-pixman --debug --socket="mayatnitsa-$$" --idle-time=0 >"$log" 2>&1 &
    compositor_pid=$!
else
    # Sway's sockets go in a directory of its own, which its user owns.
    sway_runtime=$(mktemp -d)
    chmod 0700 "$sway_runtime"
    printf 'xwayland disable\noutput HEADLESS-1 resolution 1280x1024\n' >"$sway_runtime/config"
    as_user=
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$sway_runtime"
        as_user="setpriv --reuid=nobody --regid=nogroup --clear-groups"
    fi
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$sway_runtime" HOME="$sway_runtime" WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman $as_user sway --config "$sway_runtime/config" >"$log" 2>&1 &
    compositor_pid=$!
    # The first free name in an empty directory; clients find it by its path.
    socket="$sway_runtime/wayland-1"
    display=$socket
fi
for _ in $(seq 100); do
    [ -S "$socket" ] && break
    sleep 0.05
done
[ -S "$socket" ] || { echo "wayland_session: $compositor did not start" >&2; cat "$log" >&2; exit 1; }
if [ "$compositor" = sway ]; then
    for SWAYSOCK in "$sway_runtime"/sway-ipc.*.sock; do :; done
    export SWAYSOCK
fi

unset DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME
WAYLAND_DISPLAY=$display
QT_QPA_PLATFORM=wayland
export WAYLAND_DISPLAY QT_QPA_PLATFORM
status=0
run_bus_session "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "wayland_session: the command exited with $status; the compositor's log follows" >&2
    cat "$log" >&2
fi
exit "$status"
