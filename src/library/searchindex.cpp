/*
 * Turns a text into a word index and answers queries from it. Verses and queries go through the
 * same splitter, forEachWord, so both fold case and accents alike and words can be compared by id.
 * Each word has an ascending list of the verses that hold it, and each verse a run of tokens in
 * reading order. A search takes its candidates from the shortest list and then checks each term
 * against the verse's tokens. Verses are known by ordinal until a hit is made, when places() gives
 * book, chapter and verse.
 */
#include "library/searchindex.h"

#include "library/bibletext.h"
#include "model/canon.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <unordered_map>

// Maps a folded word to its id, which is also its index in postings_.
struct SearchIndex::WordTable {
    QHash<QString, std::uint32_t> ids;
};

namespace {

bool isMark(char32_t c)
{
    const auto cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

// Scripts written without spaces between words: every character stands as a word.
bool isUnspaced(char32_t c)
{
    const auto script = QChar::script(c);
    return script == QChar::Script_Han || script == QChar::Script_Hiragana || script == QChar::Script_Katakana
        || script == QChar::Script_Hangul;
}

void appendFolded(char32_t c, QString& out);

// One character without its accents, in its case-folded form; cached, since a text in a
// non-Latin script sends every character here.
const QString& foldedChar(char32_t c)
{
    static std::unordered_map<char32_t, QString> cache;
    auto it = cache.find(c);
    if (it != cache.end())
        return it->second;
    QString folded;
    // An accented capital E decomposes into E and a mark; the mark is dropped and E folds to "e".
    // A ligature of f and i becomes "fi". Unspaced scripts are left whole, so a kana with a
    // voicing mark stays distinct from the plain one.
    if (QChar::decompositionTag(c) != QChar::NoDecomposition && !isUnspaced(c)) {
        const QString parts = QChar::decomposition(c);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            char32_t p = parts.at(i).unicode();
            if (parts.at(i).isHighSurrogate() && i + 1 < parts.size()) {
                p = QChar::surrogateToUcs4(parts.at(i), parts.at(i + 1));
                ++i;
            }
            if (!isMark(p) && QChar::isLetterOrNumber(p))
                appendFolded(p, folded);
        }
    } else {
        const char32_t lower = QChar::toCaseFolded(c);
        folded = QString::fromUcs4(&lower, 1);
    }
    // Elements of an unordered_map stay where they are when it grows, so the returned reference
    // survives later insertions.
    return cache.emplace(c, std::move(folded)).first->second;
}

void appendFolded(char32_t c, QString& out)
{
    if (c < 128) {
        out += QChar(char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c));
        return;
    }
    out += foldedChar(c);
}

// Calls f(folded word, start, length) for every word of `s`, positions in UTF-16 units.
template <typename F>
void forEachWord(const QString& s, F&& f)
{
    // "Don't go" gives don at 0 with length 3, t at 4 with length 1 and go at 6 with length 2.
    // Positions refer to s, not to the folded word, whose length may differ. word is reused, so f
    // must copy it to keep it.
    QString word;
    int start = -1;
    int end = 0;
    auto flush = [&] {
        // A character may fold to nothing, so a word that was started can still be empty; it is
        // dropped.
        if (start >= 0 && !word.isEmpty())
            f(word, start, end - start);
        word.clear();
        start = -1;
    };
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        char32_t c = s.at(i).unicode();
        int len = 1;
        if (s.at(i).isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s.at(i), s.at(i + 1));
            len = 2;
        }
        if (c < 128) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                if (start < 0)
                    start = i;
                appendFolded(c, word);
                end = i + len;
            } else {
                flush();
            }
        } else if (isMark(c)) {
            // Points and accents written apart belong to the word they sit on.
            if (start >= 0)
                end = i + len;
        } else if (isUnspaced(c)) {
            // Ends a word already running before this character becomes one of its own. A run of
            // such characters in a query is thus a phrase of one-character words.
            flush();
            start = i;
            end = i + len;
            appendFolded(c, word);
            flush();
        } else if (QChar::isLetterOrNumber(c)) {
            if (start < 0)
                start = i;
            appendFolded(c, word);
            end = i + len;
        } else {
            flush();
        }
        i += len;
    }
    flush();
}

struct Place {
    std::uint8_t book;
    std::uint8_t chapter;
    std::uint8_t verse;
};

// A verse's position here must equal its canon ordinal, since find uses the one to look up the
// other; the loops therefore go by book, chapter and verse.
const std::vector<Place>& places()
{
    static const std::vector<Place> table = [] {
        std::vector<Place> t;
        t.reserve(size_t(canon::kVerseTotal));
        for (int b = 0; b < canon::kBookCount; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                for (int v = 0; v < canon::verseCount(b, c); ++v)
                    t.push_back({std::uint8_t(b), std::uint8_t(c), std::uint8_t(v)});
        return t;
    }();
    return table;
}

} // namespace

// Separators vanish and the words run together: "Don't" gives "dont".
QString SearchIndex::fold(const QString& word)
{
    QString out;
    forEachWord(word, [&](const QString& w, int, int) { out += w; });
    return out;
}

QList<QStringList> SearchIndex::parseQuery(const QString& query)
{
    QList<QStringList> terms;
    auto addTerm = [&](const QString& text) {
        QStringList words;
        forEachWord(text, [&](const QString& w, int, int) { words << w; });
        if (!words.isEmpty())
            terms << words;
    };
    // Quoted parts are phrases; outside them every space-separated chunk is a term of its own.
    const QStringList parts = query.split(u'"');
    // Splitting at quotes leaves the quoted parts at odd positions: in "the beginning" god, with
    // the middle words quoted, gives the terms [in], [the, beginning], [god]. After an unclosed
    // quote the rest is one phrase. An unquoted don't is also a two-word term, don followed by t.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 1) {
            addTerm(parts.at(i));
            continue;
        }
        for (const QString& chunk : parts.at(i).split(u' ', Qt::SkipEmptyParts))
            addTerm(chunk);
    }
    return terms;
}

std::shared_ptr<const SearchIndex> SearchIndex::build(const BibleText& text)
{
    auto index = std::shared_ptr<SearchIndex>(new SearchIndex);
    index->words_ = std::make_shared<WordTable>();
    auto& ids = index->words_->ids;
    index->verseFirstToken_.reserve(size_t(canon::kVerseTotal) + 1);
    index->tokens_.reserve(900000);
    text.forEachVerse([&](int at, const QString& verse) {
        const auto ordinal = std::uint32_t(at);
        // Pushed even for a verse skipped below, so that an entry's position equals the verse's
        // ordinal. This relies on verses arriving once each, in ordinal order from 0.
        index->verseFirstToken_.push_back(std::uint32_t(index->tokens_.size()));
        if (verse.size() > 0xffff)
            return; // positions are kept in 16 bits; no real verse comes near
        forEachWord(verse, [&](const QString& w, int start, int length) {
            auto it = ids.constFind(w);
            std::uint32_t id;
            if (it == ids.constEnd()) {
                // Ids count up from 0 by first appearance, which keeps them in step with
                // postings_.
                id = std::uint32_t(index->postings_.size());
                ids.insert(w, id);
                index->postings_.emplace_back();
            } else {
                id = it.value();
            }
            auto& posting = index->postings_[id];
            // A word used twice in a verse lists it once, and the list stays ascending, as
            // lower_bound in find requires.
            if (posting.empty() || posting.back() != ordinal)
                posting.push_back(ordinal);
            index->tokens_.push_back({id, std::uint16_t(start), std::uint16_t(length)});
        });
    });
    // An end mark, so that the last verse too runs from its own entry to the next one.
    index->verseFirstToken_.push_back(std::uint32_t(index->tokens_.size()));
    index->tokens_.shrink_to_fit();
    return index;
}

std::shared_ptr<const SearchIndex> SearchIndex::of(const std::shared_ptr<const BibleText>& text)
{
    // Keyed by the text object; an entry goes when its text is unloaded.
    static std::map<const BibleText*, std::pair<std::weak_ptr<const BibleText>, std::shared_ptr<const SearchIndex>>> cache;
    if (!text)
        return nullptr;
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.first.expired() ? cache.erase(it) : std::next(it);
    auto& entry = cache[text.get()];
    // A new text can get the address of a freed one, so the key alone is not enough; lock() tells
    // whether the entry was made for this very object.
    if (!entry.second || entry.first.lock() != text)
        entry = {text, build(*text)};
    return entry.second;
}

std::vector<SearchIndex::Hit> SearchIndex::find(const QString& query, Scope scope, int book) const
{
    std::vector<Hit> hits;
    const QList<QStringList> terms = parseQuery(query);
    if (terms.isEmpty())
        return hits;
    std::vector<std::vector<std::uint32_t>> termIds;
    const std::vector<std::uint32_t>* rarest = nullptr;
    for (const QStringList& term : terms) {
        std::vector<std::uint32_t> ids;
        for (const QString& w : term) {
            auto it = words_->ids.constFind(w);
            if (it == words_->ids.constEnd())
                return hits; // a word the text never uses: nothing can match
            ids.push_back(it.value());
            const auto& posting = postings_[it.value()];
            // A hit must hold every word, so the shortest list bounds the candidates. Terms and
            // their words are not empty here, so rarest is set once the loops end.
            if (!rarest || posting.size() < rarest->size())
                rarest = &posting;
        }
        termIds.push_back(std::move(ids));
    }

    // Ordinals from low up to, but not including, high are searched; the last book ends at the
    // verse total.
    std::uint32_t low = 0;
    std::uint32_t high = std::uint32_t(canon::kVerseTotal);
    const std::uint32_t firstNew = std::uint32_t(canon::verseOrdinal(canon::kFirstNewTestamentBook, 0, 0));
    if (scope == Scope::OldTestament)
        high = firstNew;
    else if (scope == Scope::NewTestament)
        low = firstNew;
    else if (scope == Scope::Book) {
        if (book < 0 || book >= canon::kBookCount)
            return hits;
        low = std::uint32_t(canon::verseOrdinal(book, 0, 0));
        high = book + 1 < canon::kBookCount ? std::uint32_t(canon::verseOrdinal(book + 1, 0, 0)) : high;
    }

    const std::vector<Place>& all = places();
    for (auto it = std::lower_bound(rarest->begin(), rarest->end(), low); it != rarest->end() && *it < high; ++it) {
        const std::uint32_t ordinal = *it;
        const Token* first = tokens_.data() + verseFirstToken_[ordinal];
        const Token* last = tokens_.data() + verseFirstToken_[ordinal + 1];
        QList<Range> ranges;
        bool everyTerm = true;
        for (const auto& ids : termIds) {
            bool found = false;
            // The words of a term must be consecutive tokens, and the bound keeps the comparison
            // inside this verse. The loop goes on after a match, to mark each occurrence.
            for (const Token* t = first; t + ids.size() <= last; ++t) {
                if (!std::equal(ids.begin(), ids.end(), t, [](std::uint32_t id, const Token& tok) { return id == tok.word; }))
                    continue;
                found = true;
                const Token& end = t[ids.size() - 1];
                // From the first word's start to the last word's end: "the beginning" in "In the
                // beginning" starts at 3, and 7 + 9 - 3 gives length 13.
                ranges.append({t->start, end.start + end.length - t->start});
            }
            if (!found) {
                everyTerm = false;
                break;
            }
        }
        if (!everyTerm)
            continue;
        // Ranges were gathered term by term, so they are put in reading order; overlapping ones
        // are not merged.
        std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
        const Place& p = all[ordinal];
        hits.push_back({p.book, p.chapter, p.verse, std::move(ranges)});
    }
    return hits;
}

size_t SearchIndex::memoryBytes() const
{
    // Counts reserved capacity rather than used size; the 4 is the size of a 32-bit entry.
    size_t bytes = sizeof(*this) + tokens_.capacity() * sizeof(Token) + verseFirstToken_.capacity() * 4;
    for (const auto& p : postings_)
        bytes += p.capacity() * 4 + sizeof(p);
    return bytes;
}
