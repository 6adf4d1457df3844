#pragma once

#include "model/readingplandata.h"

#include <QByteArray>
#include <QString>
#include <optional>

// A reading plan file from outside: checked whole, then added to Global::userPlans.
namespace readingplanfile {

// A larger file is refused before it is read; a year's plan is a few hundred kilobytes.
inline constexpr qint64 kMaxPlanFileBytes = qint64(16) << 20;

// The plan the file holds, or nothing when the file is not one: not well-formed XML, the
// root's first child element not "BibleReadingPlanData", a summary element missing, `ndays`
// not a positive integer, fewer days than `ndays`, or a passage that names no existing
// book and chapter. The screens then never meet a plan they cannot show.
std::optional<ReadingPlanDataObject> parse(const QByteArray& bytes);

// Reads and parses the file and appends its plan to Global::userPlans (no save). The
// plan's name, or nothing when the file is unreadable, too large or invalid.
std::optional<QString> importFile(const QString& path);

// A failure shows the same message as the user data import.
QString importedMessage(const QString& planName);

} // namespace readingplanfile
