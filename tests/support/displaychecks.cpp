// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/displaychecks.h"

#include "platform/controls/label.h"

#include <QFontMetricsF>

#include <cmath>

namespace testsupport {

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            count += test(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

bool isDisplayGreen(QRgb pixel)
{
    return qRed(pixel) == 0 && qGreen(pixel) == 128 && qBlue(pixel) == 0;
}

bool isHighContrastDisplayGround(QRgb pixel)
{
    return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
}

bool isHighContrastDisplayInk(QRgb pixel)
{
    return qRed(pixel) >= 128 && qGreen(pixel) >= 128 && qBlue(pixel) < 64;
}

bool isDisplayRed(QRgb pixel)
{
    return qRed(pixel) >= 128 && qGreen(pixel) < 96 && qBlue(pixel) < 64;
}

QString displayFault(Label *display, const QString &shownText, bool inked)
{
    const QFontMetricsF metrics(display->font());
    const QString name = display->objectName();
    if (std::abs(display->width() - metrics.horizontalAdvance(shownText)) > 1)
        return QStringLiteral("%1: %2 wide, text %3").arg(name).arg(display->width()).arg(metrics.horizontalAdvance(shownText));
    if (std::abs(display->height() - metrics.height()) > 1)
        return QStringLiteral("%1: %2 high, a line %3").arg(name).arg(display->height()).arg(metrics.height());
    const QImage picture = display->grab().toImage();
    if (countPixels(picture, picture.rect(), isDisplayGreen) == 0)
        return QStringLiteral("%1: no green box").arg(name);
    if ((countPixels(picture, picture.rect(), isDisplayRed) > 0) != inked)
        return QStringLiteral("%1: %2").arg(name, inked ? QStringLiteral("no red text") : QStringLiteral("red ink where nothing is to be seen"));
    return {};
}

} // namespace testsupport
