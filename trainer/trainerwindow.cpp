// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "trainer/trainerwindow.h"

#include "platform/controls/button.h"
#include "platform/desktop/idleinhibitor.h"
#include "platform/controls/label.h"
#include "platform/controls/labelaccessible.h"
#include "platform/forms/layoutloader.h"
#include "platform/controls/limitedlineedit.h"
#include "platform/desktop/motionpreference.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/timer.h"

namespace {

using namespace layout;

// The tempo's range in milliseconds. Below 334 ms the large display, a green
// area of 583 x 128 pixels, flashes more than three times a second, more than
// people who have asked their desktop for reduced motion should be shown.
constexpr int lowestTempo = 100;
constexpr int lowestTempoForReducedMotion = 334;
constexpr int highestTempo = 60000;

constexpr Font displayFont(int pixelHeight)
{
    return {.family = "Times New Roman", .pixelHeight = pixelHeight, .colour = red};
}

constexpr ArrowNames arrowNames{.up = u"Больше", .down = u"Меньше"};

// The start/stop button's caption while the exercise is stopped, which is
// also how the window tells that it is.
constexpr std::u16string_view startCaption = u"Старт";

QString startCaptionText()
{
    return QString::fromUtf16(startCaption.data(), qsizetype(startCaption.size()));
}

} // namespace

constexpr Control<TrainerWindow> TrainerWindow::controls[] = {
    control<&TrainerWindow::smallDisplay>({.geometry = {250, 100, 60, 14}, .text = u"Ура спорту!", .font = displayFont(11), .colour = green, .visible = false}),
    control<&TrainerWindow::phraseCaption>({.geometry = {32, 2, 38, 13}, .text = u"Фраза "}),
    control<&TrainerWindow::tempoCaptionTop>({.geometry = {166, 2, 71, 13}, .text = u"Время одного"}),
    control<&TrainerWindow::tempoCaptionBottom>({.geometry = {170, 18, 65, 13}, .text = u"наклона (мс)"}),
    control<&TrainerWindow::phraseLimitNote>({.geometry = {8, 16, 86, 13}, .text = u"(до 10 символов)"}),
    control<&TrainerWindow::largeDisplay>({.geometry = {2, 50, 583, 128}, .text = u"Ура спорту!", .font = displayFont(113), .colour = green, .visible = false}),
    control<&TrainerWindow::startStopButton>({.geometry = {304, 8, 49, 25}, .text = startCaption, .tabOrder = 0}, &TrainerWindow::startOrStop),
    control<&TrainerWindow::aboutButton>({.geometry = {360, 8, 81, 25}, .text = u"О программе", .tabOrder = 1}, &TrainerWindow::showAbout),
    control<&TrainerWindow::tempoField>({.geometry = {240, 8, 57, 22},
                                         .range = SpinRange{.minimum = lowestTempo, .maximum = highestTempo, .step = 100, .value = 1000},
                                         .arrowNames = arrowNames,
                                         .tabOrder = 2},
                                        {&TrainerWindow::tempoCaptionTop, &TrainerWindow::tempoCaptionBottom}),
    control<&TrainerWindow::phraseField>({.geometry = {96, 8, 68, 21}, .text = u"Ура спорту!", .typingLimit = 10, .tabOrder = 3}, {&TrainerWindow::phraseCaption}),
    control<&TrainerWindow::helpButton>({.geometry = {448, 8, 73, 25}, .text = u"Справка", .tabOrder = 4}, &TrainerWindow::showHelp),
    control<&TrainerWindow::exitButton>({.geometry = {528, 8, 57, 25}, .text = u"Выход", .tabOrder = 5}, &TrainerWindow::exitProgram),
    control<&TrainerWindow::cycleTimer>({.enabled = false}, &TrainerWindow::tick),
};

constexpr FormLayout<TrainerWindow> TrainerWindow::trainerLayout{.caption = u"Маятница", .geometry = {25, 112, 600, 220}, .controls = controls};

TrainerWindow::TrainerWindow()
    : idleInhibitor(new IdleInhibitor(this))
{
    static_assert(eachMemberOnce<TrainerWindow>(controls), "a member of the window has two rows");
    static_assert(tabOrderUnbroken<TrainerWindow>(controls), "the tab order has a gap or a repeat");
    LayoutLoader::apply(*this, trainerLayout);
    LabelAccessible::describeField(phraseField, phraseLimitNote);
}

void TrainerWindow::startOrStop()
{
    if (isRunning())
        stop();
    else
        start();
}

void TrainerWindow::start()
{
    phraseField->setEnabled(false);
    tempoField->setEnabled(false);
    smallDisplay->setText(phraseField->text());
    largeDisplay->setText(phraseField->text());
    // Text can reach the tempo field without its ever having the focus,
    // so the rule of its losing the focus is applied here as well.
    tempoField->pullIntoRange();
    cycleTimer->setInterval(tempoField->value());
    // The caption turns before the timer is enabled: if the system refuses
    // the timer, the error box shows and the window is left running without
    // ticks, so that "Финиш" still stops it and unlocks the fields.
    startStopButton->setText(QStringLiteral("Финиш"));
    cycleTimer->setEnabled(true);
    idleInhibitor->acquire();
}

void TrainerWindow::stop()
{
    cycleTimer->setEnabled(false);
    idleInhibitor->release();
    phraseField->setEnabled(true);
    tempoField->setEnabled(true);
    applyTempoRange();
    startStopButton->setText(startCaptionText());
    smallDisplay->hide();
    largeDisplay->hide();
}

void TrainerWindow::tick()
{
    largeDisplay->hide();
    smallDisplay->show();
    // The small phrase's time on the screen counts from the moment its
    // picture is handed to the window system.
    const auto smallShown = repaintNow(displayArea());
    // The large picture follows half the period the start took from the
    // tempo field later, the window thread blocked meanwhile. The field is
    // locked while the cycle runs, but assistive technology can still set
    // its text, and a wait must never come from text nobody checked.
    repaintAt(smallShown + std::chrono::milliseconds(cycleTimer->interval() / 2),
              [this] {
                  smallDisplay->hide();
                  largeDisplay->show();
              },
              displayArea());
}

bool TrainerWindow::isRunning() const
{
    return startStopButton->text() != startCaptionText();
}

QRegion TrainerWindow::displayArea() const
{
    QRegion area;
    for (const Label *display : {smallDisplay, largeDisplay})
        area += QRect(display->mapTo(this, QPoint(0, 0)), display->size());
    return area;
}

void TrainerWindow::followMotionPreference(const MotionPreference *preference)
{
    m_motionPreference = preference;
    applyTempoRange();
    connect(preference, &MotionPreference::reducedMotionAskedChanged, this, [this] {
        if (!isRunning())
            applyTempoRange();
    });
}

void TrainerWindow::applyTempoRange()
{
    const bool reduced = m_motionPreference && m_motionPreference->reducedMotionAsked();
    tempoField->setRange(reduced ? lowestTempoForReducedMotion : lowestTempo, highestTempo);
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
