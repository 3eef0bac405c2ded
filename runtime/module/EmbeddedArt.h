#pragma once

#include <memory>
#include <string>

namespace runtime::display {
class BitmapData;
}

namespace runtime::module {

// Art embedded in a loaded module: symbols of the program's domain, taken as pixels or text.
class EmbeddedArt {
 public:
  EmbeddedArt() = delete;

  // The pixels of a picture symbol, or of vector art from its registration point on;
  // std::out_of_range for a name the domain does not define as display art.
  static std::shared_ptr<runtime::display::BitmapData> picture(const std::string& symbol);
  // A data symbol as text; std::out_of_range likewise.
  static std::string text(const std::string& symbol);
};

}  // namespace runtime::module
