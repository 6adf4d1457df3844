#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

namespace files {

// The whole file, or nothing when it is missing, unreadable or larger than maxBytes.
std::optional<QByteArray> readAll(const QString& path, qint64 maxBytes, QString* error = nullptr);

// Why a write failed, in plain words a user can act on ("the disk is full"), from the
// system's error number and the file's own error; Qt's text is often "Unknown error".
QString writeFailureCause(int osError, QFileDevice::FileError fileError);

// Writes through a temporary file renamed over the target, so a reader never sees half a file.
// A failure's `error` is its cause in plain words.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Replaces `target` with a copy of `source`, atomically.
bool copyReplacing(const QString& source, const QString& target, qint64 maxBytes, QString* error = nullptr);

} // namespace files
