#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <vector>

// Our text document and the next catalog version of a download library.
namespace libraryimport {

using VerseGrid = std::vector<std::vector<std::vector<std::string>>>;

// The text document: "validcheck" first, then every book, chapter and verse of the canon.
QByteArray textDocument(const VerseGrid& verses);

struct CatalogEntryInfo {
    std::string name;
    std::string shortName;
    std::string fileName;
    bool hasOT = true;
    bool hasNT = true;
    bool isRTL = false;
    std::vector<std::string> bookTitles; // 66 each
    std::vector<std::string> shortBookTitles;
};

struct Published {
    QString textPath;
    QString studyPath; // the companion written, empty when the text has none
    QString catalogPath;
    int version = 0; // of the catalog written
    int index = 0; // the entry's catalog index
    bool replaced = false; // an entry of the same file name kept its index
    int entries = 0;
};

// The highest catalog version in the folder (biblesFlexN.xml), 0 when there is none.
int latestCatalogVersion(const QString& libraryDir);

// Writes the text and its study companion (`study` empty: none, and an earlier one goes), then the
// catalog that follows the folder's latest one with the entry appended, or put in place of an
// entry for the same file; earlier entries stay as they are, at their indexes.
std::optional<Published> publish(const QString& libraryDir, const CatalogEntryInfo& entry, const QByteArray& text,
    const QByteArray& study, QString* error);

// True for a short name that can become a file name on every server: letters, digits, '-', '_'.
bool isPlainShortName(std::string_view name);

} // namespace libraryimport
