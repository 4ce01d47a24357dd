// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/label.h"

// A label that stands for a link: it shows a bare address and carries the URL
// that a click on it opens. Tab reaches it, a focus mark frames it while it
// has the focus, and Enter or Space opens it as a click does.
class LinkLabel : public Label {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)

public:
    explicit LinkLabel(QWidget *parent);

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_url;
};
