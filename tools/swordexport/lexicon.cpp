#include "lexicon.h"

#include "cleanup.h"

namespace swordexport {

namespace {

std::string_view attrOf(std::string_view tag, std::string_view key) {
  const std::string needle = " " + std::string(key) + "=\"";
  const size_t at = tag.find(needle);
  if (at == std::string_view::npos) return {};
  const size_t start = at + needle.size();
  const size_t end = tag.find('"', start);
  return end == std::string_view::npos ? std::string_view{} : tag.substr(start, end - start);
}

// The Hebrew dictionary marks a word that a comma followed in print with braces and drops the
// comma ("{beginning} chief"); the comma comes back after the word, outside a closing parenthesis.
std::string restoreCommas(std::string_view text) {
  std::string out;
  for (const char c : text)
    if (c != '{') out += c == '}' ? ',' : c;
  auto replaceAll = [&out](std::string_view from, std::string_view to) {
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at))
      out.replace(at, from.size(), to);
  };
  replaceAll(",)", "),");
  replaceAll(",]", "],");
  for (const std::string_view mark : {",,", ",.", ",;", ",:"}) replaceAll(mark, mark.substr(1));
  return out;
}

std::string tidy(std::string_view text) {
  return collapseWhiteSpace(decodeEntities(restoreCommas(text)), false);
}

}  // namespace

std::vector<std::string> splitUsage(std::string_view list) {
  std::vector<std::string> items;
  std::string item;
  int depth = 0;
  auto push = [&] {
    std::string t = collapseWhiteSpace(item, false);
    while (!t.empty() && (t.back() == '.' || t.back() == ',')) t.pop_back();
    if (!t.empty()) items.push_back(t);
    item.clear();
  };
  for (const char c : list) {
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth > 0) --depth;
    if (c == ',' && depth == 0) {
      push();
      continue;
    }
    item += c;
  }
  push();
  return items;
}

std::optional<LexiconFields> lexiconFields(std::string_view tei) {
  LexiconFields f;
  // Walk the markup, sending each element's text to the field it belongs to.
  // Words outside the fields (a root word's form, its meaning) belong to the definition.
  enum class Into { None, Word, Transliteration, Pronunciation, Definition, Loose };
  Into into = Into::Loose;
  bool haveNumber = false;
  std::string definition;
  for (size_t pos = 0; pos < tei.size();) {
    if (tei[pos] != '<') {
      const size_t next = std::min(tei.find('<', pos), tei.size());
      const std::string_view text = tei.substr(pos, next - pos);
      switch (into) {
      case Into::Word: f.word += text; break;
      case Into::Transliteration: f.transliteration += text; break;
      case Into::Pronunciation: f.pronunciation += text; break;
      case Into::Definition: definition += text; break;
      case Into::None: break;
      case Into::Loose: definition += text; break;
      }
      pos = next;
      continue;
    }
    const size_t end = tei.find('>', pos);
    if (end == std::string_view::npos) break;
    const std::string_view tag = tei.substr(pos, end - pos + 1);
    pos = end + 1;
    const bool closing = tag.size() > 1 && tag[1] == '/';
    const size_t nameEnd = tag.find_first_of(" \t\n/>", closing ? 2 : 1);
    const std::string_view name = tag.substr(closing ? 2 : 1, nameEnd - (closing ? 2 : 1));
    if (name == "lb") {
      if (into == Into::Definition) definition += ' ';
      continue;
    }
    if (name == "entryFree" && !closing) {
      const std::string_view n = attrOf(tag, "n");
      int number = 0;
      for (const char c : n) {
        if (c < '0' || c > '9') {
          number = 0;
          break;
        }
        number = number * 10 + (c - '0');
        if (number > 99999) break;
      }
      haveNumber = number > 0;
      f.number = number;
      continue;
    }
    if (name == "orth") {
      if (closing) {
        into = Into::Loose;
        continue;
      }
      const std::string_view type = attrOf(tag, "type");
      // The Beta code spelling is left out; a second form (a root word) stays in the definition.
      if (type == "trans" && f.transliteration.empty())
        into = Into::Transliteration;
      else if (type.empty() && f.word.empty())
        into = Into::Word;
      else if (type == "writing")
        into = Into::None;
      else
        into = Into::Loose;
      continue;
    }
    if (name == "pron") {
      into = closing || !f.pronunciation.empty() ? Into::Loose : Into::Pronunciation;
      continue;
    }
    if (name == "def") {
      if (!closing && !definition.empty()) definition += ' ';
      into = closing ? Into::Loose : Into::Definition;
      continue;
    }
    if (name == "entryFree" && closing) {
      into = Into::None;
      continue;
    }
    // hi, ref, orig and the like: their words stay where they stand.
  }
  if (!haveNumber) return std::nullopt;
  f.word = tidy(f.word);
  f.transliteration = tidy(f.transliteration);
  f.pronunciation = tidy(f.pronunciation);
  std::string meaning = tidy(definition);
  // The usage list follows ":--" in the Greek dictionary and ": -" in the Hebrew one.
  size_t cut = std::string::npos, skip = 0;
  for (const std::string_view mark : {":--", ": --", ": -"}) {
    const size_t at = meaning.find(mark);
    if (at != std::string::npos && at < cut) {
      cut = at;
      skip = mark.size();
    }
  }
  if (cut != std::string::npos) {
    f.usage = splitUsage(std::string_view(meaning).substr(cut + skip));
    meaning = collapseWhiteSpace(std::string_view(meaning).substr(0, cut), false);
    if (!meaning.empty() && meaning.back() != '.' && meaning.back() != ')') meaning += '.';
  }
  f.definition = meaning;
  return f;
}

}  // namespace swordexport
