#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace runtime::display {
struct ClipSymbol;
}

namespace runtime::module {

// One named definition of a package's library.json. The kinds carry no member initialisers
// (a nested class's cannot serve the enclosing variant); LibraryReader fills in the defaults.
struct Symbol {
  // A point of the asset's own coordinates that becomes the instance's (0, 0).
  struct Origin {
    double x;
    double y;
  };
  // Vector art: a whole SVG file, or one element of it (`file.svg#id`) drawn where it stands in
  // the document.
  struct Art {
    std::string file;
    std::string element;
    Origin origin;
  };
  struct Picture {
    std::string file;
    Origin origin;
    bool smoothing;
  };
  struct Sound {
    std::string file;
  };
  // Raw bytes of an entry, such as a nested package.
  struct Data {
    std::string file;
  };
  struct Text {
    std::string text;
    std::string font;
    double size;
    std::uint32_t color;
    bool bold;
    // "left", "center" or "right".
    std::string align;
    // Zero: the field sizes itself to its text.
    double width;
    double height;
    bool multiline;
    bool wordWrap;
  };
  // A timeline clip, made by the registered class `className` when one is named.
  struct Clip {
    std::string className;
    std::shared_ptr<const display::ClipSymbol> timeline;
  };

  std::string name;
  std::variant<Art, Picture, Sound, Data, Text, Clip> content;
};

}  // namespace runtime::module
