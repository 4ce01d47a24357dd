// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/form.h"

#include "platform/core/installedfont.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/application.h"
#include "platform/forms/autoscrollarea.h"
#include "platform/forms/frameextents.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

namespace {

// Whether the window thread is blocked until a picture is due: there is one
// window thread, whichever window's picture it waits for.
bool windowThreadHeld = false;

} // namespace

Form::Form()
    : QWidget(nullptr, Qt::Window)
    , m_scroller(new AutoScrollArea(this))
{
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins({});
    frame->addWidget(m_scroller);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    setPalette(palette);
}

QWidget *Form::clientArea() const
{
    return m_scroller->client();
}

void Form::setOuterGeometry(const QRect &outer)
{
    m_outer = outer;
    FrameExtents &frame = FrameExtents::ofApplication();
    if (const std::optional<QMargins> known = frame.known()) {
        setGeometry(outer - *known);
        m_outerSizePending = false;
    } else {
        // Until the frame is known, place the frame's corner and size the
        // window again once the window manager has framed it. Resizing alone
        // then would not do: the window would not keep its place.
        move(outer.topLeft());
        resize(outer.size());
        m_outerSizePending = true;
        frame.askEarly(this);
    }
}

void Form::setVisible(bool visible)
{
    if (!visible && isVisible())
        m_hiddenGeometry = geometry();
    if (visible && !isVisible() && m_hiddenGeometry.isValid() && geometry() != m_hiddenGeometry) {
        // When a window is withdrawn, the window manager puts it back on the
        // root window where its frame's corner was, as ICCCM has it for the
        // north-west gravity; mutter does so, openbox and KWin leave it where
        // it was. Qt takes that for the window's new place and asks for it
        // at the next showing, where the frame is put around it again: the
        // window would rise by its title bar each time. It goes back to
        // where it was hidden instead.
        setGeometry(m_hiddenGeometry);
    }
    if (visible && !isVisible()) {
        if (!m_isMainWindow) {
            Desktop::current().skipTaskbar(this);
            if (Form *main = Application::instance() ? Application::instance()->mainForm() : nullptr)
                Desktop::current().keepWithMainWindow(this, main);
        }
        if (m_outerSizePending) {
            FrameExtents::ofApplication().readAnswer(this);
            if (FrameExtents::ofApplication().known())
                setOuterGeometry(m_outer);
        }
    }
    QWidget::setVisible(visible);
}

void Form::fitOuterSize()
{
    if (m_outerSizePending && isVisible() && FrameExtents::ofApplication().learnFrom(this))
        setOuterGeometry(m_outer);
}

void Form::keepSizeOnNewScreen()
{
    // FIXME: Qt 6.4's X11 plugin keeps a window's size in device pixels when
    // it moves to a screen of another device pixel ratio, so that the window
    // shrinks or grows in logical pixels and shows only part of its layout
    // (a plain QLabel does the same; Qt's Wayland plugin keeps the logical
    // size). The screen changes before Qt reports the window's geometry in the
    // new screen's pixels, so the size read here is still the logical size
    // the window had; it is applied again once that report has been handled.
    const QSize logicalSize = size();
    QMetaObject::invokeMethod(
        this,
        [this, logicalSize] {
            if (size() != logicalSize)
                resize(logicalSize);
        },
        Qt::QueuedConnection);
}

void Form::showInFront()
{
    // A window that the user minimised by itself has no task-bar entry to
    // come back by, so showing it restores it.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

std::chrono::steady_clock::time_point Form::repaintNow(const QRegion &area)
{
    if (area.isEmpty())
        repaint();
    else
        repaint(area);
    const auto handedOver = std::chrono::steady_clock::now();
    Desktop::current().sync(this, area.isEmpty() ? QRegion(rect()) : area);
    return handedOver;
}

std::chrono::steady_clock::time_point Form::repaintAt(std::chrono::steady_clock::time_point deadline, const std::function<void()> &change, const QRegion &area)
{
    const auto wake = deadline - m_repaintLead.value();
    windowThreadHeld = true;
    Desktop::current().holdWindowThread(wake);
    windowThreadHeld = false;
    change();
    const auto handedOver = repaintNow(area);
    m_repaintLead.observe(handedOver - wake);
    return handedOver;
}

void Form::closeEvent(QCloseEvent *event)
{
    // A close the window system asked for just before the hold can still be
    // delivered during it: Qt 6.4 on Wayland carries out the compositor's
    // request in its very handler, and the hold dispatches what came before
    // it. It takes effect after the hold, as everything else asked for
    // meanwhile does.
    if (windowThreadHeld) {
        event->ignore();
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    event->accept();
    if (m_isMainWindow)
        QCoreApplication::quit();
}

bool Form::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        fitOuterSize();
        break;
    case QEvent::ScreenChangeInternal:
        keepSizeOnNewScreen();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
