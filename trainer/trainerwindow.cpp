// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "trainer/trainerwindow.h"

#include "platform/controls/labelaccessible.h"
#include "platform/controls/timer.h"
#include "platform/desktop/idleinhibitor.h"
#include "platform/desktop/motionpreference.h"

namespace {

// The tempo's range in milliseconds. Below 334 ms the large display, a green
// area of 583 x 128 pixels, flashes more than three times a second, more than
// people who have asked their desktop for reduced motion should be shown.
constexpr int lowestTempo = 100;
constexpr int lowestTempoForReducedMotion = 334;
constexpr int highestTempo = 60000;

// The displays' pair while the desktop asks for high contrast: yellow on
// black, at 19.6 : 1, where the layout's red on green reaches 1.3 : 1 and
// vanishes for people who cannot tell red from green. A dark ground keeps
// the large display from flashing a bright area on every tick.
const QColor highContrastText(255, 255, 0);
const QColor highContrastBackground(0, 0, 0);

// The start/stop button's caption while the exercise is stopped, which is
// also how the window tells that it is. The layout gives it first.
QString startCaption()
{
    return QStringLiteral("Старт");
}

} // namespace

TrainerWindow::TrainerWindow()
    : idleInhibitor(new IdleInhibitor(this))
{
    // The window's own caption and rectangle lie outside the client area
    // that its layout fills.
    setWindowTitle(QStringLiteral("Маятница"));
    setOuterGeometry({25, 112, 600, 220});
    setupUi(clientArea());
    // The tempo's range is the window's, not the layout's: the desktop's
    // wish for reduced motion changes it.
    applyTempoRange();
    LabelAccessible::describeField(phraseField, phraseLimitNote);
    for (Label *display : {smallDisplay, largeDisplay})
        m_displayColours.add(display, highContrastText, highContrastBackground);
    cycleTimer = new Timer(this);
    cycleTimer->setObjectName(QStringLiteral("cycleTimer"));
    // The first control in the tab order has the focus when the window is
    // first activated.
    startStopButton->setFocus();

    // Each handler is connected in its control's own context rather than the
    // window's: Qt tells assistive technology that a button controls
    // whatever receives its click, and the window is no such thing.
    connect(startStopButton, &Button::clicked, startStopButton, handler([this] { startOrStop(); }));
    connect(aboutButton, &Button::clicked, aboutButton, handler([this] { emit aboutRequested(); }));
    connect(helpButton, &Button::clicked, helpButton, handler([this] { emit helpRequested(); }));
    // Closing the main window ends the program.
    connect(exitButton, &Button::clicked, exitButton, [this] { close(); });
    connect(cycleTimer, &Timer::fired, cycleTimer, handler([this] { tick(); }));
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
    startStopButton->setText(startCaption());
    smallDisplay->hide();
    largeDisplay->hide();
}

void TrainerWindow::tick()
{
    // A change of the desktop's wish during the exercise shows from here.
    m_displayColours.show(m_highContrastAsked);
    largeDisplay->hide();
    smallDisplay->show();
    // The small phrase's time on the screen counts from the moment its
    // picture is handed to the window system.
    const auto smallShown = repaintNow(displayArea());
    // The large picture follows half the period the start took from the
    // tempo field later, the window thread blocked meanwhile. The field is
    // locked while the cycle runs, but assistive technology can still set
    // its text, and a wait must never come from text nobody checked.
    repaintAt(
        smallShown + std::chrono::milliseconds(cycleTimer->interval() / 2),
        [this] {
            smallDisplay->hide();
            largeDisplay->show();
        },
        displayArea());
}

bool TrainerWindow::isRunning() const
{
    return startStopButton->text() != startCaption();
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
    connect(preference, &MotionPreference::askedChanged, this, [this] {
        if (!isRunning())
            applyTempoRange();
    });
}

void TrainerWindow::applyTempoRange()
{
    const bool reduced = m_motionPreference && m_motionPreference->asked();
    tempoField->setRange(reduced ? lowestTempoForReducedMotion : lowestTempo, highestTempo);
}

void TrainerWindow::setHighContrast(bool asked)
{
    m_highContrastAsked = asked;
    if (!isRunning())
        m_displayColours.show(asked);
}
