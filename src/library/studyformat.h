#pragma once

// The companion study document of a translation ("WEB.xml" -> "WEB.study"), written by the
// build tools and read by StudyData. Binary, little-endian, so a chapter is found by one table
// lookup and read in one piece:
//
//   header     8 bytes magic, u32 chapter count (the canon's), u32 flags (kHas*)
//   table      one {u32 offset, u32 length} per chapter in canon order; length 0: nothing
//   chapter    u16 verse count (the canon's), then one record per verse:
//                u8 headings, u8 notes, u16 christ spans, u16 added spans, u16 words
//                heading: u16 bytes, UTF-8
//                note:    u16 at, u8 kind (kFootnote, kCrossReference), u16 bytes, UTF-8,
//                         u8 places, each u8 book, chapter, verse of the first and the last
//                span:    u16 begin, u16 end
//                word:    u16 begin, u16 end, u16 Strong's number (kGreek set for Greek)
//
// Offsets count UTF-16 code units of the verse's text; places are 0-based canon positions.

#include <cstddef>
#include <cstdint>

namespace studyformat {

inline constexpr char kMagic[8] = {'K', 'D', 'S', 'T', 'U', 'D', 'Y', '1'};
inline constexpr std::size_t kHeaderBytes = 16;
inline constexpr std::size_t kTableEntryBytes = 8;
inline constexpr std::size_t kVerseHeaderBytes = 8;
inline constexpr std::size_t kPlaceBytes = 6;

inline constexpr std::uint32_t kHasHeadings = 1u << 0;
inline constexpr std::uint32_t kHasNotes = 1u << 1;
inline constexpr std::uint32_t kHasChrist = 1u << 2;
inline constexpr std::uint32_t kHasAdded = 1u << 3;
inline constexpr std::uint32_t kHasStrongs = 1u << 4;

inline constexpr std::uint8_t kFootnote = 0;
inline constexpr std::uint8_t kCrossReference = 1;
inline constexpr std::uint16_t kGreek = 0x8000;

// A chapter's block is read whole; real ones are tens of KiB at most.
inline constexpr std::size_t kMaxChapterBytes = 1024 * 1024;

} // namespace studyformat
