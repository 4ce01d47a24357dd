// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "info/aboutwindow.h"

#include "platform/controls/button.h"
#include "platform/controls/label.h"
#include "platform/forms/layoutloader.h"
#include "platform/controls/linklabel.h"
#include "platform/controls/picturebox.h"

namespace {

using namespace layout;

constexpr Font headingFont(Colour colour)
{
    return {.pixelHeight = 24, .colour = colour};
}

constexpr Font textFont(Colour colour, bool underline = false)
{
    return {.pixelHeight = 16, .colour = colour, .underline = underline};
}

} // namespace

constexpr Control<AboutWindow> AboutWindow::controls[] = {
    control<&AboutWindow::portrait>({.geometry = {8, 8, 281, 257}, .picture = ":/portrait.jpg"}),
    control<&AboutWindow::authorHeading>({.geometry = {296, 8, 178, 29}, .text = u"Автор и тренер", .font = headingFont(green)}),
    control<&AboutWindow::makerFirstWord>({.geometry = {296, 48, 76, 29}, .text = u"Команда", .font = headingFont(red)}),
    control<&AboutWindow::makerSecondWord>({.geometry = {328, 80, 76, 29}, .text = u"проекта ", .font = headingFont(red)}),
    control<&AboutWindow::makerThirdWord>({.geometry = {352, 112, 131, 29}, .text = u"Маятница", .font = headingFont(red)}),
    control<&AboutWindow::siteCaption>({.geometry = {304, 144, 38, 20}, .text = u"Сайт", .font = textFont(white)}),
    control<&AboutWindow::siteLink>({.geometry = {312, 168, 148, 20}, .text = u"mtn.example.org", .font = textFont(blue, true), .url = "http://mtn.example.org", .tabOrder = 1}),
    control<&AboutWindow::mailCaption>({.geometry = {304, 200, 48, 20}, .text = u"Почта", .font = textFont(white)}),
    control<&AboutWindow::mailLink>({.geometry = {320, 224, 132, 20}, .text = u"we@mtn.example.org", .font = textFont(blue, true), .url = "mailto:we@mtn.example.org", .tabOrder = 2}),
    control<&AboutWindow::placeAndYear>({.geometry = {304, 264, 175, 20}, .text = u"Москва, 2026", .font = textFont(aqua)}),
    control<&AboutWindow::okButton>({.geometry = {96, 272, 105, 25}, .text = u"ОК", .tabOrder = 0}, &AboutWindow::hideWindow),
};

constexpr FormLayout<AboutWindow> AboutWindow::aboutLayout{.caption = u"Маятница", .geometry = {114, 103, 492, 329}, .controls = controls};

AboutWindow::AboutWindow()
{
    static_assert(eachMemberOnce<AboutWindow>(controls), "a member of the window has two rows");
    static_assert(tabOrderUnbroken<AboutWindow>(controls), "the tab order has a gap or a repeat");
    LayoutLoader::apply(*this, aboutLayout);
    // The caption is the program's, as on every window; a listener tells
    // the windows apart by their accessible names.
    setAccessibleName(QStringLiteral("О программе"));
}

void AboutWindow::hideWindow()
{
    close();
}
