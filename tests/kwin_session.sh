#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs a command in a private KDE Plasma session's compositor: KWin on its
# virtual back end (one 1280 × 1024 output, nothing of the user's), with a
# private D-Bus session bus, as a native Wayland client or, with --xwayland,
# as an X client of KWin's Xwayland. KDE's session variables are set, so
# that the desktop portal picks KDE's back end where it is installed. The
# command reaches KWin's scripting on the bus (org.kde.KWin) to read and
# change the windows' state; KWin prints what a script prints on its
# standard error, kept in KWIN_LOG.
#
# KWin's binary carries a file capability (cap_sys_resource) that a sandbox
# without it refuses to execute, so a copy of it runs, under the same name,
# which KWin's own platform plugin asks for.
#
# --kill-ping-timeout shortens the time (5000 ms by default) after which KWin
# takes a window that has not answered its ping for hung, so that a test sees
# it sooner.
# Usage: kwin_session.sh [--xwayland] [--kill-ping-timeout MS] COMMAND [ARGUMENT...]
set -eu

if [ "${KWIN_SESSION_BUS:-}" != yes ]; then
    # The compositor and the command share a session bus of their own, whose
    # services meet none of the user's displays.
    unset DISPLAY WAYLAND_DISPLAY QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM
    . "$(dirname "$0")/bus-session.sh"
    rerun_on_own_bus KWIN_SESSION_BUS "$0" "$@"
fi
unset KWIN_SESSION_BUS

xwayland=
kill_ping_timeout=
while :; do
    case "${1:-}" in
    --xwayland) xwayland=--xwayland ;;
    --kill-ping-timeout)
        kill_ping_timeout=$2
        shift
        ;;
    *) break ;;
    esac
    shift
done

. "$(dirname "$0")/runtime-dir.sh"
runtime=$(make_runtime_dir)
home=$(mktemp -d)
cleanup() {
    [ -n "${kwin_pid:-}" ] && kill "$kwin_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    remove_runtime_dir "$runtime"
    rm -rf "$home"
}
trap cleanup EXIT INT TERM

mkdir "$home/bin"
if [ -n "$kill_ping_timeout" ]; then
    mkdir -p "$home/.config"
    printf '[Windows]\nKillPingTimeout=%s\n' "$kill_ping_timeout" >"$home/.config/kwinrc"
fi
cp "$(command -v kwin_wayland)" "$home/bin/kwin_wayland"
XDG_RUNTIME_DIR=$runtime
HOME=$home
XDG_CURRENT_DESKTOP=KDE
KDE_FULL_SESSION=true
KDE_SESSION_VERSION=5
XDG_SESSION_TYPE=wayland
KWIN_LOG=$runtime/kwin.log
export XDG_RUNTIME_DIR HOME XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION XDG_SESSION_TYPE KWIN_LOG
# The bus was started before these folders were made. The services it starts
# (the accessibility bus, the portal) are to keep their sockets and settings
# in them too, or sessions side by side would share the user's and take each
# other's accessibility bus.
dbus-update-activation-environment XDG_RUNTIME_DIR HOME XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION XDG_SESSION_TYPE

display="mayatnitsa-kwin-$$"
QT_QPA_PLATFORM=wayland "$home/bin/kwin_wayland" --virtual --width 1280 --height 1024 --socket "$display" --no-lockscreen \
    --no-global-shortcuts --no-kactivities $xwayland >"$KWIN_LOG" 2>&1 &
kwin_pid=$!
for _ in $(seq 100); do
    [ -S "$runtime/$display" ] && break
    sleep 0.05
done
[ -S "$runtime/$display" ] || { echo "kwin_session: KWin did not start" >&2; cat "$KWIN_LOG" >&2; exit 1; }
WAYLAND_DISPLAY=$display
export WAYLAND_DISPLAY
if [ -n "$xwayland" ]; then
    # KWin starts Xwayland on the first free display; its command line
    # names it.
    for _ in $(seq 100); do
        xwayland_pid=$(pgrep -P "$kwin_pid" Xwayland || true)
        [ -n "$xwayland_pid" ] && break
        sleep 0.05
    done
    [ -n "$xwayland_pid" ] || { echo "kwin_session: Xwayland did not start" >&2; cat "$KWIN_LOG" >&2; exit 1; }
    DISPLAY=$(tr '\0' '\n' <"/proc/$xwayland_pid/cmdline" | grep -m1 '^:')
    export DISPLAY
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    QT_QPA_PLATFORM=xcb
else
    QT_QPA_PLATFORM=wayland
fi
export QT_QPA_PLATFORM
# KDE's portal back-end reads these from the bus's activation environment.
dbus-update-activation-environment WAYLAND_DISPLAY QT_QPA_PLATFORM ${DISPLAY:+DISPLAY} 2>/dev/null || true
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.kde.KWin /KWin org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
    sleep 0.05
done

status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "kwin_session: the command exited with $status; KWin's log follows" >&2
    cat "$KWIN_LOG" >&2
fi
exit "$status"
