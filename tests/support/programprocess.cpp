// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "tests/support/programprocess.h"

namespace testsupport {

ProgramProcess::ProgramProcess(const QString &executable, const QProcessEnvironment &environment)
    : m_executable(executable)
{
    setProcessEnvironment(environment);
}

ProgramProcess::~ProgramProcess()
{
    kill();
    waitForFinished();
}

bool ProgramProcess::launch(const QStringList &arguments)
{
    start(m_executable, arguments);
    return waitForStarted();
}

} // namespace testsupport
