// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Runs an action once, on the window thread, right after a window has shown
// its first picture: for work at start-up that the first picture need not
// wait for. The window owns the watch, which ends once the action has run.
class AfterFirstPicture : public QObject {
    Q_OBJECT

public:
    AfterFirstPicture(QWidget *window, std::function<void()> action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_action;
};
