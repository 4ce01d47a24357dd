// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/forms/application.h"

#include "platform/controls/errorbox.h"
#include "platform/controls/labelaccessible.h"
#include "platform/core/applicationtitle.h"
#include "platform/desktop/accessibilityupdates.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/form.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

namespace {

// The program's icon, an XPM image, which is C source: compiled in, it
// becomes a picture without Qt's image reader, which would first look
// through the image plugins installed.
#include "resources/icon.xpm"

} // namespace

Application::Application()
    : m_urlOpener(std::make_unique<UrlOpener>())
{
    Q_ASSERT(qApp && !s_instance);
    s_instance = this;
    QApplication::setWindowIcon(QIcon(QPixmap(icon)));
    QApplication::setQuitOnLastWindowClosed(false);
    // Labels are our own widgets; tell assistive technology what they are.
    LabelAccessible::install();
    AccessibilityUpdates::install();
    // The error box takes its title from here.
    QCoreApplication::setApplicationName(applicationTitle(QCoreApplication::applicationFilePath()));
    // The desktop entry's name, which Wayland takes as the app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(MAYATNITSA_APP_ID));
    Desktop::current().prepareWindows();
}

Application::~Application()
{
    destroyForms();
    s_instance = nullptr;
}

void Application::adoptForm(std::unique_ptr<Form> form)
{
    if (m_forms.empty())
        form->setMainWindow(true);
    m_forms.push_back(std::move(form));
}

void Application::destroyForms()
{
    while (!m_forms.empty())
        m_forms.pop_back();
}

int Application::run()
{
    if (Form *main = mainForm())
        main->show();
    QCoreApplication::exec();
    destroyForms();
    return 0;
}

void Application::invokeHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        showError(QString::fromUtf8(error.what()));
    }
}

void Application::showError(const QString &message)
{
    showErrorBox(message);
}
