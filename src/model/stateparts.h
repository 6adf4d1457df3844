#pragma once

// What the units of the state record share: CBOR scanning, strict checks and clamping.
#include "model/records.h"

#include <QByteArray>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QList>
#include <QLoggingCategory>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcState)

namespace staterecord::detail {

inline constexpr int kTabCount = 5;
inline constexpr int kHistoryLimit = 20;

inline int clampInt(int value, int low, int high)
{
    return std::clamp(value, low, std::max(low, high));
}

// The nearest place inside the canon: book first, then the chapter within that book.
void clampPlace(int& book, int& chapter);
void clampPlace(int& book, int& chapter, int& verse);

// An integer (or a real with an integral value) that fits an int.
std::optional<int> intOf(const QCborValue& v);

// An item's head at p, which it passes: its major type and its count or length; nothing for
// an indefinite length, a reserved code or too few bytes.
std::optional<std::pair<int, std::uint64_t>> itemHead(const char*& p, const char* end);
// Past one whole item of definite lengths; null when it is not one.
const char* skipItem(const char* p, const char* end, int depth = 0);

// Rows that each hold exactly one list (major type 4) or map (5): their counts summed, and
// where each one's items begin, so they can be joined under one head.
struct ContainerBodies {
    std::uint64_t count = 0;
    qsizetype size = 0;
    QList<qsizetype> starts;
};
std::optional<ContainerBodies> containerBodies(const QList<QByteArray>& rows, int major);
// The items of every row, one after the other, after a head the caller has written.
void appendBodies(QByteArray& out, const QList<QByteArray>& rows, const ContainerBodies& bodies);

// Whether the map or list, or one inside it, holds a key twice.
bool repeatsIn(const QCborMap& map);
bool repeatsIn(const QCborArray& array);

// A part's row that says how many rows hold its value, and that count read back.
QByteArray splitHead(const char* key, int rows);
std::optional<int> splitRowsIn(const QByteArray& row, const char* key, qint64 most);

} // namespace staterecord::detail
