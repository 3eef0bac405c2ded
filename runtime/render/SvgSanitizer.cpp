#include "runtime/render/SvgSanitizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "runtime/render/ImageError.h"

namespace runtime::render {

namespace {

constexpr unsigned PARSE_OPTIONS = pugi::parse_full | pugi::parse_ws_pcdata;

// Counts stop far past every bound, so that no sum can overflow.
constexpr std::uint64_t COUNT_CAP = std::uint64_t{1} << 62;

std::uint64_t add(std::uint64_t a, std::uint64_t b) { return std::min(a + b, COUNT_CAP); }

// The name without its namespace prefix: "svg:use" is "use".
std::string_view localName(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
    text.remove_prefix(1);
  }
  return text;
}

// The ids that "url(#id)" references in a value name, in order.
std::vector<std::string> urlTargets(std::string_view value) {
  std::vector<std::string> ids;
  for (std::size_t at = value.find("url("); at != std::string_view::npos;
       at = value.find("url(", at + 4)) {
    std::string_view rest = trimmed(value.substr(at + 4));
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '#') continue;
    rest.remove_prefix(1);
    const auto end = rest.find_first_of(")\"' \t\r\n");
    ids.emplace_back(rest.substr(0, end));
  }
  return ids;
}

// The value of one property in a style attribute ("fill: red; filter: url(#f)").
std::string_view styleProperty(std::string_view style, std::string_view property) {
  for (std::size_t at = style.find(property); at != std::string_view::npos;
       at = style.find(property, at + 1)) {
    const bool starts =
        at == 0 || style[at - 1] == ';' || std::isspace(static_cast<unsigned char>(style[at - 1]));
    std::string_view rest = trimmed(style.substr(at + property.size()));
    if (!starts || rest.empty() || rest.front() != ':') continue;
    rest.remove_prefix(1);
    return rest.substr(0, rest.find(';'));
  }
  return {};
}

// A length's number and the unit after it; nothing when it does not start with a number.
std::optional<std::pair<double, std::string>> numberAndUnit(std::string_view text) {
  const std::string value(trimmed(text));
  char* end = nullptr;
  const double number = std::strtod(value.c_str(), &end);
  if (end == value.c_str()) return std::nullopt;
  return std::pair(number, std::string(trimmed(end)));
}

// A length in box units: a fraction, or a percentage of the box.
std::optional<double> boxUnits(std::string_view text) {
  const auto length = numberAndUnit(text);
  if (!length) return std::nullopt;
  return length->second == "%" ? length->first / 100 : length->first;
}

// A length in pixels: a plain number, or one in an absolute unit; nothing for percentages and
// units relative to fonts.
std::optional<double> pixels(std::string_view text) {
  const auto length = numberAndUnit(text);
  if (!length) return std::nullopt;
  const std::pair<std::string_view, double> units[] = {
      {"", 1},    {"px", 1},         {"pt", 96.0 / 72}, {"pc", 16},
      {"in", 96}, {"cm", 96 / 2.54}, {"mm", 96 / 25.4}};
  for (const auto& [name, scale] : units) {
    if (length->second == name) return length->first * scale;
  }
  return std::nullopt;
}

class Document {
 public:
  explicit Document(const pugi::xml_document& document) : document_(document) {
    // librsvg makes its filter surfaces as large as the document, whatever the region: each pass
    // is counted for the document's pixels, those of the largest pass when it has no size.
    const pugi::xml_node root = document.document_element();
    const auto width = pixels(root.attribute("width").value());
    const auto height = pixels(root.attribute("height").value());
    if (width && height && *width > 0 && *height > 0) {
      passPixels_ = std::min(*width * *height, SvgSanitizer::MAX_PASS_PIXELS);
    }
    for (pugi::xpath_node found : document.select_nodes("//*[@id]")) {
      ids_.emplace(found.node().attribute("id").value(), found.node());
    }
  }

  void refuseHiddenWork() const {
    for (pugi::xml_node node = document_.first_child(); node; node = node.next_sibling()) {
      if (node.type() == pugi::node_doctype &&
          std::string_view(node.value()).find("<!ENTITY") != std::string_view::npos) {
        throw ImageError("broken SVG: entity declarations are not supported");
      }
    }
    for (pugi::xpath_node found :
         document_.select_nodes("//*[local-name()='image' or local-name()='feImage']")) {
      const std::string_view href = trimmed(reference(found.node()));
      if (startsWithNoCase(href, "data:image/svg")) {
        throw ImageError("broken SVG: an SVG picture inside an SVG document is not drawn");
      }
    }
  }

  // Every element drawn once references are expanded, the filter passes they run and the
  // pixels those cover.
  struct Cost {
    std::uint64_t elements = 0;
    std::uint64_t filterPasses = 0;
    std::uint64_t filterPixels = 0;

    void include(const Cost& part, bool withFilters = true) {
      elements = add(elements, part.elements);
      if (!withFilters) return;
      filterPasses = add(filterPasses, part.filterPasses);
      filterPixels = add(filterPixels, part.filterPixels);
    }
  };

  // Without recursion, as documents may nest deeply; a reference back into its own expansion is
  // a cycle that librsvg does not draw, and counts for nothing.
  Cost cost() {
    std::vector<std::pair<pugi::xml_node, bool>> stack;
    for (pugi::xml_node top = document_.first_child(); top; top = top.next_sibling()) {
      if (top.type() == pugi::node_element) stack.emplace_back(top, false);
    }
    std::vector<pugi::xml_node> roots;
    for (const auto& [node, done] : stack) roots.push_back(node);
    while (!stack.empty()) {
      auto [node, done] = stack.back();
      stack.pop_back();
      if (done) {
        visiting_.erase(node);
        costs_[node] = own(node);
        continue;
      }
      if (costs_.contains(node) || visiting_.contains(node)) continue;
      visiting_.insert(node);
      stack.emplace_back(node, true);
      for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) stack.emplace_back(child, false);
      }
      for (pugi::xml_node target : targets(node)) stack.emplace_back(target, false);
    }
    Cost total;
    for (pugi::xml_node root : roots) total.include(costs_[root]);
    return total;
  }

 private:
  static std::string_view reference(pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
      if (localName(attribute.name()) == "href") return attribute.value();
    }
    return {};
  }

  pugi::xml_node byId(const std::string& id) const {
    const auto found = ids_.find(id);
    return found == ids_.end() ? pugi::xml_node() : found->second;
  }

  std::vector<pugi::xml_node> targets(pugi::xml_node node) const {
    std::vector<pugi::xml_node> found;
    const std::string_view href = trimmed(reference(node));
    if (href.starts_with("#")) {
      if (pugi::xml_node target = byId(std::string(href.substr(1)))) found.push_back(target);
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
      for (const std::string& id : urlTargets(attribute.value())) {
        if (pugi::xml_node target = byId(id)) found.push_back(target);
      }
    }
    return found;
  }

  // The primitives a filter runs: its own, or those of the filter it refers to when it has none.
  std::uint64_t passes(pugi::xml_node filter) const {
    std::set<pugi::xml_node> seen;
    while (filter && localName(filter.name()) == "filter" && seen.insert(filter).second) {
      std::uint64_t count = 0;
      for (pugi::xml_node child : filter.children()) {
        const std::string_view name = localName(child.name());
        // A turbulence runs over the region once per octave.
        if (name == "feTurbulence") {
          const long octaves = std::strtol(child.attribute("numOctaves").value(), nullptr, 10);
          count += std::clamp<long>(octaves, 1, SvgSanitizer::MAX_OCTAVES);
        } else if (name.starts_with("fe")) {
          ++count;
        }
      }
      if (count > 0) return count;
      const std::string_view href = trimmed(reference(filter));
      filter = href.starts_with("#") ? byId(std::string(href.substr(1))) : pugi::xml_node();
    }
    return 0;
  }

  // The passes the element's filters run, and the pixels they cover.
  Cost filterCost(pugi::xml_node node) const {
    std::string_view value = node.attribute("filter").value();
    if (value.empty()) value = styleProperty(node.attribute("style").value(), "filter");
    Cost cost;
    for (const std::string& id : urlTargets(value)) {
      const pugi::xml_node filter = byId(id);
      const std::uint64_t count = passes(filter);
      cost.filterPasses = add(cost.filterPasses, count);
      const double covered = static_cast<double>(count) * std::ceil(passPixels_);
      cost.filterPixels =
          add(cost.filterPixels,
              static_cast<std::uint64_t>(std::min(covered, static_cast<double>(COUNT_CAP))));
    }
    return cost;
  }

  Cost lookUp(pugi::xml_node node) const {
    const auto found = costs_.find(node);
    return found == costs_.end() ? Cost{} : found->second;
  }

  Cost own(pugi::xml_node node) const {
    Cost cost = filterCost(node);
    cost.elements = 1;
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      cost.include(lookUp(child));
    }
    for (pugi::xml_node target : targets(node)) {
      // A filter's own primitives run where it is used, counted there.
      cost.include(lookUp(target), localName(target.name()) != "filter");
    }
    return cost;
  }

  const pugi::xml_document& document_;
  std::map<std::string, pugi::xml_node> ids_;
  std::map<pugi::xml_node, Cost> costs_;
  double passPixels_ = SvgSanitizer::MAX_PASS_PIXELS;
  std::set<pugi::xml_node> visiting_;
};

// Octaves past the bound are lowered; true when any was.
bool boundOctaves(pugi::xml_document& document) {
  bool changed = false;
  for (pugi::xpath_node found : document.select_nodes("//*[local-name()='feTurbulence']")) {
    pugi::xml_attribute octaves = found.node().attribute("numOctaves");
    if (octaves && std::strtol(octaves.value(), nullptr, 10) > SvgSanitizer::MAX_OCTAVES) {
      octaves.set_value(SvgSanitizer::MAX_OCTAVES);
      changed = true;
    }
  }
  return changed;
}

// A filter region measured in its element's box (the default units) is kept within
// MAX_REGION_MARGIN boxes around it, which no blur or shadow of the box needs more than; beyond
// it librsvg filters the whole document for a small element. True when any was.
bool boundFilterRegions(pugi::xml_document& document) {
  constexpr double margin = SvgSanitizer::MAX_REGION_MARGIN;
  bool changed = false;
  for (pugi::xpath_node found : document.select_nodes("//*[local-name()='filter']")) {
    pugi::xml_node filter = found.node();
    if (trimmed(filter.attribute("filterUnits").value()) == "userSpaceOnUse") continue;
    const struct {
      const char* name;
      double low, high;
    } bounds[] = {{"x", -margin, 1},
                  {"y", -margin, 1},
                  {"width", 0, 1 + 2 * margin},
                  {"height", 0, 1 + 2 * margin}};
    for (const auto& bound : bounds) {
      pugi::xml_attribute attribute = filter.attribute(bound.name);
      const std::optional<double> value = attribute ? boxUnits(attribute.value()) : std::nullopt;
      if (value && (*value < bound.low || *value > bound.high)) {
        attribute.set_value(std::clamp(*value, bound.low, bound.high));
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace

std::optional<std::string> SvgSanitizer::sanitize(std::span<const std::uint8_t> bytes) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(bytes.data(), bytes.size(), PARSE_OPTIONS);
  if (!parsed) throw ImageError(std::string("broken SVG: ") + parsed.description());
  Document costs(document);
  costs.refuseHiddenWork();
  const Document::Cost cost = costs.cost();
  if (cost.elements > MAX_EXPANDED_ELEMENTS) {
    throw ImageError("SVG whose references expand to more than " +
                     std::to_string(MAX_EXPANDED_ELEMENTS) + " elements");
  }
  if (static_cast<double>(cost.filterPixels) > MAX_FILTER_PIXELS) {
    throw ImageError("SVG whose filters would cover more than " +
                     std::to_string(static_cast<std::uint64_t>(MAX_FILTER_PIXELS)) + " pixels");
  }
  if (cost.filterPasses > MAX_FILTER_PASSES) {
    throw ImageError("SVG whose elements run more than " + std::to_string(MAX_FILTER_PASSES) +
                     " filter passes");
  }
  const bool octaves = boundOctaves(document);
  if (!boundFilterRegions(document) && !octaves) return std::nullopt;
  // Written as UTF-8, whatever the declaration said before.
  if (pugi::xml_node declaration = document.child("xml")) declaration.remove_attribute("encoding");
  std::ostringstream out;
  document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.str();
}

}  // namespace runtime::render
