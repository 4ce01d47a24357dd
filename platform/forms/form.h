// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/core/repaintlead.h"
#include "platform/forms/application.h"

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <chrono>
#include <functional>
#include <utility>

class AutoScrollArea;

// A top-level window of the program. Its controls live on a client area that
// scrolls (an AutoScrollArea): whenever a visible control reaches past the
// right or bottom edge of the window, the matching scroll bar appears, and it
// goes again once no visible control does. The window's designed rectangle is
// its outer one, frame and caption included, which it reaches with the frame
// size FrameExtents learns from the window manager. Every window draws in
// the program's font, its characters 11 pixels high, on the palette's window
// colours.
//
// A window's layout is a Designer file compiled by uic, whose root is the
// client area: the window's class derives from the class uic makes of it,
// calls its setupUi() on clientArea() and connects the controls' signals
// to its handlers in its constructor.
class Form : public QWidget {
    Q_OBJECT

public:
    Form();

    // The main window ends the program when it closes and has the program's
    // task-bar entry; the application object tells the first window it
    // creates that it is the main one.
    void setMainWindow(bool main) { m_isMainWindow = main; }

    // The widget the layout's controls are placed on.
    QWidget *clientArea() const;

    // Places the window so that its frame covers `outer` on the screen.
    void setOuterGeometry(const QRect &outer);

    // Shows the window modelessly, restored if it was minimised, brings it
    // to the front and activates it; a window that is already visible is
    // only brought to the front.
    void showInFront();

    // Before the window is mapped, marks a secondary window to stay out of the
    // task bar and sizes the window to its outer size; shown again, the
    // window comes back where it was hidden.
    void setVisible(bool visible) override;

    // Paints `area` of the window, or the whole window, together with
    // whatever Qt has marked as changed, and returns once the display server
    // has carried out the drawing. Returns when the picture was handed to the
    // window system: what is timed from its showing counts from there, not
    // from the answer that it arrived, which comes a round trip later.
    std::chrono::steady_clock::time_point repaintNow(const QRegion &area = {});

    // Blocks the window thread until a new picture is due at `deadline`,
    // then makes `change` to the controls and repaints `area` as
    // repaintNow() does, returning when the picture was handed over. The
    // thread wakes ahead of the deadline by what the last pictures took from
    // the wake-up to their hand-over, so that the picture is handed over at
    // the deadline rather than that much after it.
    std::chrono::steady_clock::time_point repaintAt(std::chrono::steady_clock::time_point deadline, const std::function<void()> &change, const QRegion &area);

protected:
    // Wraps `action` for connecting to a control's signal as one of the
    // window's event handlers: what the action throws is shown in the error
    // box, and the program goes on.
    template <class Action>
    static auto handler(Action action)
    {
        return [action = std::move(action)] { Application::instance()->invokeHandler(action); };
    }

    // Closing the main window ends the program; any other window is hidden,
    // keeping its state for the next showing.
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitOuterSize();
    void keepSizeOnNewScreen();

    AutoScrollArea *m_scroller;
    QRect m_outer;
    // Where the window was when it was last hidden, in Qt's coordinates.
    QRect m_hiddenGeometry;
    RepaintLead m_repaintLead;
    bool m_isMainWindow = false;
    bool m_outerSizePending = false;
};
