#pragma once

#include "views/reader/chaptercontent.h"

#include <QList>
#include <QStringList>
#include <optional>

// The two translation lists over the text: the translations on the device, which of them are
// chosen first and second, and whether both are shown (parallel).
class TranslationChoice {
public:
    // Lists the translations on the device again, with the chosen ones marked.
    void build();

    QStringList names() const { return names_; }
    int first() const { return first_; }
    int second() const { return second_; }
    // Makes the translation at `position` of the list the first (second) and loads its text;
    // false for a position outside the list.
    bool chooseFirst(int position);
    bool chooseSecond(int position);

    static bool parallel();
    static QString toggleParallelLabel();
    static void toggleParallel();

    // Whether the choices or the layout differ from what the lists last showed; they are then
    // taken as shown. The lists keep their items between rebuilds otherwise.
    bool changedSinceShown(ChapterLayoutKind layout);

private:
    bool choose(int& listIndex, int& selected, bool second, int position);

    QStringList names_;
    QList<int> catalogIndexes_;
    int first_ = 0;
    int second_ = 0;
    std::optional<ChapterLayoutKind> shownLayout_;
    int shownFirst_ = -1;
    int shownSecond_ = -1;
};
