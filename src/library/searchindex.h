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
// character each, so a query in those scripts finds any run of characters.
class SearchIndex {
public:
    static std::shared_ptr<const SearchIndex> build(const BibleText& text);
    // The index of `text`, built on first use and kept while the text is loaded.
    static std::shared_ptr<const SearchIndex> of(const std::shared_ptr<const BibleText>& text);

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

    // Terms of a query as folded word lists ("in the beginning" light -> [[in,the,beginning],[light]]).
    static QList<QStringList> parseQuery(const QString& query);
    static QString fold(const QString& word);

    size_t memoryBytes() const;

private:
    struct Token {
        std::uint32_t word;
        std::uint16_t start;
        std::uint16_t length;
    };
    std::vector<Token> tokens_;
    std::vector<std::uint32_t> verseFirstToken_; // per verse ordinal, plus one past the end
    std::vector<std::vector<std::uint32_t>> postings_; // word -> verse ordinals holding it, ascending
    struct WordTable;
    std::shared_ptr<WordTable> words_;
};
