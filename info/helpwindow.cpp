// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "info/helpwindow.h"

#include <string_view>

namespace {

// The help text, one hard line per piece. Within a paragraph every line ends
// with a blank, so that the words stay apart when the box rewraps the text or
// a part of it is copied out. A paragraph's last line ends without one, all
// but the warning's; the closing line break leaves an empty last line.
// The text keeps one line of source per line of the box.
// clang-format off
constexpr std::u16string_view helpTextLines =
    u"МАЯТНИЦА.\n"
    u"Даже сидя за компьютером \n"
    u"и занимаясь на этом \n"
    u"тренажёре, можно \n"
    u"по-настоящему похудеть \n"
    u"и укрепить мышцы спины \n"
    u"и живота.\n"
    u"Как это работает: введите \n"
    u"фразу до 10 символов, \n"
    u"которую вам приятно читать \n"
    u"на тренировке, задайте темп \n"
    u"от 100 до 60000 миллисекунд \n"
    u"на наклон (от 0,1 секунды \n"
    u"до 1 минуты) и нажмите \n"
    u"«Старт».\n"
    u"Любимая фраза будет \n"
    u"появляться то совсем \n"
    u"маленькой, чтобы вы \n"
    u"наклонялись к экрану, то \n"
    u"такой большой и яркой, что \n"
    u"от неё хочется отпрянуть, — \n"
    u"так вы и делаете наклоны. \n"
    u"Держите плечи ровно, \n"
    u"следите за осанкой и \n"
    u"наклоняйтесь в пояснице.\n"
    u"Успехов в спорте и в жизни!\n"
    u"Автор благодарит своего \n"
    u"первого тренера, чьи \n"
    u"спортивные достижения \n"
    u"подсказали ему идею \n"
    u"этого тренажёра.\n"
    u"ВНИМАНИЕ!\n"
    u"Работа с этим тренажёром \n"
    u"противопоказана людям, \n"
    u"не переносящим мерцания \n"
    u"изображения на экране \n"
    u"(при эпилепсии и сходных \n"
    u"заболеваниях). \n";
// clang-format on

} // namespace

HelpWindow::HelpWindow()
{
    // The window's own caption and rectangle lie outside the client area
    // that its layout fills.
    setWindowTitle(QStringLiteral("Маятница"));
    setOuterGeometry({192, 107, 226, 300});
    setupUi(clientArea());
    // The first control in the tab order has the focus when the window is
    // first activated.
    helpText->setFocus();
    // The caption is the program's, as on every window; a listener tells
    // the windows apart by their accessible names.
    setAccessibleName(QStringLiteral("Справка"));

    // "ОК" hides the window, which keeps its text's scroll position and
    // selection. The handler is connected in the button's context, as the
    // trainer window's are.
    connect(okButton, &Button::clicked, okButton, [this] { close(); });
}

void HelpWindow::setVisible(bool visible)
{
    // The text box lays its text out when it is given it, which start-up
    // need not wait for: the text comes with the window's first showing.
    if (visible && helpText->document()->isEmpty())
        helpText->setPlainText(QString::fromUtf16(helpTextLines.data(), qsizetype(helpTextLines.size())));
    Form::setVisible(visible);
}
