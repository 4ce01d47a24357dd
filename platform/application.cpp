// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "application.h"

#include "accessibilityupdates.h"
#include "applicationtitle.h"
#include "errormessage.h"
#include "labelaccessible.h"
#include "form.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>

namespace {

// The program's icon, an XPM image, which is C source: compiled in, it
// becomes a picture without Qt's image reader, which would first look
// through the image plugins installed.
#include "resources/icon.xpm"

} // namespace

Application::Application()
    : m_title(applicationTitle(QCoreApplication::applicationFilePath()))
    , m_urlOpener(std::make_unique<UrlOpener>())
{
    Q_ASSERT(qApp && !s_instance);
    s_instance = this;
    QApplication::setWindowIcon(QIcon(QPixmap(icon)));
    QApplication::setQuitOnLastWindowClosed(false);
    // Labels are our own widgets; tell assistive technology what they are.
    LabelAccessible::install();
    AccessibilityUpdates::install();
    QCoreApplication::setApplicationName(m_title);
    // The desktop entry's name, which Wayland takes as the app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(MAYATNITSA_APP_ID));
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
    QMessageBox box(QMessageBox::Critical, m_title, errorMessageText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
