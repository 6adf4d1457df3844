#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "model/records.h"
#include "platform/files.h"

// The exchange file of the user's notes, highlights and bookmarks: written from Global
// byte for byte in one fixed layout, and merged back into Global by the import.
namespace userdatafile {

// A larger file is refused before it is read: no real user's data comes near it.
inline constexpr qint64 kMaxImportBytes = qint64(256) << 20;

// "KindrelUserData_" + year, month (1-12), day + "_" + hour, minute + ".xml", no leading zeros.
QString fileName(const QDateTime& localTime);

// The whole file for the data now in Global.
QByteArray exportBytes();
// The whole file for `data`.
QByteArray exportBytes(const UserDataSet& data);
// The file for the data now in Global, handed to `sink` piece by piece as it is made;
// false when the sink refused a piece.
bool exportTo(const files::ByteSink& sink);

struct ImportCounts {
    int prayerItems = 0; // the file carries none; kept for the message
    int notes = 0;
    int noteDuplicates = 0;
    int highlights = 0;
    int bookmarks = 0;
    int bookmarkDuplicates = 0;
};

// Merges the file into Global. Nothing is returned, and nothing changed, when the bytes
// are not well-formed XML or do not carry the user-data check text. The bytes are parsed
// where they stand: hand them over (std::move) and the file is not copied.
std::optional<ImportCounts> importBytes(QByteArray bytes);

// The status-line texts, with their leading and trailing line breaks.
QString exportCompleteMessage(const QString& folderPath, const QString& name);
QString importCompleteMessage(const ImportCounts& counts);
QString importFailedMessage();

struct ExportOutcome {
    bool ok = false;
    QString fileName;
    QString error;
};

// Writes the file for the data now in Global into `folder` under the name of `localTime`,
// through a temporary file renamed into place: a failed export leaves no partial file.
ExportOutcome exportToFolder(const QString& folder, const QDateTime& localTime);

// All notes as readable text, into `folder` under the data file's name with ".txt".
ExportOutcome exportNotesTextToFolder(const QString& folder, const QDateTime& localTime);
QString notesTextCompleteMessage(const QString& folderPath, const QString& name);

// Reads the file at `path` (refused above kMaxImportBytes) and merges it into Global.
std::optional<ImportCounts> importFile(const QString& path);

} // namespace userdatafile
