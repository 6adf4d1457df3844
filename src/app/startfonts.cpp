#include "app/startfonts.h"

#include "app/applog.h"
#include "platform/files.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQuickItem>
#include <QSet>
#include <QVariant>

namespace startfonts {

namespace {
constexpr qint64 kMaxFileBytes = 16 * 1024;
}

QStringList read(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, kMaxFileBytes);
    if (!bytes)
        return {};
    QStringList descriptions = QString::fromUtf8(*bytes).split(u'\n', Qt::SkipEmptyParts);
    if (descriptions.size() > kMaxFonts)
        descriptions.resize(kMaxFonts);
    return descriptions;
}

void warm(const QString& description)
{
    QFont font;
    if (!font.fromString(description))
        return;
    // A metric makes the font's engine: fontconfig's match and the FreeType face. Measuring
    // characters here as well would load advances the first texts may never use.
    QFontMetricsF(font).ascent();
}

QStringList inUse(QQuickItem* root)
{
    QStringList found;
    QSet<QString> seen;
    // An explicit stack in place of recursion. A null root is skipped in the loop and gives an
    // empty list.
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeLast();
        if (!item)
            continue;
        // Looked up by name, so no item type has to be known here; an item without the property
        // gives an invalid variant, which fails the type test.
        const QVariant font = item->property("font");
        if (font.metaType() == QMetaType::fromType<QFont>()) {
            const QString description = font.value<QFont>().toString();
            if (!seen.contains(description)) {
                seen.insert(description);
                found << description;
            }
        }
        pending << item->childItems();
    }
    return found;
}

bool write(const QString& path, const QStringList& descriptions, QString* error)
{
    return files::writeAtomically(path, descriptions.mid(0, kMaxFonts).join(u'\n').toUtf8() + '\n', error);
}

void ThisRun::ready(const std::function<void()>& between)
{
    readied_ = read(path_);
    for (const QString& font : std::as_const(readied_)) {
        warm(font);
        between();
    }
    // The application's own font too: no label shows it, but a title that shrinks to fit
    // starts from it.
    warm(QGuiApplication::font().toString());
}

void ThisRun::remember(QQuickItem* root)
{
    if (remembered_ || !root)
        return;
    remembered_ = true;
    // The home screen stays beneath the reader, so both are walked.
    const QStringList fonts = inUse(root);
    auto asSet = [](const QStringList& list) { return QSet<QString>(list.cbegin(), list.cend()); };
    if (fonts.isEmpty() || asSet(fonts) == asSet(readied_))
        return;
    QString error;
    if (!write(path_, fonts, &error))
        qCInfo(lcApp) << "the fonts for the next start are not kept:" << error;
}

} // namespace startfonts
