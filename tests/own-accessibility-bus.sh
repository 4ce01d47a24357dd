#!/bin/sh
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Run inside a test session: succeeds when the accessibility bus that the
# session's bus starts listens in the session's own runtime folder. One in
# the user's folder would be shared by every session side by side, and a
# later one would take over the socket of the one before, or of the user's
# own desktop.
set -eu

address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress)
case "$address" in
*"unix:path=$XDG_RUNTIME_DIR/"*) ;;
*)
    echo "own-accessibility-bus: the accessibility bus is at $address, outside the session's runtime folder $XDG_RUNTIME_DIR" >&2
    exit 1
    ;;
esac
