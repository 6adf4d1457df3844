// Builds our text, commentary and catalog documents from the SWORD modules installed by Debian.
//
//   swordexport [--sword-path DIR] text MODULE OUT.xml [--validcheck] [--study OUT.study]
//   swordexport [--sword-path DIR] commentary MODULE OUT.xml [--validcheck] [--partial]
//   swordexport [--sword-path DIR] catalog VERSION OUT.xml
//   swordexport [--sword-path DIR] lexicon OUT.xml
//
// Every document is checked before it is written; a problem is reported with the verse it
// concerns and the program exits with status 1, which stops the build.

#include <localemgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>
#include <versificationmgr.h>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalog.h"
#include "cleanup.h"
#include "lexicon.h"
#include "modules.h"
#include "study.h"

namespace fs = std::filesystem;
using namespace swordexport;

namespace {

// Turns command-line arguments into one export run. The text and commentary exporters load modules
// through Library, read them with readEntries, and lay the results out on the book and chapter
// shape given by canon(); the lexicon walks its two dictionaries directly, and the catalog works
// from tables and SWORD's locales. Problems do not stop a run at once: fail() collects them in
// g_errors, each exporter tests that list before it writes its document, and main prints it at the
// end. Positions in the documents stand for numbers, so empty books, chapters and verses still get
// their nodes.
std::vector<std::string> g_errors;

// Only records the message, so the caller goes on and one run can report many problems. Code that
// cannot continue after a failure must return or skip by itself.
void fail(const std::string& message) { g_errors.push_back(message); }

// The 66 books in canon order, with their King James chapter and verse counts.
struct Canon {
  // OSIS book names by 0-based position; index below is the reverse lookup.
  std::vector<std::string> osis;
  // verses[b][c] is the number of verses in a chapter, with b and c counted from 0.
  std::vector<std::vector<int>> verses;
  std::map<std::string, int> index;

  // SWORD counts books from 0 here but chapters from 1, hence the two different loop bounds. The
  // position is taken from osis.size() before the name is added, so index and osis agree.
  Canon() {
    const sword::VersificationMgr::System* kjv =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem("KJV");
    for (int b = 0; b < kjv->getBookCount(); ++b) {
      const sword::VersificationMgr::Book* book = kjv->getBook(b);
      index[book->getOSISName()] = static_cast<int>(osis.size());
      osis.push_back(book->getOSISName());
      std::vector<int> counts;
      for (int c = 1; c <= book->getChapterMax(); ++c) counts.push_back(book->getVerseMax(c));
      verses.push_back(counts);
    }
  }
  // Takes 0-based positions and gives the 1-based reference: ref(44, 15, 24) is "Rom.16.25". The
  // lists of empty verses are matched against this form.
  std::string ref(int b, int c, int v) const {
    return osis[b] + "." + std::to_string(c + 1) + "." + std::to_string(v + 1);
  }
};

// Built at the first call and shared from then on, so SWORD's versification manager is not used
// before main starts.
const Canon& canon() {
  static const Canon c;
  return c;
}

using Grid = std::vector<std::vector<std::vector<std::string>>>;

// One empty string for each King James verse, so callers may index any canon position directly. A
// verse the module does not supply simply stays empty and is judged later.
Grid emptyGrid() {
  Grid g(canon().osis.size());
  for (size_t b = 0; b < g.size(); ++b) {
    g[b].resize(canon().verses[b].size());
    for (size_t c = 0; c < g[b].size(); ++c) g[b][c].resize(canon().verses[b][c]);
  }
  return g;
}

// Debian's MHCC configuration names the zCom4 driver, but the module's index has the 10-byte
// records of zCom; read as zCom4 every entry comes out empty or misplaced. We switch a zCom4
// module to zCom only when the size of its Old Testament index proves 10-byte records.
class Library : public sword::SWMgr {
 public:
  // SWMgr is told not to load by itself: during the base constructor a virtual call would not
  // reach the createModule below. load() runs here instead, when the override and patched_ are
  // ready. The last argument keeps modules in the user's home directory out of the build.
  explicit Library(const std::string& path) : SWMgr(path.c_str(), false, nullptr, false, false) {
    load();
  }
  // Empty when no module was switched to another driver.
  const std::string& driverPatch() const { return patched_; }

 protected:
  // Called by SWMgr for the modules it loads. It may correct the driver name and then leaves the
  // real work to the base class.
  sword::SWModule* createModule(const char* name, const char* driver,
                                sword::ConfigEntMap& section) override {
    std::string drv = driver ? driver : "";
    // A module that names no versification uses the King James one, which is SWORD's default as
    // well.
    const char* v11nName = section["Versification"].length() ? section["Versification"].c_str() : "KJV";
    const sword::VersificationMgr::System* v11n =
        sword::VersificationMgr::getSystemVersificationMgr()->getVersificationSystem(v11nName);
    // Without a known versification the expected index size cannot be worked out, so the
    // configured driver stays.
    if (drv == "zCom4" && v11n) {
      std::string dataPath = section["AbsoluteDataPath"].c_str();
      if (dataPath.empty()) dataPath = std::string(prefixPath) + "/" + section["DataPath"].c_str();
      std::error_code ec;
      // The error code form does not throw; a missing index file sets ec, and the test below then
      // leaves the driver alone.
      const auto size = fs::file_size(fs::path(dataPath) / "ot.bzv", ec);
      // Slots of the Old Testament index: every verse plus the testament, book and chapter
      // headings, counted from 0 up to the last verse of the last Old Testament book.
      const int otBooks = v11n->getBMAX()[0];
      const sword::VersificationMgr::Book* lastBook = v11n->getBook(otBooks - 1);
      sword::VerseKey last;
      last.setVersificationSystem(v11n->getName());
      // Headings take slots in the index too, so the key has to count them.
      last.setIntros(true);
      // Keeps the key from being moved to another verse while its book, chapter and verse are set
      // one after the other.
      last.setAutoNormalize(false);
      last.setTestament(1);
      last.setBook(static_cast<char>(otBooks));
      last.setChapter(lastBook->getChapterMax());
      last.setVerse(lastBook->getVerseMax(lastBook->getChapterMax()));
      // The index counts from 0, so the number of slots is one more than that of the last verse.
      const unsigned long slots = static_cast<unsigned long>(last.getTestamentIndex()) + 1;
      // The size must match exactly: a last index of 99 means 100 slots, and only a file of 1000
      // bytes counts as proof of 10-byte records.
      if (!ec && size == slots * 10) {
        patched_ = std::string(name) + ": index has 10-byte records (" + std::to_string(size) +
                   " bytes), read with zCom instead of zCom4";
        drv = "zCom";
        // section is a reference to the module's configuration, so the base class and later
        // readers see the same driver as drv.
        section["ModDrv"] = "zCom";
      }
    }
    return SWMgr::createModule(name, drv.c_str(), section);
  }

 private:
  std::string patched_;
};

struct Entry {
  int book, chapter, verse;  // 0-based; chapter or verse -1 for a heading slot
  // Unprocessed OSIS; empty for a linked slot.
  std::string raw;
  // The module key's own OSIS reference, kept for error messages because the key is deleted before
  // the entries are used.
  std::string where;
};

// Every non-linked entry of the module that lies in one of the 66 books, in module order.
// Verses beyond the KJV counts are reported when they hold text.
std::vector<Entry> readEntries(sword::SWModule& module, bool (*hasText)(const std::string&)) {
  // The result also holds slots with an empty raw text, linked ones among them, so callers must
  // expect empty entries.
  std::vector<Entry> entries;
  // createKey hands over ownership, so both keys are deleted at the end. They follow the module's
  // own versification, which may differ from the King James one.
  auto* key = dynamic_cast<sword::VerseKey*>(module.createKey());
  auto* previous = dynamic_cast<sword::VerseKey*>(module.createKey());
  // Makes the walk stop at book and chapter headings too, where chapter or verse is 0.
  key->setIntros(true);
  key->setAutoNormalize(false);
  // popError returns the error state and clears it; stepping past the last position sets it and
  // ends the loop.
  for (key->setPosition(sword::TOP); !key->popError(); key->increment()) {
    if (key->getTestament() == 0 || key->getBook() == 0) continue;  // module and testament headings
    const auto found = canon().index.find(key->getOSISBookName());
    if (found == canon().index.end()) continue;  // not one of the 66
    const int b = found->second;
    // A heading's 0 becomes -1 here, the mark that the exporters test for.
    const int c = key->getChapter() - 1;
    const int v = key->getVerse() - 1;
    module.setKey(*key);
    std::string raw = module.getRawEntry();
    // Verse 1 and headings are not compared with the slot before them; the test starts at verse 2,
    // where v is 1.
    if (v > 0) {
      *previous = *key;
      previous->decrement();
      // A linked slot repeats the entry it points at; its text sits at the first slot of the range.
      if (module.isLinked(key, previous)) raw.clear();
    }
    const std::string where = key->getOSISRef();
    // The test c < 0 has to come before the lookup, because a book heading has no chapter to
    // index. A chapter heading has v = -1, which is below any verse count.
    const bool inCanon = c < static_cast<int>(canon().verses[b].size()) &&
                         (c < 0 || v < canon().verses[b][c]);
    if (!inCanon) {
      // Other versifications have extra positions; an empty one is no loss and is skipped
      // silently.
      if (hasText(raw))
        fail(std::string(module.getName()) + " " + where + ": text outside the King James verse positions");
      continue;
    }
    entries.push_back({b, c, v, std::move(raw), where});
  }
  delete key;
  delete previous;
  return entries;
}

// These two are handed to readEntries as hasText: text counts only if it survives the same
// cleaning as the export, so a slot holding nothing but markup is empty.
bool verseHasText(const std::string& raw) { return !verseText(raw).empty(); }
bool entryHasText(const std::string& raw) { return !commentaryText(raw).empty(); }

// Saves under a temporary name beside the target and then renames it, so a failed save leaves an
// earlier document in place. Callers test g_errors afterwards, as nothing is returned.
void writeDocument(pugi::xml_document& doc, const std::string& out) {
  const std::string tmp = out + ".tmp";
  if (!doc.save_file(tmp.c_str(), " ", pugi::format_indent,
                     pugi::encoding_utf8)) {
    fail("cannot write " + tmp);
    return;
  }
  std::error_code ec;
  fs::rename(tmp, out, ec);
  if (ec) fail("cannot rename " + tmp + " to " + out + ": " + ec.message());
}

// A cross-reference's written places ("Isaiah 57:15; 66:2"), read by SWORD's own parser in the
// context of the verse that holds it.
std::vector<StudyRange> resolveReference(std::string_view text, const std::string& context) {
  std::vector<StudyRange> out;
  // The context supplies what the written text leaves out; in "Isaiah 57:15; 66:2" the second
  // place takes its book from the first. The last argument keeps a range together as one key with
  // two bounds.
  sword::VerseKey parser;
  parser.setVersificationSystem("KJV");
  sword::ListKey list = parser.parseVerseList(std::string(text).c_str(), context.c_str(), true);
  // Turns a SWORD key into 0-based canon positions and returns false when it lies outside the 66
  // books or their verse counts. It may have written to p even then.
  auto place = [](const sword::VerseKey& k, StudyPlace& p) {
    const auto found = canon().index.find(k.getOSISBookName());
    if (found == canon().index.end()) return false;
    // A reference to a whole chapter can carry verse 0, which becomes the first verse: max(0, 1) -
    // 1 = 0.
    p = {found->second, k.getChapter() - 1, std::max(k.getVerse(), 1) - 1};
    return p.chapter >= 0 && p.chapter < static_cast<int>(canon().verses[p.book].size()) &&
           p.verse < canon().verses[p.book][p.chapter];
  };
  for (int i = 0; i < list.getCount(); ++i) {
    auto* key = dynamic_cast<sword::VerseKey*>(list.getElement(i));
    if (!key) continue;
    StudyRange r;
    const bool bounded = key->isBoundSet();
    // A place whose start is outside the canon is dropped altogether.
    if (!place(bounded ? key->getLowerBound() : *key, r.first)) continue;
    // A single verse, or a range whose end is outside the canon, becomes a range of one verse. The
    // assignment also replaces whatever place() left in r.last.
    if (!bounded || !place(key->getUpperBound(), r.last)) r.last = r.first;
    out.push_back(r);
  }
  return out;
}

// The same write-then-rename as writeDocument, for ready-made bytes. The result tells the caller
// whether the file is in place.
bool writeBytes(const std::string& bytes, const std::string& out) {
  const std::string tmp = out + ".tmp";
  {
    // The stream lives only in this inner block, so it is closed before the rename.
    std::ofstream file(tmp, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
      fail("cannot write " + tmp);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, out, ec);
  if (ec) fail("cannot rename " + tmp + " to " + out + ": " + ec.message());
  return !ec;
}

// Applies the module's renumberings in the order of its table, each one changing the book's raw
// verses in place, so a later one sees the result of those before it.
void applyRenumberings(const std::string& module, Grid& raw) {
  for (const Renumbering& r : renumberings(module)) {
    const auto found = canon().index.find(std::string(r.book));
    // An unknown book is an error in the table itself, so it is reported rather than skipped.
    if (found == canon().index.end()) {
      fail(module + ": renumbering names unknown book " + std::string(r.book));
      continue;
    }
    if (auto problem = applyRenumbering(r, raw[found->second])) fail(module + " " + *problem);
  }
}

// Works in two stages: the raw OSIS is first gathered and its displaced passages put right, then
// each verse is cleaned, checked and added to the document. The first stage needs the markup,
// which verseText removes.
int exportText(Library& library, const std::string& moduleName, const std::string& out, bool validcheck,
               const std::string& studyOut) {
  sword::SWModule* module = library.getModule(moduleName.c_str());
  if (!module) {
    std::cerr << "swordexport: module " << moduleName << " is not installed\n";
    return 1;
  }
  Grid raw = emptyGrid();
  // Has the same shape as raw, so the two share their indexes.
  std::vector<std::vector<std::vector<StudyVerse>>> study(canon().osis.size());
  for (size_t b = 0; b < study.size(); ++b) {
    study[b].resize(canon().verses[b].size());
    for (size_t c = 0; c < study[b].size(); ++c) study[b][c].resize(canon().verses[b][c]);
  }
  // Headings of a book's or chapter's introduction, for its first verse.
  std::vector<std::vector<std::vector<std::string>>> introHeadings(canon().osis.size());
  for (size_t b = 0; b < introHeadings.size(); ++b) introHeadings[b].resize(canon().verses[b].size());
  for (Entry& e : readEntries(*module, verseHasText)) {
    // A book heading has chapter -1 and is stored with chapter 1. It comes before that chapter's
    // own heading in module order, so its headings stay in front.
    if (e.chapter < 0 || e.verse < 0) {
      for (std::string& h : headingsOfIntroduction(e.raw, e.chapter < 0))
        introHeadings[e.book][std::max(e.chapter, 0)].push_back(std::move(h));
      // Headings and introductions; a psalm title here would be lost, so refuse it.
      if (e.raw.find("type=\"psalm\"") != std::string::npos)
        fail(moduleName + " " + e.where + ": psalm title in a heading slot");
      continue;
    }
    // Safe to index without a test, because readEntries has dropped positions outside the canon.
    raw[e.book][e.chapter][e.verse] = std::move(e.raw);
  }

  const int rom = canon().index.at("Rom"), rev = canon().index.at("Rev");
  std::string& lastVerse = raw[rev].back().back();
  // cutGlossary returns a view into lastVerse itself, so a separate string is built before the
  // verse is overwritten.
  lastVerse = std::string(cutGlossary(lastVerse));

  // Some texts carry the closing doxology of Romans at the end of 14:23 (its place in some
  // manuscripts); ours puts it at 16:25-27 like the other texts.
  std::string& rom1423 = raw[rom][13][22];
  std::optional<std::array<std::string, 3>> doxology;
  // Indexes 13 and 22 above are 14:23. Without a milestone after verse text nothing is split and
  // the doxology is read from its own verses.
  if (auto parts = splitAtPreverse(rom1423)) {
    const std::string tail = verseText(parts->second);
    doxology = splitRomansDoxology(tail);
    if (!doxology) {
      fail(moduleName + " Rom.14.23: a displaced passage follows the verse but is not the doxology");
    } else {
      // Verses 24 to 26 counted from 0 are 16:25 to 16:27. Text there as well would mean two
      // copies of the doxology, and the one from 14:23 would hide the other.
      for (int v = 24; v < 27; ++v)
        if (verseHasText(raw[rom][15][v]))
          fail(moduleName + " " + canon().ref(rom, 15, v) + ": doxology found in 14:23 and here");
      // parts points into rom1423 and must not be used after this assignment; the doxology was
      // copied out of it above.
      rom1423 = std::string(parts->first);
    }
  }
  // Comes after the steps above because they look for Romans 14:23 and the last verse of
  // Revelation at fixed positions, which a renumbering could change.
  applyRenumberings(moduleName, raw);

  // References are struck off as their verses are met; what remains after the loop names no canon
  // position.
  std::set<std::string> allowed;
  for (std::string_view ref : emptyVerses(moduleName)) allowed.insert(std::string(ref));

  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("bible");
  if (validcheck) root.append_child("check").text().set("validcheck");
  int verses = 0, empty = 0, unplaced = 0;
  for (size_t b = 0; b < raw.size(); ++b) {
    pugi::xml_node bookNode = root.append_child("b");
    for (size_t c = 0; c < raw[b].size(); ++c) {
      pugi::xml_node chapterNode = bookNode.append_child("c");
      for (size_t v = 0; v < raw[b][c].size(); ++v) {
        std::string text = verseText(raw[b][c][v]);
        // The doxology has no raw text in these slots, so its plain sentences go in here: v = 24
        // takes element 0, v = 26 element 2.
        if (doxology && b == static_cast<size_t>(rom) && c == 15 && v >= 24)
          text = collapseWhiteSpace((*doxology)[v - 24], false);
        const std::string ref = canon().ref(static_cast<int>(b), static_cast<int>(c), static_cast<int>(v));
        if (auto problem = leftover(text, false))
          fail(moduleName + " " + ref + ": " + *problem + " left in \"" + text.substr(0, 120) + "\"");
        // erase returns 1 if the reference was listed, so this both asks the question and strikes
        // it off.
        const bool isAllowed = allowed.erase(ref) > 0;
        if (text.empty() && !isAllowed)
          fail(moduleName + " " + ref + ": no text, and the verse is not on the module's list of empty verses");
        if (!text.empty() && isAllowed)
          fail(moduleName + " " + ref + ": has text, but is on the module's list of empty verses");
        empty += text.empty();
        ++verses;
        // An empty verse still gets its node; otherwise the verses after it would move up by one.
        pugi::xml_node verseNode = chapterNode.append_child("v");
        if (!text.empty()) verseNode.text().set(text.c_str());
        if (!studyOut.empty()) {
          // For these three verses the raw slot does not hold the words shown, so no study data is
          // taken from it and their StudyVerse stays as it was created.
          const bool moved = doxology && b == static_cast<size_t>(rom) && c == 15 && v >= 24;
          // Written like a printed reference, "Rom 16:25", for SWORD's parser, unlike the dotted
          // form in ref.
          const std::string context = canon().osis[b] + " " + std::to_string(c + 1) + ":" + std::to_string(v + 1);
          const ReferenceResolver resolve = [&context](std::string_view t) { return resolveReference(t, context); };
          StudyVerse& s = study[b][c][v];
          // The finished text is passed along because tagged words are looked up in it; those not
          // found are added to unplaced across all verses.
          if (!moved) s = studyOf(raw[b][c][v], text, resolve, &unplaced);
          // Headings from the introduction stand before those found inside the first verse.
          if (v == 0) s.headings.insert(s.headings.begin(), introHeadings[b][c].begin(), introHeadings[b][c].end());
        }
      }
    }
  }
  for (const std::string& ref : allowed)
    fail(moduleName + " " + ref + ": on the list of empty verses but not a KJV position");
  // A word the plain text cannot place means the rules and the module no longer agree.
  if (unplaced > 0)
    fail(moduleName + ": " + std::to_string(unplaced) + " tagged word(s) not found in their verse's text");
  // No file has been touched up to here, so a failed check leaves earlier output as it was.
  if (!g_errors.empty()) return 1;
  writeDocument(doc, out);
  std::cerr << "swordexport: " << moduleName << " -> " << out << ": " << verses << " verses, " << empty
            << " empty\n";
  if (!studyOut.empty() && writeBytes(writeStudyDocument(study), studyOut))
    std::cerr << "swordexport: " << moduleName << " -> " << studyOut << "\n";
  return g_errors.empty() ? 0 : 1;
}

// A partial commentary (one book, or notes on some chapters) leaves the other chapters empty.
int exportCommentary(Library& library, const std::string& moduleName, const std::string& out, bool validcheck,
                     bool partial) {
  sword::SWModule* module = library.getModule(moduleName.c_str());
  if (!module) {
    std::cerr << "swordexport: module " << moduleName << " is not installed\n";
    return 1;
  }
  // One list of texts per chapter. Verse numbers are not kept; the order of the module is the
  // order in the document.
  std::vector<std::vector<std::vector<std::string>>> entries(canon().osis.size());
  for (size_t b = 0; b < entries.size(); ++b) entries[b].resize(canon().verses[b].size());
  int fromIntros = 0;
  for (const Entry& e : readEntries(*module, entryHasText)) {
    if (e.chapter < 0) continue;  // book headings hold only the book's title
    std::string text = commentaryText(e.raw);
    if (text.empty()) continue;
    if (auto problem = leftover(text, true))
      fail(moduleName + " " + e.where + ": " + *problem + " left in \"" + text.substr(0, 120) + "\"");
    // Counted before the split, so a long chapter introduction adds 1 here however many pieces it
    // makes, while total below counts the pieces.
    fromIntros += e.verse < 0;
    for (std::string& piece : splitLongEntry(text)) entries[e.book][e.chapter].push_back(std::move(piece));
  }
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("commentary");
  root.append_attribute("title").set_value(module->getDescription());
  if (validcheck) root.append_child("check").text().set("validcheck");
  int total = 0, chapters = 0;
  for (size_t b = 0; b < entries.size(); ++b) {
    pugi::xml_node div = root.append_child("div");
    for (size_t c = 0; c < entries[b].size(); ++c) {
      // Added even for a chapter without entries, so that later chapters keep their position.
      pugi::xml_node chapter = div.append_child("chapter");
      if (entries[b][c].empty() && !partial)
        fail(moduleName + " " + canon().osis[b] + "." + std::to_string(c + 1) + ": chapter has no commentary entry");
      chapters += !entries[b][c].empty();
      for (const std::string& text : entries[b][c]) chapter.append_child("verse").text().set(text.c_str());
      total += static_cast<int>(entries[b][c].size());
    }
  }
  // Applies to a partial commentary too, which may leave out chapters but not everything.
  if (total == 0) fail(moduleName + ": no commentary entry at all");
  if (!g_errors.empty()) return 1;
  writeDocument(doc, out);
  if (!library.driverPatch().empty()) std::cerr << "swordexport: " << library.driverPatch() << "\n";
  std::cerr << "swordexport: " << moduleName << " -> " << out << ": " << total << " entries in " << chapters
            << " chapters (" << fromIntros << " from chapter introductions)\n";
  return g_errors.empty() ? 0 : 1;
}

// Book names in the entry's language from the SWORD locales, or our own where a locale
// has none (SWORD falls back to English without saying so).
void bookNames(const CatalogEntry& entry, std::vector<std::string>& full, std::vector<std::string>& shortNames) {
  full.clear();
  shortNames.clear();
  sword::LocaleMgr* locales = sword::LocaleMgr::getSystemLocaleMgr();
  const sword::StringList available = locales->getAvailableLocales();
  // Tested first because SWORD would otherwise give English names without a warning. On failure
  // both lists stay empty and the recorded error keeps the catalog from being written.
  if (std::find(available.begin(), available.end(), sword::SWBuf(entry.locale.data(), entry.locale.size())) ==
      available.end()) {
    fail(std::string(entry.shortName) + ": SWORD has no locale " + std::string(entry.locale));
    return;
  }
  sword::VerseKey key;
  key.setVersificationSystem("KJV");
  key.setLocale(std::string(entry.locale).c_str());
  for (int b = 0; b < static_cast<int>(canon().osis.size()); ++b) {
    // setBook counts from 1 within each testament: b = 38 is book 39 of the Old, b = 39 is book 1
    // of the New and b = 65 is book 27.
    key.setTestament(b < 39 ? 1 : 2);
    key.setBook(static_cast<char>(b < 39 ? b + 1 : b - 38));
    full.push_back(key.getBookName());
    shortNames.push_back(key.getBookAbbrev());
  }
  const auto own = ownBookNames(entry.locale);
  // Our own names replace SWORD's position by position; a shorter or empty list leaves the
  // remaining books as they are.
  for (size_t b = 0; b < own.full.size() && b < full.size(); ++b) full[b] = std::string(own.full[b]);
  for (size_t b = 0; b < own.shortNames.size() && b < shortNames.size(); ++b)
    shortNames[b] = std::string(own.shortNames[b]);
  // Runs after the replacement, so names from both sources get the same tidying.
  for (auto& name : full) name = tidyBookName(name);
  // An abbreviation that is the English one while the full name is not spelt with it.
  int english = 0;
  // "Gen" beside "Genesis" is a fair abbreviation and is not counted; "Gen" beside "1. Mose" is
  // counted, since it shows that the locale has no short name of its own.
  for (int b = 0; b < static_cast<int>(shortNames.size()); ++b)
    english += shortNames[b] == canon().osis[b] && !full[b].starts_with(canon().osis[b]);
  // English is exempt because its short names may rightly equal the OSIS ones, even for names not
  // spelt with them, such as "Phlm" for Philemon.
  if (entry.locale != "en" && english > 0)
    fail(std::string(entry.shortName) + ": locale " + std::string(entry.locale) + " gives English short names for " +
         std::to_string(english) + " books; add our own");
}

// Needs no installed module, only the catalog tables and SWORD's locales. An unknown version ends
// the run before any entry is built.
int exportCatalog(int version, const std::string& out) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("biblesList");
  root.append_child("check").text().set("validcheck");
  const auto entries = catalogEntries(version);
  if (entries.empty()) {
    std::cerr << "swordexport: no catalog version " << version << "\n";
    return 1;
  }
  pugi::xml_node info = root.append_child("info");
  info.append_child("version").text().set(version);
  // Counts the translations only; the commentaries added at the end are not included.
  info.append_child("numBibles").text().set(static_cast<int>(entries.size()));
  for (const CatalogEntry& entry : entries) {
    pugi::xml_node bible = root.append_child("bible");
    bible.append_child("name").text().set(std::string(entry.name).c_str());
    bible.append_child("shortName").text().set(std::string(entry.shortName).c_str());
    bible.append_child("fileName").text().set(std::string(entry.fileName).c_str());
    bible.append_child("OT").text().set(entry.hasOT ? "true" : "false");
    bible.append_child("NT").text().set(entry.hasNT ? "true" : "false");
    bible.append_child("RTL").text().set(entry.isRTL ? "true" : "false");
    bible.append_child("audio").text().set(0);
    bible.append_child("singleCharWords").text().set("false");
    bible.append_child("langCode").text().set(entry.langCode);
    std::vector<std::string> full, shortNames;
    bookNames(entry, full, shortNames);
    pugi::xml_node titles = bible.append_child("bookTitles");
    for (const auto& name : full) titles.append_child("b").text().set(name.c_str());
    pugi::xml_node shortTitles = bible.append_child("shortBookTitles");
    for (const auto& name : shortNames) shortTitles.append_child("b").text().set(name.c_str());
  }
  // After the translations: a reader that knows only those finds them where it looks.
  for (const CommentaryEntry& entry : commentaryEntries()) {
    pugi::xml_node commentary = root.append_child("commentary");
    commentary.append_child("name").text().set(std::string(entry.name).c_str());
    commentary.append_child("shortName").text().set(std::string(entry.shortName).c_str());
    commentary.append_child("fileName").text().set(std::string(entry.fileName).c_str());
  }
  if (!g_errors.empty()) return 1;
  writeDocument(doc, out);
  return g_errors.empty() ? 0 : 1;
}

// Strong's Hebrew and Greek dictionaries in one document: two parts, Hebrew first, each
// holding entry n-1 for number n, every entry its five fields in order (an empty entry where
// the dictionary has no such number).
int exportLexicon(Library& library, const std::string& out) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("lexicon");
  root.append_attribute("title").set_value("Strong's Hebrew and Greek Dictionaries");
  int total = 0;
  for (const char* moduleName : {"StrongsHebrew", "StrongsGreek"}) {
    sword::SWModule* module = library.getModule(moduleName);
    if (!module) {
      std::cerr << "swordexport: module " << moduleName << " is not installed\n";
      return 1;
    }
    // Sorted by number, so the last key is the highest one. If a number comes twice, the later
    // entry replaces the earlier.
    std::map<int, LexiconFields> entries;
    for (module->setPosition(sword::TOP); !module->popError(); module->increment()) {
      const std::string raw = module->getRawEntry();
      auto fields = lexiconFields(raw);
      if (!fields) continue;  // the module's own heading entries
      const std::string where = std::string(moduleName) + " " + std::to_string(fields->number);
      // These pointers lead into fields and are valid only until it is moved into the map below;
      // usage must not grow in between.
      std::vector<std::string*> texts{&fields->word, &fields->transliteration, &fields->pronunciation,
                                      &fields->definition};
      for (std::string& u : fields->usage) texts.push_back(&u);
      for (const std::string* t : texts)
        if (t->find_first_of("<>{}") != std::string::npos)
          fail(where + ": markup left in \"" + t->substr(0, 120) + "\"");
      if (fields->definition.empty()) fail(where + ": no definition");
      entries[fields->number] = std::move(*fields);
    }
    if (entries.empty()) {
      fail(std::string(moduleName) + ": no entries");
      continue;
    }
    const int last = entries.rbegin()->first;
    pugi::xml_node part = root.append_child("part");
    // Character 7 is the first after "Strongs": H in StrongsHebrew, G in StrongsGreek.
    part.append_attribute("lang").set_value(moduleName[7] == 'H' ? "hebrew" : "greek");
    for (int n = 1; n <= last; ++n) {
      // The node is added before the lookup, so entry n-1 belongs to number n. A gap is also
      // recorded as an error, which stops the write later, but the loop goes on and reports
      // further gaps.
      pugi::xml_node e = part.append_child("entry");
      const auto found = entries.find(n);
      if (found == entries.end()) {
        fail(std::string(moduleName) + " " + std::to_string(n) + ": missing between 1 and " + std::to_string(last));
        continue;
      }
      const LexiconFields& f = found->second;
      std::string usage;
      // Line feeds stand between the renderings and not at the end: "beginning" and "chief" become
      // two lines.
      for (const std::string& u : f.usage) usage += (usage.empty() ? "" : "\n") + u;
      // The five field nodes are added even when their text is empty, because a reader can tell
      // them apart only by their order.
      for (const std::string* t : std::initializer_list<const std::string*>{&f.word, &f.transliteration, &f.pronunciation, &f.definition, &usage}) {
        pugi::xml_node field = e.append_child("field");
        if (!t->empty()) field.text().set(t->c_str());
      }
      ++total;
    }
    std::cerr << "swordexport: " << moduleName << ": " << last << " entries\n";
  }
  if (!g_errors.empty()) return 1;
  writeDocument(doc, out);
  std::cerr << "swordexport: lexicon -> " << out << ": " << total << " entries\n";
  return g_errors.empty() ? 0 : 1;
}

// Status 2 marks a wrong call, as against 1 for a missing module or a failed check.
int usage() {
  std::cerr << "usage: swordexport [--sword-path DIR] text MODULE OUT.xml [--validcheck] [--study OUT.study]\n"
               "       swordexport [--sword-path DIR] commentary MODULE OUT.xml [--validcheck] [--partial]\n"
               "       swordexport [--sword-path DIR] catalog VERSION OUT.xml\n"
               "       swordexport [--sword-path DIR] lexicon OUT.xml\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string swordPath = "/usr/share/sword";
  // Recognised only as the first argument; it is removed with its value so that the command stands
  // at args[0] from here on.
  if (args.size() >= 2 && args[0] == "--sword-path") {
    swordPath = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  // The lexicon is the one command that does without a third argument.
  if (args.size() < 2 || (args.size() < 3 && args[0] != "lexicon")) return usage();
  int status = 2;
  if (args[0] == "catalog") {
    // Handled before a Library is made, so the catalog does not load any modules. Text that is not
    // a number is read by atoi as version 0.
    status = exportCatalog(std::atoi(args[1].c_str()), args[2]);
  } else {
    Library library(swordPath);
    bool validcheck = false;
    std::string studyOut;
    bool options = true;
    // Reads the options of the text command. An unknown one, which here includes --partial, only
    // clears the flag, since the command may be a commentary that reads its options again below.
    for (size_t i = 3; i < args.size() && options; ++i) {
      if (args[i] == "--validcheck") validcheck = true;
      else if (args[i] == "--study" && i + 1 < args.size()) studyOut = args[++i];
      else options = false;
    }
    if (args[0] == "text" && options)
      status = exportText(library, args[1], args[2], validcheck, studyOut);
    else if (args[0] == "commentary" && args.size() >= 3) {
      // The commentary takes other options than the text, so its list is read afresh and
      // validcheck reset; --study is refused here.
      bool partial = false;
      validcheck = false;
      for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--validcheck")
          validcheck = true;
        else if (args[i] == "--partial")
          partial = true;
        else
          return usage();
      }
      status = exportCommentary(library, args[1], args[2], validcheck, partial);
    } else if (args[0] == "lexicon" && args.size() == 2)
      status = exportLexicon(library, args[1]);
    else
      return usage();
  }
  // Printed at the end, after the exporter has collected all it could find.
  for (const std::string& e : g_errors) std::cerr << "swordexport: error: " << e << "\n";
  if (!g_errors.empty()) std::cerr << "swordexport: " << g_errors.size() << " problem(s); nothing written\n";
  // A recorded problem outweighs the exporter's status. Without one, status still carries the 1
  // for a module that is not installed or an unknown catalog version.
  return g_errors.empty() ? status : 1;
}
