#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>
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

// Takes the next piece of a file being written; false when it could not be written.
using ByteSink = std::function<bool(QByteArrayView)>;

// As above, with the bytes handed to the sink piece by piece by `produce`, so a large file is
// never held whole. `produce` returns false when it gave up (its sink refused a piece).
bool writeAtomically(
    const QString& path, const std::function<bool(const ByteSink&)>& produce, QString* error = nullptr);

// Replaces `target` with a copy of `source`, atomically.
bool copyReplacing(const QString& source, const QString& target, qint64 maxBytes, QString* error = nullptr);

} // namespace files
