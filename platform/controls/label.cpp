// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/label.h"

#include "platform/controls/labelaccessible.h"
#include "platform/core/installedfont.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

#include <limits>

Label::Label(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    layOutText();
}

void Label::setText(const QString &text)
{
    if (text == m_text) {
        // Setting a text measures a label that still has the layout's size,
        // whether the text changes or not.
        if (m_measurePending)
            layOutText();
        return;
    }
    m_text = text;
    layOutText();
    // A screen reader reading a display must learn its new phrase.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void Label::setInitialText(const QString &text)
{
    m_text = text;
    m_measurePending = true;
    m_picture = QPixmap();
}

void Label::setFontFamily(const QString &family)
{
    m_fontFamily = family;
    applyPixelFont();
}

void Label::setPixelHeight(int pixels)
{
    m_pixelHeight = pixels;
    applyPixelFont();
}

void Label::setUnderline(bool underline)
{
    m_underline = underline;
    applyPixelFont();
}

void Label::applyPixelFont()
{
    if (m_fontFamily.isEmpty() || m_pixelHeight <= 0)
        return;
    setFont(pixelFont(m_fontFamily, m_pixelHeight, m_underline));
    // The new font is measured with the text, when the label is shown or
    // its text is set.
    m_measurePending = true;
    m_picture = QPixmap();
}

void Label::setTextColour(const QColor &colour)
{
    m_textColour = colour;
    m_picture = QPixmap();
    update();
}

void Label::setBackground(const std::optional<QColor> &colour)
{
    m_background = colour;
    m_picture = QPixmap();
    update();
}

void Label::setBuddy(const QByteArray &fieldName)
{
    m_buddy = fieldName;
}

QSize Label::sizeHint() const
{
    if (m_measurePending)
        return size();
    const QFontMetricsF metrics(font());
    const QString measured = AcceleratorText::measuresAsBlank(m_text) ? QStringLiteral(" ") : m_layout.text();
    // The line is as high as the font's ascent and descent, each rounded up
    // to whole pixels, so that no glyph is cut at the top or the bottom.
    return {qCeil(metrics.horizontalAdvance(measured)), qCeil(metrics.ascent()) + qCeil(metrics.descent())};
}

void Label::layOutText()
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
    line.setLineWidth(std::numeric_limits<int>::max() / 256);
    line.setPosition({0, 0});
    m_layout.endLayout();
    // Grow or shrink from the top-left corner, which stays where the layout put it.
    m_measurePending = false;
    resize(sizeHint());
    m_picture = QPixmap();
    update();
}

void Label::paintEvent(QPaintEvent *)
{
    // The raster engine caches glyphs only up to 64 pixels and draws larger
    // text from its outlines on every paint, which makes the large display
    // slow to repaint; so the label draws its picture once per change and
    // then only copies it.
    const qreal ratio = devicePixelRatioF();
    if (m_picture.size() != size() * ratio || m_picture.devicePixelRatio() != ratio) {
        m_picture = QPixmap(size() * ratio);
        m_picture.setDevicePixelRatio(ratio);
        QPainter painter(&m_picture);
        painter.fillRect(rect(), m_background.value_or(palette().color(QPalette::Window)));
        painter.setPen(m_textColour);
        m_layout.draw(&painter, {0, 0});
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}

void Label::showEvent(QShowEvent *event)
{
    // Measured before its window is mapped, so the first picture has the
    // label at its measured size.
    if (m_measurePending)
        layOutText();
    // Named before the window is mapped, so a screen reader never finds the
    // field without its name. A caption hidden by its layout names nothing.
    if (!m_buddy.isEmpty() && !m_buddyNamed && parentWidget()) {
        m_buddyNamed = true;
        if (auto *field = parentWidget()->findChild<QWidget *>(QString::fromLatin1(m_buddy), Qt::FindDirectChildrenOnly))
            LabelAccessible::labelField(field, this);
    }
    QWidget::showEvent(event);
}

void Label::changeEvent(QEvent *event)
{
    // Without a background of its own the label shows the window's colour.
    if (event->type() == QEvent::PaletteChange)
        m_picture = QPixmap();
    QWidget::changeEvent(event);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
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
