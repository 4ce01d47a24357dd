// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class Form;

// Minimising the main window minimises the whole program: the companion
// windows that are on the screen leave it with the main window and come back
// when it is restored, and the window that was active before the minimise is
// active again, with its focused control. Lives as long as the main window,
// its parent.
class CompanionWindows : public QObject {
    Q_OBJECT

public:
    CompanionWindows(Form *main, const QList<Form *> &companions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void leaveWithMain();
    void comeBackWithMain();

    Form *m_main;
    QList<QPointer<Form>> m_companions;
    QList<QPointer<Form>> m_hiddenWithMain;
    // The window of the program that was activated last, and the one that
    // was when the main window was minimised.
    QPointer<Form> m_lastActive;
    QPointer<Form> m_activeBeforeMinimise;
};
