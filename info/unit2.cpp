#include "unit2.h"

#include "platform/application.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/linklabel.h"

TForm2 *Form2 = nullptr;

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
    {.name = "Image1", .kind = "image", .geometry = {8, 8, 281, 257}, .picture = ":/portrait.jpg"},
    {.name = "Label1", .kind = "label", .geometry = {296, 8, 178, 29}, .text = u"Автор и тренер", .font = headingFont(clGreen)},
    {.name = "Label2", .kind = "label", .geometry = {296, 48, 76, 29}, .text = u"Команда", .font = headingFont(clRed)},
    {.name = "Label3", .kind = "label", .geometry = {328, 80, 76, 29}, .text = u"проекта ", .font = headingFont(clRed)},
    {.name = "Label4", .kind = "label", .geometry = {352, 112, 131, 29}, .text = u"Маятница", .font = headingFont(clRed)},
    {.name = "Label5", .kind = "label", .geometry = {304, 144, 38, 20}, .text = u"Сайт", .font = textFont(clWhite)},
    {.name = "Label6", .kind = "link", .geometry = {312, 168, 148, 20}, .text = u"mtn.example.org", .font = textFont(clBlue, true),
     .url = "http://mtn.example.org", .on = Event{"click", "Label6Click"}},
    {.name = "Label7", .kind = "label", .geometry = {304, 200, 48, 20}, .text = u"Почта", .font = textFont(clWhite)},
    {.name = "Label8", .kind = "link", .geometry = {320, 224, 132, 20}, .text = u"we@mtn.example.org", .font = textFont(clBlue, true),
     .url = "mailto:we@mtn.example.org", .on = Event{"click", "Label8Click"}},
    {.name = "Label9", .kind = "label", .geometry = {304, 264, 175, 20}, .text = u"Москва, 2026", .font = textFont(clAqua)},
    {.name = "Button1", .kind = "button", .geometry = {96, 272, 105, 25}, .text = u"ОК", .tabOrder = 0, .on = Event{"click", "Button1Click"}},
};

constexpr FormLayout form2Layout{.caption = u"Маятница", .geometry = {114, 103, 492, 329}, .controls = controls};

} // namespace

TForm2::TForm2()
{
    LayoutLoader::apply(*this, form2Layout,
                        {{"Image1", Image1}, {"Label1", Label1}, {"Label2", Label2}, {"Label3", Label3}, {"Label4", Label4}, {"Label5", Label5},
                         {"Label6", Label6}, {"Label7", Label7}, {"Label8", Label8}, {"Label9", Label9}, {"Button1", Button1}},
                        {{"Button1Click", &TForm2::Button1Click}, {"Label6Click", &TForm2::Label6Click}, {"Label8Click", &TForm2::Label8Click}});
}

void TForm2::Button1Click()
{
    close();
}

void TForm2::Label6Click()
{
    Application::instance()->shellOpener().open(Label6->url());
}

void TForm2::Label8Click()
{
    Application::instance()->shellOpener().open(Label8->url());
}
