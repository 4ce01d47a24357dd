// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/core/acceleratortext.h"

AcceleratorText AcceleratorText::parse(QStringView text)
{
    AcceleratorText result;
    result.shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            result.shown.append(text[i]);
            continue;
        }
        ++i;
        if (i == text.size())
            break; // A mark at the very end has nothing to underline.
        if (text[i] == u'&') {
            result.shown.append(u'&');
            continue;
        }
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        result.underlines.append({result.shown.size(), length});
        result.shown.append(text.mid(i, length));
        i += length - 1;
    }
    return result;
}

bool AcceleratorText::measuresAsBlank(QStringView text)
{
    return text.isEmpty() || text == u"&";
}
