/*
 * Turns OSIS markup from Bible and commentary modules into plain text, and cuts such markup or
 * text at special points. Markup goes first, then entities are decoded, then scrub removes residue
 * that may show only after decoding, and white space is collapsed last because the earlier steps
 * leave blanks behind. Verses come out as one line, while commentaries keep line feeds, which
 * splitLongEntry uses to break a long entry into pieces. leftover changes nothing: it names the
 * first kind of residue it finds in a text.
 */
#include "cleanup.h"

#include <cstdint>

namespace swordexport {

// Expects osis[pos] to be '<'. Returns the position just after the closing '>', or npos with tag
// left untouched when there is none, so callers must test the result before reading tag.
size_t readTag(std::string_view osis, size_t pos, Tag& tag) {
  const size_t end = osis.find('>', pos);
  if (end == std::string_view::npos) return end;
  std::string_view body = osis.substr(pos + 1, end - pos - 1);
  tag = Tag{};
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  // The slash of a self-closing tag is removed before the name is cut, so "<note/>" gives the name
  // "note" and not "note/".
  if (!body.empty() && body.back() == '/') {
    tag.empty = true;
    body.remove_suffix(1);
  }
  size_t n = 0;
  while (n < body.size() && body[n] != ' ' && body[n] != '\t' && body[n] != '\n') ++n;
  tag.name = body.substr(0, n);
  tag.attrs = body.substr(n);
  return end + 1;
}

// Finds key="value" with double quotes only. A missing attribute and an empty value both come back
// as an empty view.
std::string_view attr(std::string_view attrs, std::string_view key) {
  size_t at = 0;
  while ((at = attrs.find(key, at)) != std::string_view::npos) {
    // A hit inside a longer name does not count: looking for "ID" in ' sID="a"' finds a match
    // preceded by 's', so the search moves on past it.
    const bool boundary = at == 0 || attrs[at - 1] == ' ' || attrs[at - 1] == '\t';
    const size_t eq = at + key.size();
    if (boundary && eq + 1 < attrs.size() && attrs[eq] == '=' && attrs[eq + 1] == '"') {
      const size_t close = attrs.find('"', eq + 2);
      if (close == std::string_view::npos) return {};
      return attrs.substr(eq + 2, close - eq - 2);
    }
    at = eq;
  }
  return {};
}

namespace {

// Covers ASCII blanks only, so a no-break space counts as part of a word. Callers cast to unsigned
// char because UTF-8 bytes may be negative as plain char.
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Punctuation that follows a word directly; a removed footnote before it needs no blank.
bool startsWithClosingPunctuation(std::string_view s) {
  // The end of the text counts as punctuation, so no blank is added with nothing after it.
  if (s.empty()) return true;
  static const char* const marks[] = {",", ".", ";", ":", "!", "?", ")", "]", "'", "\"",
                                      "\u2019", "\u201D", "\u00BB", "\u2026", "\u2014", "\u2013"};
  for (const char* m : marks)
    if (s.starts_with(m)) return true;
  return false;
}

// Accepts G or H followed by one to five digits, as in "G4571".
bool isStrongsNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 6 || (name[0] != 'G' && name[0] != 'H')) return false;
  for (size_t i = 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

// One word of capitals, such as "ALEPH" or "BETH".
bool isStanzaLetter(std::string_view title) {
  while (!title.empty() && isSpace(static_cast<unsigned char>(title.front()))) title.remove_prefix(1);
  while (!title.empty() && isSpace(static_cast<unsigned char>(title.back()))) title.remove_suffix(1);
  if (title.empty()) return false;
  for (const char c : title)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// Verse keeps only psalm titles and turns breaks into blanks. Commentary does not filter titles by
// type and turns block elements into line feeds.
enum class Target { Verse, Commentary };

// Walks the markup once, copying text and letting each tag decide what happens to the output so
// far. Use one instance per text: run moves the result out and does not reset the other state.
class Renderer {
 public:
  explicit Renderer(Target target) : target_(target) {}

  std::string run(std::string_view osis) {
    size_t pos = 0;
    while (pos < osis.size()) {
      if (osis[pos] == '<') {
        Tag tag;
        const size_t next = readTag(osis, pos, tag);
        if (next == std::string_view::npos) {  // a lone '<' stays and fails validation
          emitText(osis.substr(pos));
          break;
        }
        handle(tag);
        pos = next;
        continue;
      }
      const size_t lt = osis.find('<', pos);
      const std::string_view text = osis.substr(pos, lt == std::string_view::npos ? osis.npos : lt - pos);
      // Text inside a skipped element is dropped here; its tags still reach handle, which needs
      // them to find where the element ends.
      if (skipDepth_ == 0) emitText(text);
      pos = lt == std::string_view::npos ? osis.size() : lt;
    }
    return std::move(out_);
  }

 private:
  void handle(const Tag& tag) {
    if (skipDepth_ > 0) {
      // Only tags of the skipped element's own name change the depth. With a note inside a note
      // the depth goes 1, 2, 1, 0, so the inner closing tag does not end the skip early.
      // Self-closing tags have no partner and are not counted.
      if (tag.name == skipName_ && !tag.empty) skipDepth_ += tag.closing ? -1 : 1;
      return;
    }
    if (tag.closing) {
      if (tag.name == "title") {
        // Psalm 119's stanza letters ("ALEPH") are marked up as psalm titles in some texts;
        // they are headings, not words of the psalm.
        if (titleStart_ != std::string::npos && isStanzaLetter(out_.substr(titleStart_)))
          out_.resize(titleStart_);
        titleStart_ = std::string::npos;
        breakLine();
      }
      // Other closing tags add nothing; separators come from opening and self-closing tags.
      return;
    }
    const std::string_view n = tag.name;
    if (isStrongsNumber(n)) {
      // A Strong's number printed as a tag ("<G4571>") by a filter upstream: drop it and the
      // blank that led up to it.
      while (!out_.empty() && out_.back() == ' ') out_.pop_back();
      return;
    }
    if (n == "note") {
      if (!tag.empty) skip(n);
      // Set even for a self-closing note. The flag waits until the next text outside the skipped
      // element, where emitText decides whether a blank is needed.
      afterNote_ = true;
      return;
    }
    if (n == "speaker") {
      if (!tag.empty) skip(n);
      return;
    }
    if (n == "title") {
      // Only a psalm's own title is Scripture; section headings are editorial.
      const bool keep = target_ == Target::Commentary || attr(tag.attrs, "type") == "psalm";
      if (!keep) {
        if (!tag.empty) skip(n);
        return;
      }
      breakLine();
      titleStart_ = out_.size();
      return;
    }
    if (n == "w" || n == "transChange" || n == "divineName" || n == "q" || n == "seg" ||
        n == "hi" || n == "foreign" || n == "reference" || n == "name" || n == "rdg" ||
        n == "catchWord" || n == "abbr" || n == "inscription")
      return;  // inline: keep the words, drop the markup
    // In a verse these same tags fall through to the single blank below.
    if (target_ == Target::Commentary &&
        (n == "div" || n == "p" || n == "lb" || n == "row" || n == "item" || n == "table" ||
         n == "list" || n == "lg" || n == "l")) {
      breakLine();
      return;
    }
    // Any other element may have been all that separated two words: in a verse, "a<lb/>b" becomes
    // "a b".
    space();
  }

  // The name is held as a view after the caller's Tag is gone, so the characters behind it must
  // stay in place until the skip ends.
  void skip(std::string_view name) {
    skipName_ = name;
    skipDepth_ = 1;
  }

  // For "word<note>n</note>next" the pending flag yields "word next"; with ", next" after the note
  // it yields "word, next".
  void emitText(std::string_view text) {
    if (text.empty()) return;
    if (afterNote_) {
      // A footnote between two words was their only separator.
      if (!out_.empty() && !isSpace(static_cast<unsigned char>(out_.back())) &&
          !isSpace(static_cast<unsigned char>(text.front())) && !startsWithClosingPunctuation(text))
        out_ += ' ';
      afterNote_ = false;
    }
    out_ += text;
  }

  void space() {
    if (!out_.empty() && !isSpace(static_cast<unsigned char>(out_.back()))) out_ += ' ';
  }
  // Repeated line feeds are harmless here, since collapseWhiteSpace later reduces a run of them to
  // one.
  void breakLine() {
    if (target_ == Target::Commentary)
      out_ += '\n';
    else
      space();
  }

  Target target_;
  std::string out_;
  std::string_view skipName_;
  int skipDepth_ = 0;
  bool afterNote_ = false;
  // Offset in out_ where the open title's text begins, or npos outside a title.
  size_t titleStart_ = std::string::npos;
};

// Lead byte first, then six bits per following byte. U+05D0 takes the two-byte branch: 0x5D0 >> 6
// is 0x17, giving 0xD7, and the low six bits are 0x10, giving 0x90.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The search resumes after the inserted text, so a replacement that contains the search string is
// not replaced again. The search string must not be empty, or the loop would not end.
std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = s.find(from, at)) != std::string::npos) {
    s.replace(at, from.size(), to);
    at += to.size();
  }
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiAlnum(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Length of a USFM character marker at s[pos] ("\\nd", "\\nd*", "\\+nd*"), or 0.
size_t usfmMarkerLength(std::string_view s, size_t pos) {
  if (s[pos] != '\\') return 0;
  size_t n = pos + 1;
  if (n < s.size() && s[n] == '+') ++n;
  // At least one and at most four lower-case letters make a marker, so a backslash before a blank
  // or a capital gives 0. For "\\+nd*" the count is backslash, plus, two letters and star: 5.
  const size_t letters = n;
  while (n < s.size() && n - letters < 4 && s[n] >= 'a' && s[n] <= 'z') ++n;
  if (n == letters) return 0;
  if (n < s.size() && isDigit(s[n])) ++n;
  if (n < s.size() && s[n] == '*') ++n;
  return n - pos;
}

// Length of a Strong's number printed as a tag at s[pos] ("<G4571>"), or 0.
size_t strongsTagLength(std::string_view s, size_t pos) {
  if (pos + 3 > s.size() || s[pos] != '<' || (s[pos + 1] != 'G' && s[pos + 1] != 'H')) return 0;
  size_t n = pos + 2;
  while (n < s.size() && n - pos - 2 < 5 && isDigit(s[n])) ++n;
  if (n == pos + 2 || n >= s.size() || s[n] != '>') return 0;
  return n + 1 - pos;
}

// Leftovers common to every module once the markup is gone.
std::string scrub(std::string s) {
  s = replaceAll(std::move(s), "\u00B6", " ");  // pilcrow paragraph marks
  // USFM character markers that survived an unbalanced conversion (\nd LORD\+nd*), and
  // Strong's numbers printed as text ("<G4571>") with the blank that led up to them.
  std::string out;
  out.reserve(s.size());
  for (size_t pos = 0; pos < s.size();) {
    // A marker goes without its neighbours: "\\nd LORD\\+nd*" leaves " LORD", and the outer blank
    // falls to collapseWhiteSpace.
    if (const size_t n = usfmMarkerLength(s, pos)) {
      pos += n;
      // Keep a blank only where the marker was the one thing between two words.
      const bool wordBefore = !out.empty() && !isSpace(static_cast<unsigned char>(out.back()));
      const bool wordAfter = pos < s.size() && !isSpace(static_cast<unsigned char>(s[pos])) &&
                             !startsWithClosingPunctuation(std::string_view(s).substr(pos));
      if (wordBefore && wordAfter) out += ' ';
      continue;
    }
    // The Renderer has already dropped numbers that were real tags. These come from entities, such
    // as "&lt;G4571&gt;", and look like tags only after decoding.
    if (const size_t n = strongsTagLength(s, pos)) {
      while (!out.empty() && isSpace(static_cast<unsigned char>(out.back()))) out.pop_back();
      pos += n;
      continue;
    }
    out += s[pos++];
  }
  return out;
}

}  // namespace

// Makes a single pass, so "&amp;lt;" becomes "&lt;" and not "<". An unknown or malformed entity is
// copied as it stands.
std::string decodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] != '&') {
      out += text[pos++];
      continue;
    }
    const size_t semi = text.find(';', pos);
    // The limit leaves at most nine characters between '&' and ';', so eight decimal or seven
    // hexadecimal digits. Those fit in 32 bits, and stoul cannot overflow. A more distant
    // semicolon means the '&' is ordinary text.
    if (semi == std::string_view::npos || semi - pos > 10) {
      out += text[pos++];
      continue;
    }
    const std::string_view name = text.substr(pos + 1, semi - pos - 1);
    std::optional<uint32_t> cp;
    if (name == "amp") cp = '&';
    else if (name == "lt") cp = '<';
    else if (name == "gt") cp = '>';
    else if (name == "quot") cp = '"';
    else if (name == "apos") cp = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits(name.substr(hex ? 2 : 1));
      // stoul throws on an empty string, so "&#x;" must be turned away here; cp then stays unset
      // and the '&' is copied.
      if (!digits.empty() && digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos)
        cp = static_cast<uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10));
    }
    if (!cp) {
      out += text[pos++];
      continue;
    }
    appendUtf8(out, *cp);
    pos = semi + 1;
  }
  return out;
}

// White space is only noted when met and written before the next visible character. Leading space
// is dropped because out is still empty, trailing space because nothing follows to write it.
std::string collapseWhiteSpace(std::string_view text, bool keepLineFeeds) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false, pendingBreak = false;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n' && keepLineFeeds) {
      // A line feed outranks the blanks around it: with keepLineFeeds, "a \n b" becomes "a\nb".
      // Without it, a line feed is just another blank.
      pendingBreak = true;
      pendingSpace = false;
      continue;
    }
    if (isSpace(c) || c == '\v') {
      if (!pendingBreak) pendingSpace = true;
      continue;
    }
    if (!out.empty()) {
      if (pendingBreak) out += '\n';
      else if (pendingSpace) out += ' ';
    }
    pendingSpace = pendingBreak = false;
    out += ch;
  }
  return out;
}

// For text without tags: the Renderer is not run, so a '<' in the input passes through and
// leftover would report it.
std::string plainPiece(std::string_view osis) {
  return collapseWhiteSpace(scrub(decodeEntities(osis)), false);
}

// Entities are decoded only after the tags are gone, since an "&lt;" decoded earlier would be read
// as the start of a tag.
std::string verseText(std::string_view osis) {
  std::string text = Renderer(Target::Verse).run(osis);
  return collapseWhiteSpace(scrub(decodeEntities(text)), false);
}

// Some commentaries carry HTML list tags written as entities ("&lt;/ol&gt;") and a lone
// backslash at a chapter's end; both are leftovers of their conversion, not text.
std::string dropHtmlLeftovers(std::string text) {
  static constexpr std::string_view tags[] = {"<ol>", "</ol>", "<ul>", "</ul>", "<li>", "</li>", "<br>", "<br/>"};
  for (const std::string_view tag : tags)
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.replace(at, tag.size(), " ");
  // Only a backslash with white space or a text edge on both sides is blanked. One that touches a
  // word stays, for leftover to report.
  for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at)) {
    const bool alone = (at == 0 || isSpace(static_cast<unsigned char>(text[at - 1]))) &&
                       (at + 1 == text.size() || isSpace(static_cast<unsigned char>(text[at + 1])));
    if (alone)
      text[at] = ' ';
    else
      ++at;
  }
  // A Hebrew word in a letter code ("(>lyox)") that no reader can read.
  for (size_t at = text.find("(>"); at != std::string::npos; at = text.find("(>", at)) {
    size_t end = at + 2;
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || (text[end] >= 'A' && text[end] <= 'Z'))) ++end;
    // At least one letter is required between "(>" and ")", so "(>)" stays as it is.
    if (end < text.size() && text[end] == ')' && end > at + 2)
      text.erase(at, end + 1 - at);
    else
      at += 2;
  }
  return text;
}

// The HTML tags to drop are written as entities, so dropHtmlLeftovers has to run after decoding.
std::string commentaryText(std::string_view osis) {
  std::string text = dropHtmlLeftovers(scrub(decodeEntities(Renderer(Target::Commentary).run(osis))));
  // The commentary's own cross references to verses of the chapter survive as "#(18)" or
  // "#(11-13)"; keep the numbers.
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    // "#(11-13)" becomes "11-13". A reference that does not start with a digit, or has no closing
    // parenthesis after its numbers, is copied unchanged.
    if (text.compare(pos, 2, "#(") == 0 && pos + 2 < text.size() && isDigit(text[pos + 2])) {
      size_t end = pos + 2;
      while (end < text.size() && (isDigit(text[end]) || text[end] == '-' || text[end] == ',' || text[end] == ' '))
        ++end;
      if (end < text.size() && text[end] == ')') {
        out.append(text, pos + 2, end - pos - 2);
        pos = end + 1;
        continue;
      }
    }
    out += text[pos++];
  }
  return collapseWhiteSpace(out, true);
}

// Cuts only between lines, so a single long line can make a piece larger than longBytes. The line
// feed at a cut is dropped, not carried into either piece.
std::vector<std::string> splitLongEntry(const std::string& text, size_t longBytes) {
  if (text.size() <= longBytes) return {text};
  constexpr size_t kSomeLength = 2 * 1024;
  // A line opens a section if it starts with "Verse " or "Verses ", or has capitals and no
  // lower-case ASCII letter. "PSALM 23" qualifies; "1917" does not, having no letters.
  auto opensSection = [](std::string_view line) {
    if (line.starts_with("Verse ") || line.starts_with("Verses ")) return true;
    bool letters = false;
    for (const char c : line) {
      if (c >= 'a' && c <= 'z') return false;
      letters = letters || (c >= 'A' && c <= 'Z');
    }
    return letters;
  };
  std::vector<std::string> pieces{std::string()};
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    std::string& piece = pieces.back();
    // With longBytes at 8000, a piece of 4000 bytes closes at the next line whatever it holds,
    // while one of 2048 bytes closes only before a line that opens a section.
    if (piece.size() >= longBytes / 2 || (piece.size() >= kSomeLength && opensSection(line))) pieces.emplace_back();
    // Fetched again because emplace_back may move the strings, which leaves the reference above
    // stale.
    std::string& into = pieces.back();
    if (!into.empty()) into += '\n';
    into.append(line);
    start = end + 1;
  }
  return pieces;
}

// Keeps what precedes the first opening div of type "glossary", or everything if there is none.
// The result is a view into the caller's buffer.
std::string_view cutGlossary(std::string_view osis) {
  for (size_t pos = osis.find('<'); pos != std::string_view::npos; pos = osis.find('<', pos + 1)) {
    Tag tag;
    if (readTag(osis, pos, tag) == std::string_view::npos) break;
    if (tag.name == "div" && !tag.closing && attr(tag.attrs, "type") == "glossary") return osis.substr(0, pos);
  }
  return osis;
}

// Splits before the first opening pre-verse marker that has readable text ahead of it. Both halves
// are views into osis, and the marker itself starts the second.
std::optional<std::pair<std::string_view, std::string_view>> splitAtPreverse(std::string_view osis) {
  size_t at = 0;
  while ((at = osis.find("subType=\"x-preverse\"", at)) != std::string_view::npos) {
    const size_t start = osis.rfind('<', at);
    const size_t end = osis.find('>', at);
    if (start == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
    const bool opens = osis.substr(start, end - start).find("sID=") != std::string_view::npos;
    // Notes or headings alone ahead of the marker render to nothing, so such a marker is passed
    // over and the search goes on.
    if (opens && !verseText(osis.substr(0, start)).empty())
      return std::pair{osis.substr(0, start), osis.substr(start)};
    at = end;
  }
  return std::nullopt;
}

// Needs exactly one "; " after the first ", but "; anything else gives nullopt. With the comma at
// 10 and the semicolon at 30, the parts are 0 to 10, 12 to 30, and 32 to the end: the marks stay
// and the blanks after them go.
std::optional<std::array<std::string, 3>> splitRomansDoxology(std::string_view text) {
  // "... long ages, | but now is revealed ... to all the nations; | to the only wise God ..."
  const size_t first = text.find(", but ");
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = text.find("; ", first);
  if (second == std::string_view::npos || text.find("; ", second + 2) != std::string_view::npos)
    return std::nullopt;
  return std::array<std::string, 3>{std::string(text.substr(0, first + 1)),
                                    std::string(text.substr(first + 2, second + 1 - first - 2)),
                                    std::string(text.substr(second + 2))};
}

// wordIndex counts opening w tags from 0. The lemma is a check on that count: if the word found
// there does not carry it, the result is nullopt and no cut is made at a wrong word.
std::optional<std::pair<std::string, std::string>> splitBeforeWord(std::string_view osis,
                                                                   int wordIndex,
                                                                   std::string_view lemma) {
  int seen = 0;
  size_t pos = 0;
  while ((pos = osis.find('<', pos)) != std::string_view::npos) {
    Tag tag;
    const size_t next = readTag(osis, pos, tag);
    if (next == std::string_view::npos) return std::nullopt;
    if (tag.name == "w" && !tag.closing) {
      if (seen == wordIndex) {
        const std::string_view lemmas = attr(tag.attrs, "lemma");
        const std::string want = "strong:" + std::string(lemma);
        if (!lemmas.starts_with(want)) return std::nullopt;
        // Words outside any element ("¿", an untagged particle) belong to the verse they open:
        // cut after the previous tag or sentence mark instead.
        size_t cut = pos;
        // In '</w>. ¿<w' the walk back from the tag stops after the full stop, so " ¿" goes with
        // the second half. If no stop is met, the cut falls at 0 and the first half is empty.
        while (cut > 0) {
          const char c = osis[cut - 1];
          if (c == '>' || c == ',' || c == ';' || c == ':' || c == '.' || c == '?' || c == '!') break;
          --cut;
        }
        return std::pair{std::string(osis.substr(0, cut)), std::string(osis.substr(cut))};
      }
      ++seen;
    }
    pos = next;
  }
  return std::nullopt;
}

// Returns the name of the first residue found, in the order of the checks below, or nullopt when
// none of them applies.
std::optional<std::string> leftover(std::string_view text, bool allowLineFeeds) {
  const std::string_view s = text;
  if (s.find('<') != std::string_view::npos || s.find('>') != std::string_view::npos) return "markup";
  for (size_t pos = s.find('&'); pos != std::string_view::npos; pos = s.find('&', pos + 1)) {
    // &name; &#38; &#x26;
    size_t n = pos + 1;
    if (n < s.size() && s[n] == '#') ++n;
    // The 'x' is skipped only right after '#', so a name that begins with x is still read whole. A
    // '&' without letters or digits and a semicolon directly after it is accepted.
    if (n < s.size() && (s[n] == 'x' || s[n] == 'X') && n == pos + 2) ++n;
    const size_t start = n;
    while (n < s.size() && isAsciiAlnum(s[n])) ++n;
    if (n > start && n < s.size() && s[n] == ';') return "an entity";
  }
  for (size_t pos = 0; pos < s.size(); ++pos) {
    // The letter must not continue a word, and the digits must not run into one: "G4571" is
    // reported, "PH12" and "G12a" are not.
    if ((s[pos] != 'G' && s[pos] != 'H') || (pos > 0 && isAsciiAlnum(s[pos - 1]))) continue;
    size_t n = pos + 1;
    while (n < s.size() && isDigit(s[n])) ++n;
    const size_t digits = n - pos - 1;
    // A single digit is let through here, though scrub removes "<G7>" while the brackets are still
    // around it.
    if (digits >= 2 && digits <= 5 && (n == s.size() || !isAsciiAlnum(s[n]))) return "a Strong's number";
  }
  if (s.find("\u00B6") != std::string_view::npos) return "a pilcrow";
  if (s.find('\\') != std::string_view::npos) return "a USFM marker";
  for (size_t pos = s.find("#("); pos != std::string_view::npos; pos = s.find("#(", pos + 1))
    if (pos + 2 < s.size() && isDigit(s[pos + 2])) return "a \"#(\" verse reference";
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n' && allowLineFeeds) continue;
    // Tabs are reported too. Bytes from 0x80 up pass, as they belong to UTF-8 sequences.
    if (c < 0x20 || c == 0x7F) return c == '\n' ? "a line feed" : "a control character";
  }
  if (!s.empty() && (isSpace(static_cast<unsigned char>(s.front())) ||
                     isSpace(static_cast<unsigned char>(s.back()))))
    return "surrounding white space";
  return std::nullopt;
}

}  // namespace swordexport
