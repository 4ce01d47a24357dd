// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/programundertest.h"

#include "tests/support/program.h"

namespace testsupport {

void ProgramUnderTest::create()
{
    m_application = createProgram(m_windows);
}

bool ProgramUnderTest::showTrainer() const
{
    return testsupport::showTrainer(m_windows.trainer);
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
