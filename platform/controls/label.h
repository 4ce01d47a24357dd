// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/core/acceleratortext.h"

#include <QColor>
#include <QPixmap>
#include <QTextLayout>
#include <QWidget>

#include <optional>

// A static text: fills its rectangle with its background and draws its text
// from the top-left corner on one line. It sizes itself to the text and keeps
// its top-left corner when the text or font changes. It never takes the focus,
// and reports a click when a mouse button pressed on it is released over it.
//
// A window's layout gives a label its text, font and colours through the
// properties below. The layout has already made the label's rectangle the
// size of its text, so these keep that rectangle: measuring the text needs
// its font loaded, which is put off until the label is first shown or its
// text is set, so that labels not on the screen yet load no fonts at
// start-up.
class Label : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString initialText READ text WRITE setInitialText)
    // The font, when the layout gives one: its family, matched to an
    // installed one by installedFamily(), the height of its characters in
    // pixels, and whether it is underlined. Without a height the label draws
    // in its window's font.
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily)
    Q_PROPERTY(int pixelHeight READ pixelHeight WRITE setPixelHeight)
    Q_PROPERTY(bool underline READ underline WRITE setUnderline)
    Q_PROPERTY(QColor textColour READ textColour WRITE setTextColour)
    // Without a background colour of its own, the label takes the window's.
    Q_PROPERTY(QColor background READ background WRITE setBackground)
    // The field this label names for assistive technology, given by the
    // field's object name, as a window's layout gives a caption's buddy.
    // The field is looked up among the label's siblings when the label is
    // first shown, since the layout makes the captions before their fields.
    Q_PROPERTY(QByteArray buddy READ buddy WRITE setBuddy)

public:
    explicit Label(QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Takes the layout's text without measuring it.
    void setInitialText(const QString &text);

    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString &family);
    int pixelHeight() const { return m_pixelHeight; }
    void setPixelHeight(int pixels);
    bool underline() const { return m_underline; }
    void setUnderline(bool underline);

    QColor textColour() const { return m_textColour; }
    void setTextColour(const QColor &colour);
    QColor background() const { return m_background.value_or(QColor()); }
    void setBackground(const std::optional<QColor> &colour);

    QByteArray buddy() const { return m_buddy; }
    void setBuddy(const QByteArray &fieldName);

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Lays the text out anew in the label's font, resizes the label to it
    // and drops the kept picture.
    void layOutText();
    // Gives the label the font its layout asks for, once it has a family and
    // a height.
    void applyPixelFont();

    QString m_text;
    QColor m_textColour;
    std::optional<QColor> m_background;
    QByteArray m_buddy;
    bool m_buddyNamed = false;
    QString m_fontFamily;
    int m_pixelHeight = 0;
    bool m_underline = false;
    QTextLayout m_layout;
    // The label as last drawn; empty until the next paint after a change.
    QPixmap m_picture;
    // Set while the label keeps the layout's size unmeasured.
    bool m_measurePending = false;
    bool m_pressed = false;
};
