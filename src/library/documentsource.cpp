/*
 * Serves a document's bytes through one read call, whether they sit in an open file or in a held
 * string. A descriptor of 0 or more means the file, -1 the string, and both factories record the
 * size that read clamps to. Objects move but are not copied, so a descriptor has one owner, which
 * closes it.
 */
#include "library/documentsource.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DocumentSource::DocumentSource(DocumentSource&& other) noexcept
    : fd_(other.fd_), bytes_(std::move(other.bytes_)), size_(other.size_)
{
    // Otherwise both destructors would close the same descriptor; size 0 makes the emptied object
    // read nothing.
    other.fd_ = -1;
    other.size_ = 0;
}

DocumentSource& DocumentSource::operator=(DocumentSource&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        bytes_ = std::move(other.bytes_);
        size_ = other.size_;
        other.fd_ = -1;
        other.size_ = 0;
    }
    return *this;
}

DocumentSource::~DocumentSource()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool DocumentSource::openFile(const QString& path, qint64 maxBytes, DocumentSource& out, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // Asked of the descriptor, not the path, so the answers concern the very file that was opened.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a readable file"));
    }
    if (info.st_size > maxBytes) {
        ::close(fd);
        return fail(QStringLiteral("file too large (%1 bytes)").arg(qint64(info.st_size)));
    }
    // Replaced only after the checks, so a failure leaves out as it was.
    out = DocumentSource();
    out.fd_ = fd;
    out.size_ = size_t(info.st_size);
    return true;
}

DocumentSource DocumentSource::fromBytes(std::string_view data)
{
    DocumentSource s;
    s.bytes_.assign(data);
    s.size_ = data.size();
    return s;
}

size_t DocumentSource::read(std::uint64_t offset, size_t n, char* out) const
{
    if (offset >= size_)
        return 0;
    // Size 100, offset 90 and n 20 leave 10 bytes to read.
    n = std::min<size_t>(n, size_t(size_ - offset));
    if (fd_ < 0) {
        std::memcpy(out, bytes_.data() + offset, n);
        return n;
    }
    size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd_, out + done, n - done, off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}
