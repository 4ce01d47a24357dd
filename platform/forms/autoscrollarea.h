// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QScrollArea>

// A frameless scroll area around a client widget that reaches exactly as far
// as its visible children: whenever a visible child reaches past the right or
// bottom edge of the area, the matching scroll bar appears, and it goes again
// once no visible child does.
class AutoScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit AutoScrollArea(QWidget *parent);

    // The widget the children are placed on.
    QWidget *client() const { return m_client; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateClientExtent();

    QWidget *m_client;
};
