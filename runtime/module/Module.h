#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "runtime/display/SymbolSource.h"
#include "runtime/module/Library.h"
#include "runtime/module/LibraryReader.h"
#include "runtime/module/Package.h"

namespace runtime::render {
class SvgDocument;
}  // namespace runtime::render
namespace runtime::display {
class BitmapData;
}  // namespace runtime::display
namespace runtime::media {
class Sound;
class SoundData;
}  // namespace runtime::media

namespace runtime::module {

// A loaded package: its library and its decoded assets, each decoded once and shared by every
// instance. Creates the instances of its symbols, for code and for its clips' timelines.
class Module : public display::SymbolSource, public std::enable_shared_from_this<Module> {
 public:
  struct Limits {
    Package::Limits package;
    LibraryReader::Limits library;
    int maxPictureWidth;
    int maxPictureHeight;
  };

  // Reads and checks the whole package: library.json, every asset it names (present and
  // decodable, SVG elements present). Throws PackageError naming the package and the entry.
  // SVG art is checked as XML here and read by librsvg when first shown; WAV sounds are decoded
  // here, Ogg Vorbis sounds read (headers and samples) when first played.
  static std::shared_ptr<Module> open(std::string name, std::span<const std::uint8_t> bytes);
  static std::shared_ptr<Module> open(std::string name, std::span<const std::uint8_t> bytes,
                                      const Limits& limits);

  // Has librsvg read every SVG document now, as the packer checks what it ships. Throws
  // PackageError naming the entry librsvg refuses.
  void readAllArt() const;
  // Decodes every sound not decoded yet now, as the packer checks what it ships. Throws
  // PackageError naming the entry that cannot be decoded.
  void readAllSounds() const;

  const std::string& name() const { return name_; }
  const Library& library() const { return library_; }
  // The symbol of that name, or null.
  const Symbol* symbol(const std::string& name) const;

  // A new instance of a display symbol (art, picture, text or clip), or of a name a timeline
  // places; null for other names. A clip whose class is registered is made by that class; one
  // whose class is not registered is a plain clip.
  std::shared_ptr<display::DisplayObject> createSymbol(const std::string& symbol) override;
  // A sound symbol as a Sound named after the symbol; null for other names.
  std::shared_ptr<media::Sound> sound(const std::string& symbol) const;
  // The bytes of a data symbol; null for other names.
  std::shared_ptr<const Package::Bytes> data(const std::string& symbol) const;

 private:
  static Limits defaultLimits();
  Module(std::string name, Library library);
  void decodeAssets(const Package& package, const Limits& limits);
  static std::shared_ptr<display::DisplayObject> withOrigin(
      std::shared_ptr<display::DisplayObject> leaf, const Symbol::Origin& origin);
  static std::shared_ptr<display::DisplayObject> textField(const Symbol::Text& text);

  std::string name_;
  Library library_;
  std::map<std::string, std::shared_ptr<const render::SvgDocument>> documents_;
  std::map<std::string, std::shared_ptr<display::BitmapData>> pictures_;
  // The data every Sound of a sound entry shares, and the entry's bytes while they are still to
  // be decoded.
  struct SoundEntry {
    std::shared_ptr<const Package::Bytes> bytes;
    std::shared_ptr<const media::SoundData> data;
  };
  std::map<std::string, SoundEntry> sounds_;
  std::map<std::string, std::shared_ptr<const Package::Bytes>> data_;
};

}  // namespace runtime::module
