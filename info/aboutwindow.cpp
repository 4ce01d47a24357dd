// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "info/aboutwindow.h"

namespace {

// The texts' colours while the desktop asks for high contrast, on the
// window's grey (212, 208, 200), each at 8.4 : 1 or more where the layout's
// reach 1.2 to 5.6 : 1: the captions black, and the coloured texts darkened
// until they pass 7 : 1 with room to spare, so that each keeps the hue that
// sets it apart. The links stay blue and underlined, as links look.
const QColor captionColour(0, 0, 0);
const QColor headingColour(0, 56, 0);
const QColor makerColour(96, 0, 0);
const QColor linkColour(0, 0, 128);
const QColor placeColour(0, 56, 56);

} // namespace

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
    m_labelColours.add(authorHeading, headingColour);
    for (Label *word : {makerFirstWord, makerSecondWord, makerThirdWord})
        m_labelColours.add(word, makerColour);
    for (Label *caption : {siteCaption, mailCaption})
        m_labelColours.add(caption, captionColour);
    for (Label *link : {siteLink, mailLink})
        m_labelColours.add(link, linkColour);
    m_labelColours.add(placeAndYear, placeColour);

    // "ОК" hides the window; the window set shows it again. Each link opens
    // its own URL with the application's URL opener. The handlers are
    // connected in their controls' context, as the trainer window's are.
    connect(okButton, &Button::clicked, okButton, [this] { close(); });
    for (LinkLabel *link : {siteLink, mailLink})
        connect(link, &LinkLabel::clicked, link, handler([link] { Application::instance()->urlOpener().open(link->url()); }));
}

void AboutWindow::setHighContrast(bool asked)
{
    m_labelColours.show(asked);
}
