#pragma once

#include <QList>
#include <QQuickItem>
#include <QString>

// Items of the visual tree by objectName, depth first. Rows made by a Repeater are visual
// children but not QObject children, so QObject::findChild does not see them.
namespace itemlookup {

inline void collect(QQuickItem* root, const QString& name, QList<QQuickItem*>& found, bool firstOnly)
{
    if (!root || (firstOnly && !found.isEmpty()))
        return;
    if (root->objectName() == name)
        found << root;
    for (QQuickItem* child : root->childItems())
        collect(child, name, found, firstOnly);
}

inline QList<QQuickItem*> all(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    collect(root, name, found, false);
    return found;
}

inline QQuickItem* first(QQuickItem* root, const QString& name)
{
    QList<QQuickItem*> found;
    collect(root, name, found, true);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace itemlookup
