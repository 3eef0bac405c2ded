/*
 * Turns style sheet text into an index of the rules that can cost drawing work, and finds the
 * blocks that may apply to an element. Text passes from add, which drops comments and walks the
 * rules, to addRule, which keeps the costly declarations, and to index, which files each selector
 * under one key. Matching then looks only under the element's id, classes and type, and among the
 * rules that have no key. It errs wide: ancestors, attribute values and pseudo-classes are not
 * checked, so a block may be returned that does not really apply. Sheets add up, and matching sees
 * only those added before it.
 */
#include "runtime/render/SvgStyleSheet.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace runtime::render {

namespace {

// The cast matters: a negative char passed to std::isspace is undefined behaviour.
bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return result;
}

// Bytes from 0x80 up are pieces of multi-byte UTF-8 characters, so a name outside ASCII is read
// whole.
bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// The name without its namespace prefix: "svg|rect" is "rect", "svg:rect" is "rect".
std::string_view localName(std::string_view name) {
  const auto bar = name.find_last_of("|:");
  return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

std::string withoutComments(std::string_view css) {
  std::string text;
  text.reserve(css.size());
  for (std::size_t at = 0; at < css.size();) {
    if (css.compare(at, 2, "/*") == 0) {
      const auto end = css.find("*/", at + 2);
      // A comment that is never closed runs to the end of the text.
      at = end == std::string_view::npos ? css.size() : end + 2;
      // The space keeps the words on either side of a comment apart.
      text += ' ';
    } else {
      text += css[at++];
    }
  }
  return text;
}

// Where the text from `at` reaches the first of `stops` outside quotes, parentheses and
// brackets; the text's size when it never does.
std::size_t findOutside(std::string_view text, std::size_t at, std::string_view stops) {
  // Both kinds of bracket share one depth. A closing one at depth 0 is ordinary text, or a stop if
  // listed, so a caller that starts just inside a bracket can search for its end.
  int depth = 0;
  char quote = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (quote) {
      if (c == '\\') {
        // Skips the escaped character, so that an escaped quote does not end the string.
        ++at;
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == ']') && depth > 0) {
      --depth;
    } else if (depth == 0 && stops.find(c) != std::string_view::npos) {
      return at;
    }
  }
  return text.size();
}

// Always gives at least one part. Empty parts are kept, including the one after a trailing
// separator: "a;" gives "a" and "". The parts are views into the text, which must outlive them.
std::vector<std::string_view> splitOutside(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = findOutside(text, at, std::string_view(&separator, 1));
    parts.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

// Where the block opened just before `at` closes, counting the blocks inside it.
std::size_t blockEnd(std::string_view text, std::size_t at) {
  int depth = 1;
  while (at < text.size()) {
    at = findOutside(text, at, "{}");
    if (at == text.size()) break;
    // For "a{b}c}" read from 0, the depth goes to 2 at index 1, to 1 at index 3 and to 0 at index
    // 5, which is returned.
    depth += text[at] == '{' ? 1 : -1;
    if (depth == 0) return at;
    ++at;
  }
  return text.size();
}

// Declarations that ask for work to draw: filters, markers, and anything drawn by reference.
bool asksForWork(const SvgStyleSheet::Declaration& declaration) {
  return declaration.property == "filter" || declaration.property.starts_with("marker") ||
         lower(declaration.value).find("url(") != std::string::npos;
}

// Moves `at` past the name it returns. The name is empty, and `at` stays put, when no name
// character is there.
std::string_view readName(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && (isNameChar(text[at]) || text[at] == '|' || text[at] == '*')) ++at;
  return text.substr(start, at - start);
}

}  // namespace

// Resolves escapes so that names and values can be compared as plain text: "\75 rl(" becomes
// "url(", since hex 75 is "u" and the space ends the escape.
std::string SvgStyleSheet::unescaped(std::string_view css) {
  if (css.find('\\') == std::string_view::npos) return std::string(css);
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string text;
  for (std::size_t at = 0; at < css.size(); ++at) {
    if (css[at] != '\\' || at + 1 == css.size()) {
      text += css[at];
      continue;
    }
    // Takes at most six hex digits, so the number parsed below cannot overflow.
    std::size_t end = at + 1;
    while (end < css.size() && end < at + 7 && hex(css[end])) ++end;
    if (end == at + 1) {
      // A backslash before anything but a hex digit stands for that character itself.
      text += css[++at];
      continue;
    }
    const auto code = std::stoul(std::string(css.substr(at + 1, end - at - 1)), nullptr, 16);
    // Six bytes is the most g_unichar_to_utf8 writes.
    char utf8[6];
    text.append(utf8,
                static_cast<std::size_t>(g_unichar_to_utf8(static_cast<gunichar>(code), utf8)));
    // One white space after the digits belongs to the escape.
    at = end < css.size() && isSpace(css[end]) ? end : end - 1;
  }
  return text;
}

std::vector<SvgStyleSheet::Declaration> SvgStyleSheet::declarations(std::string_view block) {
  std::vector<Declaration> found;
  for (std::string_view part : splitOutside(block, ';')) {
    // The colon is looked for before escapes are resolved, so one written as an escape stays part
    // of the name or value.
    const std::size_t colon = part.find(':');
    if (colon == std::string_view::npos) continue;
    found.push_back({lower(trim(unescaped(part.substr(0, colon)))),
                     std::string(trim(unescaped(part.substr(colon + 1))))});
  }
  return found;
}

void SvgStyleSheet::add(std::string_view css) {
  const std::string text = withoutComments(css);
  const std::string_view sheet = text;
  for (std::size_t at = 0; at < sheet.size();) {
    // A closing brace is skipped here because the blocks of conditions are entered, not consumed,
    // and leave theirs behind.
    const std::size_t start = sheet.find_first_not_of(" \t\r\n\f}", at);
    if (start == std::string_view::npos) break;
    // An at-rule may end at a semicolon without having a block; a style rule needs its brace.
    const std::size_t open = findOutside(sheet, start, sheet[start] == '@' ? "{;" : "{");
    if (sheet[start] == '@') {
      const std::string name = lower(trim(sheet.substr(start + 1, open - start - 1)));
      // An escaped name may spell "import" too.
      if (name.starts_with("import") || name.find('\\') != std::string::npos) imports_ = true;
      if (open == sheet.size() || sheet[open] == ';') {
        at = open + 1;
      } else if (name.starts_with("media") || name.starts_with("supports")) {
        // Rules under a condition are taken as if it held: read on inside the block.
        at = open + 1;
      } else {
        // Other at-rules are passed over whole, with the blocks nested in them.
        at = blockEnd(sheet, open + 1) + 1;
      }
      continue;
    }
    if (open == sheet.size()) break;
    // A block left open runs to the end of the sheet, and its declarations still count.
    const std::size_t close = blockEnd(sheet, open + 1);
    addRule(sheet.substr(start, open - start), sheet.substr(open + 1, close - open - 1));
    at = close + 1;
  }
}

void SvgStyleSheet::addRule(std::string_view selectors, std::string_view block) {
  std::vector<Declaration> kept;
  for (Declaration& declaration : SvgStyleSheet::declarations(block)) {
    if (asksForWork(declaration)) kept.push_back(std::move(declaration));
  }
  if (kept.empty()) return;
  // The block is stored once and its selectors refer to it by position, so "a, b { ... }" adds one
  // block and two rules.
  blocks_.push_back(std::move(kept));
  for (std::string_view text : splitOutside(selectors, ',')) {
    text = trim(text);
    // An empty field sets no condition, so a selector left as it is here matches every element.
    Selector selector;
    // Escaped names are not read: such a rule is taken to apply to every element.
    if (text.find('\\') == std::string_view::npos) {
      // Only the part after the last combinator describes the element itself: "g > .a rect" is
      // read as "rect". Dropping the ancestors can only widen the match.
      std::size_t last = 0;
      for (std::size_t at = findOutside(text, 0, " \t\r\n\f>+~"); at < text.size();
           at = findOutside(text, at + 1, " \t\r\n\f>+~")) {
        last = at + 1;
      }
      const std::string_view compound = text.substr(last);
      std::size_t at = 0;
      const std::string_view type = localName(readName(compound, at));
      if (type != "*") selector.type = lower(type);
      while (at < compound.size()) {
        const char mark = compound[at++];
        if (mark == '#') {
          selector.id = readName(compound, at);
        } else if (mark == '.') {
          selector.classes.emplace_back(readName(compound, at));
        } else if (mark == '[') {
          const std::size_t end = findOutside(compound, at, "]");
          const std::string_view inside = compound.substr(at, end - at);
          std::string_view name = inside.substr(0, std::min(inside.find('='), inside.size()));
          // "[a|=b]" and the like: the operator's first character is not part of the name.
          if (name.size() < inside.size() && !name.empty() &&
              std::string_view("~|^$*").find(name.back()) != std::string_view::npos) {
            name.remove_suffix(1);
          }
          // Only the name is kept, so "[fill=red]" matches any element that has a fill attribute.
          selector.attributes.emplace_back(localName(trim(name)));
          at = end + 1;
        } else if (mark == ':') {
          // Pseudo-classes only narrow a match: taken as matching.
          while (at < compound.size() && compound[at] == ':') ++at;
          // Called only to move past the name; the result is not needed.
          readName(compound, at);
          if (at < compound.size() && compound[at] == '(') {
            // Starts after the opening parenthesis, so its partner is met at depth 0 and nested
            // pairs are stepped over.
            at = findOutside(compound, at + 1, ")") + 1;
          }
        } else {
          // Reading stops at a mark it does not know; the conditions read so far stand, which
          // leaves the match wider.
          break;
        }
      }
    }
    index(selector, blocks_.size() - 1);
  }
}

// Files the rule under its narrowest key: id, then first class, then type. Being in one place
// only, a rule is looked at no more than once per element; its other conditions are left to
// matching.
void SvgStyleSheet::index(const Selector& selector, std::size_t block) {
  Rule rule{selector, block};
  if (!selector.id.empty()) {
    byId_[selector.id].push_back(std::move(rule));
  } else if (!selector.classes.empty() && !selector.classes.front().empty()) {
    byClass_[selector.classes.front()].push_back(std::move(rule));
  } else if (!selector.type.empty()) {
    byType_[selector.type].push_back(std::move(rule));
  } else {
    anyElement_.push_back(std::move(rule));
  }
}

// Adds to `examined` without resetting it, so a caller can sum the work over many elements. The
// pointers returned refer to blocks this object owns.
std::vector<const std::vector<SvgStyleSheet::Declaration>*> SvgStyleSheet::matching(
    pugi::xml_node element, std::uint64_t& examined) const {
  std::vector<const std::vector<Declaration>*> found;
  if (blocks_.empty()) return found;
  const std::string_view id = element.attribute("id").value();
  // Lowered as addRule lowers the types of selectors, so the two compare equal whatever their
  // case.
  const std::string type = lower(localName(element.name()));
  // A set, so a class named twice in the attribute is looked up, and its rules counted, once.
  std::set<std::string_view> classes;
  const std::string_view classList = element.attribute("class").value();
  for (std::size_t at = 0; at < classList.size();) {
    const std::size_t start = classList.find_first_not_of(" \t\r\n\f", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(classList.find_first_of(" \t\r\n\f", start), classList.size());
    classes.insert(classList.substr(start, end - start));
    at = end;
  }
  const auto matches = [&](const Selector& selector) {
    if (!selector.type.empty() && selector.type != type) return false;
    if (!selector.id.empty() && selector.id != id) return false;
    for (const std::string& name : selector.classes) {
      if (!classes.contains(name)) return false;
    }
    for (const std::string& name : selector.attributes) {
      const bool present = std::any_of(element.attributes_begin(), element.attributes_end(),
                                       [&](const pugi::xml_attribute& attribute) {
                                         return localName(attribute.name()) == name;
                                       });
      if (!present) return false;
    }
    return true;
  };
  const auto look = [&](const auto& rules) {
    for (const Rule& rule : rules) {
      // Counted before the test, since a rule that fails to match costs work too.
      ++examined;
      if (matches(rule.selector)) found.push_back(&blocks_[rule.block]);
    }
  };
  const auto lookUp = [&](const auto& index, std::string_view key) {
    const auto rules = index.find(key);
    if (rules != index.end()) look(rules->second);
  };
  if (!id.empty()) lookUp(byId_, id);
  for (std::string_view name : classes) lookUp(byClass_, name);
  lookUp(byType_, type);
  look(anyElement_);
  // Two selectors of one rule may both match and give the same block twice. Sorting brings the
  // repeats together, as std::unique drops only neighbours.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace runtime::render
