#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace files {

// The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error = nullptr);

// Writes through a temporary file renamed over the target, so a reader never sees half a file.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Replaces `target` with a copy of `source`, atomically.
bool copyReplacing(const QString& source, const QString& target, qint64 maxBytes, QString* error = nullptr);

} // namespace files
