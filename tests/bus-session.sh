# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Sourced by the test sessions: runs a command on a private D-Bus session
# bus, as dbus-run-session does, and once the command has ended stops
# whatever the bus started that outlived it. A service the bus activated in
# the command's last moments (the portal's GTK back-end, the accessibility
# bus it asks for) may lose its bus half-way through starting and linger,
# holding the test's output open, and the test runner would wait for that
# output to close until its time-out. So the session runs in a process group
# of its own, which is ended as a whole.

# Runs COMMAND [ARGUMENT...] and returns its exit status.
run_bus_session() {
    bus_session_status=0
    # A background command of a shell without job control is no group
    # leader, so setsid makes the new group in place: its number is $!.
    # Only the command writes to standard output: the bus and the services
    # it starts, which greet on theirs, write to standard error.
    setsid dbus-run-session -- sh -c 'exec 1>&3 3>&-; exec "$@"' sh "$@" 3>&1 1>&2 &
    bus_session_group=$!
    wait "$bus_session_group" || bus_session_status=$?
    end_bus_session
    return "$bus_session_status"
}

# Ends what is left of the session's process group, politely first; also
# for a caller's clean-up when it is interrupted.
end_bus_session() {
    [ -n "${bus_session_group:-}" ] || return 0
    kill -s TERM -- "-$bus_session_group" 2>/dev/null || return 0
    for _ in $(seq 20); do
        kill -s 0 -- "-$bus_session_group" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -s KILL -- "-$bus_session_group" 2>/dev/null || true
}

# For a session script that must itself run on the bus: runs SCRIPT
# [ARGUMENT...] again there, with the variable MARKER set to yes so that
# the second run knows where it is, and exits with its status.
# Usage: rerun_on_own_bus MARKER "$0" "$@"
rerun_on_own_bus() {
    eval "$1=yes; export $1"
    shift
    trap 'end_bus_session; exit 1' INT TERM
    rerun_status=0
    run_bus_session "$@" || rerun_status=$?
    exit "$rerun_status"
}
