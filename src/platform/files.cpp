#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace {

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Opens `path` for reading only when it is a regular file. A device (/dev/zero) or a pipe
// given a file's name would be read without end, or would wait for a writer forever.
bool openRegularFile(QFile& file, const QString& path, QString* error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        setError(error, QStringLiteral("no such file"));
        return false;
    }
    if (!info.isFile()) {
        setError(error, QStringLiteral("not a regular file"));
        return false;
    }
#ifdef Q_OS_UNIX
    if (info.isNativePath()) {
        // Checked again on what was opened, and opened without waiting: a pipe put in the
        // file's place after the check above would otherwise block the open itself.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            setError(error, fd < 0 ? qt_error_string(errno) : QStringLiteral("not a regular file"));
            if (fd >= 0)
                ::close(fd);
            return false;
        }
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            setError(error, file.errorString());
            return false;
        }
        return true;
    }
#endif
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

} // namespace

std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error)
{
    QFile file;
    if (!openRegularFile(file, path, error))
        return std::nullopt;
    const QString tooLarge = QStringLiteral("file too large");
    if (file.size() > maxBytes) {
        setError(error, tooLarge);
        return std::nullopt;
    }
    // The size reported is only a hint (a file still growing, a file system that reports 0):
    // the read itself stops one byte past the cap.
    QByteArray bytes;
    bytes.resize(qsizetype(std::min<qint64>(file.size(), maxBytes) + 1));
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                setError(error, tooLarge);
                return std::nullopt;
            }
            bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(got * 2, 64 * 1024), maxBytes + 1)));
        }
        const qint64 n = file.read(bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            setError(error, file.errorString());
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(qsizetype(got));
    return bytes;
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered: a buffered save file meets a full disk only while committing, and then
    // reports success over an empty file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool copyReplacing(const QString& source, const QString& target, qint64 maxBytes, QString* error)
{
    const auto bytes = readAll(source, maxBytes, error);
    return bytes && writeAtomically(target, *bytes, error);
}

} // namespace files
