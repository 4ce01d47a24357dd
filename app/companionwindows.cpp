// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "app/companionwindows.h"

#include "platform/forms/form.h"

#include <QEvent>

#include <utility>

CompanionWindows::CompanionWindows(Form *main, const QList<Form *> &companions)
    : QObject(main)
    , m_main(main)
    , m_companions(companions.begin(), companions.end())
{
    main->installEventFilter(this);
}

bool CompanionWindows::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_main && event->type() == QEvent::WindowStateChange)
        mainStateChanged();
    return QObject::eventFilter(watched, event);
}

void CompanionWindows::mainStateChanged()
{
    if (m_main->isMinimized()) {
        for (const QPointer<Form> &companion : std::as_const(m_companions)) {
            if (companion && companion->isVisible()) {
                companion->hide();
                m_hiddenWithMain.append(companion);
            }
        }
    } else {
        for (const QPointer<Form> &companion : std::exchange(m_hiddenWithMain, {})) {
            if (companion)
                companion->showInFront();
        }
        m_main->activateWindow();
    }
}
