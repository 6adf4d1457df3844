#include "controls/iconpurposes.h"

#include <QHash>

QString IconPurposes::of(const QString& iconName) const
{
    static const QHash<QString, const char*> purposes{
        {u"home"_qs, QT_TR_NOOP("Home")},
        {u"back"_qs, QT_TR_NOOP("Back")},
        {u"menu"_qs, QT_TR_NOOP("Menu")},
        {u"previous"_qs, QT_TR_NOOP("Previous chapter")},
        {u"next"_qs, QT_TR_NOOP("Next chapter")},
        {u"book"_qs, QT_TR_NOOP("Books and chapters")},
        {u"bookmark"_qs, QT_TR_NOOP("Bookmark")},
        {u"note"_qs, QT_TR_NOOP("Note")},
        {u"copy"_qs, QT_TR_NOOP("Copy")},
        {u"delete"_qs, QT_TR_NOOP("Delete")},
        {u"edit"_qs, QT_TR_NOOP("Edit")},
        {u"check"_qs, QT_TR_NOOP("Done")},
        {u"import"_qs, QT_TR_NOOP("Import")},
        {u"export"_qs, QT_TR_NOOP("Export")},
        {u"restore"_qs, QT_TR_NOOP("History")},
        {u"search"_qs, QT_TR_NOOP("Search")},
        {u"bible"_qs, QT_TR_NOOP("Bibles")},
    };
    const auto it = purposes.constFind(iconName);
    return it == purposes.constEnd() ? QString() : tr(it.value());
}
