#include "platform/files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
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
        struct stat st { };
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

QString writeFailureCause(int osError, QFileDevice::FileError fileError)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("files", text); };
    switch (osError) {
    case ENOSPC:
    case EDQUOT:
        return tr("the disk is full");
    case EROFS:
        return tr("the disk can only be read, not written");
    case EACCES:
    case EPERM:
        return tr("permission to write there was refused");
    case ENOENT:
        return tr("the folder does not exist");
    case ENOTDIR:
        return tr("a file stands where a folder should be");
    case EISDIR:
        return tr("a folder stands where the file should be");
    case ENAMETOOLONG:
        return tr("the name is too long");
    case EIO:
        return tr("the disk reported a fault");
    case EMFILE:
    case ENFILE:
        return tr("too many files are open");
    case EBUSY:
    case ETXTBSY:
        return tr("the file is in use");
    default:
        break;
    }
    if (osError != 0)
        return QString::fromLocal8Bit(std::strerror(osError));
    switch (fileError) {
    case QFileDevice::OpenError:
        return tr("the file could not be created");
    case QFileDevice::RenameError:
        return tr("the file could not be put in place");
    default:
        return tr("the file could not be written");
    }
}

bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    return writeAtomically(
        path, [&](const ByteSink& sink) { return sink(bytes); }, error);
}

bool writeAtomically(const QString& path, const std::function<bool(const ByteSink&)>& produce, QString* error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // Unbuffered: a buffered save file meets a full disk only while committing, and then
    // reports success over an empty file. The system's error is kept right after the step
    // that failed: a short write leaves Qt's own text at "Unknown error".
    errno = 0;
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    int osError = errno;
    if (ok) {
        ok = produce([&](QByteArrayView piece) {
            errno = 0;
            if (file.write(piece.data(), piece.size()) == piece.size())
                return true;
            osError = errno;
            return false;
        });
    }
    if (ok) {
        errno = 0;
        ok = file.commit();
        osError = errno;
    }
    if (!ok && error)
        *error = writeFailureCause(osError, file.error());
    return ok;
}

bool copyReplacing(const QString& source, const QString& target, qint64 maxBytes, QString* error)
{
    // The source is held complete in memory before the target is touched, so a failed read leaves
    // the old target as it was.
    const auto bytes = readAll(source, maxBytes, error);
    return bytes && writeAtomically(target, *bytes, error);
}

} // namespace files
