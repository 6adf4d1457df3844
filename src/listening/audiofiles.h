#pragma once

#include <QHash>
#include <QString>
#include <optional>

// Recorded audio Bibles: a folder with one file per chapter, named in one of the usual
// schemes, the book by its number or its name, then the chapter:
// "01_Genesis_001.mp3", "Gen_1.ogg", "B01___01_Genesis_____ENGWEBN2DA.mp3", "40_001.opus".
namespace audiofiles {

struct Chapter {
    int book = -1;    // 0-based
    int chapter = -1; // 0-based
    bool operator==(const Chapter&) const = default;
};

// The chapter a file name holds; nothing for a name of no scheme, a file that is not audio,
// or a chapter outside the canon. A book's name, where the name has one, wins over its number.
std::optional<Chapter> recognise(const QString& fileName);

// Every chapter's file in a folder (not its subfolders), by canon::chapterOrdinal; where two
// files name one chapter, the first by name.
QHash<int, QString> scan(const QString& folder);

} // namespace audiofiles
