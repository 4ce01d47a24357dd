// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <chrono>

// How long before a picture is due the window thread starts to make it: a
// running estimate of the time from the moment it asks to wake until it has
// handed the new picture to the window system (the sleep's lateness, the
// change of the controls and the repaint). It falls at once to a shorter
// time seen and rises by an eighth of the way toward a longer one, so that
// a picture comes early seldom and by little; and it never exceeds
// `longest`, so that slow repaints on a busy machine cannot move a picture
// far ahead of its time.
class RepaintLead {
public:
    using Duration = std::chrono::steady_clock::duration;

    static constexpr Duration longest = std::chrono::milliseconds(3);

    Duration value() const { return m_lead; }

    // Takes the time one picture took from the asked wake-up to its
    // hand-over.
    void observe(Duration taken);

private:
    Duration m_lead{};
};
