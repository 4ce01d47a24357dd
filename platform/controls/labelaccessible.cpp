// SPDX-FileCopyrightText: 2026 Mayatnitsa project team
// SPDX-License-Identifier: MIT

#include "platform/controls/labelaccessible.h"

#include "platform/controls/editfieldaccessible.h"
#include "platform/controls/label.h"
#include "platform/controls/linklabel.h"
#include "platform/controls/memo.h"
#include "platform/controls/memoaccessible.h"
#include "platform/controls/spinedit.h"
#include "platform/controls/spineditaccessible.h"
#include "platform/core/acceleratortext.h"

namespace {

// Whether `object` is one of our top-level windows: a widget of a class of
// our own, derived from QWidget through classes Qt has no interface for,
// that is a window. A plain QWidget is left to Qt, and so is a widget being
// destroyed, which by then is only a QWidget and which Qt keeps out of its
// cache of interfaces.
bool isOwnTopLevelWindow(QObject *object)
{
    return object->isWidgetType() && object->metaObject() != &QWidget::staticMetaObject && static_cast<QWidget *>(object)->isWindow();
}

// Qt's own interfaces serve our buttons. It does not know our labels, it
// would take our windows, plain widgets, for panels inside some other
// window, its line edit's text loses its last character to a screen reader
// (see EditFieldAccessible), and a screen reader finds no word in its plain
// text edit where the caret stops (see MemoAccessible). Qt asks for the most
// derived class first, so a spin edit is found before the edit field it is.
// A window of ours reaches QWidget unanswered; there this factory, installed
// after Qt's and so asked before it, makes it a window.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("SpinEdit"))
        return new SpinEditAccessible(static_cast<SpinEdit *>(object));
    if (className == QLatin1String("EditField"))
        return new EditFieldAccessible(static_cast<EditField *>(object));
    if (className == QLatin1String("Memo"))
        return new MemoAccessible(static_cast<Memo *>(object));
    if (className == QLatin1String("Label") || className == QLatin1String("LinkLabel"))
        return new LabelAccessible(static_cast<Label *>(object));
    if (className == QLatin1String("QWidget") && isOwnTopLevelWindow(object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    return nullptr;
}

QString shownText(const Label *label)
{
    return AcceleratorText::parse(label->text()).shown;
}

} // namespace

LabelAccessible::LabelAccessible(Label *label)
    : QAccessibleWidget(label, qobject_cast<LinkLabel *>(label) ? QAccessible::Link : QAccessible::StaticText)
{
}

void LabelAccessible::install()
{
    static const bool installed = (QAccessible::installFactory(createInterface), true);
    Q_UNUSED(installed);
}

void LabelAccessible::labelField(QWidget *field, Label *label)
{
    const QString text = shownText(label).trimmed();
    const QString before = field->accessibleName();
    field->setAccessibleName(before.isEmpty() ? text : before + u' ' + text);
    if (auto *interface = dynamic_cast<LabelAccessible *>(QAccessible::queryAccessibleInterface(label)))
        interface->m_labelled.append(field);
}

void LabelAccessible::describeField(QWidget *field, const Label *label)
{
    field->setAccessibleDescription(shownText(label).trimmed());
}

Label *LabelAccessible::label() const
{
    return static_cast<Label *>(widget());
}

bool LabelAccessible::isLink() const
{
    return role() == QAccessible::Link;
}

QString LabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name)
        return widget()->accessibleName().isEmpty() ? shownText(label()) : widget()->accessibleName();
    return QAccessibleWidget::text(t);
}

QAccessible::State LabelAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = isLink();
    return state;
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> LabelAccessible::relations(QAccessible::Relation match) const
{
    auto result = QAccessibleWidget::relations(match);
    if (match & QAccessible::Labelled) {
        for (const QPointer<QWidget> &field : m_labelled) {
            if (field)
                result.append({QAccessible::queryAccessibleInterface(field), QAccessible::Labelled});
        }
    }
    return result;
}

QStringList LabelAccessible::actionNames() const
{
    // A link opens with a click; the same is offered to assistive technology.
    return isLink() ? QStringList{pressAction()} : QAccessibleWidget::actionNames();
}

void LabelAccessible::doAction(const QString &actionName)
{
    if (isLink() && actionName == pressAction())
        emit label()->clicked();
    else
        QAccessibleWidget::doAction(actionName);
}
