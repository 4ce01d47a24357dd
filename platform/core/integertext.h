// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// Converts a field's text to a signed 32-bit integer: leading blanks are
// skipped, then either an optionally signed decimal number or an unsigned
// hexadecimal number introduced by "$", "x", "X", "0x" or "0X". Anything
// else, including a trailing blank or a value that does not fit, does not
// convert.
std::optional<std::int32_t> integerFromText(QStringView text);
