/*
 * Implements a number field that stores no number: the text is the only state, parsed by value()
 * and rewritten by setValue(). The arrows and the Up and Down keys meet in stepBy(), which clamps
 * to the range, whereas setValue() writes what it is given. Keystrokes are filtered before the
 * line edit sees them, and a typed number is held to the range only once the focus leaves.
 */
#include "spinedit.h"

#include "integertext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QToolButton>

#include <algorithm>

namespace {
constexpr int ArrowWidth = 15;
}

SpinEdit::SpinEdit(QWidget *parent)
    : QLineEdit(parent)
    , m_up(addArrow(Qt::UpArrow, +1))
    , m_down(addArrow(Qt::DownArrow, -1))
{
    // Keeps the text from running underneath the arrows, which lie on top of the field.
    setTextMargins(0, 0, ArrowWidth, 0);
}

QToolButton *SpinEdit::addArrow(Qt::ArrowType direction, int steps)
{
    auto *arrow = new QToolButton(this);
    arrow->setArrowType(direction);
    arrow->setAccessibleName(direction == Qt::UpArrow ? QStringLiteral("Больше") : QStringLiteral("Меньше"));
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setCursor(Qt::ArrowCursor);
    // A held arrow repeats its step; every repeat and the final release over
    // the arrow each count as one click.
    arrow->setAutoRepeat(true);
    arrow->setAutoRepeatDelay(ArrowRepeatDelay);
    arrow->setAutoRepeatInterval(ArrowRepeatInterval);
    // The arrow itself refuses the focus, so pressing it hands the focus to the field explicitly.
    connect(arrow, &QToolButton::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(arrow, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
    return arrow;
}

void SpinEdit::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

// May lie outside the range while the user is still typing.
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
    // With a range of 0 to 100 and a step of 5, stepping up from 98 gives 103 and writes 100.
    setValue(int(std::clamp<qint64>(stepped, m_minimum, m_maximum)));
}

bool SpinEdit::isAcceptedKeystroke(const QString &typed) const
{
    const QChar c = typed.front();
    // Must come before the control character test, which would accept both of these.
    if (c == u'\r' || c == u'\n')
        return false;
    if (c.unicode() < 0x20)
        return true; // Backspace and Ctrl combinations such as Ctrl+V.
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || typed == QLocale().decimalPoint();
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
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        return;
    default:
        break;
    }
    // Keys that carry no text, such as Home or Left, skip the filter and reach the line edit.
    if (!event->text().isEmpty() && !isAcceptedKeystroke(event->text())) {
        QApplication::beep();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const std::optional<std::int32_t> typed = integerFromText(text());
    // Text that does not convert is left as it stands.
    if (typed && (*typed < m_minimum || *typed > m_maximum))
        setValue(std::clamp<int>(*typed, m_minimum, m_maximum));
}

void SpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    const int frame = 2;
    const int inner = height() - 2 * frame;
    // An odd pixel goes to the lower arrow: a height of 21 leaves 17 inside the frame, split into
    // 8 and 9.
    const int upper = inner / 2;
    m_up->setGeometry(width() - frame - ArrowWidth, frame, ArrowWidth, upper);
    m_down->setGeometry(width() - frame - ArrowWidth, frame + upper, ArrowWidth, inner - upper);
}
