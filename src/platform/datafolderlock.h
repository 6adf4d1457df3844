#pragma once

#include <QString>

// Holds a data folder for this process alone while the object lives. The kernel lets go of
// the lock when the process ends, however it ends, so a crash leaves nothing to clear away
// and no time-out can hand a living owner's folder to someone else.
class DataFolderLock {
public:
    enum class State {
        Held, // this process owns the folder
        HeldElsewhere, // another process owns it
        Unavailable, // it could not be made or opened: nobody can write there either
    };

    explicit DataFolderLock(QString folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Never waits; a lock already held answers Held again.
    State tryLock();
    bool held() const { return fd_ >= 0; }
    QString error() const { return error_; }

private:
    QString folder_;
    int fd_ = -1;
    QString error_;
};
