#pragma once

#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

// A document's bytes where they lie: an open file, read a piece at a time, or bytes held in
// memory (a download being checked, a test). The whole file is never copied in: indexing
// streams it through a small buffer, and a text is read from the file when it is shown, so
// a translation costs its index, not its size.
class DocumentSource {
public:
    DocumentSource() = default;
    DocumentSource(DocumentSource&& other) noexcept;
    DocumentSource& operator=(DocumentSource&& other) noexcept;
    DocumentSource(const DocumentSource&) = delete;
    DocumentSource& operator=(const DocumentSource&) = delete;
    ~DocumentSource();

    // False with a reason for a missing, unreadable or oversized file.
    static bool openFile(const QString& path, qint64 maxBytes, DocumentSource& out, QString* error);
    static DocumentSource fromBytes(std::string_view data);

    size_t size() const { return size_; }
    // Up to n bytes from offset into out; fewer at the end, or when the file shrank since.
    size_t read(std::uint64_t offset, size_t n, char* out) const;
    // What this object itself holds in memory.
    size_t heldBytes() const { return bytes_.capacity(); }

private:
    int fd_ = -1;
    std::string bytes_;
    size_t size_ = 0;
};

// A verse or entry text: where its bytes lie in the document and how many there are, or,
// with kArenaFlag set in the offset, where its decoded text lies in the index's own arena
// (texts joined from markup, or holding escapes or carriage returns).
struct TextSlot {
    static constexpr std::uint32_t kEmpty = 0xffffffffu;
    std::uint32_t offset = kEmpty;
    std::uint32_t length = 0;
};

// Bounds on documents from outside: a whole translation is a few megabytes. A single verse
// or commentary entry of megabytes would freeze the screen that lays it out, so a document
// holding one is unreadable (the longest real verse is a few hundred characters, the
// longest commentary entry a few thousand).
inline constexpr qint64 kMaxDocumentBytes = 64 * 1024 * 1024;
inline constexpr size_t kMaxVerseBytes = 64 * 1024;
inline constexpr size_t kMaxCommentaryEntryBytes = 256 * 1024;
