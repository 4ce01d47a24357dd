#include "unit1.h"

#include "info/unit2.h"
#include "info/unit3.h"
#include "platform/button.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/maskedit.h"
#include "platform/sleep.h"
#include "platform/spinedit.h"
#include "platform/timer.h"

TForm1 *Form1 = nullptr;

namespace {

using namespace layout;

constexpr Font displayFont(int pixelHeight)
{
    return {.family = "Times New Roman", .pixelHeight = pixelHeight, .colour = clRed};
}

constexpr Control controls[] = {
    {.name = "Label1", .kind = "label", .geometry = {250, 100, 60, 14}, .text = u"Ура спорту!", .font = displayFont(11), .colour = clGreen, .visible = false},
    {.name = "Label2", .kind = "label", .geometry = {32, 2, 38, 13}, .text = u"Фраза "},
    {.name = "Label3", .kind = "label", .geometry = {166, 2, 71, 13}, .text = u"Время одного"},
    {.name = "Label4", .kind = "label", .geometry = {170, 18, 65, 13}, .text = u"наклона (мс)"},
    {.name = "Label5", .kind = "label", .geometry = {8, 16, 86, 13}, .text = u"(до 10 символов)"},
    {.name = "Label6", .kind = "label", .geometry = {2, 50, 583, 128}, .text = u"Ура спорту!", .font = displayFont(113), .colour = clGreen, .visible = false},
    {.name = "Button1", .kind = "button", .geometry = {304, 8, 49, 25}, .text = u"Старт", .tabOrder = 0, .on = Event{"click", "Button1Click"}},
    {.name = "Button2", .kind = "button", .geometry = {360, 8, 81, 25}, .text = u"О программе", .tabOrder = 1, .on = Event{"click", "Button2Click"}},
    {.name = "SpinEdit1", .kind = "spinedit", .geometry = {240, 8, 57, 22}, .spin = SpinRange{.minimum = 100, .maximum = 60000, .step = 100, .value = 1000},
     .labelledBy = "Label3 Label4", .tabOrder = 2},
    {.name = "MaskEdit1", .kind = "maskedit", .geometry = {96, 8, 68, 21}, .text = u"Ура спорту!", .maxLength = 10, .labelledBy = "Label2",
     .tabOrder = 3},
    {.name = "Button3", .kind = "button", .geometry = {448, 8, 73, 25}, .text = u"Справка", .tabOrder = 4, .on = Event{"click", "Button3Click"}},
    {.name = "Button4", .kind = "button", .geometry = {528, 8, 57, 25}, .text = u"Выход", .tabOrder = 5, .on = Event{"click", "Button4Click"}},
    {.name = "Timer1", .kind = "timer", .enabled = false, .on = Event{"fire", "Timer1Timer"}},
};

constexpr FormLayout form1Layout{.caption = u"Маятница", .geometry = {25, 112, 600, 220}, .controls = controls};

} // namespace

TForm1::TForm1()
{
    LayoutLoader::apply(*this, form1Layout,
                        {{"Label1", Label1}, {"Label2", Label2}, {"Label3", Label3}, {"Label4", Label4}, {"Label5", Label5}, {"Label6", Label6},
                         {"Button1", Button1}, {"Button2", Button2}, {"SpinEdit1", SpinEdit1}, {"MaskEdit1", MaskEdit1}, {"Button3", Button3},
                         {"Button4", Button4}, {"Timer1", Timer1}},
                        {{"Button1Click", &TForm1::Button1Click},
                         {"Timer1Timer", &TForm1::Timer1Timer},
                         {"Button2Click", &TForm1::Button2Click},
                         {"Button3Click", &TForm1::Button3Click},
                         {"Button4Click", &TForm1::Button4Click}});
}

void TForm1::Button1Click()
{
    if (Button1->text() == QStringLiteral("Старт")) {
        MaskEdit1->setEnabled(false);
        SpinEdit1->setEnabled(false);
        Label1->setText(MaskEdit1->text());
        Label6->setText(MaskEdit1->text());
        Timer1->setInterval(SpinEdit1->value());
        Button1->setText(QStringLiteral("Финиш"));
        Timer1->setEnabled(true);
    } else {
        Timer1->setEnabled(false);
        MaskEdit1->setEnabled(true);
        SpinEdit1->setEnabled(true);
        Button1->setText(QStringLiteral("Старт"));
        Label1->hide();
        Label6->hide();
    }
}

void TForm1::Timer1Timer()
{
    Label6->hide();
    Label1->show();
    repaintNow();
    sleepMilliseconds(SpinEdit1->value() / 2);
    Label1->hide();
    Label6->show();
    repaintNow();
}

void TForm1::Button2Click()
{
    Form2->showInFront();
}

void TForm1::Button3Click()
{
    Form3->showInFront();
}

void TForm1::Button4Click()
{
    close();
}
