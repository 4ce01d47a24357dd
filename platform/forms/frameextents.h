// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>

#include <optional>

class QWidget;

// How wide the window manager's frame around the program's windows is. The
// frame is the window manager's and the same for every window, so once one
// window has learned it the others are sized right before they are first
// shown. The window manager answers a question about it in its own time: the
// first window asks at once, while the program still builds its windows, so
// that the answer is there when the first window is shown.
//
// There is one for each application object, its child, so what it learned
// ends with the application.
class FrameExtents : public QObject {
    Q_OBJECT

public:
    // The running application's, made the first time it is asked for.
    static FrameExtents &ofApplication();

    std::optional<QMargins> known() const { return m_frame; }

    // Asks the window manager about `window`'s frame, unless another window
    // has asked already.
    void askEarly(QWidget *window);

    // Before `window` is first shown: reads the answer to the early question,
    // or asks about `window` and waits a little.
    void readAnswer(QWidget *window);

    // Learns the frame from a window the window manager has framed; returns
    // false while it has not framed it yet.
    bool learnFrom(const QWidget *window);

private:
    explicit FrameExtents(QObject *application);

    std::optional<QMargins> m_frame;
    // The window that asked the window manager, whose answer the first
    // window shown reads.
    QPointer<QWidget> m_asker;
};
