#include "runtime/render/SvgSanitizer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include "runtime/render/ImageError.h"
#include "runtime/render/SvgStyleSheet.h"

namespace runtime::render {

namespace {

constexpr unsigned PARSE_OPTIONS = pugi::parse_full | pugi::parse_ws_pcdata;

// Counts stop far past every bound, so that no sum can overflow.
constexpr std::uint64_t COUNT_CAP = std::uint64_t{1} << 62;

std::uint64_t add(std::uint64_t a, std::uint64_t b) { return std::min(a + b, COUNT_CAP); }

std::uint64_t times(std::uint64_t a, std::uint64_t b) {
  return b != 0 && a > COUNT_CAP / b ? COUNT_CAP : a * b;
}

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

// The ids that "url(#id)" references in a value name, in order: CSS, so its escapes are resolved
// and "URL(" is "url(".
std::vector<std::string> urlTargets(std::string_view value) {
  std::vector<std::string> ids;
  // Most values name nothing: only one with an escape, or "url" before a parenthesis, is read.
  bool named = value.find('\\') != std::string_view::npos;
  for (std::size_t at = value.find('('); !named && at != std::string_view::npos;
       at = value.find('(', at + 1)) {
    named = at >= 3 && startsWithNoCase(value.substr(at - 3), "url");
  }
  if (!named) return ids;
  const std::string text = SvgStyleSheet::unescaped(value);
  std::string folded = text;
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::size_t at = folded.find("url("); at != std::string::npos;
       at = folded.find("url(", at + 4)) {
    std::string_view rest = trimmed(std::string_view(text).substr(at + 4));
    if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '#') continue;
    rest.remove_prefix(1);
    const auto end = rest.find_first_of(")\"' \t\r\n");
    ids.emplace_back(rest.substr(0, end));
  }
  return ids;
}

bool containsNoCase(std::string_view text, std::string_view lowerWord) {
  for (std::size_t at = 0; at + lowerWord.size() <= text.size(); ++at) {
    if (startsWithNoCase(text.substr(at), lowerWord)) return true;
  }
  return false;
}

// An id as a reference may spell it, percent-encoded.
std::string decodedId(std::string_view id) {
  const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
  std::string decoded;
  for (std::size_t at = 0; at < id.size(); ++at) {
    if (id[at] == '%' && at + 2 < id.size() && hex(id[at + 1]) && hex(id[at + 2])) {
      decoded += static_cast<char>(std::stoi(std::string(id.substr(at + 1, 2)), nullptr, 16));
      at += 2;
    } else {
      decoded += id[at];
    }
  }
  return decoded;
}

// The passes a filter value's functions run ("blur(2px) drop-shadow(...)"); url(#...) filters
// are counted by their primitives. A shadow blurs and then lays the shape over it.
std::uint64_t functionPasses(std::string_view css) {
  const std::string value = SvgStyleSheet::unescaped(css);
  std::uint64_t count = 0;
  int depth = 0;
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (value[at] == ')') depth = std::max(0, depth - 1);
    if (value[at] != '(' || depth++ > 0) continue;
    std::size_t start = at;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(value[start - 1])) ||
                         value[start - 1] == '-')) {
      --start;
    }
    const std::string_view name = std::string_view(value).substr(start, at - start);
    if (startsWithNoCase(name, "url") && name.size() == 3) continue;
    count += startsWithNoCase(name, "drop-shadow") ? 2 : 1;
  }
  return count;
}

// Reads the number at `at`, if one starts there, moving past it.
bool readNumber(const char*& at, const char* end) {
  const char* start = *at == '+' ? at + 1 : at;
  double number = 0;
  const auto read = std::from_chars(start, end, number);
  if (read.ptr == start) return false;
  at = read.ptr;
  return true;
}

// The numbers a list of coordinates holds: "0,0 10-5" holds four.
std::uint64_t numbers(std::string_view text) {
  std::uint64_t count = 0;
  const char* const end = text.data() + text.size();
  for (const char* at = text.data(); at < end;) {
    if (readNumber(at, end)) {
      ++count;
    } else {
      ++at;
    }
  }
  return count;
}

// At most how many vertices path data reaches, where markers go: each command's numbers by the
// fewest one vertex takes (an arc's flags may be written together), and a vertex at each close.
std::uint64_t pathVertices(std::string_view data) {
  std::uint64_t vertices = 1;
  std::uint64_t run = 0;
  std::uint64_t perVertex = 2;
  const auto endRun = [&] {
    vertices = add(vertices, (run + perVertex - 1) / perVertex);
    run = 0;
  };
  const char* const end = data.data() + data.size();
  for (const char* at = data.data(); at < end;) {
    if (readNumber(at, end)) {
      ++run;
      continue;
    }
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(*at++)));
    if (!std::isalpha(static_cast<unsigned char>(command))) continue;
    endRun();
    const std::string_view twos = "MLT", fours = "SQA";
    perVertex = twos.find(command) != std::string_view::npos    ? 2
                : fours.find(command) != std::string_view::npos ? 4
                : command == 'C'                                ? 6
                                                                : 1;
    if (command == 'Z') vertices = add(vertices, 1);
  }
  endRun();
  return vertices;
}

// At most how many vertices a shape has, where markers are drawn; none for elements that take
// no markers.
std::uint64_t vertices(pugi::xml_node node) {
  const std::string_view name = localName(node.name());
  if (name == "line") return 2;
  if (name == "polyline" || name == "polygon") {
    return (numbers(node.attribute("points").value()) + 1) / 2 + 1;
  }
  return name == "path" ? pathVertices(node.attribute("d").value()) : 0;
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
    // One walk in document order, without recursion: the first element of an id is the one meant.
    for (pugi::xml_node node = document.first_child(); node;) {
      read(node);
      if (node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node && !node.next_sibling()) node = node.parent();
      if (node) node = node.next_sibling();
    }
    readProperties();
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
    if (sheet_.imports() || linksSheet_) {
      throw ImageError("broken SVG: style sheets linked into an SVG document are not read");
    }
  }

  // Every element drawn once references are expanded, the filter passes they run and the
  // pixels those cover.
  struct Cost {
    std::uint64_t elements = 0;
    std::uint64_t filterPasses = 0;
    std::uint64_t filterPixels = 0;

    // The part drawn `count` times.
    void include(const Cost& part, bool withFilters = true, std::uint64_t count = 1) {
      elements = add(elements, times(part.elements, count));
      if (!withFilters) return;
      filterPasses = add(filterPasses, times(part.filterPasses, count));
      filterPixels = add(filterPixels, times(part.filterPixels, count));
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
      for (pugi::xml_node marker : markers(node)) stack.emplace_back(marker, false);
    }
    Cost total;
    for (pugi::xml_node root : roots) total.include(costs_[root]);
    return total;
  }

 private:
  // Ids, style sheets, links to sheets and whether there are markers at all.
  void read(pugi::xml_node node) {
    if (node.type() == pugi::node_pi && std::string_view(node.name()) == "xml-stylesheet") {
      linksSheet_ = true;
    }
    if (node.type() != pugi::node_element) return;
    if (pugi::xml_attribute id = node.attribute("id")) ids_.emplace(id.value(), node);
    const std::string_view name = localName(node.name());
    if (name == "marker") hasMarkers_ = true;
    if (name != "style") return;
    std::string text;
    for (pugi::xml_node part : node.children()) {
      if (part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata) text += part.value();
    }
    sheet_.add(text);
  }

  // Style rules looked at and markers placed are the count's own work, bounded as well.
  void checkStyleWork() const {
    if (styleWork_ > SvgSanitizer::MAX_STYLE_WORK) {
      throw ImageError("SVG whose style rules and markers take more than " +
                       std::to_string(SvgSanitizer::MAX_STYLE_WORK) + " steps to count");
    }
  }

  // The markers a shape takes, by where they go: its start, its inner vertices, its end.
  using Markers = std::array<std::shared_ptr<const std::vector<pugi::xml_node>>, 3>;

  static std::string_view reference(pugi::xml_node node) {
    for (pugi::xml_attribute attribute : node.attributes()) {
      if (localName(attribute.name()) == "href") return attribute.value();
    }
    return {};
  }

  pugi::xml_node byId(const std::string& id) const {
    auto found = ids_.find(id);
    if (found == ids_.end()) found = ids_.find(decodedId(id));
    return found == ids_.end() ? pugi::xml_node() : found->second;
  }

  std::vector<pugi::xml_node> byIds(std::string_view value) const {
    std::vector<pugi::xml_node> found;
    for (const std::string& id : urlTargets(value)) {
      if (pugi::xml_node target = byId(id)) found.push_back(target);
    }
    return found;
  }

  // The values an element's attribute and its declarations (its style attribute's and those of
  // the sheets' rules) give a property.
  std::vector<std::string> values(
      pugi::xml_node node, const char* property,
      const std::vector<const std::vector<SvgStyleSheet::Declaration>*>& rules) const {
    std::vector<std::string> found;
    if (pugi::xml_attribute attribute = node.attribute(property)) {
      found.push_back(SvgStyleSheet::unescaped(attribute.value()));
    }
    for (const auto* rule : rules) {
      for (const SvgStyleSheet::Declaration& declaration : *rule) {
        if (declaration.property == property) found.push_back(declaration.value);
      }
    }
    return found;
  }

  // What each element's filter runs and which markers each shape takes, read down the tree so
  // that "inherit" and inherited markers come from the parent. Markers that a <use> passes on
  // reach every shape, wherever it is drawn from.
  void readProperties() {
    static constexpr const char* MARKER_PROPERTIES[] = {"marker-start", "marker-mid", "marker-end"};
    struct Inherited {
      pugi::xml_node node;
      Markers markers;
      std::uint64_t filterPasses;
    };
    std::vector<Inherited> stack = {{document_.document_element(), {}, 0}};
    std::set<pugi::xml_node> passedOn;
    while (!stack.empty()) {
      const Inherited parent = std::move(stack.back());
      stack.pop_back();
      const pugi::xml_node node = parent.node;
      auto rules = sheet_.matching(node, styleWork_);
      checkStyleWork();
      const std::vector<SvgStyleSheet::Declaration> style =
          SvgStyleSheet::declarations(node.attribute("style").value());
      rules.push_back(&style);
      for (const auto* rule : rules) {
        for (const SvgStyleSheet::Declaration& declaration : *rule) {
          // Markers are counted where they are placed.
          if (declaration.property.starts_with("marker")) continue;
          for (pugi::xml_node target : byIds(declaration.value)) {
            declaredTargets_[node].push_back(target);
          }
        }
      }
      std::uint64_t passes = 0;
      for (std::string_view value : values(node, "filter", rules)) {
        passes = std::max({passes, filterPasses(value),
                           containsNoCase(value, "inherit") ? parent.filterPasses : 0});
      }
      if (passes > 0) filterPasses_[node] = passes;

      Markers markers = parent.markers;
      const std::vector<std::string> everywhere =
          hasMarkers_ ? values(node, "marker", rules) : std::vector<std::string>();
      for (std::size_t place = 0; hasMarkers_ && place < markers.size(); ++place) {
        std::vector<std::string> declared = values(node, MARKER_PROPERTIES[place], rules);
        declared.insert(declared.end(), everywhere.begin(), everywhere.end());
        if (declared.empty()) continue;
        auto own = std::make_shared<std::vector<pugi::xml_node>>();
        for (std::string_view value : declared) {
          const std::vector<pugi::xml_node> found = byIds(value);
          own->insert(own->end(), found.begin(), found.end());
          if (containsNoCase(value, "inherit") && parent.markers[place]) {
            own->insert(own->end(), parent.markers[place]->begin(), parent.markers[place]->end());
          }
        }
        markers[place] = own->empty() ? nullptr : std::move(own);
      }
      if (std::any_of(markers.begin(), markers.end(),
                      [](const auto& placed) { return placed != nullptr; }) &&
          vertices(node) > 0) {
        markers_[node] = markers;
      }
      if (localName(node.name()) == "use") {
        for (const auto& placed : markers) {
          if (placed) passedOn.insert(placed->begin(), placed->end());
        }
      }
      for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) stack.push_back({child, markers, passes});
      }
    }
    passedOnMarkers_.assign(passedOn.begin(), passedOn.end());
  }

  std::vector<pugi::xml_node> targets(pugi::xml_node node) const {
    std::vector<pugi::xml_node> found;
    const std::string_view href = trimmed(reference(node));
    if (href.starts_with("#")) {
      if (pugi::xml_node target = byId(std::string(href.substr(1)))) found.push_back(target);
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
      // Markers are counted where they are placed; the style attribute with the declarations.
      const std::string_view name = localName(attribute.name());
      if (name == "style" || name.starts_with("marker")) continue;
      const std::vector<pugi::xml_node> named = byIds(attribute.value());
      found.insert(found.end(), named.begin(), named.end());
    }
    if (const auto declared = declaredTargets_.find(node); declared != declaredTargets_.end()) {
      found.insert(found.end(), declared->second.begin(), declared->second.end());
    }
    return found;
  }

  // The markers drawn at every vertex of a shape, counting one for each place it may go.
  std::vector<pugi::xml_node> markers(pugi::xml_node node) const {
    std::vector<pugi::xml_node> found;
    if (const auto placed = markers_.find(node); placed != markers_.end()) {
      for (const auto& markers : placed->second) {
        if (markers) found.insert(found.end(), markers->begin(), markers->end());
      }
    }
    if (!passedOnMarkers_.empty() && vertices(node) > 0) {
      found.insert(found.end(), passedOnMarkers_.begin(), passedOnMarkers_.end());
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

  // The passes one filter value runs: its filters' primitives and its functions.
  std::uint64_t filterPasses(std::string_view value) const {
    std::uint64_t count = functionPasses(value);
    for (pugi::xml_node filter : byIds(value)) count = add(count, passes(filter));
    return count;
  }

  Cost lookUp(pugi::xml_node node) const {
    const auto found = costs_.find(node);
    return found == costs_.end() ? Cost{} : found->second;
  }

  Cost own(pugi::xml_node node) {
    Cost cost;
    cost.elements = 1;
    if (const auto filtered = filterPasses_.find(node); filtered != filterPasses_.end()) {
      cost.filterPasses = filtered->second;
      const double covered = static_cast<double>(filtered->second) * std::ceil(passPixels_);
      cost.filterPixels =
          static_cast<std::uint64_t>(std::min(covered, static_cast<double>(COUNT_CAP)));
    }
    for (pugi::xml_node child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      cost.include(lookUp(child));
    }
    for (pugi::xml_node target : targets(node)) {
      // A filter's own primitives run where it is used, counted there.
      cost.include(lookUp(target), localName(target.name()) != "filter");
    }
    const std::vector<pugi::xml_node> placed = markers(node);
    if (!placed.empty()) {
      const std::uint64_t count = vertices(node);
      for (pugi::xml_node marker : placed) cost.include(lookUp(marker), true, count);
      styleWork_ = add(styleWork_, placed.size());
      checkStyleWork();
    }
    return cost;
  }

  const pugi::xml_document& document_;
  std::map<std::string, pugi::xml_node> ids_;
  SvgStyleSheet sheet_;
  // References set by style attributes and sheets.
  std::map<pugi::xml_node, std::vector<pugi::xml_node>> declaredTargets_;
  std::map<pugi::xml_node, std::uint64_t> filterPasses_;
  std::map<pugi::xml_node, Markers> markers_;
  std::vector<pugi::xml_node> passedOnMarkers_;
  bool hasMarkers_ = false;
  bool linksSheet_ = false;
  std::uint64_t styleWork_ = 0;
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
