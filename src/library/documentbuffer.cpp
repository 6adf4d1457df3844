#include "library/documentbuffer.h"

#include <QFile>
#include <cstdlib>
#include <cstring>
#include <new>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// A few megabytes read in at start-up: in 4 KiB pages that is a thousand page faults a
// document. Aligned to 2 MiB and marked, the kernel may back them with large pages and take
// a handful. Memory reused from an earlier document is already in place and costs nothing.
char* allocate(size_t bytes)
{
    void* p = nullptr;
    if (bytes >= kHugePage && posix_memalign(&p, kHugePage, bytes) == 0) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
        madvise(p, bytes & ~size_t(4095), MADV_HUGEPAGE);
#endif
        return static_cast<char*>(p);
    }
    p = std::malloc(bytes);
    if (!p)
        throw std::bad_alloc();
    return static_cast<char*>(p);
}

} // namespace

void DocumentRelease::operator()(char* p) const
{
    std::free(p);
}

bool DocumentBuffer::readFile(const QString& path, qint64 maxBytes, DocumentBuffer& out, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 size = file.size();
    if (size > maxBytes) {
        if (error)
            *error = QStringLiteral("file too large (%1 bytes)").arg(size);
        return false;
    }
    out.bytes.reset(allocate(size_t(size) + 1));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(out.bytes.get() + done, size - done);
        if (n <= 0) {
            if (error)
                *error = file.errorString();
            return false;
        }
        done += n;
    }
    out.bytes[size_t(size)] = '\0';
    out.size = size_t(size);
    return true;
}

DocumentBuffer DocumentBuffer::fromBytes(std::string_view data)
{
    DocumentBuffer b;
    b.bytes.reset(allocate(data.size() + 1));
    std::memcpy(b.bytes.get(), data.data(), data.size());
    b.bytes[data.size()] = '\0';
    b.size = data.size();
    return b;
}
