# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Sourced by the test sessions: a private XDG runtime folder, as each desktop
# session has its own, so that nothing a test starts meets the user's own
# session (sockets, the desktop portal's document store).

# Makes the folder and prints its path.
make_runtime_dir() {
    runtime_dir=$(mktemp -d)
    chmod 0700 "$runtime_dir"
    echo "$runtime_dir"
}

# Removes the folder. The desktop portal's document store mounts a FUSE file
# system at doc/ in it and lets go of it only once its bus has gone, which
# may be after the session's command has ended; the mount is taken off
# before the folder goes.
remove_runtime_dir() {
    for _ in $(seq 50); do
        fusermount3 -u -z "$1/doc" 2>/dev/null || true
        rm -rf "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    rm -rf "$1"
}
