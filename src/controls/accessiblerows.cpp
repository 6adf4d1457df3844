/*
 * Gives a row its accessible role and name at run time, writing QML's Accessible attached
 * properties through QQmlProperty.
 */
#include "controls/accessiblerows.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlProperty>

bool AccessibleRows::active() const
{
    return QAccessible::isActive();
}

void AccessibleRows::describe(QQuickItem* row, int role, const QString& name) const
{
    if (!row)
        return;
    // An attached property name such as Accessible.role is resolved through the imports of the
    // row's context.
    QQmlContext* context = qmlContext(row);
    QQmlProperty(row, u"Accessible.role"_qs, context).write(role);
    QQmlProperty named(row, u"Accessible.name"_qs, context);
    named.write(name);
    // The attached object that the properties live on carries the press action.
    if (QObject* attached = named.object())
        QObject::connect(attached, SIGNAL(pressAction()), row, SIGNAL(pressedByReader()), Qt::UniqueConnection);
}
