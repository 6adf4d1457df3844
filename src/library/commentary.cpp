#include "library/commentary.h"

#include "library/positionalindex.h"
#include "model/canon.h"

#include <climits>

std::unique_ptr<Commentary> Commentary::load(const QString& path, QString* error)
{
    DocumentBuffer buffer;
    if (!DocumentBuffer::readFile(path, kMaxDocumentBytes, buffer, error))
        return nullptr;
    return parse(std::move(buffer), error);
}

std::unique_ptr<Commentary> Commentary::parse(DocumentBuffer buffer, QString* error)
{
    std::unique_ptr<Commentary> cmty(new Commentary);
    cmty->buffer_ = std::move(buffer);
    pugi::xml_document doc;
    if (!positional::parseInPlace(doc, cmty->buffer_, error))
        return nullptr;
    const pugi::xml_node root = doc.document_element();
    cmty->title_ = QString::fromUtf8(root.attribute("title").value()).trimmed();

    // Entries are gathered per canon chapter, so a chapter the document lacks has none.
    std::vector<std::vector<TextSlot>> perChapter(static_cast<size_t>(canon::kChapterTotal));
    positional::LengthLimit limit(cmty->buffer_, kMaxCommentaryEntryBytes);
    positional::forEachNamed(root, "div", canon::kBookCount, [&](int b, pugi::xml_node book) {
        positional::forEachNamed(book, "chapter", canon::chapterCount(b), [&](int c, pugi::xml_node chapter) {
            auto& list = perChapter[size_t(canon::chapterOrdinal(b, c))];
            positional::forEachNamed(chapter, "verse", INT_MAX, [&](int, pugi::xml_node entry) {
                const positional::FoundSlot found = positional::slotOf(entry, cmty->buffer_, cmty->arena_);
                list.push_back(found.slot);
                limit.add(found);
            });
        });
    });
    if (limit.exceeded()) {
        if (error)
            *error = QStringLiteral("a commentary entry longer than %1 KiB").arg(kMaxCommentaryEntryBytes / 1024);
        return nullptr;
    }
    cmty->chapterStart_.reserve(perChapter.size() + 1);
    for (const auto& list : perChapter) {
        cmty->chapterStart_.push_back(std::uint32_t(cmty->entries_.size()));
        cmty->entries_.insert(cmty->entries_.end(), list.begin(), list.end());
    }
    cmty->chapterStart_.push_back(std::uint32_t(cmty->entries_.size()));
    cmty->entries_.shrink_to_fit();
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
    if (index < 0 || index >= entryCount(book, chapter))
        return {};
    const TextSlot& slot = entries_[chapterStart_[size_t(canon::chapterOrdinal(book, chapter))] + size_t(index)];
    const std::string_view text = positional::view(slot, buffer_, arena_);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

size_t Commentary::memoryBytes() const
{
    return sizeof(*this) + buffer_.size + 1 + arena_.capacity() + size_t(title_.capacity()) * 2
        + chapterStart_.capacity() * sizeof(std::uint32_t) + entries_.capacity() * sizeof(TextSlot);
}
