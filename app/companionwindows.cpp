// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/companionwindows.h"

#include "platform/forms/form.h"

#include <QEvent>
#include <QWindowStateChangeEvent>

#include <utility>

CompanionWindows::CompanionWindows(Form *main, const QList<Form *> &companions)
    : QObject(main)
    , m_main(main)
    , m_companions(companions.begin(), companions.end())
    , m_lastActive(main)
{
    main->installEventFilter(this);
    for (Form *companion : companions)
        companion->installEventFilter(this);
}

bool CompanionWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        m_lastActive = static_cast<Form *>(watched);
    } else if (watched == m_main && event->type() == QEvent::WindowStateChange) {
        const bool wasMinimized = static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMinimized;
        if (m_main->isMinimized() && !wasMinimized)
            leaveWithMain();
        else if (!m_main->isMinimized() && wasMinimized)
            comeBackWithMain();
    }
    return QObject::eventFilter(watched, event);
}

void CompanionWindows::leaveWithMain()
{
    // The window manager hands the activation on only after it has minimised
    // the window, so the window activated last is still the one the user left.
    m_activeBeforeMinimise = m_lastActive;
    for (const QPointer<Form> &companion : std::as_const(m_companions)) {
        if (companion && companion->isVisible()) {
            companion->hide();
            m_hiddenWithMain.append(companion);
        }
    }
}

void CompanionWindows::comeBackWithMain()
{
    // The companions come back without asking for the activation: a window
    // asks for it only once it is mapped, after the request below, and would
    // win over it.
    for (const QPointer<Form> &companion : std::exchange(m_hiddenWithMain, {})) {
        if (companion)
            companion->show();
    }
    Form *const active = m_activeBeforeMinimise && m_activeBeforeMinimise->isVisible() ? m_activeBeforeMinimise.data() : m_main;
    active->activateWindow();
}
