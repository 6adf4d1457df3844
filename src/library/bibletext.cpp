/*
 * Reads a translation into a flat table with one slot per canon verse, and builds a verse's string
 * only when it is asked for. load() opens the file, has parse() fill the table, then adds the
 * study data. Slots are read together with source_ and arena_, so the three must stay together.
 */
#include "library/bibletext.h"

#include "library/positionalindex.h"
#include "model/canon.h"

#include <QLoggingCategory>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcStudy)

std::unique_ptr<BibleText> BibleText::load(const QString& path, QString* error)
{
    DocumentSource source;
    if (!DocumentSource::openFile(path, kMaxDocumentBytes, source, error))
        return nullptr;
    std::unique_ptr<BibleText> text = parse(std::move(source), error);
    if (text) {
        // A damaged companion costs the study data only.
        QString studyError;
        text->study_ = StudyData::load(StudyData::companionPath(path), &studyError);
        if (!studyError.isEmpty())
            qCWarning(lcStudy) << "study data of" << path << "unreadable:" << studyError;
    }
    return text;
}

std::unique_ptr<BibleText> BibleText::parse(DocumentSource source, QString* error)
{
    std::unique_ptr<BibleText> text(new BibleText);
    text->source_ = std::move(source);
    // Sized in full before the scan, so the raw pointer taken below stays valid and a verse the
    // document lacks keeps its default slot.
    text->slots_.assign(size_t(canon::kVerseTotal), TextSlot{});
    const auto& counts = canon::verseCounts();
    positional::Shape shape{{"b", "c", "v"},
                            [&counts](int level, int b, int c) {
                                // The limit at each level: books in the canon, then chapters in
                                // book b, then verses in chapter c of that book.
                                return level == 0 ? canon::kBookCount
                                    : level == 1  ? int(counts[size_t(b)].size())
                                                  : counts[size_t(b)][size_t(c)];
                            },
                            kMaxVerseBytes,
                            QStringLiteral("a verse longer than %1 KiB").arg(kMaxVerseBytes / 1024)};
    TextSlot* verses = text->slots_.data();
    const bool read = positional::scan(
        text->source_, shape, text->arena_,
        [verses](int b, int c, int v, const TextSlot& slot) { verses[canon::verseOrdinal(b, c, v)] = slot; }, nullptr,
        error);
    // A failed scan discards the verses already read; callers get a whole text or null.
    if (!read)
        return nullptr;
    text->arena_.shrink_to_fit();
    return text;
}

QString BibleText::verse(int book, int chapter, int verse) const
{
    // The table is indexed without a bounds check, so a position outside the canon must be turned
    // away first.
    if (!canon::isValidVerse(book, chapter, verse))
        return {};
    return positional::stringOf(slots_[size_t(canon::verseOrdinal(book, chapter, verse))], source_, arena_);
}

int BibleText::nonEmptyVerseCount() const
{
    return int(std::count_if(slots_.begin(), slots_.end(), [](const TextSlot& s) { return s.offset != TextSlot::kEmpty; }));
}

size_t BibleText::memoryBytes() const
{
    return sizeof(*this) + source_.heldBytes() + arena_.capacity() + slots_.capacity() * sizeof(TextSlot);
}
