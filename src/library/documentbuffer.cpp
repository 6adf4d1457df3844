#include "library/documentbuffer.h"

#include <QFile>
#include <cstring>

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
    out.bytes = std::make_unique_for_overwrite<char[]>(size_t(size) + 1);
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
    b.bytes = std::make_unique_for_overwrite<char[]>(data.size() + 1);
    std::memcpy(b.bytes.get(), data.data(), data.size());
    b.bytes[data.size()] = '\0';
    b.size = data.size();
    return b;
}
