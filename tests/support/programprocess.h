// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testsupport {

// The program's executable run as a child process of the test, in the
// test's own environment or one the test prepares. It is killed and reaped
// with this object, so that a test case that fails half-way leaves no
// program running on into the next one.
class ProgramProcess : public QProcess {
public:
    explicit ProgramProcess(const QString &executable, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    ~ProgramProcess() override;

    // Starts the program with `arguments`; true once it runs.
    [[nodiscard]] bool launch(const QStringList &arguments = {});

private:
    QString m_executable;
};

} // namespace testsupport
