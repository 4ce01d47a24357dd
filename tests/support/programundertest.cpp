// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/programundertest.h"

#include "app/programsettings.h"

#include <QTest>

namespace testsupport {

void ProgramUnderTest::create()
{
    m_application = std::make_unique<Application>();
    applyProgramSettings();
    m_windows = createWindowSet(*m_application);
}

bool ProgramUnderTest::showTrainer() const
{
    m_windows.trainer->show();
    return QTest::qWaitForWindowActive(m_windows.trainer);
}

bool ProgramUnderTest::start()
{
    create();
    return showTrainer();
}

void ProgramUnderTest::end()
{
    m_application.reset();
    // The windows went with the application object.
    m_windows = {};
}

} // namespace testsupport
