/*
 * Builds an in-memory index of one translation's words and answers word and phrase queries from
 * it. build() cuts each verse into folded words, numbers the distinct ones, and keeps both the
 * verses' word sequence and, for each word, the verses holding it. find() splits the query with
 * the same splitter, takes the query word with the fewest occurrences, and tests phrases only in
 * that word's verses. Verse ordinals tie the parts together, so the verse walk, the postings and
 * places() must all follow the same order. of() and built() share one cache guarded by a mutex.
 */
#include "library/searchindex.h"

#include "library/bibletext.h"
#include "model/canon.h"

#include <QHash>
#include <algorithm>
#include <future>
#include <map>
#include <mutex>
#include <unordered_map>

// Two views of one vocabulary: the hash serves exact lookups, the ordered list serves `*`
// searches. The ids index postings_. The list is filled once, after the last verse, so a word
// added later would be missed by prefix searches.
struct SearchIndex::WordTable {
    QHash<QString, std::uint32_t> ids;
    // The same words in order, so the words beginning with a stem lie side by side.
    std::vector<std::pair<QString, std::uint32_t>> sorted;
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

// Declared ahead because it and foldedChar() call each other: the parts of a decomposed character
// are folded in turn.
void appendFolded(char32_t c, QString& out);

// One character without its accents, in its case-folded form; cached, since a text in a
// non-Latin script sends every character here. One cache a thread: texts are indexed on
// workers, several at once.
const QString& foldedChar(char32_t c)
{
    thread_local std::unordered_map<char32_t, QString> cache;
    auto it = cache.find(c);
    if (it != cache.end())
        return it->second;
    QString folded;
    // An "é" decomposes to "e" and an accent; the accent is dropped and the "e" folded. Hangul
    // syllables decompose too, which is why unspaced scripts are kept whole here: one character
    // must stay one word. If no part is a letter or number, the result is an empty string.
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
    // The nested calls above may have added entries of their own. An unordered_map keeps
    // references to its elements valid as it grows, so the returned reference stays good for the
    // life of the thread.
    return cache.emplace(c, std::move(folded)).first->second;
}

void appendFolded(char32_t c, QString& out)
{
    // ASCII skips the cache: 'A' is 65 and becomes 97, 'a'; digits pass unchanged.
    if (c < 128) {
        out += QChar(char16_t(c >= 'A' && c <= 'Z' ? c + 32 : c));
        return;
    }
    out += foldedChar(c);
}

// Calls f(folded word, start, length) for every word of `s`, positions in UTF-16 units.
template <typename F> void forEachWord(const QString& s, F&& f)
{
    QString word;
    // -1 means no word is open. `end` is one past the last character belonging to the word, marks
    // included, so "God's day" yields (god, 0, 3), (s, 4, 1) and (day, 6, 3).
    int start = -1;
    int end = 0;
    auto flush = [&] {
        // A word can be open yet empty when its characters all folded to nothing; it is dropped,
        // so callers never receive an empty word.
        if (start >= 0 && !word.isEmpty())
            f(word, start, end - start);
        word.clear();
        start = -1;
    };
    const int n = int(s.size());
    for (int i = 0; i < n;) {
        char32_t c = s.at(i).unicode();
        int len = 1;
        // A surrogate without its partner is taken alone; it is no letter, so it ends the word
        // like punctuation does.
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
            // Closes any word still open, then emits this character by itself, so a Latin word
            // directly before a Han character stays separate from it.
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
    // The text may end inside a word, which no separator has closed.
    flush();
}

// Zero-based positions in one byte each, which suffices because even the longest chapter, Psalm
// 119, has 176 verses.
struct Place {
    std::uint8_t book;
    std::uint8_t chapter;
    std::uint8_t verse;
};

// The verse behind each ordinal. The loops must run in the order of canon::verseOrdinal() and of
// BibleText::forEachVerse(), since find() indexes this table with ordinals taken from the
// postings.
const std::vector<Place>& places()
{
    static const std::vector<Place> table = [] {
        std::vector<Place> t;
        t.reserve(size_t(canon::kVerseTotal));
        for (int b = 0; b < canon::kBookCount; ++b)
            for (int c = 0; c < canon::chapterCount(b); ++c)
                for (int v = 0; v < canon::verseCount(b, c); ++v)
                    t.push_back({ std::uint8_t(b), std::uint8_t(c), std::uint8_t(v) });
        return t;
    }();
    return table;
}

bool isHebrewLetter(QChar c)
{
    return c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
}

// Hebrew writes "and", "the", "in", "as", "to", "from" and "that" as one letter joined to the
// word that follows, and they combine (וּבַ, "and in the"). Three together cover the written
// language; longer runs would only find unrelated words that happen to end alike.
const QStringList& hebrewPrefixRuns()
{
    // Each round puts one more letter behind the runs of the round before, starting from the empty
    // run: 7 + 49 + 343 = 399 runs. The empty run itself is not in the result, so wordsFor() adds
    // the bare word separately.
    static const QStringList runs = [] {
        const QString letters = u"\u05D5\u05D4\u05D1\u05DB\u05DC\u05DE\u05E9"_qs; // ו ה ב כ ל מ ש
        QStringList all;
        QStringList previous { QString() };
        for (int length = 1; length <= 3; ++length) {
            QStringList longer;
            for (const QString& run : std::as_const(previous))
                for (QChar letter : letters)
                    longer << run + letter;
            all << longer;
            previous = longer;
        }
        return all;
    }();
    return runs;
}

// The weak pointer lets a text die although it is cached. The shared future lets several threads
// wait for one build.
struct CacheEntry {
    std::weak_ptr<const BibleText> text;
    std::shared_future<std::shared_ptr<const SearchIndex>> index;
};

struct IndexCache {
    std::mutex mutex;
    std::map<const BibleText*, CacheEntry> entries; // keyed by the text; an entry goes with its text

    // Call with the mutex held, and use the returned pointer only while it is held: another
    // thread's call may erase the entry.
    CacheEntry* find(const std::shared_ptr<const BibleText>& text)
    {
        for (auto it = entries.begin(); it != entries.end();)
            it = it->second.text.expired() ? entries.erase(it) : std::next(it);
        auto it = entries.find(text.get());
        // The key is a bare address, which a new text may get after an old one is freed, so the
        // entry must also still refer to this very text.
        return it != entries.end() && it->second.text.lock() == text ? &it->second : nullptr;
    }
};

IndexCache& indexCache()
{
    static IndexCache cache;
    return cache;
}

} // namespace

// Joins all the words it finds without a separator, so "Don't" becomes "dont".
QString SearchIndex::fold(const QString& word)
{
    QString out;
    forEachWord(word, [&](const QString& w, int, int) { out += w; });
    return out;
}

QList<SearchIndex::Term> SearchIndex::parseQuery(const QString& query)
{
    QList<Term> terms;
    auto addTerm = [&](const QString& text) {
        Term words;
        forEachWord(text, [&](const QString& w, int start, int length) {
            // The `*` is no part of a word, so it is looked for right behind the span: in "light*"
            // the word covers 0 to 4 and the star stands at 5. Inside a phrase each word can carry
            // its own.
            const int after = start + length;
            words << QueryWord { w, after < text.size() && text.at(after) == u'*' };
        });
        // A chunk of punctuation alone gives no term. One that splits into several words, such as
        // "well-known", becomes a term of two words and is matched as a phrase.
        if (!words.isEmpty())
            terms << words;
    };
    // Quoted parts are phrases; outside them every space-separated chunk is a term of its own.
    const QStringList parts = query.split(u'"');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Splitting `"in the" light*` gives an empty part, `in the` and ` light*`, so odd parts
        // lie inside quotes. A quote left open runs to the end of the query.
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
        // Recorded before the length check, so that a skipped verse still has its entry, with no
        // tokens, and later verses keep their ordinals.
        index->verseFirstToken_.push_back(std::uint32_t(index->tokens_.size()));
        if (verse.size() > 0xffff)
            return; // positions are kept in 16 bits; no real verse comes near
        forEachWord(verse, [&](const QString& w, int start, int length) {
            auto it = ids.constFind(w);
            std::uint32_t id;
            if (it == ids.constEnd()) {
                // The new id is the position the word's posting list is about to take, so ids and
                // postings_ must grow together.
                id = std::uint32_t(index->postings_.size());
                ids.insert(w, id);
                index->postings_.emplace_back();
            } else {
                id = it.value();
            }
            auto& posting = index->postings_[id];
            // Verses arrive in ascending order, so comparing with the last entry is enough to list
            // a verse once however often it repeats the word, and the list stays sorted.
            if (posting.empty() || posting.back() != ordinal)
                posting.push_back(ordinal);
            index->tokens_.push_back({ id, std::uint16_t(start), std::uint16_t(length) });
        });
    });
    // Closes the last verse: a verse's tokens run from its own entry up to the next one.
    index->verseFirstToken_.push_back(std::uint32_t(index->tokens_.size()));
    index->tokens_.shrink_to_fit();
    for (auto& posting : index->postings_)
        posting.shrink_to_fit();
    auto& sorted = index->words_->sorted;
    sorted.reserve(size_t(ids.size()));
    for (auto it = ids.constBegin(); it != ids.constEnd(); ++it)
        sorted.emplace_back(it.key(), it.value());
    // Sorted by word first, with the same QString comparison that addWordsBeginningWith() uses for
    // its binary search.
    std::sort(sorted.begin(), sorted.end());
    return index;
}

std::shared_ptr<const SearchIndex> SearchIndex::of(const std::shared_ptr<const BibleText>& text)
{
    if (!text)
        return nullptr;
    IndexCache& cache = indexCache();
    std::unique_lock lock(cache.mutex);
    if (CacheEntry* entry = cache.find(text)) {
        // The future is copied while the lock is held, because the entry may be gone once it is
        // released; the wait itself happens without the lock.
        auto index = entry->index;
        lock.unlock();
        return index.get();
    }
    // Built outside the lock, so other texts are not kept waiting; askers of this one wait
    // for its future.
    std::promise<std::shared_ptr<const SearchIndex>> promise;
    // The entry goes in before the build starts, so a second asker finds the future instead of
    // starting a build of its own.
    cache.entries[text.get()] = { text, promise.get_future().share() };
    lock.unlock();
    auto index = build(*text);
    // Wakes the threads waiting in get() and makes built() return the index from now on.
    promise.set_value(index);
    return index;
}

std::shared_ptr<const SearchIndex> SearchIndex::built(const std::shared_ptr<const BibleText>& text)
{
    if (!text)
        return nullptr;
    IndexCache& cache = indexCache();
    std::lock_guard lock(cache.mutex);
    CacheEntry* entry = cache.find(text);
    // A wait of zero seconds only asks whether the build has finished, so the get() below cannot
    // block while the lock is held.
    if (!entry || entry->index.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return entry->index.get();
}

void SearchIndex::addWordsBeginningWith(const QString& stem, std::vector<std::uint32_t>& ids) const
{
    const auto& sorted = words_->sorted;
    // Finds the first word not less than the stem. For "light" the walk takes "light", "lighten"
    // and "lights" and stops at "like".
    auto it = std::lower_bound(sorted.begin(), sorted.end(), stem,
        [](const std::pair<QString, std::uint32_t>& w, const QString& s) { return w.first < s; });
    for (; it != sorted.end() && it->first.startsWith(stem); ++it)
        ids.push_back(it->second);
}

std::vector<std::uint32_t> SearchIndex::wordsFor(const QueryWord& word) const
{
    std::vector<std::uint32_t> ids;
    auto add = [&](const QString& form) {
        if (word.beginning) {
            addWordsBeginningWith(form, ids);
        } else if (auto it = words_->ids.constFind(form); it != words_->ids.constEnd()) {
            ids.push_back(it.value());
        }
    };
    add(word.folded);
    if (!word.folded.isEmpty() && isHebrewLetter(word.folded.front())) {
        for (const QString& run : hebrewPrefixRuns())
            add(run + word.folded);
    }
    // find() searches these ids by bisection, so they must be ascending. Duplicates arise with
    // `*`, when a word begins both with the stem and with a prefix run followed by the stem.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<SearchIndex::Hit> SearchIndex::find(const QString& query, Scope scope, int book) const
{
    std::vector<Hit> hits;
    const QList<Term> terms = parseQuery(query);
    if (terms.isEmpty())
        return hits;
    // Per term, per word: the ids of the words it stands for.
    std::vector<std::vector<std::vector<std::uint32_t>>> termIds;
    // Kept as positions, not as a pointer, because the vectors still grow during this loop.
    std::pair<size_t, size_t> rarest; // which term, which of its words
    size_t rarestCount = SIZE_MAX;
    for (const Term& term : terms) {
        auto& wordIds = termIds.emplace_back();
        for (const QueryWord& w : term) {
            const auto& ids = wordIds.emplace_back(wordsFor(w));
            if (ids.empty())
                return hits; // a word the text never uses: nothing can match
            // A verse holding two of the forms is counted twice; that is close enough for choosing
            // a word, and it is the exact size needed for the merge below.
            size_t count = 0;
            for (std::uint32_t id : ids)
                count += postings_[id].size();
            if (count < rarestCount) {
                rarest = { termIds.size() - 1, wordIds.size() - 1 };
                rarestCount = count;
            }
        }
    }
    const std::vector<std::uint32_t>* rarestIds = &termIds[rarest.first][rarest.second];
    // The verses that hold the rarest word are the only ones to look at.
    std::vector<std::uint32_t> merged;
    // With a single id its posting list is used directly, uncopied; it is already sorted and free
    // of duplicates.
    const std::vector<std::uint32_t>* candidates = &postings_[rarestIds->front()];
    if (rarestIds->size() > 1) {
        merged.reserve(rarestCount);
        for (std::uint32_t id : *rarestIds)
            merged.insert(merged.end(), postings_[id].begin(), postings_[id].end());
        std::sort(merged.begin(), merged.end());
        // A verse holding several of the forms must be looked at once, or it would be returned as
        // several hits.
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        candidates = &merged;
    }

    // The scope as a half-open range of verse ordinals: low is included, high is not.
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
        // A book ends where the next begins; the last book keeps the total verse count as its end.
        high = book + 1 < canon::kBookCount ? std::uint32_t(canon::verseOrdinal(book + 1, 0, 0)) : high;
    }

    auto matches = [](const Token& token, const std::vector<std::uint32_t>& ids) {
        return ids.size() == 1 ? ids.front() == token.word : std::binary_search(ids.begin(), ids.end(), token.word);
    };
    const std::vector<Place>& all = places();
    for (auto it = std::lower_bound(candidates->begin(), candidates->end(), low); it != candidates->end() && *it < high;
         ++it) {
        const std::uint32_t ordinal = *it;
        const Token* first = tokens_.data() + verseFirstToken_[ordinal];
        const Token* last = tokens_.data() + verseFirstToken_[ordinal + 1];
        QList<Range> ranges;
        bool everyTerm = true;
        for (const auto& wordIds : termIds) {
            bool found = false;
            // Tries every start that leaves room for the whole term: three words in a verse of
            // five tokens can start at 0, 1 or 2.
            for (const Token* t = first; t + wordIds.size() <= last; ++t) {
                bool phrase = true;
                for (size_t k = 0; k < wordIds.size() && phrase; ++k)
                    phrase = matches(t[k], wordIds[k]);
                if (!phrase)
                    continue;
                found = true;
                const Token& end = t[wordIds.size() - 1];
                // A phrase gives one range, from its first word to the end of its last: in "In the
                // beginning" the last word starts at 7 with length 9, so the range is 0 with
                // length 16.
                ranges.append({ t->start, end.start + end.length - t->start });
            }
            if (!found) {
                everyTerm = false;
                break;
            }
        }
        if (!everyTerm)
            continue;
        // Ranges were gathered term by term, so they are put into text order here.
        std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
        const Place& p = all[ordinal];
        hits.push_back({ p.book, p.chapter, p.verse, std::move(ranges) });
    }
    return hits;
}
