// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "aboutwindow.h"

#include "platform/application.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/linklabel.h"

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

constexpr Control controls[] = {
    {.name = "portrait", .kind = "image", .geometry = {8, 8, 281, 257}, .picture = ":/portrait.jpg"},
    {.name = "authorHeading", .kind = "label", .geometry = {296, 8, 178, 29}, .text = u"Автор и тренер", .font = headingFont(green)},
    {.name = "surname", .kind = "label", .geometry = {296, 48, 76, 29}, .text = u"Команда", .font = headingFont(red)},
    {.name = "givenName", .kind = "label", .geometry = {328, 80, 76, 29}, .text = u"проекта ", .font = headingFont(red)},
    {.name = "patronymic", .kind = "label", .geometry = {352, 112, 131, 29}, .text = u"Маятница", .font = headingFont(red)},
    {.name = "siteCaption", .kind = "label", .geometry = {304, 144, 38, 20}, .text = u"Сайт", .font = textFont(white)},
    {.name = "siteLink", .kind = "link", .geometry = {312, 168, 148, 20}, .text = u"mtn.example.org", .font = textFont(blue, true),
     .url = "http://mtn.example.org", .on = Event{"click", "openSite"}},
    {.name = "mailCaption", .kind = "label", .geometry = {304, 200, 48, 20}, .text = u"Почта", .font = textFont(white)},
    {.name = "mailLink", .kind = "link", .geometry = {320, 224, 132, 20}, .text = u"we@mtn.example.org", .font = textFont(blue, true),
     .url = "mailto:we@mtn.example.org", .on = Event{"click", "writeMail"}},
    {.name = "placeAndYear", .kind = "label", .geometry = {304, 264, 175, 20}, .text = u"Москва, 2026", .font = textFont(aqua)},
    {.name = "okButton", .kind = "button", .geometry = {96, 272, 105, 25}, .text = u"ОК", .tabOrder = 0, .on = Event{"click", "hideWindow"}},
};

constexpr FormLayout aboutLayout{.caption = u"Маятница", .geometry = {114, 103, 492, 329}, .controls = controls};

} // namespace

AboutWindow::AboutWindow()
{
    LayoutLoader::apply(*this, aboutLayout,
                        {{"portrait", portrait}, {"authorHeading", authorHeading}, {"surname", surname}, {"givenName", givenName}, {"patronymic", patronymic}, {"siteCaption", siteCaption},
                         {"siteLink", siteLink}, {"mailCaption", mailCaption}, {"mailLink", mailLink}, {"placeAndYear", placeAndYear}, {"okButton", okButton}},
                        {{"hideWindow", &AboutWindow::hideWindow}, {"openSite", &AboutWindow::openSite}, {"writeMail", &AboutWindow::writeMail}});
}

void AboutWindow::hideWindow()
{
    close();
}

void AboutWindow::openSite()
{
    Application::instance()->shellOpener().open(siteLink->url());
}

void AboutWindow::writeMail()
{
    Application::instance()->shellOpener().open(mailLink->url());
}
