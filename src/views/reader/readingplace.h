#pragma once

#include <QVariant>
#include <optional>

// A place the reader shows (tab, book, chapter), and the chapters before and after the reading
// position across the canon.
struct ReadingPlace {
    int tab = 0;
    int book = 0;
    int chapter = 0;
    bool operator==(const ReadingPlace&) const = default;

    static ReadingPlace current();
    // What the screen keeps between its builds; a null or invalid variant is the current place.
    static ReadingPlace fromVariant(const QVariant& place);
    QVariant toVariant() const;
    // The reading position with the text's offset, as a return to it after a jump needs it.
    static QVariant currentWithOffset();

    // Book and chapter only; nothing before the first chapter or after the last.
    static std::optional<ReadingPlace> previousChapter();
    static std::optional<ReadingPlace> nextChapter();
};
