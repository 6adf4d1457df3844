#pragma once

#include "library/documentsource.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

// One word of Strong's dictionaries, as the word study shows it.
struct LexiconEntry {
    QString number; // "H7225", "G26"
    QString word;   // in the original script
    QString transliteration;
    QString pronunciation;
    QString definition;
    QStringList usage; // the King James Version's renderings
};

// Strong's Hebrew and Greek dictionaries, the shipped lexicon document: a part per language
// (Hebrew, then Greek), entry n-1 of a part for number n, each entry its five fields in order.
// Indexed by position like the texts, so an entry is read from the file when it is shown.
class Lexicon {
public:
    enum Part { Hebrew = 0, Greek = 1 };
    struct Key {
        Part part;
        int number;
    };
    // The numbers both dictionaries stay far below; a document claiming more is not read past it.
    static constexpr int kMaxEntries = 10000;
    static constexpr size_t kMaxFieldBytes = 64 * 1024;

    static std::unique_ptr<Lexicon> load(const QString& path, QString* error = nullptr);
    static std::unique_ptr<Lexicon> parse(DocumentSource source, QString* error = nullptr);

    // "H7225", "h07225", "G26", "H7225a": the dictionary and the number; nothing for anything else.
    static std::optional<Key> parseKey(QStringView text);

    // Nothing for a number the dictionary lacks or holds no word for.
    std::optional<LexiconEntry> entry(QStringView key) const;
    std::optional<LexiconEntry> entry(Key key) const;
    int count(Part part) const;
    size_t memoryBytes() const;

private:
    Lexicon() = default;
    static constexpr int kFields = 5;

    DocumentSource source_;
    std::string arena_;
    std::vector<TextSlot> cells_[2]; // kFields per entry
};
