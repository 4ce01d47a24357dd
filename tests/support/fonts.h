// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <vector>

namespace testsupport {

// The Debian package whose fonts draw `c` in the program, for the scripts
// the set-up installs fonts for; empty for any other character.
inline QString fontPackageFor(char32_t c)
{
    // Full-width forms and CJK punctuation, whatever script Unicode gives
    // them, come from the CJK font.
    if ((c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F))
        return QStringLiteral("fonts-wqy-microhei");
    switch (QChar::script(c)) {
    case QChar::Script_Latin:
    case QChar::Script_Cyrillic:
    case QChar::Script_Greek:
        return QStringLiteral("fonts-liberation");
    case QChar::Script_Arabic:
    case QChar::Script_Hebrew:
        return QStringLiteral("fonts-dejavu-core");
    case QChar::Script_Devanagari:
        return QStringLiteral("fonts-lohit-deva");
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return QStringLiteral("fonts-wqy-microhei");
    case QChar::Script_Han:
        // The rare ideographs beyond the Basic Multilingual Plane need a
        // far larger font, which the set-up does not install.
        return c <= 0xFFFF ? QStringLiteral("fonts-wqy-microhei") : QString();
    default:
        return {};
    }
}

// To be checked before a test looks at drawn text: whether some installed
// font has each character of `text` that the set-up installs a font for.
// Returns a message naming the Debian package for the first one that none
// has, or an empty string.
inline QString missingFontMessage(const QString &text)
{
    QList<uint> missing = text.toUcs4();
    missing.removeIf([](uint c) { return fontPackageFor(c).isEmpty(); });
    for (const QString &family : QFontDatabase::families()) {
        const QRawFont font = QRawFont::fromFont(QFont(family));
        missing.removeIf([&font](uint c) { return font.supportsCharacter(c); });
    }
    if (missing.isEmpty())
        return {};
    const char32_t c = missing.front();
    return QStringLiteral("No installed font has %1 (U+%2): install the Debian package %3")
        .arg(QString::fromUcs4(&c, 1), QString::number(c, 16).toUpper(), fontPackageFor(c));
}

// What `font`, with the fonts Qt falls back on, draws `text` with: each
// glyph's index and the font it comes from, as a text layout shapes it.
struct ShapedGlyph {
    quint32 index;
    QRawFont font;
};
inline std::vector<ShapedGlyph> shapedGlyphs(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<ShapedGlyph> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes())
            glyphs.push_back({index, run.rawFont()});
    }
    return glyphs;
}

} // namespace testsupport
