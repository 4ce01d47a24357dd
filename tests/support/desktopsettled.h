// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Round trips that tell when the program and the window manager have done
// what they had to do, instead of a guess at how long that takes.

#include "tests/support/eventloop.h"
#include "tests/support/xclient.h"

namespace testsupport {

// Waits until the program has answered a ping to `window`, one of its own:
// it has handled everything that reached it before, and the server has
// carried out what it sent before the answer.
inline bool programCaughtUp(XClient &desktop, xcb_window_t window)
{
    const uint32_t ping = desktop.ping(window);
    return runEventLoopUntil([&] { return desktop.answered(ping); }, 10000);
}

// Waits until the desktop has settled: the program, which made `window`,
// has handled everything that reached it, and then the window manager
// everything the program asked of it. Twice, so that what either did in
// answer to the other has been handled too.
inline bool desktopSettled(XClient &desktop, xcb_window_t window)
{
    for (int round = 0; round < 2; ++round) {
        if (!programCaughtUp(desktop, window))
            return false;
        const uint32_t question = desktop.askWindowManager();
        if (!runEventLoopUntil([&] { return desktop.answered(question); }, 10000))
            return false;
    }
    return true;
}

} // namespace testsupport
