#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>

// Frees a document's bytes, which come from an aligned allocation (documentbuffer.cpp).
struct DocumentRelease {
    void operator()(char* p) const;
};

// A whole document file held in memory, for in-place parsing: the parser writes its
// decoded texts into these bytes, and the indexes point into them afterwards.
struct DocumentBuffer {
    std::unique_ptr<char[], DocumentRelease> bytes;
    size_t size = 0;

    // Reads at most maxBytes; false with a reason for a missing, unreadable or oversized file.
    static bool readFile(const QString& path, qint64 maxBytes, DocumentBuffer& out, QString* error);
    static DocumentBuffer fromBytes(std::string_view data);
};

// A verse or entry text: the offset of its first byte in the buffer, where the parser left
// it trimmed and null-terminated. Only the offset is kept, so indexing never reads the
// texts themselves; their length is found when one is shown.
struct TextSlot {
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::uint32_t offset = kEmpty;
};

// Bounds on documents from outside: a whole translation is a few megabytes. A single verse
// or commentary entry of megabytes would freeze the screen that lays it out, so a document
// holding one is unreadable (the longest real verse is a few hundred characters, the
// longest commentary entry a few thousand).
inline constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;
inline constexpr size_t kMaxVerseBytes = 64 * 1024;
inline constexpr size_t kMaxCommentaryEntryBytes = 256 * 1024;
