#include "listening/translationlanguage.h"

#include <QHash>

namespace {

QString folded(const QString& s)
{
    return s.trimmed().toCaseFolded();
}

// Every language Qt knows, by its own name and by its English name, folded.
const QHash<QString, QLocale::Language>& languageNames()
{
    static const QHash<QString, QLocale::Language> names = [] {
        QHash<QString, QLocale::Language> out;
        const QList<QLocale> all =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& l : all) {
            if (l.language() == QLocale::C)
                continue;
            // The language's own default locale names it first; a regional one keeps it.
            const QLocale base(l.language());
            out.insert(folded(base.nativeLanguageName()), l.language());
            if (!out.contains(folded(l.nativeLanguageName())))
                out.insert(folded(l.nativeLanguageName()), l.language());
            out.insert(folded(QLocale::languageToString(l.language())), l.language());
        }
        // Qt names Chinese by its script ("简体中文"); catalogs name the language.
        for (const char16_t* chinese : {u"中文", u"汉语", u"漢語"})
            out.insert(QString::fromUtf16(chinese), QLocale::Chinese);
        out.remove(QString());
        return out;
    }();
    return names;
}

} // namespace

QLocale translationLanguage(const QString& catalogName)
{
    qsizetype end = catalogName.indexOf(u" - ");
    if (end < 0)
        end = catalogName.indexOf(u'-');
    const QString head = end < 0 ? catalogName : catalogName.left(end);
    if (head.trimmed().isEmpty())
        return QLocale::c();
    const auto found = languageNames().constFind(folded(head));
    if (found == languageNames().constEnd())
        return QLocale::c();
    return QLocale(*found);
}
