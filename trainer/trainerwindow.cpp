// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "trainerwindow.h"

#include "platform/button.h"
#include "platform/idleinhibitor.h"
#include "platform/label.h"
#include "platform/layoutloader.h"
#include "platform/limitedlineedit.h"
#include "platform/sleep.h"
#include "platform/spinedit.h"
#include "platform/timer.h"

namespace {

using namespace layout;

constexpr Font displayFont(int pixelHeight)
{
    return {.family = "Times New Roman", .pixelHeight = pixelHeight, .colour = red};
}

constexpr Control controls[] = {
    {.name = "smallDisplay", .kind = "label", .geometry = {250, 100, 60, 14}, .text = u"Ура спорту!", .font = displayFont(11), .colour = green, .visible = false},
    {.name = "phraseCaption", .kind = "label", .geometry = {32, 2, 38, 13}, .text = u"Фраза "},
    {.name = "tempoCaptionTop", .kind = "label", .geometry = {166, 2, 71, 13}, .text = u"Время одного"},
    {.name = "tempoCaptionBottom", .kind = "label", .geometry = {170, 18, 65, 13}, .text = u"наклона (мс)"},
    {.name = "phraseLimitNote", .kind = "label", .geometry = {8, 16, 86, 13}, .text = u"(до 10 символов)"},
    {.name = "largeDisplay", .kind = "label", .geometry = {2, 50, 583, 128}, .text = u"Ура спорту!", .font = displayFont(113), .colour = green, .visible = false},
    {.name = "startStopButton", .kind = "button", .geometry = {304, 8, 49, 25}, .text = u"Старт", .tabOrder = 0, .on = Event{"click", "startOrStop"}},
    {.name = "aboutButton", .kind = "button", .geometry = {360, 8, 81, 25}, .text = u"О программе", .tabOrder = 1, .on = Event{"click", "showAbout"}},
    {.name = "tempoField", .kind = "spinedit", .geometry = {240, 8, 57, 22}, .spin = SpinRange{.minimum = 100, .maximum = 60000, .step = 100, .value = 1000},
     .labelledBy = "tempoCaptionTop tempoCaptionBottom", .tabOrder = 2},
    {.name = "phraseField", .kind = "lineedit", .geometry = {96, 8, 68, 21}, .text = u"Ура спорту!", .maxLength = 10, .labelledBy = "phraseCaption",
     .tabOrder = 3},
    {.name = "helpButton", .kind = "button", .geometry = {448, 8, 73, 25}, .text = u"Справка", .tabOrder = 4, .on = Event{"click", "showHelp"}},
    {.name = "exitButton", .kind = "button", .geometry = {528, 8, 57, 25}, .text = u"Выход", .tabOrder = 5, .on = Event{"click", "exitProgram"}},
    {.name = "cycleTimer", .kind = "timer", .enabled = false, .on = Event{"fire", "tick"}},
};

constexpr FormLayout trainerLayout{.caption = u"Маятница", .geometry = {25, 112, 600, 220}, .controls = controls};

} // namespace

TrainerWindow::TrainerWindow()
    : idleInhibitor(new IdleInhibitor(this))
{
    LayoutLoader::apply(*this, trainerLayout,
                        {{"smallDisplay", smallDisplay}, {"phraseCaption", phraseCaption}, {"tempoCaptionTop", tempoCaptionTop}, {"tempoCaptionBottom", tempoCaptionBottom}, {"phraseLimitNote", phraseLimitNote}, {"largeDisplay", largeDisplay},
                         {"startStopButton", startStopButton}, {"aboutButton", aboutButton}, {"tempoField", tempoField}, {"phraseField", phraseField}, {"helpButton", helpButton},
                         {"exitButton", exitButton}, {"cycleTimer", cycleTimer}},
                        {{"startOrStop", &TrainerWindow::startOrStop},
                         {"tick", &TrainerWindow::tick},
                         {"showAbout", &TrainerWindow::showAbout},
                         {"showHelp", &TrainerWindow::showHelp},
                         {"exitProgram", &TrainerWindow::exitProgram}});
}

void TrainerWindow::startOrStop()
{
    if (startStopButton->text() == QStringLiteral("Старт")) {
        phraseField->setEnabled(false);
        tempoField->setEnabled(false);
        smallDisplay->setText(phraseField->text());
        largeDisplay->setText(phraseField->text());
        cycleTimer->setInterval(tempoField->value());
        startStopButton->setText(QStringLiteral("Финиш"));
        cycleTimer->setEnabled(true);
        idleInhibitor->acquire();
    } else {
        cycleTimer->setEnabled(false);
        idleInhibitor->release();
        phraseField->setEnabled(true);
        tempoField->setEnabled(true);
        startStopButton->setText(QStringLiteral("Старт"));
        smallDisplay->hide();
        largeDisplay->hide();
    }
}

void TrainerWindow::tick()
{
    largeDisplay->hide();
    smallDisplay->show();
    // The small phrase's time on the screen counts from the moment its
    // picture is handed to the window system.
    const auto smallShown = repaintNow(displayArea());
    sleepUntil(smallShown + std::chrono::milliseconds(tempoField->value() / 2));
    smallDisplay->hide();
    largeDisplay->show();
    repaintNow(displayArea());
}

QRegion TrainerWindow::displayArea() const
{
    QRegion area;
    for (const Label *display : {smallDisplay, largeDisplay})
        area += QRect(display->mapTo(this, QPoint(0, 0)), display->size());
    return area;
}

void TrainerWindow::showAbout()
{
    emit aboutRequested();
}

void TrainerWindow::showHelp()
{
    emit helpRequested();
}

void TrainerWindow::exitProgram()
{
    close();
}
