// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "info/aboutwindow.h"

AboutWindow::AboutWindow()
{
    // The window's own caption and rectangle lie outside the client area
    // that its layout fills.
    setWindowTitle(QStringLiteral("Маятница"));
    setOuterGeometry({114, 103, 492, 329});
    setupUi(clientArea());
    // The first control in the tab order has the focus when the window is
    // first activated.
    okButton->setFocus();
    // The caption is the program's, as on every window; a listener tells
    // the windows apart by their accessible names.
    setAccessibleName(QStringLiteral("О программе"));

    // "ОК" hides the window; the window set shows it again. Each link opens
    // its own URL with the application's URL opener. The handlers are
    // connected in their controls' context, as the trainer window's are.
    connect(okButton, &Button::clicked, okButton, [this] { close(); });
    for (LinkLabel *link : {siteLink, mailLink})
        connect(link, &LinkLabel::clicked, link, handler([link] { Application::instance()->urlOpener().open(link->url()); }));
}
