#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs the Orca screen reader on the test desktop and lets orca_speech.py
# drive the program by keyboard and check what Orca speaks. Orca gets
# settings of its own, a Russian locale (built here if the machine has
# none), speech-dispatcher with its dummy output module, which needs no
# sound card, and a debug log that records every utterance as it is spoken.
# Everything started here is stopped at the end. Needs the desktop and
# session bus of with-desktop.sh.
#
# Orca refuses to start while another process named orca runs as the same
# user (it asks pgrep), and with --replace it would kill that one: the
# user's own screen reader, or the Orca of a second test run. So the test's
# Orca runs in a PID namespace of its own, where it sees no process but its
# own. The user namespace around it maps the user to itself, so that a user
# without privileges can make one and the buses still know Orca by its user.
# A stand-in process named orca runs beside it during the test and must
# outlive it.
# Usage: orca_session.sh PROGRAM
set -eu

program=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
cleanup() {
    [ -n "${orca_pid:-}" ] && kill -9 "$orca_pid" 2>/dev/null || true
    [ -n "${other_orca_pid:-}" ] && kill "$other_orca_pid" 2>/dev/null || true
    [ -n "${speech_pid:-}" ] && kill "$speech_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Orca speaks the language of its locale.
if locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\{0,1\}8'; then
    orca_locale_path=
else
    mkdir "$work/locale"
    localedef -i ru_RU -f UTF-8 "$work/locale/ru_RU.UTF-8" >/dev/null 2>&1 || true
    [ -d "$work/locale/ru_RU.UTF-8" ] || { echo "orca_session: cannot build the ru_RU.UTF-8 locale (package locales)" >&2; exit 1; }
    orca_locale_path=$work/locale
fi

# The accessibility bus starts when first asked for.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null

mkdir -p "$work/speech" "$work/home" "$work/config" "$work/data/orca"
cat >"$work/speech/speechd.conf" <<CONF
AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
LogDir "$work/speech"
CONF
speech-dispatcher -s -t 0 -C "$work/speech" >"$work/speech/server.log" 2>&1 &
speech_pid=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ] && break
    sleep 0.05
done

# Orca writes its log in blocks; this makes each utterance appear at once.
cat >"$work/data/orca/orca-customizations.py" <<'PY'
import orca.debug
orca.debug.debugFile.reconfigure(line_buffering=True)
PY

# The namespaces: unshare's child is their first process, and with it
# killed (--kill-child, when unshare is) the kernel ends all of them. That
# first process is a shell rather than Orca, because the first process of a
# PID namespace does not receive the signals it sends itself, and Orca ends
# itself by a signal when it hangs. The function's shell becomes unshare,
# so that the process started in the background is the one to kill.
in_own_namespace() {
    exec unshare --user --map-user="$(id -u)" --map-group="$(id -g)" --pid --fork --mount-proc --kill-child=SIGKILL \
        sh -c '"$@" & wait $!' in_own_namespace "$@"
}
if ! problem=$(in_own_namespace true 2>&1); then
    echo "orca_session: cannot give Orca a PID namespace of its own, so it would meet any other Orca of this user: $problem" >&2
    exit 1
fi

# Another Orca of the same user, as far as Orca can tell: a process of that
# name. It is a copy of sleep, which does nothing else.
mkdir "$work/other"
cp "$(command -v sleep)" "$work/other/orca"
"$work/other/orca" 3600 &
other_orca_pid=$!

in_own_namespace env HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    ${orca_locale_path:+LOCPATH="$orca_locale_path"} LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 LANGUAGE=ru \
    orca --debug-file="$work/orca.log" --disable braille >"$work/orca.out" 2>&1 &
orca_pid=$!

# pyatspi's Orca and the checks run on Debian's own Python.
status=0
/usr/bin/python3 "$here/orca_speech.py" "$work/orca.log" "$program" || status=$?
# Killed, it would linger as a zombie until waited for, which kill -0 takes
# for alive.
case $(ps -o stat= -p "$other_orca_pid" 2>/dev/null || true) in
"" | Z*)
    echo "orca_session: the other process named orca did not outlive the test's Orca" >&2
    status=1
    ;;
esac
if [ "$status" -ne 0 ]; then
    echo "orca_session: Orca's own output:" >&2
    tail -n 20 "$work/orca.out" >&2
fi
exit "$status"
