// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "app/windowset.h"
#include "info/aboutwindow.h"
#include "info/helpwindow.h"
#include "trainer/trainerwindow.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>

namespace testsupport {

// Tells whether the windows of a set have been destroyed, as the end of the
// program destroys them.
class WindowGuards {
public:
    explicit WindowGuards(const WindowSet &windows)
        : m_windows{windows.trainer, windows.about, windows.help}
    {
    }

    bool allDestroyed() const
    {
        return std::none_of(m_windows.begin(), m_windows.end(), [](const QPointer<QWidget> &window) { return bool(window); });
    }

private:
    std::array<QPointer<QWidget>, 3> m_windows;
};

} // namespace testsupport
