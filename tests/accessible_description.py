#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

"""Waits, over AT-SPI, until some control of a program tells assistive
technology the given description, as a screen reader would hear it.

Usage: accessible_description.py PID DESCRIPTION. Exits with 0 once a
control has it, with 1 when none has after 20 seconds.
"""

import sys
import time

import pyatspi


def descendants(accessible):
    for i in range(accessible.childCount):
        child = accessible.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def described(pid, description):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        application = desktop.getChildAtIndex(i)
        if application is not None and application.get_process_id() == pid:
            return any(control.description == description for control in descendants(application))
    return False


def main():
    pid, description = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        try:
            if described(pid, description):
                return 0
        except Exception:
            # The program's tree may change while it is read; read it again.
            pass
        time.sleep(0.2)
    print("accessible_description: no control of %d says %r" % (pid, description), file=sys.stderr)
    return 1


sys.exit(main())
