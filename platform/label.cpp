/*
 * Draws a single line of text with underlined accelerators and reports left clicks. Text and font
 * changes end in textChanged(), which rebuilds the cached text layout, resizes the widget to fit
 * and requests a repaint; painting merely draws that cache. The font must therefore be changed
 * through setLabelFont(), or layout and size keep the old one.
 */
#include "label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <limits>

Label::Label(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the area first, so paintEvent() must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    textChanged();
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    textChanged();
}

void Label::setLabelFont(const QFont &font, const QColor &textColour)
{
    setFont(font);
    m_textColour = textColour;
    textChanged();
}

void Label::setBackground(const std::optional<QColor> &colour)
{
    m_background = colour;
    update();
}

QSize Label::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Text that counts as blank is measured as one space; other text is measured as shown, after
    // parsing.
    const QString measured = AcceleratorText::measuresAsBlank(m_text) ? QStringLiteral(" ") : m_layout.text();
    return {metrics.horizontalAdvance(measured), metrics.height()};
}

void Label::textChanged()
{
    const AcceleratorText parsed = AcceleratorText::parse(m_text);
    QList<QTextLayout::FormatRange> formats;
    for (const AcceleratorText::Underline &underline : parsed.underlines) {
        QTextLayout::FormatRange range{int(underline.start), int(underline.length), {}};
        range.format.setFontUnderline(true);
        formats.append(range);
    }
    m_layout.setText(parsed.shown);
    m_layout.setFont(font());
    m_layout.setFormats(formats);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    // 2147483647 / 256 gives 8388607 pixels, ample for any line yet small enough for the layout's
    // fixed-point arithmetic.
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition({0, 0});
    m_layout.endLayout();
    // Grow or shrink from the top-left corner, which stays where the layout put it.
    resize(sizeHint());
    update();
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background.value_or(palette().color(QPalette::Window)));
    painter.setPen(m_textColour);
    m_layout.draw(&painter, {0, 0});
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs press and release of the left button, with the release inside the label;
    // dragging off cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void Label::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double-click starts no new click, so a
    // double-click counts once.
}
