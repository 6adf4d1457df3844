#include "library/bibletext.h"

#include "library/positionalindex.h"
#include "model/canon.h"

#include <algorithm>

std::unique_ptr<BibleText> BibleText::load(const QString& path, QString* error)
{
    DocumentBuffer buffer;
    if (!DocumentBuffer::readFile(path, kMaxDocumentBytes, buffer, error))
        return nullptr;
    return parse(std::move(buffer), error);
}

std::unique_ptr<BibleText> BibleText::parse(DocumentBuffer buffer, QString* error)
{
    std::unique_ptr<BibleText> text(new BibleText);
    text->buffer_ = std::move(buffer);
    text->slots_.assign(size_t(canon::kVerseTotal), TextSlot{});
    // The tree lives only while the index is built; the texts stay in the buffer.
    pugi::xml_document doc;
    if (!positional::parseInPlace(doc, text->buffer_, error))
        return nullptr;
    const auto& counts = canon::verseCounts();
    positional::LengthLimit limit(text->buffer_, kMaxVerseBytes);
    positional::forEachNamed(doc.document_element(), "b", canon::kBookCount, [&](int b, pugi::xml_node book) {
        const auto& chapters = counts[size_t(b)];
        positional::forEachNamed(book, "c", int(chapters.size()), [&](int c, pugi::xml_node chapter) {
            TextSlot* row = &text->slots_[size_t(canon::verseOrdinal(b, c, 0))];
            positional::forEachNamed(chapter, "v", chapters[size_t(c)], [&](int v, pugi::xml_node verse) {
                const positional::FoundSlot found = positional::slotOf(verse, text->buffer_, text->arena_);
                row[v] = found.slot;
                limit.add(found);
            });
        });
    });
    if (limit.exceeded()) {
        if (error)
            *error = QStringLiteral("a verse longer than %1 KiB").arg(kMaxVerseBytes / 1024);
        return nullptr;
    }
    return text;
}

std::string_view BibleText::verseUtf8(int book, int chapter, int verse) const
{
    if (!canon::isValidVerse(book, chapter, verse))
        return {};
    return positional::view(slots_[size_t(canon::verseOrdinal(book, chapter, verse))], buffer_, arena_);
}

QString BibleText::verse(int book, int chapter, int verse) const
{
    const std::string_view text = verseUtf8(book, chapter, verse);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

int BibleText::nonEmptyVerseCount() const
{
    return int(std::count_if(slots_.begin(), slots_.end(), [](const TextSlot& s) { return s.offset != TextSlot::kEmpty; }));
}

size_t BibleText::memoryBytes() const
{
    return sizeof(*this) + buffer_.size + 1 + arena_.capacity() + slots_.capacity() * sizeof(TextSlot);
}
