// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/spinedit.h"

#include "platform/core/integertext.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int ArrowWidth = 15;
}

SpinEdit::SpinEdit(QWidget *parent)
    : EditField(parent)
    , m_up(addArrow(Qt::UpArrow, +1))
    , m_down(addArrow(Qt::DownArrow, -1))
{
    setTextMargins(0, 0, ArrowWidth, 0);
    // Written for Qt 6.4.2: QAbstractButton's own auto-repeat runs on a coarse
    // timer, which Qt lets fire up to 5 % early or late to wake together with
    // other timers, so a held arrow would repeat anywhere from 380 to 420 ms
    // after the press. A precise timer never fires early, and late only by
    // what the machine's load costs. No report in Qt's bug tracker is known
    // to us; tempo_field_test's heldArrowNeverRepeatsEarly expects Qt's tool
    // button to repeat early, and passes there on a Qt whose button does not.
    m_repeatTimer.setTimerType(Qt::PreciseTimer);
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, &SpinEdit::repeatStep);
    // Every change of the value, by arrow, key, typing or paste, is a
    // change of the text.
    connect(this, &QLineEdit::textChanged, this, &SpinEdit::tellValueChanged);
}

void SpinEdit::tellValueChanged()
{
    // A screen reader speaks a spin button's new value when told it changed.
    QAccessibleValueChangeEvent changed(this, value());
    QAccessible::updateAccessibility(&changed);
}

QToolButton *SpinEdit::addArrow(Qt::ArrowType direction, int steps)
{
    auto *arrow = new QToolButton(this);
    arrow->setArrowType(direction);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setCursor(Qt::ArrowCursor);
    // The arrow is down from the press until the release, and also while
    // the held pointer is back over it after leaving it; it repeats while it
    // is down, and the release over it takes one more step.
    connect(arrow, &QToolButton::pressed, this, [this, steps] {
        setFocus(Qt::MouseFocusReason);
        startRepeating(steps);
    });
    connect(arrow, &QToolButton::released, &m_repeatTimer, &QTimer::stop);
    connect(arrow, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
    return arrow;
}

void SpinEdit::startRepeating(int steps)
{
    m_repeatSteps = steps;
    m_nextRepeat = std::chrono::steady_clock::now() + ArrowRepeatDelay;
    waitForNextRepeat();
}

void SpinEdit::repeatStep()
{
    stepBy(m_repeatSteps);
    // Each repeat is due at its place in the series counted from the press,
    // so a late one does not delay those after it; a repeat missed while the
    // window thread was busy is not made up.
    const auto now = std::chrono::steady_clock::now();
    do
        m_nextRepeat += ArrowRepeatInterval;
    while (m_nextRepeat <= now);
    waitForNextRepeat();
}

void SpinEdit::waitForNextRepeat()
{
    // Rounded up: the timer counts whole milliseconds from a moment after
    // `now`, so it cannot fire before the repeat is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(m_nextRepeat - std::chrono::steady_clock::now());
    m_repeatTimer.start(std::max(wait, std::chrono::milliseconds::zero()));
}

void SpinEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setAccessibleDescription(QStringLiteral("от %1 до %2").arg(minimum).arg(maximum));
}

QString SpinEdit::upArrowName() const
{
    return m_up->accessibleName();
}

void SpinEdit::setUpArrowName(const QString &name)
{
    m_up->setAccessibleName(name);
}

QString SpinEdit::downArrowName() const
{
    return m_down->accessibleName();
}

void SpinEdit::setDownArrowName(const QString &name)
{
    m_down->setAccessibleName(name);
}

int SpinEdit::value() const
{
    return integerFromText(text()).value_or(m_minimum);
}

void SpinEdit::setValue(int value)
{
    setText(QString::number(value));
}

void SpinEdit::stepBy(int steps)
{
    // 64-bit arithmetic: a value near the 32-bit limit must clamp, not wrap.
    const qint64 stepped = qint64(value()) + qint64(steps) * m_step;
    setValue(int(std::clamp<qint64>(stepped, m_minimum, m_maximum)));
}

bool SpinEdit::isNumberCharacter(const QString &character) const
{
    return (character.size() == 1 && ((character[0] >= u'0' && character[0] <= u'9') || character[0] == u'+' || character[0] == u'-'))
        || character == QLocale().decimalPoint();
}

QString SpinEdit::admittedPart(Road road, const QString &text, qsizetype)
{
    if (road == Road::Pasting)
        return text;
    // Each character on its own, as keys type them: the ones that can make
    // up a number go in, every other one is dropped with a beep.
    QString accepted;
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        if (isNumberCharacter(character))
            accepted += character;
        else
            QApplication::beep();
    }
    return accepted;
}

void SpinEdit::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(+1);
        return;
    case Qt::Key_Down:
        stepBy(-1);
        return;
    default:
        break;
    }
    // Enter, by its key or as the line break Ctrl+M or Ctrl+J carries, is a
    // typed character that the field refuses.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->text() == u"\r" || event->text() == u"\n") {
        QApplication::beep();
        return;
    }
    EditField::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    EditField::focusOutEvent(event);
    // A popup, such as the field's own context menu, borrows the focus and
    // gives it back; only the focus really leaving the field pulls the
    // number in.
    if (event->reason() != Qt::PopupFocusReason)
        pullIntoRange();
}

void SpinEdit::pullIntoRange()
{
    const std::optional<std::int32_t> number = integerFromText(text());
    if (number && (*number < m_minimum || *number > m_maximum))
        setValue(std::clamp<int>(*number, m_minimum, m_maximum));
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    EditField::resizeEvent(event);
    const int frame = 2;
    const int inner = height() - 2 * frame;
    const int upper = inner / 2;
    m_up->setGeometry(width() - frame - ArrowWidth, frame, ArrowWidth, upper);
    m_down->setGeometry(width() - frame - ArrowWidth, frame + upper, ArrowWidth, inner - upper);
}
