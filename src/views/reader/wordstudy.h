#pragma once

#include "library/lexicon.h"

#include <QCoreApplication>
#include <QStringList>
#include <memory>

// The notes panel's word study: the Strong's numbers of the word last tapped in a tagged
// translation, the lexicon entry of the one shown, and the search for every verse with it.
// The lexicon is read on the first look-up of a run and kept.
class WordStudy {
    Q_DECLARE_TR_FUNCTIONS(WordStudy)

public:
    static constexpr auto kLexicon = "assets/lexicon.xml";

    // The shipped lexicon, read once; null when it cannot be read.
    static std::shared_ptr<const Lexicon> lexicon();

    // The word of translation `bible` (a catalog index) at a character of verse (b, c, v):
    // false when the translation has no numbers there (between words, or an untagged text).
    bool lookUp(int bible, int book, int chapter, int verse, int offset);

    bool hasWord() const { return !numbers_.isEmpty(); }
    int count() const { return int(numbers_.size()); }
    int shown() const { return shown_; }
    // Another of the word's numbers (a word may carry two); false past either end.
    bool step(int delta);
    QString number() const { return numbers_.value(shown_); }
    QString text() const;
    // Opens the search screen on the translation with every verse holding the shown number.
    void findEveryVerse() const;

private:
    QStringList numbers_;
    QString word_; // as the verse writes it
    int bible_ = -1;
    int shown_ = 0;
};
