#pragma once

namespace runtime::render {

// The system's font configuration, loaded once. fontconfig's own start (FcInit) also reads
// every template of its conf.avail folder, only to list their descriptions; this loads the same
// configuration and fonts without them. It counts when it comes before pango or librsvg first
// asks fontconfig for a font (text layouts load it themselves); where the load fails or finds no
// cache folder, fontconfig's own start takes over.
class FontConfiguration {
 public:
  static void load();
};

}  // namespace runtime::render
