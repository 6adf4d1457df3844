/*
 * Puts user data into files in a folder the caller picks, and reads such a file back for import.
 * Both exports name their file from the local time and go through one helper, which checks the
 * folder before any file is written; the XML one streams its pieces to the sink, while the notes
 * text is built whole first. The rest words the outcomes for the user.
 */
#include "model/userdatafile.h"

#include "model/notestext.h"
#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace userdatafile {

QString fileName(const QDateTime& localTime)
{
    const QDate d = localTime.date();
    const QTime t = localTime.time();
    // Numbers go in without leading zeros: 5 March 2024 at 09:07 gives
    // KindrelUserData_202435_97.xml.
    return u"KindrelUserData_%1%2%3_%4%5.xml"_qs.arg(d.year()).arg(d.month()).arg(d.day()).arg(t.hour()).arg(
        t.minute());
}

QString exportCompleteMessage(const QString& folderPath, const QString& name)
{
    // Joined rather than filled in with arg(), so a percent sign followed by digits in a folder's
    // name stays as it is.
    return u"\nExport complete.\nUser data saved in "_qs + folderPath + u" with filename: "_qs + name + u"\n "_qs;
}

QString importCompleteMessage(const ImportCounts& c)
{
    // The last figure is a sum: 2 duplicate notes and 1 duplicate bookmark show as 3.
    return u"\nImported %1 prayer items, %2 notes, %3 highlights, and %4 bookmarks.\n%5 duplicate items skipped.\n "_qs
        .arg(c.prayerItems)
        .arg(c.notes)
        .arg(c.highlights)
        .arg(c.bookmarks)
        .arg(c.noteDuplicates + c.bookmarkDuplicates);
}

QString importFailedMessage()
{
    return u"\nImport failed.\nFile selected for import is invalid.\n "_qs;
}

namespace {

ExportOutcome writeInto(
    const QString& folder, const QString& name, const std::function<bool(const files::ByteSink&)>& produce)
{
    ExportOutcome outcome;
    outcome.fileName = name;
    if (!QFileInfo(folder).isDir()) {
        outcome.error = u"the folder does not exist"_qs;
        return outcome;
    }
    outcome.ok = files::writeAtomically(QDir(folder).filePath(name), produce, &outcome.error);
    return outcome;
}

} // namespace

ExportOutcome exportToFolder(const QString& folder, const QDateTime& localTime)
{
    return writeInto(folder, fileName(localTime), [](const files::ByteSink& sink) { return exportTo(sink); });
}

ExportOutcome exportNotesTextToFolder(const QString& folder, const QDateTime& localTime)
{
    QString name = fileName(localTime);
    // Relies on fileName ending in a four-character extension, which is cut off here.
    name.replace(name.size() - 4, 4, u".txt"_qs);
    const QByteArray text = notestext::build();
    return writeInto(folder, name, [&](const files::ByteSink& sink) { return sink(text); });
}

QString notesTextCompleteMessage(const QString& folderPath, const QString& name)
{
    return u"\nExport complete.\nNotes saved in "_qs + folderPath + u" with filename: "_qs + name + u"\n "_qs;
}

std::optional<ImportCounts> importFile(const QString& path)
{
    std::optional<QByteArray> bytes = files::readAll(path, kMaxImportBytes);
    // An unreadable file ends here with no counts; otherwise the result is whatever importBytes
    // gives.
    if (!bytes)
        return std::nullopt;
    return importBytes(*std::move(bytes));
}

} // namespace userdatafile
