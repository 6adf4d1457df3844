#pragma once

#include <QDate>
#include <QString>

// A copy of the user data file in a folder of the user's own, written at the first save of
// each day; the newest seven days are kept. A deleted note or a reset device is then one
// import away from being undone.
class DailyBackup {
public:
    static constexpr int kKeepDays = 7;
    static constexpr auto kFolderName = "Kindrel Backups";

    explicit DailyBackup(QString folder) : folder_(std::move(folder)) {}

    QString folder() const { return folder_; }
    static QString fileNameFor(const QDate& day);

    // After a save: writes today's copy unless it was written already. False with a reason
    // when the copy could not be written.
    bool afterSave(const QDate& today, QString* error);

private:
    void dropOldCopies();

    QString folder_;
    QDate written_;
};
