#include "controls/iconpurposes.h"

#include "platform/assets.h"
#include "platform/files.h"

#include <QHash>
#include <QImageReader>
#include <cstring>
#include <pugixml.hpp>

namespace {
// Our icons are a few KiB; anything far larger is not one of them.
constexpr qint64 kMaxIconBytes = 1 << 20;

// The whole file is well-formed markup with an svg root: a missing or foreign file fails,
// and so does one cut short, even where its closing tag survived. Much cheaper than
// decoding it, which the button does afterwards anyway.
bool looksWhole(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, kMaxIconBytes);
    if (!bytes)
        return false;
    pugi::xml_document doc;
    if (!doc.load_buffer(bytes->constData(), size_t(bytes->size()), pugi::parse_minimal))
        return false;
    const char* root = doc.document_element().name();
    const char* colon = std::strrchr(root, ':');
    return std::strcmp(colon ? colon + 1 : root, "svg") == 0;
}
// A file's answer is worked out once and holds for the whole run.
template <typename Check>
bool rememberedCheck(const QString& path, Check check)
{
    static QHash<QString, bool> known;
    auto it = known.constFind(path);
    if (it == known.constEnd())
        it = known.insert(path, check(path));
    return it.value();
}
} // namespace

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
        {u"listen"_qs, QT_TR_NOOP("Listen")},
        {u"play"_qs, QT_TR_NOOP("Resume")},
        {u"pause"_qs, QT_TR_NOOP("Pause")},
        {u"stop"_qs, QT_TR_NOOP("Stop")},
        {u"previous-verse"_qs, QT_TR_NOOP("Previous verse")},
        {u"next-verse"_qs, QT_TR_NOOP("Next verse")},
        {u"folder"_qs, QT_TR_NOOP("Choose a folder")},
    };
    const auto it = purposes.constFind(iconName);
    return it == purposes.constEnd() ? QString() : tr(it.value());
}

bool IconPurposes::drawable(const QString& iconName) const
{
    const Assets* assets = Assets::current();
    if (!assets || iconName.isEmpty())
        return true;
    return rememberedCheck(assets->path(u"assets/icons/"_qs + iconName + u".svg"_qs), looksWhole);
}

bool IconPurposes::pictureDrawable(const QUrl& source) const
{
    if (source.isEmpty())
        return false;
    // Only files are checked; a picture from elsewhere answers for itself.
    if (!source.isLocalFile())
        return true;
    return rememberedCheck(source.toLocalFile(), [](const QString& path) { return !QImageReader(path).read().isNull(); });
}

QString IconPurposes::inWords(const QString& iconName) const
{
    // The small buttons get a sign a word would not fit in.
    static const QHash<QString, const char16_t*> signs{
        {u"checkbox-checked"_qs, u"\u2611"}, {u"checkbox-unchecked"_qs, u"\u2610"}, {u"back"_qs, u"\u2190"},
        {u"home"_qs, u"\u2302"},             {u"menu"_qs, u"\u2261"},               {u"previous"_qs, u"\u2039"},
        {u"next"_qs, u"\u203a"},
        // The verse marks under a verse number: a flag for a bookmark, a pencil for a note.
        {u"mark-bookmark"_qs, u"\u2691"}, {u"mark-note"_qs, u"\u270e"}, {u"mark-both"_qs, u"\u2691\u270e"},
    };
    const auto sign = signs.constFind(iconName);
    return sign == signs.constEnd() ? of(iconName) : QString::fromUtf16(sign.value());
}
