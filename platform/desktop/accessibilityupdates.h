// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

// Hands Qt's news for assistive technology (a control's new name, value,
// text or state) to the platform's bridge, mending on the way what Qt 6.4's
// AT-SPI bridge sends in a form screen readers refuse.
//
// The one mended: a new name. The bridge sends the property change
// "accessible-name" with a reference to the object where AT-SPI carries the
// new name as text; Orca rejects it ("bad content sent to speak()") and a
// button whose caption changes under the focus, "Старт" turning "Финиш",
// stays silent. Here the change goes out with the name itself, on the
// bridge's own connection so that it comes from the program's objects. On a
// Qt whose bridge sends the name as text (see AtSpiAdaptor::notify's
// NameChanged case), install() is no longer needed.
//
// Written for Qt 6.4.2; no report of the fault in Qt's bug tracker is known
// to us. qt_workarounds_test's nameChangeCarriesTheName reads the name
// change Qt's bridge sends, expecting it to fail, and passes there on a Qt
// that sends the name.
class AccessibilityUpdates {
public:
    // Routes Qt's accessibility news through the mending; safe to call
    // repeatedly.
    static void install();
};
