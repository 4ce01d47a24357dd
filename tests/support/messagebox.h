// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace testsupport {

// What a message box showed before it was answered.
struct MessageBoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    int buttonCount = 0;
    bool applicationModal = false;
};

// Waits, in the event loop, for the next modal message box, notes what it
// shows and presses its OK button (or closes it, if it has none), again
// until the box has gone: on a busy machine, a press has been seen to leave
// the box open.
inline void answerNextMessageBox(MessageBoxSeen *seen, int attempts = 250)
{
    QTimer::singleShot(20, [seen, attempts] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (attempts > 0 && !seen->shown)
                answerNextMessageBox(seen, attempts - 1);
            return;
        }
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        seen->buttonCount = int(box->buttons().size());
        seen->applicationModal = box->windowModality() == Qt::ApplicationModal;
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
        if (box->isVisible() && attempts > 0)
            answerNextMessageBox(seen, attempts - 1);
    });
}

} // namespace testsupport
