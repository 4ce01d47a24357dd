#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Runs the program with its accessibility bridge on and lets a screen reader's
# view of it be checked: starts a private D-Bus session (which starts the
# accessibility bus and registry on demand), runs PROGRAM, and runs
# accessibility_tree.py against it. The script ends the program through its
# "Выход" button, which must end it with 0. Everything started here is
# stopped at the end. Needs an X display: run it under with-desktop.sh.
# Usage: accessibility_session.sh PROGRAM
set -eu

program=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/runtime-dir.sh"
. "$here/bus-session.sh"

if [ -z "${ACCESSIBILITY_SESSION_INNER:-}" ]; then
    runtime=$(make_runtime_dir)
    status=0
    # The bus, and the accessibility bus and registry it started, end
    # when the inner run does.
    XDG_RUNTIME_DIR=$runtime ACCESSIBILITY_SESSION_INNER=1
    export XDG_RUNTIME_DIR ACCESSIBILITY_SESSION_INNER
    run_bus_session "$0" "$@" || status=$?
    remove_runtime_dir "$runtime"
    exit "$status"
fi

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
program_pid=$!
cleanup() {
    kill "$program_pid" 2>/dev/null || true
}
trap cleanup EXIT INT TERM

# pyatspi is Debian's, installed for Debian's own Python.
/usr/bin/python3 "$here/accessibility_tree.py" "$program_pid"

program_status=0
wait "$program_pid" || program_status=$?
trap - EXIT INT TERM
if [ "$program_status" -ne 0 ]; then
    echo "accessibility_session: the program exited with $program_status" >&2
    exit 1
fi
