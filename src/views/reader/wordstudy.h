#pragma once

#include "library/lexicon.h"

#include <QCoreApplication>
#include <QStringList>
#include <memory>

// The notes panel's word study: the tagged words of the verse last tapped or selected in a
// translation with Strong's numbers, one shown at a time with its lexicon entry (the panel's
// step buttons go through the verse's words, so a keyboard reaches every one), and the search
// for every verse with it. The lexicon is read on the first look-up of a run and kept.
class WordStudy {
    Q_DECLARE_TR_FUNCTIONS(WordStudy)

public:
    static constexpr auto kLexicon = "assets/lexicon.xml";

    // The shipped lexicon, read once; null when it cannot be read.
    static std::shared_ptr<const Lexicon> lexicon();

    // The word of translation `bible` (a catalog index) at a character of verse (b, c, v):
    // false when the translation has no numbers there (between words, or an untagged text).
    bool lookUp(int bible, int book, int chapter, int verse, int offset);
    // The verse's first tagged word; false when it has none.
    bool lookUpVerse(int bible, int book, int chapter, int verse);

    bool hasWord() const { return !items_.isEmpty(); }
    int count() const { return int(items_.size()); }
    int shown() const { return shown_; }
    // The verse's word before or after (a word with two numbers comes once for each); false
    // past either end.
    bool step(int delta);
    QString number() const { return hasWord() ? items_.at(shown_).number : QString(); }
    QString text() const;
    // Opens the search screen on the translation with every verse holding the shown number.
    void findEveryVerse() const;

private:
    // Reads the verse's tagged words; false when the translation has none there.
    bool readVerse(int bible, int book, int chapter, int verse);

    struct Item {
        QString word; // as the verse writes it
        QString number;
        int begin, end;
    };
    QList<Item> items_;
    int bible_ = -1;
    int shown_ = 0;
};
