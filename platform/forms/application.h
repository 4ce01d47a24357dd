// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/desktop/urlopener.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class Form;

// The application object: owns the windows from their creation at start-up
// until the program ends, runs the event loop, and catches what a handler
// throws so that the user sees the error in a message box and the program
// goes on.
//
// It needs a QApplication, which main() or the test harness creates first.
class Application : public QObject {
    Q_OBJECT

public:
    Application();
    ~Application() override;

    static Application *instance() { return s_instance; }

    // Creates a window of class F, hidden, and keeps it until the program
    // ends. The first window created is the main window.
    template <class F>
    F *createForm()
    {
        auto form = std::make_unique<F>();
        F *created = form.get();
        adoptForm(std::move(form));
        return created;
    }

    Form *mainForm() const { return m_forms.empty() ? nullptr : m_forms.front().get(); }

    // Shows the main window and runs the event loop until the main window
    // closes; then destroys every window. Returns the exit code, 0.
    int run();

    // Runs an event handler; an exception it throws is shown in the error box.
    void invokeHandler(const std::function<void()> &handler);
    void showError(const QString &message);

    UrlOpener &urlOpener() { return *m_urlOpener; }
    void setUrlOpener(std::unique_ptr<UrlOpener> opener) { m_urlOpener = std::move(opener); }

    // Destroys all windows, newest first, as the end of the program does.
    void destroyForms();

private:
    void adoptForm(std::unique_ptr<Form> form);

    static inline Application *s_instance = nullptr;
    std::vector<std::unique_ptr<Form>> m_forms;
    std::unique_ptr<UrlOpener> m_urlOpener;
};
