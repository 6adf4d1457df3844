/*
 * At most once a day, ahead of a save, the record as stored is turned into user data file bytes
 * and written to the backup folder. beforeSave() decides whether a copy is due and hands the bytes
 * to write(), which stores them, stamps the file and prunes the older ones. The folder is the
 * record of past copies; the object itself remembers just the day on which a seeded state was
 * refused.
 */
#include "app/dailybackup.h"

#include "model/staterecord.h"
#include "model/userdatafile.h"
#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
// Our copies are read back to be compared; one far beyond any user's data is not ours.
constexpr qint64 kMaxCopyBytes = qint64(256) << 20;
} // namespace

// Zero-padded year, month and day keep the name within the pattern of copies() and make names sort
// by day, which dropAllButNewest() uses to break ties.
QString DailyBackup::fileNameFor(const QDate& day)
{
    return u"KindrelBackup_%1.xml"_qs.arg(day.toString(Qt::ISODate));
}

bool DailyBackup::hasCopyFor(const QDate& day) const
{
    return QFileInfo::exists(QDir(folder_).filePath(fileNameFor(day)));
}

bool DailyBackup::beforeSave(const QDateTime& now, const std::function<std::optional<QByteArray>()>& readStored,
    bool storedIsSeed, QString* error)
{
    // Checked first, so that readStored() runs only while the day still lacks a copy.
    if (seedRefusedOn_ == now.date() || hasCopyFor(now.date()))
        return true;
    const std::optional<QByteArray> stored = readStored();
    const std::optional<UserDataSet> before = stored ? staterecord::userDataOf(*stored) : std::nullopt;
    if (!before)
        return true; // nothing stood before this save
    const QByteArray bytes = userdatafile::exportBytes(*before);
    // If the kept copies hold 12 and 3 items and the seed none, 12 > 0 refuses it; in an empty
    // folder 0 > 0 is false and the seed is written.
    if (storedIsSeed && mostItemsKept() > itemsIn(bytes)) {
        seedRefusedOn_ = now.date();
        return true;
    }
    return write(now, bytes, error);
}

int DailyBackup::itemsIn(const QByteArray& copy)
{
    // The markup characters of titles and bodies are written as entities, so these tags
    // occur only as the items themselves.
    return int(copy.count("<note>") + copy.count("<highlightitem>") + copy.count("<bookmarkitem>"));
}

int DailyBackup::mostItemsKept() const
{
    int most = 0;
    const QDir dir(folder_);
    for (const QString& name : copies()) {
        if (const std::optional<QByteArray> bytes = files::readAll(dir.filePath(name), kMaxCopyBytes))
            most = std::max(most, itemsIn(*bytes));
    }
    return most;
}

QStringList DailyBackup::copies() const
{
    // Files with other names are neither counted nor deleted, so whatever else the user keeps in
    // the folder stays.
    static const QRegularExpression ours(u"^KindrelBackup_\\d{4}-\\d{2}-\\d{2}\\.xml$"_qs);
    QStringList names;
    for (const QString& name : QDir(folder_).entryList(QDir::Files)) {
        if (ours.match(name).hasMatch())
            names << name;
    }
    return names;
}

bool DailyBackup::write(const QDateTime& now, const QByteArray& bytes, QString* error)
{
    if (!QDir().mkpath(folder_)) {
        if (error)
            *error = QFileInfo(folder_).exists()
                ? QCoreApplication::translate("DailyBackup", "a file stands where the folder should be")
                : QCoreApplication::translate("DailyBackup", "the folder cannot be created");
        return false;
    }
    const QString name = fileNameFor(now.date());
    const QString path = QDir(folder_).filePath(name);
    if (!files::writeAtomically(path, bytes, error))
        return false;
    // When it was written is the application's clock, as every other time it keeps.
    QFile written(path);
    // Qt sets a file's time only while it is open; ReadOnly leaves the content alone. Later
    // prunings sort by this time.
    if (written.open(QIODevice::ReadOnly))
        written.setFileTime(now, QFileDevice::FileModificationTime);
    dropAllButNewest(name);
    return true;
}

void DailyBackup::dropAllButNewest(const QString& justWritten)
{
    const QDir dir(folder_);
    struct Copy {
        QString name;
        QDateTime written;
    };
    std::vector<Copy> others;
    for (const QString& name : copies()) {
        if (name != justWritten)
            others.push_back({ name, QFileInfo(dir.filePath(name)).lastModified() });
    }
    std::sort(others.begin(), others.end(),
        [](const Copy& a, const Copy& b) { return a.written != b.written ? a.written > b.written : a.name > b.name; });
    // With kKept at 7, the six newest others stay beside the one just written: of eight others,
    // indexes 6 and 7 are removed.
    for (size_t i = kKept - 1; i < others.size(); ++i)
        QFile::remove(dir.filePath(others[i].name));
}
