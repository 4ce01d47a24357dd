// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <chrono>
#include <cstddef>

// How long before a picture is due the window thread starts to make it: a
// running estimate of the time from the moment it asks to wake until it has
// handed the new picture to the window system (the sleep's lateness, the
// change of the controls and the repaint). The estimate is the shortest of
// the last eight times, so that a picture comes early seldom and by little
// and a single slow repaint does not move it; and it never exceeds
// `longest`, so that however slow the repaints of a busy machine, a picture
// never comes more than that ahead of its time.
class RepaintLead {
public:
    using Duration = std::chrono::steady_clock::duration;

    static constexpr Duration longest = std::chrono::milliseconds(1);

    // Nothing before the first time is known.
    Duration value() const;

    // Takes the time one picture took from the asked wake-up to its
    // hand-over.
    void observe(Duration taken);

private:
    std::array<Duration, 8> m_recent{};
    std::size_t m_seen = 0;
};
