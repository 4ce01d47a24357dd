#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Starts the program, shows every window through its buttons, closes them and
# ends the program from the title bar, as a user would. Built with the address
# sanitizer, the program then checks itself for leaks at exit and fails with a
# non-zero exit code if it finds any.
# Usage (under with-desktop.sh): leak_check.sh PROGRAM
set -eu

program=$1
"$program" &
pid=$!

window_named() {
    for _ in $(seq 100); do
        found=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -n1) || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "leak_check: no visible window named $1" >&2
    return 1
}

visible_count() {
    xdotool search --onlyvisible --pid "$pid" --name 'Маятница' 2>/dev/null | wc -l
}

# Waits up to five seconds for COUNT windows of the program to be visible, and
# ends the check with MESSAGE if they do not come to that.
expect_visible() {
    for _ in $(seq 50); do
        [ "$(visible_count)" -eq "$1" ] && return 0
        sleep 0.1
    done
    echo "leak_check: $2 ($(visible_count) windows visible, not $1)" >&2
    kill "$pid"
    exit 1
}

trainer=$(window_named 'Маятница')
# The trainer window's client area starts at (26, 132) under openbox's frame;
# the buttons lie at the layout's positions within it.
click_in_trainer() {
    xdotool windowactivate --sync "$trainer" mousemove --window "$trainer" "$1" "$2" click 1
}

expect_visible 1 "the trainer window is not the only one shown at the start"
click_in_trainer 400 20 # "О программе"
expect_visible 2 "the about window did not show"
xdotool key --clearmodifiers Return # "ОК" has the focus
expect_visible 1 "the about window did not hide"

click_in_trainer 484 20 # "Справка"
expect_visible 2 "the help window did not show"

# Ending the program with the help window still open takes it along.
xdotool windowactivate --sync "$trainer" key --clearmodifiers alt+F4
status=0
wait "$pid" || status=$?
echo "leak_check: the program exited with $status"
exit "$status"
