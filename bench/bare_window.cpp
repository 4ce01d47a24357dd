// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// The floor of the toolkit: the least a Qt Widgets program with a window like
// the trainer window can do at start-up. One window of the trainer window's
// client size with one push button, in the Windows style, nothing else.
// startup_bench launches it beside the program and compares the two.

#include <QApplication>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QWidget window;
    window.resize(598, 195);
    QPushButton button(QStringLiteral("Старт"), &window);
    button.move(304, 8);
    window.show();
    return application.exec();
}
