#pragma once

#include <QString>
#include <memory>
#include <string_view>

// A whole document file held in memory, for in-place parsing: the parser writes its
// decoded texts into these bytes, and the indexes point into them afterwards.
struct DocumentBuffer {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;

    // Reads at most maxBytes; false with a reason for a missing, unreadable or oversized file.
    static bool readFile(const QString& path, qint64 maxBytes, DocumentBuffer& out, QString* error);
    static DocumentBuffer fromBytes(std::string_view data);
};

// Verse and entry texts as offsets into a buffer, trimmed of surrounding white space.
struct TextSlot {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

// Bounds on documents from outside: a whole translation is a few megabytes.
inline constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;
