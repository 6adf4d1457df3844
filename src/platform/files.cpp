/*
 * Reads and writes whole files for callers that pass a path and an optional `error` string, which
 * is filled only on failure.
 */
#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace files {

std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // The limit is inclusive: with maxBytes 100, a file of 100 bytes is read and one of 101 is
    // refused before any of it is loaded.
    if (file.size() > maxBytes) {
        if (error)
            *error = QStringLiteral("file too large");
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // QFile::readAll() has no failure value of its own; a failed read just returns fewer bytes, so
    // only the error state tells a cut-off file from a complete one.
    if (file.error() != QFile::NoError) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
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
    // The source is held complete in memory before the target is touched, so a failed read leaves
    // the old target as it was.
    const auto bytes = readAll(source, maxBytes, error);
    return bytes && writeAtomically(target, *bytes, error);
}

} // namespace files
