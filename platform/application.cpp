// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "application.h"

#include "applicationtitle.h"
#include "errormessage.h"
#include "fontsubstitutes.h"
#include "labelaccessible.h"
#include "form.h"

#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QStyle>
#include <QStyleFactory>

#include <sys/prctl.h>

Application::Application()
    : m_title(applicationTitle(QCoreApplication::applicationFilePath()))
    , m_shellOpener(std::make_unique<ShellOpener>())
{
    Q_ASSERT(qApp && !s_instance);
    s_instance = this;
    // The classic look: the Windows style with its own palette, whatever
    // theme the desktop has.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(11);
    QApplication::setFont(font);
    // Told the format and not to guess it, the reader takes Qt's own XPM
    // reader; guessing, it would load every image plugin to ask it first.
    QImageReader icon(QStringLiteral(":/icon.xpm"), "xpm");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    QApplication::setQuitOnLastWindowClosed(false);
    // The kernel may let a sleep of this thread run on by its timer slack,
    // 50 microseconds unless told otherwise, to wake it together with other
    // timers; the exercise cycle's tick and wait want their times exactly.
    // This changes when the thread wakes, not how often.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // Labels are our own widgets; tell assistive technology what they are.
    LabelAccessible::install();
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
    if (m_forms.empty()) {
        form->setMainWindow(true);
        form->installEventFilter(this);
    }
    m_forms.push_back(std::move(form));
}

void Application::destroyForms()
{
    m_hiddenWithMainForm.clear();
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

bool Application::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainForm() && event->type() == QEvent::WindowStateChange)
        mainFormStateChanged();
    return QObject::eventFilter(watched, event);
}

void Application::mainFormStateChanged()
{
    // Minimising the main window minimises the whole program: the other
    // windows leave the screen with it and come back when it is restored.
    if (mainForm()->isMinimized()) {
        for (const std::unique_ptr<Form> &form : m_forms) {
            if (form.get() != mainForm() && form->isVisible()) {
                form->hide();
                m_hiddenWithMainForm.push_back(form.get());
            }
        }
    } else {
        for (Form *form : std::exchange(m_hiddenWithMainForm, {}))
            form->showInFront();
        mainForm()->activateWindow();
    }
}
