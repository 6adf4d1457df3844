#include "platform/datafolderlock.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::DataFolderLock(QString folder)
    : folder_(std::move(folder))
{
}

DataFolderLock::~DataFolderLock()
{
    if (fd_ >= 0)
        ::close(fd_); // closing the last descriptor lets go of the lock
}

DataFolderLock::State DataFolderLock::tryLock()
{
    if (fd_ >= 0)
        return State::Held;
    QDir().mkpath(folder_);
    // The folder itself is locked, not a file in it: a read-only folder can be held too, and
    // nothing is left behind. Not inherited by programs this one starts.
    const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return State::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return State::Held;
    }
    const int cause = errno;
    ::close(fd);
    error_ = QString::fromLocal8Bit(std::strerror(cause));
    return cause == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
}
