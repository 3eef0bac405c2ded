/*
 * Turns the bytes of a package into a module in one pass: the archive is unpacked, its library
 * parsed, then each asset the library names is checked and stored in a map keyed by file name.
 * Those maps are filled before open() returns, and the methods that create instances look assets
 * up in them without checking again. Symbols naming the same file share one map entry. A failure
 * during opening throws, so a caller never receives a half-filled module.
 */
#include "runtime/module/Module.h"

#include <utility>
#include <variant>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/SvgArt.h"
#include "runtime/display/TextField.h"
#include "runtime/media/Sound.h"
#include "runtime/media/SoundDecoder.h"
#include "runtime/media/SoundError.h"
#include "runtime/module/ClassRegistry.h"
#include "runtime/module/PackageError.h"
#include "runtime/render/Image.h"
#include "runtime/render/ImageDecoder.h"
#include "runtime/render/ImageError.h"
#include "runtime/render/SvgDocument.h"

namespace runtime::module {

Module::Limits Module::defaultLimits() {
  return Limits{Package::Limits{}, LibraryReader::Limits{}, render::ImageDecoder::DEFAULT_MAX_WIDTH,
                render::ImageDecoder::DEFAULT_MAX_HEIGHT};
}

Module::Module(std::string name, Library library)
    : name_(std::move(name)), library_(std::move(library)) {}

std::shared_ptr<Module> Module::open(std::string name, std::span<const std::uint8_t> bytes) {
  return open(std::move(name), bytes, defaultLimits());
}

std::shared_ptr<Module> Module::open(std::string name, std::span<const std::uint8_t> bytes,
                                     const Limits& limits) {
  // The name is copied here, since the errors below and the module itself still need it; it is
  // moved only once the library has been read.
  Package package(name, bytes, limits.package);
  if (!package.contains(LibraryReader::ENTRY))
    throw PackageError(name, LibraryReader::ENTRY, "missing entry");
  Library library = LibraryReader::read(name, package.text(LibraryReader::ENTRY), limits.library);
  // The constructor is private, so std::make_shared cannot call it. If decodeAssets() throws, this
  // pointer frees the module.
  std::shared_ptr<Module> module(new Module(std::move(name), std::move(library)));
  module->decodeAssets(package, limits);
  return module;
}

void Module::decodeAssets(const Package& package, const Limits& limits) {
  render::ImageDecoder decoder(limits.maxPictureWidth, limits.maxPictureHeight);
  // Decodes one asset; a decoder's failure becomes the package's, naming the entry.
  auto decode = [&](const std::string& file, const auto& work) {
    if (!package.contains(file)) throw PackageError(name_, file, "missing asset");
    // A PackageError thrown by the work itself, such as the one for an absent SVG element, matches
    // neither handler and passes through unchanged.
    try {
      work(*package.bytes(file));
    } catch (const render::ImageError& error) {
      throw PackageError(name_, file, std::string("broken asset: ") + error.what());
    } catch (const media::SoundError& error) {
      throw PackageError(name_, file, std::string("broken asset: ") + error.what());
    }
  };
  for (const auto& definition : library_.symbols) {
    const std::string& symbolName = definition.first;
    const Symbol& symbol = definition.second;
    if (const auto* art = std::get_if<Symbol::Art>(&symbol.content)) {
      decode(art->file, [&](const Package::Bytes& bytes) {
        // Indexing creates an empty slot on first use. If two symbols name different elements of
        // one file, the first builds the document and the second reuses it, but the element check
        // below runs for both.
        auto& document = documents_[art->file];
        // Checked now, read by librsvg when first shown.
        if (!document) {
          document = std::make_shared<const render::SvgDocument>(
              bytes, render::SvgDocument::Parsing::WHEN_FIRST_USED);
        }
        if (!document->declaresElement(art->element))
          throw PackageError(
              name_, art->file,
              "no element \"" + art->element + "\" for symbol \"" + symbolName + "\"");
      });
    } else if (const auto* picture = std::get_if<Symbol::Picture>(&symbol.content)) {
      decode(picture->file, [&](const Package::Bytes& bytes) {
        // Every instance shows the one picture, as timeline pictures share their pixels.
        auto& shared = pictures_[picture->file];
        if (!shared) shared = std::make_shared<display::BitmapData>(decoder.decode(bytes));
      });
    } else if (const auto* sound = std::get_if<Symbol::Sound>(&symbol.content)) {
      decode(sound->file, [&](const Package::Bytes&) {
        // A WAV copied now, an Ogg Vorbis stream read when first played.
        auto& entry = sounds_[sound->file];
        if (!entry.data) {
          // The decoder is handed the bytes before they are moved into the entry; moving them
          // first would pass it a null pointer.
          auto bytes = package.bytes(sound->file);
          entry.data = media::SoundDecoder::open(bytes);
          // Kept only for a stream read later, which readAllSounds() checks now.
          if (!entry.data->decoded()) entry.bytes = std::move(bytes);
        }
      });
    } else if (const auto* data = std::get_if<Symbol::Data>(&symbol.content)) {
      // Stores the package's own shared buffer, not a copy, so the bytes outlive the Package,
      // which is gone once open() returns.
      decode(data->file,
             [&](const Package::Bytes&) { data_[data->file] = package.bytes(data->file); });
    }
  }
}

void Module::readAllArt() const {
  for (const auto& [file, document] : documents_) {
    try {
      document->parse();
    } catch (const render::ImageError& error) {
      throw PackageError(name_, file, std::string("broken asset: ") + error.what());
    }
  }
}

void Module::readAllSounds() const {
  for (const auto& [file, entry] : sounds_) {
    // Sounds already decoded at opening kept no bytes, so there is nothing left to check.
    if (!entry.bytes) continue;
    try {
      // The result is dropped: only the exception matters, and the entry stays as it was, so a
      // second call decodes again.
      media::SoundDecoder::decode(*entry.bytes);
    } catch (const media::SoundError& error) {
      throw PackageError(name_, file, std::string("broken asset: ") + error.what());
    }
  }
}

std::shared_ptr<display::DisplayObject> Module::createSymbol(const std::string& name) {
  // Placed names are tried first, so one that equals a symbol's name hides that symbol here,
  // though not in symbol().
  auto placed = library_.placed.find(name);
  if (placed != library_.placed.end()) {
    auto object = createSymbol(placed->second.symbol);
    // Null when the placed symbol is unknown or is a sound or data. For a leaf with an origin this
    // is the holder, so visibility and filters apply to the holder.
    if (object) {
      object->setVisible(placed->second.visible);
      object->setFilters(placed->second.filters);
    }
    return object;
  }
  const Symbol* found = symbol(name);
  if (found == nullptr) return nullptr;
  if (const auto* clip = std::get_if<Symbol::Clip>(&found->content)) {
    // Needs the module to be owned by a shared_ptr, as open() arranges; otherwise this throws
    // std::bad_weak_ptr.
    auto self = shared_from_this();
    const ClassRegistry& registry = ClassRegistry::instance();
    if (!clip->className.empty() && registry.contains(clip->className))
      return registry.create(clip->className, clip->timeline, self);
    return std::make_shared<display::MovieClip>(clip->timeline, self);
  }
  // The lookups with at() here and below find their file because decodeAssets() stored one for
  // every such symbol.
  if (const auto* art = std::get_if<Symbol::Art>(&found->content))
    return withOrigin(std::make_shared<display::SvgArt>(documents_.at(art->file), art->element),
                      art->origin);
  if (const auto* picture = std::get_if<Symbol::Picture>(&found->content))
    return withOrigin(
        std::make_shared<display::Bitmap>(pictures_.at(picture->file), picture->smoothing),
        picture->origin);
  if (const auto* text = std::get_if<Symbol::Text>(&found->content)) return textField(*text);
  // Sound and data symbols end here: they have no display object and are reached through sound()
  // and data().
  return nullptr;
}

std::shared_ptr<display::DisplayObject> Module::withOrigin(
    std::shared_ptr<display::DisplayObject> leaf, const Symbol::Origin& origin) {
  if (origin.x == 0 && origin.y == 0) return leaf;
  // The leaves draw at their own (0, 0); a holder moves the origin under the instance's.
  auto holder = std::make_shared<display::Sprite>();
  // With origin (10, 20) the leaf sits at (-10, -20), so its point (10, 20) falls on the holder's
  // (0, 0). Callers can then position the holder without overwriting this offset.
  leaf->setX(-origin.x);
  leaf->setY(-origin.y);
  holder->addChild(leaf);
  return holder;
}

std::shared_ptr<display::DisplayObject> Module::textField(const Symbol::Text& text) {
  using Align = display::TextField::Align;
  auto field = std::make_shared<display::TextField>();
  render::TextLayout::Style style;
  style.family = text.font;
  style.size = text.size;
  style.color = text.color;
  style.bold = text.bold;
  // Any value other than "center" or "right" gives left alignment.
  style.align = text.align == "center"  ? Align::CENTER
                : text.align == "right" ? Align::RIGHT
                                        : Align::LEFT;
  field->setFormat(style);
  field->setMultiline(text.multiline);
  field->setWordWrap(text.wordWrap);
  field->setText(text.text);
  if (text.width > 0) {
    // The width is set before the height is measured, because wrapped text grows taller in a
    // narrower field. A text height of 30 gives a field of 30 plus a gutter above and below.
    field->setWidth(text.width);
    field->setHeight(text.height > 0 ? text.height
                                     : field->textHeight() + 2 * display::TextField::GUTTER);
  } else {
    // Without a width, the symbol's height is ignored too.
    field->setAutoSize(style.align == Align::CENTER  ? display::TextField::AutoSize::CENTER
                       : style.align == Align::RIGHT ? display::TextField::AutoSize::RIGHT
                                                     : display::TextField::AutoSize::LEFT);
  }
  return field;
}

const Symbol* Module::symbol(const std::string& name) const {
  auto found = library_.symbols.find(name);
  // The pointer refers into library_, so it is valid only while the module lives.
  return found == library_.symbols.end() ? nullptr : &found->second;
}

std::shared_ptr<media::Sound> Module::sound(const std::string& name) const {
  const Symbol* found = symbol(name);
  const auto* sound = found ? std::get_if<Symbol::Sound>(&found->content) : nullptr;
  if (sound == nullptr) return nullptr;
  // Each call makes a new Sound, but all of them share the entry's one SoundData.
  return std::make_shared<media::Sound>(sounds_.at(sound->file).data, name);
}

std::shared_ptr<const Package::Bytes> Module::data(const std::string& name) const {
  const Symbol* found = symbol(name);
  const auto* data = found ? std::get_if<Symbol::Data>(&found->content) : nullptr;
  return data == nullptr ? nullptr : data_.at(data->file);
}

}  // namespace runtime::module
