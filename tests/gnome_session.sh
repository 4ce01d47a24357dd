#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs a command in a private GNOME session's compositor: GNOME Shell, headless
# with one virtual 1280 × 1024 monitor, nothing of the user's, on a private
# D-Bus session bus, with GNOME's session variables set. By default the shell
# runs Xwayland too, and the command gets both WAYLAND_DISPLAY and DISPLAY
# (with XAUTHORITY), as in a GNOME session; with --no-x11 it gets Wayland
# alone. The command chooses the platform itself (QT_QPA_PLATFORM is unset).
#
# The shell looks for logind on the system bus where the machine has seats,
# and ends without it; a second bus daemon, with nothing on it, stands for
# the system bus, as on a machine without logind. Notification banners are
# turned off, as they would cover windows. --check-alive-timeout shortens the
# time (5000 ms by default) after which the shell takes a window that has not
# answered its ping for hung, so that a test sees it sooner.
# Usage: gnome_session.sh [--no-x11] [--check-alive-timeout MS] COMMAND [ARGUMENT...]
set -eu

if [ "${GNOME_SESSION_BUS:-}" != yes ]; then
    # The services the bus starts meet none of the user's displays.
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_QPA_PLATFORMTHEME
    . "$(dirname "$0")/bus-session.sh"
    rerun_on_own_bus GNOME_SESSION_BUS "$0" "$@"
fi
unset GNOME_SESSION_BUS

x11=yes
check_alive_timeout=
while :; do
    case "${1:-}" in
    --no-x11) x11= ;;
    --check-alive-timeout)
        check_alive_timeout=$2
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
    [ -n "${shell_pid:-}" ] && kill "$shell_pid" 2>/dev/null || true
    [ -n "${system_bus_pid:-}" ] && kill "$system_bus_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    remove_runtime_dir "$runtime"
    rm -rf "$home"
}
trap cleanup EXIT INT TERM

XDG_RUNTIME_DIR=$runtime
HOME=$home
XDG_CONFIG_HOME=$home/.config
XDG_CURRENT_DESKTOP=GNOME
XDG_SESSION_TYPE=wayland
GSETTINGS_BACKEND=keyfile
GNOME_SHELL_LOG=$runtime/gnome-shell.log
export XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP XDG_SESSION_TYPE GSETTINGS_BACKEND GNOME_SHELL_LOG
# The bus was started before these folders were made. The services it starts
# (the accessibility bus, the portal) are to keep their sockets and settings
# in them too, or sessions side by side would share the user's and take each
# other's accessibility bus.
dbus-update-activation-environment XDG_RUNTIME_DIR HOME XDG_CONFIG_HOME XDG_CURRENT_DESKTOP XDG_SESSION_TYPE GSETTINGS_BACKEND

system_bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
DBUS_SYSTEM_BUS_ADDRESS=$(echo "$system_bus" | sed -n 1p)
system_bus_pid=$(echo "$system_bus" | sed -n 2p)
export DBUS_SYSTEM_BUS_ADDRESS
gsettings set org.gnome.desktop.notifications show-banners false
[ -z "$check_alive_timeout" ] || gsettings set org.gnome.mutter check-alive-timeout "$check_alive_timeout"

display="mayatnitsa-gnome-$$"
gnome-shell --headless --wayland ${x11:---no-x11} --virtual-monitor 1280x1024 --wayland-display "$display" >"$GNOME_SHELL_LOG" 2>&1 &
shell_pid=$!
shell_up() {
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion >/dev/null 2>&1
}
for _ in $(seq 200); do
    shell_up && break
    sleep 0.05
done
shell_up || { echo "gnome_session: GNOME Shell did not start" >&2; cat "$GNOME_SHELL_LOG" >&2; exit 1; }
WAYLAND_DISPLAY=$display
export WAYLAND_DISPLAY
if [ -n "$x11" ]; then
    # Mutter holds the X display's lock file, with its process id in it,
    # and starts Xwayland when the first X client connects.
    for lock in /tmp/.X*-lock; do
        [ "$(tr -d ' ' <"$lock" 2>/dev/null)" = "$shell_pid" ] || continue
        DISPLAY=:$(basename "$lock" | sed 's/^\.X\([0-9]*\)-lock$/\1/')
    done
    for XAUTHORITY in "$runtime"/.mutter-Xwaylandauth.*; do :; done
    [ -n "${DISPLAY:-}" ] || { echo "gnome_session: no X display of the shell's found" >&2; exit 1; }
    export DISPLAY XAUTHORITY
    # The first client starts Xwayland; mutter manages its windows once it
    # has announced itself on the root window.
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi
# The shell comes up in the overview; the desktop is what a user meets.
gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1 || true

status=0
"$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "gnome_session: the command exited with $status; the shell's log follows" >&2
    cat "$GNOME_SHELL_LOG" >&2
fi
exit "$status"
