// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// A window's layout as plain data. Each window class keeps one FormLayout with
// its controls in creation order; LayoutLoader turns it into widgets. Kinds,
// events and handlers are named by strings so that the loader can reject any
// name it does not know instead of skipping it.

#include <QRect>
#include <QPalette>
#include <QRgb>

#include <optional>
#include <span>
#include <string_view>

namespace layout {

// A colour of the application's palette, named by its role, or a fixed one.
// The palette colours follow the desktop's classic scheme; the fixed ones are
// the pure colours of the 16-colour VGA set.
struct Colour {
    std::optional<QPalette::ColorRole> role = {};
    QRgb rgb = 0;
};

inline constexpr Colour paletteWindow{QPalette::Window};         // window faces
inline constexpr Colour paletteWindowText{QPalette::WindowText}; // window text
inline constexpr Colour paletteBase{QPalette::Base};             // text-box background
inline constexpr Colour green{{}, qRgb(0, 128, 0)};
inline constexpr Colour red{{}, qRgb(255, 0, 0)};
inline constexpr Colour blue{{}, qRgb(0, 0, 255)};
inline constexpr Colour aqua{{}, qRgb(0, 255, 255)};
inline constexpr Colour white{{}, qRgb(255, 255, 255)};

// A font with its character height in pixels, not counting internal leading.
struct Font {
    std::string_view family = "MS Sans Serif";
    int pixelHeight = 11;
    Colour colour = paletteWindowText;
    bool underline = false;
};

struct SpinRange {
    int minimum = 0;
    int maximum = 100;
    int step = 1;
    int value = 0;
};

struct Event {
    std::string_view event;   // "click" or "fire"
    std::string_view handler; // a handler of the window class, by name
};

// One control. Fields left at their defaults are not applied; a field that
// does not belong to the control's kind is an error.
struct Control {
    std::string_view name;
    std::string_view kind; // label, link, button, spinedit, lineedit, memo, image, timer
    QRect geometry = {};
    std::u16string_view text = {};
    std::optional<Font> font = {};
    std::optional<Colour> colour = {}; // background
    bool visible = true;
    bool enabled = true;
    std::optional<int> maxLength = {};     // lineedit: typing limit
    std::optional<SpinRange> spin = {};    // spinedit
    std::string_view url = {};             // link: what a click opens
    std::string_view picture = {};         // image: resource holding a JPEG
    bool readOnly = false;                 // memo
    // spinedit, lineedit, memo: the labels beside the field, by name and
    // separated by blanks; their texts name it for assistive technology.
    std::string_view labelledBy = {};
    std::optional<int> tabOrder = {};
    std::optional<Event> on = {};
};

struct FormLayout {
    std::u16string_view caption;
    QRect geometry; // outer rectangle on the screen, frame and caption included
    Font font = {};
    Colour colour = paletteWindow;
    std::span<const Control> controls;
};

} // namespace layout
