# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

# Sourced by the scripts that make the pictures and test data, whose tools
# neither the build, the tests nor the program use, so the set-up does not
# install them. `require_tools TOOL:PACKAGE ...` ends the calling script with
# a message naming the Debian package of the first tool that is missing.
require_tools() {
    for tool in "$@"; do
        command -v "${tool%%:*}" >/dev/null || {
            echo "$(basename "$0"): ${tool%%:*} is missing: install the Debian package ${tool#*:}" >&2
            exit 1
        }
    done
}
