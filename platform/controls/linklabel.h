// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/controls/label.h"

// A label that stands for a link: it shows a bare address and carries the URL
// that a click on it opens.
class LinkLabel : public Label {
    Q_OBJECT

public:
    using Label::Label;

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }

private:
    QString m_url;
};
