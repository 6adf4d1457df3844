/*
 * Turns the OSIS markup of a verse into study data (headings, notes, the words of Jesus, added
 * words and Strong's numbers) tied to positions in a plain text that already exists. Walker reads
 * the markup once and looks for each piece of text at a cursor that only moves forward, recording
 * byte ranges. studyOf then joins neighbouring ranges and converts the bytes to UTF-16 units, in
 * that order, because joining looks at the bytes of the text. writeStudyDocument packs the
 * finished verses into a binary document with one block per chapter.
 */
#include "study.h"

#include <algorithm>

#include "cleanup.h"
#include "../../src/library/studyformat.h"

namespace swordexport {

namespace {

// ASCII blanks only: a no-break space counts as text, both when the cursor skips blanks and when
// spans are joined.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The raw markup inside the element whose start tag ends at `from`, and where its end tag ends.
std::pair<std::string_view, size_t> innerOf(std::string_view osis, size_t from, std::string_view name) {
  // Starts at 1 because the start tag is already read. Nested elements of the same name are
  // counted, so in "a<note>b</note>c</note>d" the inner part is "a<note>b</note>c". Empty tags
  // have no end tag and must not count.
  int depth = 1;
  size_t pos = from;
  while ((pos = osis.find('<', pos)) != std::string_view::npos) {
    Tag tag;
    const size_t next = readTag(osis, pos, tag);
    if (next == std::string_view::npos) break;
    if (tag.name == name && !tag.empty) {
      depth += tag.closing ? -1 : 1;
      if (depth == 0) return {osis.substr(from, pos - from), next};
    }
    pos = next;
  }
  // Without an end tag the element takes everything left, and a caller that goes on from the
  // second value is at the end of its input.
  return {osis.substr(from), osis.size()};
}

// Drops the elements named `name` whose `type` is `type` (a note's own "1:1 " label).
std::string withoutElements(std::string_view osis, std::string_view name, std::string_view type) {
  std::string out;
  size_t pos = 0;
  while (pos < osis.size()) {
    const size_t lt = osis.find('<', pos);
    if (lt == std::string_view::npos) break;
    Tag tag;
    const size_t next = readTag(osis, lt, tag);
    if (next == std::string_view::npos) break;
    // Empty elements are kept: innerOf would look for an end tag they don't have and swallow the
    // text after them.
    if (tag.name == name && !tag.closing && !tag.empty && attr(tag.attrs, "type") == type) {
      out.append(osis.substr(pos, lt - pos));
      pos = innerOf(osis, next, name).second;
      continue;
    }
    out.append(osis.substr(pos, next - pos));
    pos = next;
  }
  // Also reached from the breaks above, so text after the last tag, or from a tag that cannot be
  // read, is copied unchanged.
  out.append(osis.substr(std::min(pos, osis.size())));
  return out;
}

// UTF-16 code units before each byte offset of a UTF-8 text.
std::vector<int> utf16Offsets(std::string_view text) {
  // One entry more than there are bytes, so that an end offset equal to the text size can be
  // looked up too.
  std::vector<int> at(text.size() + 1, 0);
  int units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    at[i] = units;
    const auto c = static_cast<unsigned char>(text[i]);
    // Continuation bytes add nothing, and a lead byte from 0xF0 up starts a character that needs a
    // surrogate pair. For "a", "é" and an emoji (1, 2 and 4 bytes) the table is 0, 1, 2, 2, 4, 4,
    // 4, 4.
    if ((c & 0xC0) != 0x80) units += c >= 0xF0 ? 2 : 1;
  }
  at[text.size()] = units;
  return at;
}

// An element whose end has not been reached. Its name is a view, so the characters behind it must
// outlive the entry. A negative begin means that no text inside it has been placed yet.
struct Open {
  enum Kind { Word, Christ, Added, Other };
  Open(std::string_view n, Kind k = Other) : name(n), kind(k) {}
  std::string_view name;
  Kind kind;
  std::vector<std::uint16_t> strongs;
  int begin = -1, end = -1;  // bytes of the plain text
};

// Good for one run, since finish() moves the collected lists out. The text and the resolver are
// not copied and must outlive the walker. Positions stay in bytes here.
class Walker {
 public:
  Walker(std::string_view text, const ReferenceResolver& resolve) : text_(text), resolve_(resolve) {}

  StudyVerse run(std::string_view osis, int* unplaced) {
    size_t pos = 0;
    while (pos < osis.size()) {
      if (osis[pos] != '<') {
        const size_t lt = osis.find('<', pos);
        const size_t end = lt == std::string_view::npos ? osis.size() : lt;
        piece(osis.substr(pos, end - pos));
        pos = end;
        continue;
      }
      Tag tag;
      const size_t next = readTag(osis, pos, tag);
      if (next == std::string_view::npos) break;
      pos = element(osis, tag, next);
    }
    // Added to the caller's count, not assigned, so one counter can serve many verses. Null means
    // the caller doesn't want it.
    if (unplaced) *unplaced += unplaced_;
    return finish();
  }

 private:
  // Handles a tag; returns where reading goes on.
  size_t element(std::string_view osis, const Tag& tag, size_t next) {
    const std::string_view n = tag.name;
    // The whole note is skipped in the verse, so its words never reach piece() and cannot be
    // mistaken for verse text.
    if (n == "note" && !tag.closing) {
      if (tag.empty) return next;
      const auto [inner, after] = innerOf(osis, next, n);
      note(inner, attr(tag.attrs, "type") == "crossReference");
      return after;
    }
    if (n == "speaker" && !tag.closing && !tag.empty) return innerOf(osis, next, n).second;
    if (n == "title" && !tag.closing && !tag.empty) {
      const auto [inner, after] = innerOf(osis, next, n);
      if (attr(tag.attrs, "type") != "psalm") {
        heading(inner);
        return after;
      }
      // A psalm's own title is part of the verse, unless the plain text left it out (the
      // stanza letters of Psalm 119): then it heads the verse.
      const size_t before = cursor_;
      const int unplacedBefore = unplaced_;
      // A separate walker tries the title from the current cursor, so that its result can still be
      // thrown away if the title turns out not to be in the text.
      Walker inside(text_, resolve_);
      inside.cursor_ = cursor_;
      // With null for the counter, words of a title that find no place are not counted as
      // unplaced.
      StudyVerse title = inside.run(inner, nullptr);
      if (inside.cursor_ == before && !plainPiece(verseText(inner)).empty()) {
        heading(inner);
      } else {
        cursor_ = inside.cursor_;
        merge(std::move(title));
      }
      unplaced_ = unplacedBefore;
      return after;
    }
    if (n == "q" && tag.empty) {
      // The milestone form: <q sID="..." who="Jesus"/> ... <q eID="..."/>.
      if (!attr(tag.attrs, "sID").empty()) {
        // Quotes of other speakers are opened as well. close() goes by name and not by id, so
        // without an entry of its own the end of an inner quote would close the words of Jesus
        // around it.
        open_.emplace_back(n, attr(tag.attrs, "who") == "Jesus" ? Open::Christ : Open::Other);
      } else if (!attr(tag.attrs, "eID").empty()) {
        close("q");
      }
      return next;
    }
    if (tag.empty) return next;
    if (tag.closing) {
      close(n);
      return next;
    }
    Open o(n);
    if (n == "w") {
      o.kind = Open::Word;
      o.strongs = strongNumbers(attr(tag.attrs, "lemma"));
    } else if (n == "q" && attr(tag.attrs, "who") == "Jesus") {
      o.kind = Open::Christ;
    } else if (n == "transChange" && attr(tag.attrs, "type") == "added") {
      o.kind = Open::Added;
    }
    // Elements of no interest go on the stack too, so that their end tags find their own entry and
    // not an outer one of the same name.
    open_.push_back(std::move(o));
    return next;
  }

  // Closes the innermost open element of that name, even under others, because milestone quotes
  // may overlap ordinary elements. An end tag without a start is ignored.
  void close(std::string_view name) {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->name != name) continue;
      Open o = std::move(*it);
      // A reverse iterator's base() points one element further on, so next(it).base() is the
      // forward iterator to this same entry. The entry was moved out just before, as erasing
      // destroys it.
      open_.erase(std::next(it).base());
      if (o.begin < 0) return;
      if (o.kind == Open::Word) {
        // A word with several Strong's numbers gives one entry for each, all with the same range;
        // a word without numbers leaves none.
        for (const std::uint16_t s : o.strongs) words_.push_back({o.begin, o.end, s});
      } else if (o.kind == Open::Christ) {
        christ_.push_back({o.begin, o.end});
      } else if (o.kind == Open::Added) {
        added_.push_back({o.begin, o.end});
      }
      return;
    }
  }

  // Places a run of text at the cursor, after any blanks. With the text "In the beginning" and the
  // cursor at 2, the piece "the" is found at 3 and the cursor moves to 6. A piece that doesn't
  // match there leaves the cursor alone, so later pieces can still be placed.
  void piece(std::string_view raw) {
    const std::string plain = plainPiece(raw);
    if (plain.empty()) return;
    size_t at = cursor_;
    while (at < text_.size() && isBlank(text_[at])) ++at;
    if (text_.compare(at, plain.size(), plain) != 0) {
      // Only text inside a word element counts as unplaced; other mismatches are passed over
      // silently.
      const bool inWord = std::any_of(open_.begin(), open_.end(), [](const Open& o) { return o.kind == Open::Word; });
      unplaced_ += inWord;
      return;
    }
    cursor_ = at + plain.size();
    // Every open element grows with the piece. For a quote holding the words "In" and "the", the
    // words get 0-2 and 3-6 and the quote 0-6.
    for (Open& o : open_) {
      if (o.begin < 0) o.begin = int(at);
      o.end = int(cursor_);
    }
  }

  void note(std::string_view inner, bool crossReference) {
    StudyNote n;
    n.at = int(cursor_);  // bytes until finish()
    n.crossReference = crossReference;
    // A cross reference keeps only the places it resolves to, not its wording, and is dropped when
    // there are none.
    if (crossReference) {
      size_t pos = 0;
      while ((pos = inner.find('<', pos)) != std::string_view::npos) {
        Tag tag;
        const size_t next = readTag(inner, pos, tag);
        if (next == std::string_view::npos) break;
        pos = next;
        if (tag.name != "reference" || tag.closing || tag.empty || attr(tag.attrs, "type") == "annotateRef") continue;
        const auto [refText, after] = innerOf(inner, next, "reference");
        const std::string_view osisRef = attr(tag.attrs, "osisRef");
        const std::string written = plainPiece(verseText(refText));
        // The osisRef attribute goes first; the written reference is resolved only when the
        // attribute is missing or empty.
        for (const StudyRange& r : resolve_(osisRef.empty() ? std::string_view(written) : osisRef))
          n.places.push_back(r);
        pos = after;
      }
      if (n.places.empty()) return;
    } else {
      n.text = plainPiece(verseText(withoutElements(inner, "reference", "annotateRef")));
      if (n.text.empty()) return;
    }
    notes_.push_back(std::move(n));
  }

  void heading(std::string_view inner) {
    std::string h = plainPiece(verseText(inner));
    if (!h.empty()) headings_.push_back(std::move(h));
  }

  // No offsets are shifted: the inner walker began at this walker's cursor in the same text, so
  // its positions already fit.
  void merge(StudyVerse v) {
    for (auto& h : v.headings) headings_.push_back(std::move(h));
    for (auto& n : v.notes) notes_.push_back(std::move(n));
    christ_.insert(christ_.end(), v.christ.begin(), v.christ.end());
    added_.insert(added_.end(), v.added.begin(), v.added.end());
    words_.insert(words_.end(), v.words.begin(), v.words.end());
  }

  StudyVerse finish() {
    // Elements the entry leaves open end with it.
    while (!open_.empty()) close(open_.back().name);
    StudyVerse v;
    v.headings = std::move(headings_);
    v.notes = std::move(notes_);
    v.christ = std::move(christ_);
    v.added = std::move(added_);
    v.words = std::move(words_);
    return v;
  }

  std::string_view text_;
  const ReferenceResolver& resolve_;
  size_t cursor_ = 0;
  int unplaced_ = 0;
  std::vector<Open> open_;
  std::vector<std::string> headings_;
  std::vector<StudyNote> notes_;
  std::vector<StudySpan> christ_, added_;
  std::vector<StudyWord> words_;
};

// Adjacent spans separated by blanks only read as one.
void joinSpans(std::vector<StudySpan>& spans, std::string_view text) {
  std::sort(spans.begin(), spans.end(), [](const StudySpan& a, const StudySpan& b) { return a.begin < b.begin; });
  std::vector<StudySpan> out;
  for (const StudySpan& s : spans) {
    if (!out.empty()) {
      StudySpan& last = out.back();
      bool gap = false;
      for (int i = last.end; i < s.begin; ++i) gap |= !isBlank(text[size_t(i)]);
      if (!gap) {
        // Overlapping spans land here too, and a later one may end earlier, hence the maximum.
        last.end = std::max(last.end, s.end);
        continue;
      }
    }
    out.push_back(s);
  }
  spans = std::move(out);
}

// Low byte first, whatever the machine: 0x1234 is written as 34 12. Higher bits are dropped, so
// callers limit their counts beforehand.
void put16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void putText(std::string& out, std::string_view s) {
  // The length in front is a 16-bit count of bytes, so longer text is cut to fit it.
  s = s.substr(0, 0xFFFF);
  put16(out, unsigned(s.size()));
  out.append(s);
}

}  // namespace

// Reads "strong:H0430 strong:G2316" as 430 and as 2316 combined with kGreek. Leading zeros vanish,
// and entries without H or G or without digits are skipped.
std::vector<std::uint16_t> strongNumbers(std::string_view lemma) {
  std::vector<std::uint16_t> out;
  size_t pos = 0;
  while ((pos = lemma.find("strong:", pos)) != std::string_view::npos) {
    pos += 7;
    if (pos >= lemma.size() || (lemma[pos] != 'H' && lemma[pos] != 'G')) continue;
    const bool greek = lemma[pos] == 'G';
    unsigned number = 0;
    size_t digits = 0;
    while (pos + 1 + digits < lemma.size() && lemma[pos + 1 + digits] >= '0' && lemma[pos + 1 + digits] <= '9' &&
           digits < 5) {
      number = number * 10 + unsigned(lemma[pos + 1 + digits] - '0');
      ++digits;
    }
    // Numbers must stay below kGreek, which marks the Greek ones in the same 16 bits.
    if (digits > 0 && number > 0 && number < studyformat::kGreek)
      out.push_back(std::uint16_t(number | (greek ? studyformat::kGreek : 0)));
  }
  return out;
}

StudyVerse studyOf(std::string_view osis, std::string_view text, const ReferenceResolver& resolve, int* unplaced) {
  StudyVerse v = Walker(text, resolve).run(osis, unplaced);
  const std::vector<int> units = utf16Offsets(text);
  // Clamped to the table, so an offset out of range gives the start or the end of the text.
  auto unit = [&units](int byte) { return units[size_t(std::clamp<int>(byte, 0, int(units.size()) - 1))]; };
  joinSpans(v.christ, text);
  joinSpans(v.added, text);
  for (auto& s : v.christ) s = {unit(s.begin), unit(s.end)};
  for (auto& s : v.added) s = {unit(s.begin), unit(s.end)};
  for (auto& w : v.words) w = {unit(w.begin), unit(w.end), w.strong};
  for (auto& n : v.notes) n.at = unit(n.at);
  return v;
}

std::vector<std::string> headingsOfIntroduction(std::string_view osis, bool bookSlot) {
  std::vector<std::string> out;
  // In a book slot, titles count only once the book's div has been seen; otherwise they count from
  // the start.
  bool inBook = !bookSlot;
  size_t pos = 0;
  while ((pos = osis.find('<', pos)) != std::string_view::npos) {
    Tag tag;
    const size_t next = readTag(osis, pos, tag);
    if (next == std::string_view::npos) break;
    pos = next;
    if (tag.closing) continue;
    if (tag.name == "div" && attr(tag.attrs, "type") == "book") inBook = true;
    if (tag.name != "title" || tag.empty || !inBook) continue;
    const std::string_view type = attr(tag.attrs, "type");
    const auto [inner, after] = innerOf(osis, next, "title");
    pos = after;
    // A book slot wants the main title alone, joined into one string. Any other slot wants the
    // remaining titles, each as its own entry.
    if (bookSlot ? type != "main" : (type == "x-introduction" || type == "main")) continue;
    std::string h = plainPiece(verseText(inner));
    if (h.empty()) continue;
    // A book's title may come in parts ("The First Book of Moses," "Commonly Called" "Genesis").
    if (bookSlot && !out.empty())
      out.back() += " " + h;
    else
      out.push_back(std::move(h));
  }
  return out;
}

// The layout is the magic, the block count, the flags, a table of offset and size per chapter,
// then the blocks. Chapters of all books follow one another without a marker between books, so a
// reader must know how many chapters each book has.
std::string writeStudyDocument(const std::vector<std::vector<std::vector<StudyVerse>>>& verses) {
  using namespace studyformat;
  std::uint32_t flags = 0;
  std::vector<std::string> blocks;
  for (const auto& book : verses) {
    for (const auto& chapter : book) {
      std::string block;
      bool any = false;
      put16(block, unsigned(chapter.size()));
      for (const StudyVerse& v : chapter) {
        any |= !v.empty();
        // Counts are capped to the one or two bytes they are stored in, and the loops below use
        // the capped values, so that count and content agree.
        const size_t headings = std::min<size_t>(v.headings.size(), 0xFF), notes = std::min<size_t>(v.notes.size(), 0xFF);
        const size_t christ = std::min<size_t>(v.christ.size(), 0xFFFF), added = std::min<size_t>(v.added.size(), 0xFFFF);
        const size_t words = std::min<size_t>(v.words.size(), 0xFFFF);
        block += char(headings);
        block += char(notes);
        put16(block, unsigned(christ));
        put16(block, unsigned(added));
        put16(block, unsigned(words));
        for (size_t i = 0; i < headings; ++i) putText(block, v.headings[i]);
        for (size_t i = 0; i < notes; ++i) {
          const StudyNote& n = v.notes[i];
          put16(block, unsigned(n.at));
          block += char(n.crossReference ? kCrossReference : kFootnote);
          putText(block, n.text);
          const size_t places = std::min<size_t>(n.places.size(), 0xFF);
          block += char(places);
          for (size_t p = 0; p < places; ++p) {
            // A range always takes six bytes: book, chapter and verse of its first place, then of
            // its last.
            for (const StudyPlace& at : {n.places[p].first, n.places[p].last}) {
              block += char(at.book);
              block += char(at.chapter);
              block += char(at.verse);
            }
          }
        }
        for (size_t i = 0; i < christ; ++i) put16(block, unsigned(v.christ[i].begin)), put16(block, unsigned(v.christ[i].end));
        for (size_t i = 0; i < added; ++i) put16(block, unsigned(v.added[i].begin)), put16(block, unsigned(v.added[i].end));
        for (size_t i = 0; i < words; ++i)
          put16(block, unsigned(v.words[i].begin)), put16(block, unsigned(v.words[i].end)), put16(block, v.words[i].strong);
        flags |= (headings ? kHasHeadings : 0) | (notes ? kHasNotes : 0) | (christ ? kHasChrist : 0) |
                 (added ? kHasAdded : 0) | (words ? kHasStrongs : 0);
      }
      // A chapter with no study data still gets a table entry, or the index of every chapter after
      // it would shift.
      blocks.push_back(any ? std::move(block) : std::string());
    }
  }
  std::string out(kMagic, sizeof kMagic);
  put32(out, std::uint32_t(blocks.size()));
  put32(out, flags);
  // The first block starts right after the table, so kHeaderBytes must cover the magic and the two
  // 32-bit fields, and kTableEntryBytes the 8 bytes written per entry. Blocks of 30, 0 and 20
  // bytes get this offset, 0, and this offset plus 30.
  std::uint32_t offset = std::uint32_t(kHeaderBytes + blocks.size() * kTableEntryBytes);
  for (const std::string& b : blocks) {
    put32(out, b.empty() ? 0 : offset);
    put32(out, std::uint32_t(b.size()));
    offset += std::uint32_t(b.size());
  }
  for (const std::string& b : blocks) out += b;
  return out;
}

}  // namespace swordexport
