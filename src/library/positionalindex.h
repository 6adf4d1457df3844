#pragma once

#include "library/documentsource.h"

#include <QString>
#include <functional>
#include <string>

// Shared by the text and commentary documents: one pass over a document's bytes, through a
// small buffer, that checks its markup and finds its texts by position: the root's children
// with the first name, their children with the second, theirs with the third. Each counts
// among its same-named siblings; other elements and what they hold are passed over.
namespace positional {

inline constexpr std::uint32_t kArenaFlag = 0x80000000u;

struct Shape {
    const char* names[3];
    // How many elements of a level count (0: books, 1: chapters of book b, 2: texts of b, c).
    std::function<int(int level, int b, int c)> limit;
    size_t maxTextBytes;
    // The error when a text is longer than maxTextBytes.
    QString tooLong;
    // A root attribute to keep, decoded (the commentary's title); null for none.
    const char* rootAttribute = nullptr;
    // Bytes read from the source at a time; the buffer grows only for a longer piece.
    size_t chunkBytes = 128 * 1024;
};

// Each counted text, in document order. A text is its pieces of character data and CDATA,
// each trimmed, joined with one space; a text that is one piece standing as it is in the
// document is kept as its place there, any other goes into the arena.
using TextFound = std::function<void(int b, int c, int index, const TextSlot& slot)>;

// False with a reason when the markup is broken or a text is longer than the shape allows.
bool scan(const DocumentSource& source, const Shape& shape, std::string& arena, const TextFound& found,
          QString* rootAttribute, QString* error);

std::string textOf(const TextSlot& slot, const DocumentSource& source, const std::string& arena);
QString stringOf(const TextSlot& slot, const DocumentSource& source, const std::string& arena);

// For a walk over many texts in document order (building the search index): reads the
// document a window at a time instead of once per text.
class TextWindow {
public:
    TextWindow(const DocumentSource& source, const std::string& arena) : source_(source), arena_(arena) {}
    QString stringOf(const TextSlot& slot);

private:
    static constexpr size_t kWindowBytes = 64 * 1024;
    const DocumentSource& source_;
    const std::string& arena_;
    std::string window_;
    std::uint64_t start_ = 0;
};

} // namespace positional
