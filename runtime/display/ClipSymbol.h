#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace runtime::display {

// The timeline definition of a clip symbol: numbered frames from 1, labels, and
// layers (bottom first) of spans. A span places one instance of a symbol on a
// range of frames; its keys tween the placement linearly.
struct ClipSymbol {
  // Where an instance stands on a frame.
  struct Placement {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;

    bool operator==(const Placement&) const = default;
  };

  // A keyframe's values; an unset one keeps the value in effect at the previous
  // key (or the span's base).
  struct Key {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
  };

  struct Span {
    int firstFrame = 1;
    int lastFrame = 1;
    // Created through the clip's SymbolSource.
    std::string symbol;
    // The instance's name; empty keeps the default one.
    std::string instanceName;
    // The placement at the first frame.
    Placement base;
    // Frame number (within the span) to key.
    std::map<int, Key> keys;

    bool covers(int frame) const { return frame >= firstFrame && frame <= lastFrame; }
    // The base, then each key in turn, interpolated linearly between the keys
    // around the frame and held after the last.
    Placement placementAt(int frame) const;
  };

  struct Layer {
    std::vector<Span> spans;
    // The layer whose instance masks this layer's instance, if any.
    std::optional<std::size_t> maskLayer;
  };

  int frameCount = 1;
  std::map<std::string, int> labels;
  std::vector<Layer> layers;
};

}  // namespace runtime::display
