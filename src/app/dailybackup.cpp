/*
 * Keeps dated exports of the user data, one file per day. The first successful call of a day
 * writes the file and then prunes old ones; later calls return at once. That day is remembered
 * only in memory, so a restart writes again.
 */
#include "app/dailybackup.h"

#include "model/userdatafile.h"
#include "platform/files.h"

#include <QDir>
#include <QRegularExpression>

QString DailyBackup::fileNameFor(const QDate& day)
{
    // Dates with leading zeros sort by name, which is how the oldest are found.
    return u"KindrelBackup_%1.xml"_qs.arg(day.toString(Qt::ISODate));
}

bool DailyBackup::afterSave(const QDate& today, QString* error)
{
    if (written_ == today)
        return true;
    if (!QDir().mkpath(folder_)) {
        if (error)
            *error = u"the folder cannot be created"_qs;
        return false;
    }
    if (!files::writeAtomically(QDir(folder_).filePath(fileNameFor(today)), userdatafile::exportBytes(), error))
        return false;
    // Set only after a successful write, so the next save retries a failed one.
    written_ = today;
    dropOldCopies();
    return true;
}

void DailyBackup::dropOldCopies()
{
    // Files with other names are never counted or removed.
    static const QRegularExpression ours(u"^KindrelBackup_\\d{4}-\\d{2}-\\d{2}\\.xml$"_qs);
    QDir dir(folder_);
    QStringList copies;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::Reversed)) {
        if (ours.match(name).hasMatch())
            copies << name;
    }
    // Newest come first: of nine copies, indexes 7 and 8 go.
    for (qsizetype i = kKeepDays; i < copies.size(); ++i)
        dir.remove(copies.at(i));
}
