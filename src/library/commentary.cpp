/*
 * Keeps a commentary as one flat list of slots in canon chapter order, with a table of where each
 * chapter starts. parse() gathers the slots by chapter during the scan and then joins them;
 * entryCount() subtracts neighbouring starts, and entry() adds its index to one. Text becomes a
 * string only in entry(), so source_ and arena_ must stay with the slots.
 */
#include "library/commentary.h"

#include "library/positionalindex.h"
#include "model/canon.h"

#include <climits>

std::unique_ptr<Commentary> Commentary::load(const QString& path, QString* error)
{
    DocumentSource source;
    if (!DocumentSource::openFile(path, kMaxDocumentBytes, source, error))
        return nullptr;
    return parse(std::move(source), error);
}

std::unique_ptr<Commentary> Commentary::parse(DocumentSource source, QString* error)
{
    std::unique_ptr<Commentary> cmty(new Commentary);
    cmty->source_ = std::move(source);
    // Entries are gathered per canon chapter, so a chapter the document lacks has none.
    std::vector<std::vector<TextSlot>> perChapter(static_cast<size_t>(canon::kChapterTotal));
    positional::Shape shape{{"div", "chapter", "verse"},
                            [](int level, int b, int) {
                                // Books and chapters are bounded by the canon, but a chapter may
                                // hold any number of entries.
                                return level == 0 ? canon::kBookCount : level == 1 ? canon::chapterCount(b) : INT_MAX;
                            },
                            kMaxCommentaryEntryBytes,
                            QStringLiteral("a commentary entry longer than %1 KiB").arg(kMaxCommentaryEntryBytes / 1024),
                            "title"};
    QString title;
    const bool read = positional::scan(
        cmty->source_, shape, cmty->arena_,
        [&perChapter](int b, int c, int, const TextSlot& slot) {
            // The entry's own position is ignored; appending keeps the order in which the scan
            // delivers them.
            perChapter[size_t(canon::chapterOrdinal(b, c))].push_back(slot);
        },
        &title, error);
    if (!read)
        return nullptr;
    cmty->title_ = title.trimmed();
    cmty->chapterStart_.reserve(perChapter.size() + 1);
    // Chapters with 3, 0 and 2 entries give the starts 0, 3, 3 and a final 5, so the empty one
    // counts 3 - 3 = 0.
    for (const auto& list : perChapter) {
        cmty->chapterStart_.push_back(std::uint32_t(cmty->entries_.size()));
        cmty->entries_.insert(cmty->entries_.end(), list.begin(), list.end());
    }
    // Without this last value, entryCount() would read past the table for the final chapter.
    cmty->chapterStart_.push_back(std::uint32_t(cmty->entries_.size()));
    cmty->entries_.shrink_to_fit();
    cmty->arena_.shrink_to_fit();
    return cmty;
}

int Commentary::entryCount(int book, int chapter) const
{
    if (!canon::isValidChapter(book, chapter))
        return 0;
    const size_t c = size_t(canon::chapterOrdinal(book, chapter));
    return int(chapterStart_[c + 1] - chapterStart_[c]);
}

QString Commentary::entry(int book, int chapter, int index) const
{
    // entryCount() is 0 for an invalid chapter, so this test also guards the ordinal below.
    if (index < 0 || index >= entryCount(book, chapter))
        return {};
    const TextSlot& slot = entries_[chapterStart_[size_t(canon::chapterOrdinal(book, chapter))] + size_t(index)];
    return positional::stringOf(slot, source_, arena_);
}

size_t Commentary::memoryBytes() const
{
    // The title counts double because QString holds two-byte UTF-16 units.
    return sizeof(*this) + source_.heldBytes() + arena_.capacity() + size_t(title_.capacity()) * 2
        + chapterStart_.capacity() * sizeof(std::uint32_t) + entries_.capacity() * sizeof(TextSlot);
}
