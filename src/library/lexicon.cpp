/*
 * Indexes the two dictionaries in one pass and looks words up by number. Parsing fills a flat
 * table of text slots per part, five to an entry; a lookup turns a key such as "G26" into a
 * position in that table and only then reads the texts. The slots refer to source_ and arena_, so
 * these must stay unchanged as long as the table is used.
 */
#include "library/lexicon.h"

#include "library/positionalindex.h"

std::unique_ptr<Lexicon> Lexicon::load(const QString& path, QString* error)
{
    DocumentSource source;
    if (!DocumentSource::openFile(path, kMaxDocumentBytes, source, error))
        return nullptr;
    return parse(std::move(source), error);
}

std::unique_ptr<Lexicon> Lexicon::parse(DocumentSource source, QString* error)
{
    std::unique_ptr<Lexicon> lexicon(new Lexicon);
    lexicon->source_ = std::move(source);
    // The limits by level: two parts, kMaxEntries entries in a part, kFields fields in an entry.
    positional::Shape shape{{"part", "entry", "field"},
                            [](int level, int, int) { return level == 0 ? 2 : level == 1 ? kMaxEntries : kFields; },
                            kMaxFieldBytes,
                            QStringLiteral("a lexicon field longer than %1 KiB").arg(kMaxFieldBytes / 1024),
                            nullptr};
    Lexicon* l = lexicon.get();
    const bool read = positional::scan(
        l->source_, shape, l->arena_,
        [l](int part, int entry, int field, const TextSlot& slot) {
            std::vector<TextSlot>& cells = l->cells_[part];
            const size_t at = size_t(entry) * kFields + size_t(field);
            // Grows by whole entries: entry 2, field 3 is cell 13 and makes the table 15 long.
            // count() relies on that multiple, and fields not seen stay empty slots.
            if (cells.size() <= at)
                cells.resize(size_t(entry + 1) * kFields);
            cells[at] = slot;
        },
        nullptr, error);
    if (!read)
        return nullptr;
    for (auto& cells : l->cells_)
        cells.shrink_to_fit();
    l->arena_.shrink_to_fit();
    return lexicon;
}

std::optional<Lexicon::Key> Lexicon::parseKey(QStringView text)
{
    text = text.trimmed();
    if (text.size() < 2)
        return std::nullopt;
    const QChar letter = text.front().toUpper();
    if (letter != u'H' && letter != u'G')
        return std::nullopt;
    qsizetype end = 1;
    int number = 0;
    // Takes at most six digits, leading zeros included, so number cannot overflow. In "H1234567"
    // the seventh digit is left over and, being no letter, refuses the key.
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9' && end <= 6)
        number = number * 10 + (text[end++].unicode() - u'0');
    // One letter may follow: the dictionaries' variants ("H1254a") are the same entry.
    const bool rest = end == text.size() || (end + 1 == text.size() && text[end].isLetter());
    // The test for end catches "Ha", whose letter would otherwise pass as a variant with no
    // number.
    if (end == 1 || !rest || number < 1 || number > kMaxEntries)
        return std::nullopt;
    return Key{letter == u'H' ? Hebrew : Greek, number};
}

std::optional<LexiconEntry> Lexicon::entry(QStringView key) const
{
    const std::optional<Key> k = parseKey(key);
    return k ? entry(*k) : std::nullopt;
}

std::optional<LexiconEntry> Lexicon::entry(Key key) const
{
    if (key.number < 1 || key.number > count(key.part))
        return std::nullopt;
    // Number 26 is entry 25 and starts at cell 125. The range check above must come first, as
    // nothing here checks bounds.
    const TextSlot* fields = cells_[key.part].data() + size_t(key.number - 1) * kFields;
    auto field = [&](int i) { return positional::stringOf(fields[i], source_, arena_); };
    LexiconEntry e;
    e.word = field(0);
    // A gap in the numbering has empty slots, so the missing word tells it from a real entry.
    if (e.word.isEmpty())
        return std::nullopt;
    e.number = (key.part == Hebrew ? u'H' : u'G') + QString::number(key.number);
    e.transliteration = field(1);
    e.pronunciation = field(2);
    e.definition = field(3);
    // The renderings are stored one to a line; blank lines are dropped.
    e.usage = field(4).split(u'\n', Qt::SkipEmptyParts);
    return e;
}

int Lexicon::count(Part part) const
{
    return int(cells_[part].size() / kFields);
}

size_t Lexicon::memoryBytes() const
{
    return sizeof(*this) + source_.heldBytes() + arena_.capacity()
        + (cells_[0].capacity() + cells_[1].capacity()) * sizeof(TextSlot);
}
