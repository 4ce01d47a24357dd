// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "form.h"

#include "desktop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QVBoxLayout>

Form::Form()
    : QWidget(nullptr, Qt::Window)
    , m_scroller(new QScrollArea(this))
    , m_client(new QWidget)
{
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins({});
    frame->addWidget(m_scroller);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setWidget(m_client);
    m_client->installEventFilter(this);
}

void Form::setOuterGeometry(const QRect &outer)
{
    m_outer = outer;
    if (s_frame) {
        setGeometry(outer - *s_frame);
        m_outerSizePending = false;
    } else {
        // Until the frame is known, place the frame's corner and size the
        // window again once the window manager has framed it. Resizing alone
        // then would not do: the window would not keep its place.
        move(outer.topLeft());
        resize(outer.size());
        m_outerSizePending = true;
        // The window manager answers in its own time: the first window asks
        // now, while the program still builds its windows, so that the
        // answer is there when the first window is shown.
        if (!s_frameAsker) {
            s_frameAsker = this;
            Desktop::current().requestFrameExtents(this);
        }
    }
}

void Form::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        if (!m_isMainWindow)
            Desktop::current().skipTaskbar(this);
        if (m_outerSizePending && !s_frame)
            s_frame = Desktop::current().frameExtents(s_frameAsker ? s_frameAsker.data() : this);
        if (m_outerSizePending && s_frame)
            setOuterGeometry(m_outer);
    }
    QWidget::setVisible(visible);
}

void Form::fitOuterSize()
{
    if (!m_outerSizePending || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(), frame.bottom() - client.bottom());
    if (margins.isNull())
        return; // The window manager has not framed the window yet.
    s_frame = margins;
    setOuterGeometry(m_outer);
}

void Form::showInFront()
{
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
    Desktop::current().sync();
    return handedOver;
}

void Form::closeEvent(QCloseEvent *event)
{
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
    default:
        break;
    }
    return QWidget::event(event);
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    } else if (watched != m_client && watched->parent() == m_client) {
        switch (event->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            updateClientExtent();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form::updateClientExtent()
{
    // The client area reaches exactly as far as its visible controls, so the
    // scroll area shows a bar only while one of them lies past an edge.
    QRect extent;
    for (QWidget *control : m_client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->isHidden())
            extent |= control->geometry();
    }
    m_client->resize(std::max(extent.right() + 1, 0), std::max(extent.bottom() + 1, 0));
    // The scroll area shows or hides its bars in a queued call; make it now,
    // so that a repaint right after a control is shown or hidden (the
    // trainer's tick) already has the bars right.
    QCoreApplication::sendPostedEvents(m_scroller, QEvent::MetaCall);
}
