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
class Label : public QWidget {
    Q_OBJECT

public:
    explicit Label(QWidget *parent);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Takes the text, and the font if it has one, that the layout gives a
    // label whose rectangle the layout has already made the size of that
    // text. Measuring the text needs its font loaded, which is put off until
    // the label is first shown or a text or font is set: so labels that are
    // not on the screen yet load no fonts at start-up.
    void setFromLayout(const QString &text, const std::optional<QFont> &font, const QColor &textColour);
    // Without a background colour of its own, the label takes the window's.
    void setBackground(const std::optional<QColor> &colour);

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

    QString m_text;
    QColor m_textColour;
    std::optional<QColor> m_background;
    QTextLayout m_layout;
    // The label as last drawn; empty until the next paint after a change.
    QPixmap m_picture;
    // Set while the label keeps the layout's size unmeasured.
    bool m_measurePending = false;
    bool m_pressed = false;
};
