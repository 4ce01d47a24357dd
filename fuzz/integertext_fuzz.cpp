// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

// Fuzzes the integer field's text-to-number conversion against a slow
// reference that works on digit strings instead of accumulating a value, so
// a wrong value is caught as well as a crash.

#include "platform/core/integertext.h"

#include <QStringView>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
bool isHexDigit(char16_t c)
{
    return isDecimalDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::string withoutLeadingZeros(const std::string &digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Compares two decimal digit strings without leading zeros by magnitude.
bool decimalAtMost(const std::string &a, const std::string &b)
{
    return a.size() < b.size() || (a.size() == b.size() && a <= b);
}

std::optional<std::int32_t> reference(const std::u16string &text)
{
    std::size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return std::nullopt;
    const std::u16string rest = text.substr(i);
    std::size_t digitsFrom = std::u16string::npos;
    bool hex = false;
    if (rest.rfind(u"0x", 0) == 0 || rest.rfind(u"0X", 0) == 0) {
        hex = true;
        digitsFrom = 2;
    } else if (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X') {
        hex = true;
        digitsFrom = 1;
    }
    if (hex) {
        std::string digits;
        for (std::size_t k = digitsFrom; k < rest.size(); ++k) {
            if (!isHexDigit(rest[k]))
                return std::nullopt;
            digits += char(rest[k]);
        }
        if (digits.empty())
            return std::nullopt;
        digits = withoutLeadingZeros(digits);
        if (digits.size() > 8)
            return std::nullopt;
        return std::int32_t(std::uint32_t(std::strtoul(digits.c_str(), nullptr, 16)));
    }
    const bool negative = rest[0] == u'-';
    const std::size_t from = rest[0] == u'-' || rest[0] == u'+' ? 1 : 0;
    std::string digits;
    for (std::size_t k = from; k < rest.size(); ++k) {
        if (!isDecimalDigit(rest[k]))
            return std::nullopt;
        digits += char(rest[k]);
    }
    if (digits.empty())
        return std::nullopt;
    digits = withoutLeadingZeros(digits);
    if (!decimalAtMost(digits, negative ? "2147483648" : "2147483647"))
        return std::nullopt;
    const long long magnitude = std::strtoll(digits.c_str(), nullptr, 10);
    return std::int32_t(negative ? -magnitude : magnitude);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Bytes are read as UTF-16 units so that any text a field can hold is reachable.
    std::u16string text(size / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(data[2 * i] | data[2 * i + 1] << 8);
    // A view, not QString::fromUtf16, which would take a leading U+FFFE or
    // U+FEFF for a byte order mark.
    if (integerFromText(QStringView(text.data(), qsizetype(text.size()))) != reference(text))
        std::abort();
    return 0;
}
