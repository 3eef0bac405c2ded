#pragma once

#include <cstdint>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::render {

// The rules of an SVG document's style sheets, read far enough to tell which elements each may
// apply to and what it sets there that costs work to draw: filters, markers and references
// (url(#...)). A rule is taken to apply wherever the last part of its selector could match, so
// that no element it reaches is missed; the other declarations are dropped.
class SvgStyleSheet {
 public:
  struct Declaration {
    std::string property;  // in lower case
    std::string value;
  };

  // CSS text with its escapes resolved, as UTF-8: "u\\72l" is "url".
  static std::string unescaped(std::string_view css);
  // The declarations of a block or style attribute ("fill: red; filter: url(#f)"), in order,
  // their escapes resolved.
  static std::vector<Declaration> declarations(std::string_view block);

  // Reads one sheet's text (CSS), adding its rules.
  void add(std::string_view css);

  // Whether a sheet imports another (@import), whose rules would not be counted.
  bool imports() const { return imports_; }

  // The declarations of every rule that may apply to the element, each block once; the rules
  // looked at are added to `examined`.
  std::vector<const std::vector<Declaration>*> matching(pugi::xml_node element,
                                                        std::uint64_t& examined) const;

 private:
  // The last compound of a selector: "g > rect.a[x]:hover" is "rect.a[x]:hover".
  struct Selector {
    std::string type;  // empty for any
    std::string id;
    std::vector<std::string> classes;
    std::vector<std::string> attributes;
  };
  struct Rule {
    Selector selector;
    std::size_t block;
  };

  void addRule(std::string_view selectors, std::string_view block);
  void index(const Selector& selector, std::size_t block);

  std::vector<std::vector<Declaration>> blocks_;
  // Rules kept by what their selector needs most: an id, else a class, else an element name.
  std::map<std::string, std::vector<Rule>, std::less<>> byId_, byClass_, byType_;
  std::vector<Rule> anyElement_;
  bool imports_ = false;
};

}  // namespace runtime::render
