#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class BibleText;

// Words of one translation, for whole-word and phrase search. Built once per text, in
// memory: folding every verse again at each query would cost far more than the lookup.
//
// Words are compared folded: case-insensitive, accents and other combining marks (Hebrew
// points, cantillation) dropped. Chinese, Japanese and Korean characters are words of one
// character each, so a query in those scripts finds any run of characters. A query word
// ending in `*` stands for every word that begins with it. A Hebrew query word also stands
// for itself behind the letters written joined before a word ("and", "the", "in", "as",
// "to", "from", "that": ו ה ב כ ל מ ש), alone or several together.
class SearchIndex {
public:
    static std::shared_ptr<const SearchIndex> build(const BibleText& text);
    // The index of `text`, built on first use and kept while the text is alive. Any thread
    // may ask; one that asks while another builds it waits for that build.
    static std::shared_ptr<const SearchIndex> of(const std::shared_ptr<const BibleText>& text);
    // The index of `text` if it is built already; never builds or waits.
    static std::shared_ptr<const SearchIndex> built(const std::shared_ptr<const BibleText>& text);

    enum class Scope { WholeBible, OldTestament, NewTestament, Book };

    struct Range {
        int start; // UTF-16 position in the verse text
        int length;
    };
    struct Hit {
        int book, chapter, verse;
        QList<Range> ranges; // every matched word, in order
    };

    // The query's terms: each a word, or a phrase in double quotes; every term must match.
    // Hits come in canon order.
    std::vector<Hit> find(const QString& query, Scope scope, int book = 0) const;

    struct QueryWord {
        QString folded;
        bool beginning = false; // written with a trailing `*`: any word that begins so
        bool operator==(const QueryWord&) const = default;
    };
    using Term = QList<QueryWord>;
    // Terms of a query ("in the beginning" light* -> [[in,the,beginning],[light*]]).
    static QList<Term> parseQuery(const QString& query);
    static QString fold(const QString& word);

private:
    struct Token {
        std::uint32_t word;
        std::uint16_t start;
        std::uint16_t length;
    };
    // The ids of the words a query word stands for, ascending.
    std::vector<std::uint32_t> wordsFor(const QueryWord& word) const;
    void addWordsBeginningWith(const QString& stem, std::vector<std::uint32_t>& ids) const;

    std::vector<Token> tokens_;
    std::vector<std::uint32_t> verseFirstToken_; // per verse ordinal, plus one past the end
    std::vector<std::vector<std::uint32_t>> postings_; // word -> verse ordinals holding it, ascending
    struct WordTable;
    std::shared_ptr<WordTable> words_;
};
