/*
 * Turns the text of a package's library.json into a Library, refusing anything the format does not
 * allow. LibraryReader::read parses the text and hands it to a Reader, which builds the symbols
 * one by one and then, with all of them known, checks the root, the placed symbols and the nesting
 * of clips. Masks are linked earlier, as each clip's layers are complete. The helpers throw a
 * Fault carrying the path of the offending value, and read turns it into a PackageError. Spans
 * that start hidden or filtered are collected in the Reader while clips are read, and must reach
 * the Library before references are checked.
 */
#include "runtime/module/LibraryReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>
#include <vector>

#include "runtime/display/ClipSymbol.h"
#include "runtime/module/PackageError.h"
#include "runtime/value/Json.h"
#include "runtime/value/JsonError.h"

namespace runtime::module {

namespace {

using nlohmann::json;

// A fault at a place in the document, turned into a PackageError at the top.
struct Fault {
  // Keys joined by dots and list positions in brackets, such as symbols.door.layers[0].spans[1];
  // empty for the document itself.
  std::string path;
  // Worded without the place, because LibraryReader::read puts the path and a colon in front of
  // it.
  std::string reason;
};

// Extends a path by a key: "symbols" and "door" give "symbols.door", while a key of the document
// itself stands alone, without a leading dot.
std::string member(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// Run on a value before allowOnly and the lookups, so that a list or a number is reported as the
// wrong type and not as having an unknown or missing key.
const json& object(const json& value, const std::string& path) {
  if (!value.is_object()) throw Fault{path, "expected an object"};
  return value;
}

// Optional keys fall back silently when absent, so without this check a misspelt key would be
// ignored and its default used unnoticed.
void allowOnly(const json& value, const std::string& path,
               std::initializer_list<const char*> keys) {
  for (const auto& [key, item] : value.items()) {
    bool known = false;
    for (const char* allowed : keys) known = known || key == allowed;
    if (!known) throw Fault{path, "unknown key " + inQuotes(key)};
  }
}

// Null means the key is absent. A key written with the JSON value null is still found, so the
// helpers below reject it instead of taking the fallback.
const json* find(const json& value, const char* key) {
  auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

// The fallback is returned as given; only a value from the document is checked, and it must be
// finite so that later comparisons and arithmetic hold.
double number(const json& value, const char* key, const std::string& path, double fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  if (!item->is_number() || !std::isfinite(item->get<double>()))
    throw Fault{member(path, key), "expected a number"};
  return item->get<double>();
}

// Accepts a number written with a fraction as long as it is whole: 3.0 passes, 3.5 does not. Both
// bounds are inclusive, and they are compared as doubles before the cast, so a huge value is
// refused rather than converted out of range.
long long integer(const json& item, const std::string& path, long long low, long long high) {
  if (!item.is_number_integer() && !(item.is_number_float() && std::isfinite(item.get<double>()) &&
                                     item.get<double>() == std::floor(item.get<double>())))
    throw Fault{path, "expected a whole number"};
  double value = item.get<double>();
  if (value < static_cast<double>(low) || value > static_cast<double>(high))
    throw Fault{path, "expected a whole number from " + std::to_string(low) + " to " +
                          std::to_string(high)};
  return static_cast<long long>(value);
}

// Only true and false count; 0, 1 and "true" are faults, not conversions.
bool boolean(const json& value, const char* key, const std::string& path, bool fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  if (!item->is_boolean()) throw Fault{member(path, key), "expected true or false"};
  return item->get<bool>();
}

std::string text(const json& value, const char* key, const std::string& path,
                 const std::string& fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  if (!item->is_string()) throw Fault{member(path, key), "expected a text"};
  return item->get<std::string>();
}

// An absent key is reported at the object that lacks it, an empty text at the key itself.
std::string requiredText(const json& value, const char* key, const std::string& path) {
  if (find(value, key) == nullptr) throw Fault{path, "missing " + inQuotes(key)};
  std::string result = text(value, key, path, "");
  if (result.empty()) throw Fault{member(path, key), "must not be empty"};
  return result;
}

std::uint32_t color(const json& value, const char* key, const std::string& path,
                    std::uint32_t fallback) {
  const json* item = find(value, key);
  if (item == nullptr) return fallback;
  // A value that is not a string becomes an empty text here and then fails the length test, so one
  // message covers both cases.
  std::string written = item->is_string() ? item->get<std::string>() : "";
  bool valid = written.size() == 7 && written[0] == '#';
  for (std::size_t i = 1; valid && i < written.size(); ++i)
    valid = std::isxdigit(static_cast<unsigned char>(written[i])) != 0;
  if (!valid) throw Fault{member(path, key), "expected a colour \"#RRGGBB\""};
  // The checks above leave exactly six hex digits, so stoul can neither throw nor meet a sign or
  // prefix: "#FF8000" gives 0xFF8000.
  return static_cast<std::uint32_t>(std::stoul(written.substr(1), nullptr, 16));
}

Symbol::Origin origin(const json& value, const std::string& path) {
  const json* item = find(value, "origin");
  if (item == nullptr) return {0, 0};
  std::string at = member(path, "origin");
  // The size is tested before the elements are indexed, since indexing a const json list past its
  // end is undefined.
  if (!item->is_array() || item->size() != 2 || !(*item)[0].is_number() || !(*item)[1].is_number())
    throw Fault{at, "expected [x, y]"};
  Symbol::Origin result{(*item)[0].get<double>(), (*item)[1].get<double>()};
  if (!std::isfinite(result.x) || !std::isfinite(result.y)) throw Fault{at, "expected [x, y]"};
  return result;
}

// The entry name of an asset reference; `allowElement` admits `file.svg#id`.
std::pair<std::string, std::string> asset(const json& value, const char* key,
                                          const std::string& path, bool allowElement) {
  std::string reference = requiredText(value, key, path);
  std::string element;
  auto hash = reference.find('#');
  // Splits at the first '#': "art.svg#door" gives "art.svg" and "door". Without a '#' the element
  // stays empty, which is why an empty part on either side of one is refused.
  if (hash != std::string::npos) {
    if (!allowElement) throw Fault{member(path, key), "an element reference needs svg art"};
    element = reference.substr(hash + 1);
    reference.resize(hash);
    if (reference.empty() || element.empty())
      throw Fault{member(path, key), "expected \"file.svg#elementId\""};
  }
  return {reference, element};
}

class Reader {
 public:
  // Keeps a reference to the limits, so they must outlive the Reader. One Reader reads one
  // document, because its span count and placed spans build up and are not reset.
  Reader(const LibraryReader::Limits& limits) : limits_(limits) {}

  Library read(const json& document) {
    object(document, "");
    allowOnly(document, "", {"format", "root", "symbols"});
    // The format may be left out; if given, 1 is the only value accepted.
    if (const json* format = find(document, "format")) integer(*format, "format", 1, 1);
    const json* symbols = find(document, "symbols");
    if (symbols == nullptr) throw Fault{"", "missing \"symbols\""};
    object(*symbols, "symbols");
    if (symbols->size() > limits_.maxSymbols) throw Fault{"symbols", "too many symbols"};

    Library library;
    library.root = text(document, "root", "", "");
    // Symbols are read without looking at one another, so a clip may place a symbol that the
    // document defines later.
    for (const auto& [name, definition] : symbols->items()) {
      if (name.empty()) throw Fault{"symbols", "a symbol name must not be empty"};
      // Keeping out bytes below 0x20 reserves the names that start with \x1f for placed spans, so
      // no symbol can collide with one. The byte is taken as unsigned because a signed char would
      // make UTF-8 bytes negative and refuse them too.
      for (unsigned char c : name)
        if (c < 0x20) throw Fault{"symbols", "a symbol name must not hold control characters"};
      library.symbols.emplace(name, symbol(name, definition, member("symbols", name)));
    }
    // Possible only once all symbols are read. The root has to exist, but its kind is not
    // restricted here.
    if (!library.root.empty() && !library.symbols.contains(library.root))
      throw Fault{"root", "unknown symbol " + inQuotes(library.root)};
    // Must come before checkReferences, which resolves the \x1f names of spans through this map
    // and would otherwise report them as unknown symbols.
    library.placed = std::move(placed_);
    checkReferences(library, limits_);
    return library;
  }

 private:
  // Decides the kind by which keys are present, then lets that kind's branch refuse the keys of
  // the others. The path is that of the definition, used as the prefix of its faults.
  Symbol symbol(const std::string& name, const json& value, const std::string& path) {
    object(value, path);
    int kinds = 0;
    // The clip keys count as one kind together: "frames" with "class" sums to 1 and passes, "svg"
    // with "picture" sums to 2, and an empty object to 0, both refused.
    for (const char* kind : {"svg", "picture", "sound", "data", "text"})
      kinds += find(value, kind) != nullptr ? 1 : 0;
    bool clip = find(value, "frames") || find(value, "layers") || find(value, "labels") ||
                find(value, "class");
    if (kinds + (clip ? 1 : 0) != 1)
      throw Fault{path,
                  "expected exactly one of \"svg\", \"picture\", \"sound\", \"data\", \"text\" or "
                  "a clip (\"frames\", \"layers\", \"labels\", \"class\")"};

    if (find(value, "svg")) {
      allowOnly(value, path, {"svg", "origin"});
      auto [file, element] = asset(value, "svg", path, true);
      return Symbol{name, Symbol::Art{file, element, origin(value, path)}};
    }
    if (find(value, "picture")) {
      allowOnly(value, path, {"picture", "origin", "smoothing"});
      return Symbol{name,
                    Symbol::Picture{asset(value, "picture", path, false).first, origin(value, path),
                                    boolean(value, "smoothing", path, true)}};
    }
    if (find(value, "sound")) {
      allowOnly(value, path, {"sound"});
      return Symbol{name, Symbol::Sound{asset(value, "sound", path, false).first}};
    }
    if (find(value, "data")) {
      allowOnly(value, path, {"data"});
      return Symbol{name, Symbol::Data{asset(value, "data", path, false).first}};
    }
    // Presence is what selects this kind, so a field may start with an empty text.
    if (find(value, "text")) {
      return Symbol{name, textField(value, path)};
    }
    return Symbol{name, timeline(name, value, path)};
  }

  // Each key but the required "text" has a default. The size is checked to be above 0 and at most
  // 1000, while a width or height of 0 is accepted and only negative ones are refused.
  Symbol::Text textField(const json& value, const std::string& path) {
    allowOnly(value, path,
              {"text", "font", "size", "color", "bold", "align", "width", "height", "multiline",
               "wordWrap"});
    Symbol::Text field;
    field.text = text(value, "text", path, "");
    field.font = text(value, "font", path, "DejaVu Sans");
    field.size = number(value, "size", path, 12);
    if (field.size <= 0 || field.size > 1000)
      throw Fault{member(path, "size"), "expected a size above 0 and at most 1000"};
    field.color = color(value, "color", path, 0x000000);
    field.bold = boolean(value, "bold", path, false);
    field.align = text(value, "align", path, "left");
    if (field.align != "left" && field.align != "center" && field.align != "right")
      throw Fault{member(path, "align"), "expected \"left\", \"center\" or \"right\""};
    field.width = number(value, "width", path, 0);
    field.height = number(value, "height", path, 0);
    if (field.width < 0 || field.height < 0)
      throw Fault{path, "width and height must not be negative"};
    field.multiline = boolean(value, "multiline", path, false);
    field.wordWrap = boolean(value, "wordWrap", path, false);
    return field;
  }

  // Builds a clip's timeline in a fixed order: the frame count first, since labels and spans are
  // checked against it, then the labels, then the layers, and the masks last.
  Symbol::Clip timeline(const std::string& name, const json& value, const std::string& path) {
    allowOnly(value, path, {"class", "frames", "labels", "layers"});
    auto clip = std::make_shared<display::ClipSymbol>();
    Symbol::Clip result{text(value, "class", path, ""), nullptr};
    if (const json* frames = find(value, "frames"))
      clip->frameCount =
          static_cast<int>(integer(*frames, member(path, "frames"), 1, limits_.maxFrames));
    if (const json* labels = find(value, "labels")) {
      std::string at = member(path, "labels");
      object(*labels, at);
      for (const auto& [label, frame] : labels->items()) {
        if (label.empty()) throw Fault{at, "a label must not be empty"};
        // A label must lie on a frame the clip has: with "frames" 10, frame 11 is refused.
        clip->labels[label] =
            static_cast<int>(integer(frame, member(at, label), 1, clip->frameCount));
      }
    }
    if (const json* layers = find(value, "layers")) {
      std::string at = member(path, "layers");
      if (!layers->is_array()) throw Fault{at, "expected a list of layers"};
      if (layers->size() > limits_.maxLayers) throw Fault{at, "too many layers"};
      // Gets one entry per layer, in the same order as clip->layers, so linkMasks can use one
      // index for both.
      std::vector<SpanMasks> masks;
      for (std::size_t index = 0; index < layers->size(); ++index)
        clip->layers.push_back(
            layer(name, (*layers)[index], *clip, index, indexed(at, index), masks));
      // Waits for the last layer, because a span may name a mask instance on a layer further up.
      linkMasks(*clip, masks, at);
    }
    result.timeline = std::move(clip);
    return result;
  }

  static std::string indexed(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
  }

  // What a layer says about masks, resolved once the whole clip is read.
  struct SpanMasks {
    // From the layer's own "mask" key: this layer masks the one directly below it.
    bool masksBelow = false;
    // The mask instance each span names, in the order of the spans, with an empty text where a
    // span names none.
    std::vector<std::string> byName;
  };

  // Reads one layer and checks that its spans do not share a frame. What it says about masks is
  // set aside in `masks`, as the other layers may not be read yet.
  display::ClipSymbol::Layer layer(const std::string& clipName, const json& value,
                                   const display::ClipSymbol& clip, std::size_t index,
                                   const std::string& path, std::vector<SpanMasks>& masks) {
    object(value, path);
    allowOnly(value, path, {"name", "mask", "spans"});
    display::ClipSymbol::Layer result;
    // Called for its check alone: a name that is not a text is a fault, and the value is not kept.
    text(value, "name", path, "");
    SpanMasks layerMasks;
    // Layers are listed from the bottom up, so index 0 has nothing beneath it. Refusing the key
    // there also keeps index - 1 in linkMasks from wrapping round.
    layerMasks.masksBelow = boolean(value, "mask", path, false);
    if (layerMasks.masksBelow && index == 0)
      throw Fault{member(path, "mask"), "the bottom layer has no layer below it to mask"};
    const json* spans = find(value, "spans");
    if (spans == nullptr) throw Fault{path, "missing \"spans\""};
    std::string at = member(path, "spans");
    if (!spans->is_array()) throw Fault{at, "expected a list of spans"};
    for (std::size_t i = 0; i < spans->size(); ++i) {
      // Counts through the whole document, not per layer, so many layers with few spans each
      // cannot get past the limit.
      if (++spanCount_ > limits_.maxSpans) throw Fault{at, "too many spans"};
      std::string spanPath = indexed(at, i);
      // The name a hidden or filtered place is kept under, spelled out only for such a place.
      auto placedName = [&] {
        // The layer and span positions come last, so the name is unique even if the clip's name
        // holds slashes: the third span of the bottom layer of "door" becomes \x1f followed by
        // door/0/2.
        return "\x1f" + clipName + "/" + std::to_string(index) + "/" + std::to_string(i);
      };
      result.spans.push_back(span((*spans)[i], clip, spanPath, placedName));
      layerMasks.byName.push_back(text((*spans)[i], "mask", spanPath, ""));
    }
    masks.push_back(std::move(layerMasks));
    // Sorts pointers, so the spans themselves keep the order of the document. They are taken only
    // now, when the vector has stopped growing and can no longer move its elements.
    std::vector<const display::ClipSymbol::Span*> order;
    for (const auto& item : result.spans) order.push_back(&item);
    std::sort(order.begin(), order.end(),
              [](auto* a, auto* b) { return a->firstFrame < b->firstFrame; });
    // Once sorted by first frame, comparing neighbours is enough. Spans 1-5 and 6-9 fit; 1-5 and
    // 5-9 overlap at frame 5.
    for (std::size_t i = 1; i < order.size(); ++i) {
      if (order[i]->firstFrame <= order[i - 1]->lastFrame)
        throw Fault{at, "spans overlap at frame " + std::to_string(order[i]->firstFrame) +
                            " (a layer holds one instance at a time)"};
    }
    return result;
  }

  // Reads one placement. The frame range has to be settled before the keys are read, and the real
  // symbol name noted before a placed name may take its place.
  template <typename PlacedName>
  display::ClipSymbol::Span span(const json& value, const display::ClipSymbol& clip,
                                 const std::string& path, const PlacedName& placedName) {
    object(value, path);
    allowOnly(value, path,
              {"frames", "symbol", "name", "x", "y", "scaleX", "scaleY", "rotation", "alpha",
               "visible", "mask", "filters", "keys"});
    display::ClipSymbol::Span result;
    // Without "frames" a span lasts for the whole clip.
    result.firstFrame = 1;
    result.lastFrame = clip.frameCount;
    if (const json* frames = find(value, "frames")) {
      std::string at = member(path, "frames");
      if (frames->is_array()) {
        if (frames->size() != 2) throw Fault{at, "expected [first, last] or one frame"};
        // The first frame becomes the lower bound of the last, so [5, 3] is refused while [5, 5]
        // is a span of one frame.
        result.firstFrame = static_cast<int>(integer((*frames)[0], at, 1, clip.frameCount));
        result.lastFrame =
            static_cast<int>(integer((*frames)[1], at, result.firstFrame, clip.frameCount));
      } else {
        result.firstFrame = result.lastFrame =
            static_cast<int>(integer(*frames, at, 1, clip.frameCount));
      }
    }
    result.symbol = requiredText(value, "symbol", path);
    result.instanceName = text(value, "name", path, "");
    display::ClipSymbol::Key base = key(value, path);
    // Properties the span leaves out get their neutral value: 0 for position and rotation, 1 for
    // scale and alpha.
    result.base = {base.x.value_or(0),      base.y.value_or(0),        base.scaleX.value_or(1),
                   base.scaleY.value_or(1), base.rotation.value_or(0), base.alpha.value_or(1)};
    Library::Placed placed{result.symbol, boolean(value, "visible", path, true), {}};
    if (const json* filters = find(value, "filters")) {
      std::string at = member(path, "filters");
      if (!filters->is_array()) throw Fault{at, "expected a list of filters"};
      for (std::size_t i = 0; i < filters->size(); ++i)
        placed.filters.push_back(glow((*filters)[i], indexed(at, i)));
    }
    // A span that is visible and has no filters keeps the plain symbol name and gets no entry in
    // placed_. Otherwise the timeline holds the generated name, and Library::symbolOf leads back
    // from it to the symbol.
    if (!placed.visible || !placed.filters.empty()) {
      result.symbol = placedName();
      placed_.emplace(result.symbol, std::move(placed));
    }
    if (const json* keys = find(value, "keys")) keyframes(*keys, result, member(path, "keys"));
    return result;
  }

  // The tweened properties a place sets.
  static display::ClipSymbol::Key key(const json& value, const std::string& path) {
    display::ClipSymbol::Key result;
    // Leaves a field empty when its key is absent, so a property that is not set stays distinct
    // from one set to 0. The 0 passed to number is never used, as the key is known to be there.
    auto set = [&](std::optional<double>& field, const char* name) {
      if (find(value, name)) field = number(value, name, path, 0);
    };
    set(result.x, "x");
    set(result.y, "y");
    set(result.scaleX, "scaleX");
    set(result.scaleY, "scaleY");
    set(result.rotation, "rotation");
    set(result.alpha, "alpha");
    return result;
  }

  // Reads the keys of a span, an object whose member names are frame numbers. The span's first and
  // last frame must already be set, since every key has to lie between them.
  static void keyframes(const json& value, display::ClipSymbol::Span& span,
                        const std::string& path) {
    object(value, path);
    for (const auto& [name, item] : value.items()) {
      int frame = 0;
      auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), frame);
      // The whole name has to be digits that fit an int: "12" passes, while "12a", "+5" and an
      // empty name do not. A negative number parses but then falls outside the span.
      if (error != std::errc() || end != name.data() + name.size() || name.empty())
        throw Fault{path, "key " + inQuotes(name) + " is not a frame number"};
      if (frame < span.firstFrame || frame > span.lastFrame)
        throw Fault{path, "key frame " + name + " lies outside the span's frames " +
                              std::to_string(span.firstFrame) + "-" +
                              std::to_string(span.lastFrame)};
      std::string at = member(path, name);
      object(item, at);
      allowOnly(item, at, {"x", "y", "scaleX", "scaleY", "rotation", "alpha"});
      span.keys[frame] = key(item, at);
    }
  }

  // Reads one filter; "type" is required in effect, since its empty fallback is not "glow". A
  // missing "quality" leaves the value GlowFilter starts with.
  static display::GlowFilter glow(const json& value, const std::string& path) {
    object(value, path);
    allowOnly(
        value, path,
        {"type", "color", "alpha", "blurX", "blurY", "strength", "quality", "inner", "knockout"});
    if (text(value, "type", path, "") != "glow")
      throw Fault{member(path, "type"), "expected \"glow\""};
    display::GlowFilter filter;
    filter.color = color(value, "color", path, 0xFF0000);
    filter.alpha = ranged(value, "alpha", path, 1, 0, 1);
    filter.blurX = ranged(value, "blurX", path, 6, 0, 255);
    filter.blurY = ranged(value, "blurY", path, 6, 0, 255);
    filter.strength = ranged(value, "strength", path, 2, 0, 255);
    if (const json* quality = find(value, "quality"))
      filter.quality = static_cast<int>(integer(*quality, member(path, "quality"), 1, 15));
    filter.inner = boolean(value, "inner", path, false);
    filter.knockout = boolean(value, "knockout", path, false);
    return filter;
  }

  // Both bounds are inclusive. The fallback passes through the same test, so it must lie within
  // them too.
  static double ranged(const json& value, const char* key, const std::string& path, double fallback,
                       double low, double high) {
    double result = number(value, key, path, fallback);
    if (result < low || result > high)
      throw Fault{member(path, key),
                  "expected a number from " + shortNumber(low) + " to " + shortNumber(high)};
    return result;
  }

  static std::string shortNumber(double value) {
    // std::to_string writes six decimals: 255 becomes "255.000000", is cut to "255." and ends as
    // "255". The point stops the cut, so the zeros of a number like 10 survive.
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }

  // A layer is masked by one layer: the one above it with "mask", or the layer of the instance
  // its spans name. A mask's object masks one object, so a mask layer masks one layer, and a
  // mask is not itself masked.
  static void linkMasks(display::ClipSymbol& clip, const std::vector<SpanMasks>& masks,
                        const std::string& path) {
    // Where several layers use the same instance name, emplace keeps the first, which is the
    // lowest layer.
    std::map<std::string, std::size_t> layerOf;
    for (std::size_t index = 0; index < clip.layers.size(); ++index)
      for (const auto& span : clip.layers[index].spans)
        if (!span.instanceName.empty()) layerOf.emplace(span.instanceName, index);
    // Runs before the masks given by name, so that a layer claimed in both ways is caught below.
    for (std::size_t index = 0; index < clip.layers.size(); ++index)
      if (masks[index].masksBelow) clip.layers[index - 1].maskLayer = index;
    for (std::size_t index = 0; index < clip.layers.size(); ++index) {
      std::string at = indexed(path, index);
      const auto& names = masks[index].byName;
      std::string first = names.empty() ? "" : names.front();
      // Compares with the first span, empty names included, so a layer where only some spans name
      // a mask is refused as well.
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != first)
          throw Fault{indexed(member(at, "spans"), i) + ".mask",
                      "every span of a layer names the same mask"};
      }
      if (first.empty()) continue;
      std::string spanAt = member(indexed(member(at, "spans"), 0), "mask");
      auto found = layerOf.find(first);
      if (found == layerOf.end())
        throw Fault{spanAt, "no instance named " + inQuotes(first) + " in this clip"};
      if (found->second == index) throw Fault{spanAt, "a layer cannot mask itself"};
      if (clip.layers[index].maskLayer)
        throw Fault{spanAt, "the layer is masked by the layer above it already"};
      clip.layers[index].maskLayer = found->second;
    }
    // Checked in a pass of its own, since whether a mask is itself masked is known only when all
    // links are set. With "mask" on layers 1 and 2, layer 1 masks layer 0 but is masked by layer
    // 2, and is refused.
    std::set<std::size_t> used;
    for (std::size_t index = 0; index < clip.layers.size(); ++index) {
      const auto& maskLayer = clip.layers[index].maskLayer;
      if (!maskLayer) continue;
      std::string at = indexed(path, *maskLayer);
      if (!used.insert(*maskLayer).second) throw Fault{at, "a mask layer masks one layer only"};
      if (clip.layers[*maskLayer].maskLayer) throw Fault{at, "a mask layer cannot be masked"};
    }
  }

  // Every placed symbol exists and can be shown, and no clip contains itself.
  static void checkReferences(const Library& library, const LibraryReader::Limits& limits) {
    for (const auto& [symbolName, symbol] : library.symbols) {
      const auto* clip = std::get_if<Symbol::Clip>(&symbol.content);
      if (clip == nullptr) continue;
      // clang 14, the fuzz build's compiler, cannot capture a structured binding in a lambda.
      const std::string& name = symbolName;
      for (std::size_t l = 0; l < clip->timeline->layers.size(); ++l) {
        const auto& spans = clip->timeline->layers[l].spans;
        for (std::size_t s = 0; s < spans.size(); ++s) {
          // Spelled out only for a fault.
          auto at = [&] {
            return indexed(member(indexed(member(member("symbols", name), "layers"), l), "spans"),
                           s) +
                   ".symbol";
          };
          // Goes through symbolOf so that a hidden or filtered span is checked, and named in the
          // fault, by the symbol the document gave it.
          const std::string& placed = library.symbolOf(spans[s].symbol);
          auto found = library.symbols.find(placed);
          if (found == library.symbols.end())
            throw Fault{at(), "unknown symbol " + inQuotes(placed)};
          if (std::holds_alternative<Symbol::Sound>(found->second.content) ||
              std::holds_alternative<Symbol::Data>(found->second.content))
            throw Fault{at(), inQuotes(placed) + " cannot be placed on a timeline"};
        }
      }
    }
    // Heights are remembered, and the walk stops at the nesting limit, so neither a long chain
    // nor a wide graph makes it deep or slow; making instances later recurses no deeper.
    std::map<std::string, int> height;
    // The clips from the start of the current walk down to the present one, kept to spell out a
    // cycle in the message.
    std::vector<std::string> walk;
    // Returns how many levels of clips a symbol holds, itself included: 0 for anything but a clip,
    // 1 for a clip of plain art, 2 for a clip that places that one. The lookup with at() relies on
    // the loop above having found every placed symbol.
    std::function<int(const std::string&)> visit = [&](const std::string& name) -> int {
      const auto* clip = std::get_if<Symbol::Clip>(&library.symbols.at(name).content);
      if (clip == nullptr) return 0;
      auto known = height.find(name);
      if (known != height.end()) {
        // A height above 0 is finished and can be reused. A height of 0 means the clip is still on
        // the walk, so reaching it again closes a cycle.
        if (known->second > 0) return known->second;
        std::string cycle;
        for (auto it = std::find(walk.begin(), walk.end(), name); it != walk.end(); ++it)
          cycle += *it + " > ";
        throw Fault{member("symbols", name), "a clip contains itself: " + cycle + name};
      }
      auto tooDeep = [&](const std::string& top) {
        return Fault{member("symbols", top),
                     "clips nested deeper than " + std::to_string(limits.maxNesting) + " levels"};
      };
      // Stops the descent itself, before the recursion grows past the limit. This test comes after
      // the one for known clips, so a cycle that fits within the limit is reported as a cycle.
      if (walk.size() >= static_cast<std::size_t>(limits.maxNesting)) throw tooDeep(walk.front());
      // Has to be set before the children are visited, or a clip that contains itself would not be
      // recognised.
      height[name] = 0;
      walk.push_back(name);
      int tallest = 0;
      for (const auto& layer : clip->timeline->layers)
        for (const auto& span : layer.spans)
          tallest = std::max(tallest, visit(library.symbolOf(span.symbol)));
      walk.pop_back();
      // Needed besides the test on the walk: a child whose height is remembered is not walked
      // again, so a chain can exceed the limit while the walk stays short. With a limit of 2, a
      // child of height 2 makes its parent the third level.
      if (tallest >= limits.maxNesting) throw tooDeep(name);
      return height[name] = tallest + 1;
    };
    // Starts from every symbol, not only the root, so a cycle among clips the root does not reach
    // is found too.
    for (const auto& [name, symbol] : library.symbols) visit(name);
  }

  const LibraryReader::Limits& limits_;
  // Spans read so far in the whole document, compared with maxSpans.
  std::size_t spanCount_ = 0;
  // The hidden or filtered spans by generated name, gathered by span() and moved into the Library
  // at the end.
  std::map<std::string, Library::Placed> placed_;
};

}  // namespace

// The temporary limits live until the call returns, which is as long as the Reader refers to them.
Library LibraryReader::read(const std::string& package, std::string_view json) {
  return read(package, json, Limits{});
}

// Faults of syntax and of content both leave as a PackageError that names the package and the
// entry. A content fault reads like "symbols.door.size: expected a number"; one about the document
// itself has no path in front.
Library LibraryReader::read(const std::string& package, std::string_view text,
                            const Limits& limits) {
  try {
    return Reader(limits).read(value::Json::parse(text, limits.maxDepth));
  } catch (const Fault& fault) {
    throw PackageError(package, ENTRY,
                       fault.path.empty() ? fault.reason : fault.path + ": " + fault.reason);
  } catch (const value::JsonError& error) {
    throw PackageError(package, ENTRY, std::string("invalid JSON: ") + error.what());
  }
}

}  // namespace runtime::module
