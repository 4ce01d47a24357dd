// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Fuzzes the accelerator-mark handling of label texts: whatever the text, the
// underlines lie inside the shown text and in order, and writing the result
// back with marks and parsing it again gives the same result.

#include "platform/core/acceleratortext.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

// Writes a parsed text back as a label text: "&" doubled, and a mark before
// each underlined character.
QString withMarks(const AcceleratorText &parsed)
{
    QString text;
    qsizetype next = 0;
    for (qsizetype i = 0; i < parsed.shown.size(); ++i) {
        if (next < parsed.underlines.size() && parsed.underlines[next].start == i) {
            text += u'&';
            ++next;
        }
        text += parsed.shown[i] == u'&' ? QStringLiteral("&&") : QString(parsed.shown[i]);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));
    const AcceleratorText parsed = AcceleratorText::parse(text);
    if (parsed.shown.size() > text.size())
        std::abort();
    qsizetype end = 0;
    for (const AcceleratorText::Underline &underline : parsed.underlines) {
        if (underline.start < end || underline.length < 1 || underline.length > 2 || underline.start + underline.length > parsed.shown.size())
            std::abort();
        end = underline.start + underline.length;
    }
    const AcceleratorText again = AcceleratorText::parse(withMarks(parsed));
    if (again.shown != parsed.shown || again.underlines != parsed.underlines)
        std::abort();
    return 0;
}
