/*
 * Takes the reading position from Global, packs it into a variant map for the screen and back, and
 * works out the neighbouring chapters. Nothing here changes Global; a caller has to apply the
 * place returned.
 */
#include "views/reader/readingplace.h"

#include "model/canon.h"
#include "model/global.h"

ReadingPlace ReadingPlace::current()
{
    return ReadingPlace{Global::currentTab, Global::currentBook, Global::currentCh};
}

ReadingPlace ReadingPlace::fromVariant(const QVariant& place)
{
    if (!place.isValid() || place.isNull())
        return current();
    const QVariantMap given = place.toMap();
    // A key absent from the map reads as 0.
    return ReadingPlace{given.value(u"tab"_qs).toInt(), given.value(u"book"_qs).toInt(),
                        given.value(u"chapter"_qs).toInt()};
}

QVariant ReadingPlace::toVariant() const
{
    return QVariantMap{{u"tab"_qs, tab}, {u"book"_qs, book}, {u"chapter"_qs, chapter}};
}

QVariant ReadingPlace::currentWithOffset()
{
    QVariantMap here = current().toVariant().toMap();
    here.insert(u"offset"_qs, Global::scroller1pos);
    return here;
}

std::optional<ReadingPlace> ReadingPlace::previousChapter()
{
    if (Global::currentCh > 0)
        return ReadingPlace{0, Global::currentBook, Global::currentCh - 1};
    // From a book's first chapter, back to the last of the book before: with 50 chapters there,
    // index 49.
    if (Global::currentBook > 0)
        return ReadingPlace{0, Global::currentBook - 1, canon::chapterCount(Global::currentBook - 1) - 1};
    return std::nullopt;
}

std::optional<ReadingPlace> ReadingPlace::nextChapter()
{
    // The last chapter's index is the count less one, so of 50 chapters index 48 still steps
    // within the book and 49 goes on to the next.
    if (Global::currentCh < canon::chapterCount(Global::currentBook) - 1)
        return ReadingPlace{0, Global::currentBook, Global::currentCh + 1};
    if (Global::currentBook < canon::kBookCount - 1)
        return ReadingPlace{0, Global::currentBook + 1, 0};
    return std::nullopt;
}
