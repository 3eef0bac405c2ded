#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/render/FontConfiguration.h"

namespace runtime::render {
namespace {

using Config = std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)>;

// The file fontconfig matches for a family under a configuration.
std::string matchedFile(FcConfig* config, const char* family, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  std::string file;
  FcChar8* path = nullptr;
  if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file = reinterpret_cast<const char*>(path);
  }
  if (match) FcPatternDestroy(match);
  return file;
}

// The loaded configuration is the system's own: the same fonts, and the same rules choosing
// among them (generic families, languages' fonts, weights), as fontconfig's own start makes.
TEST(FontConfigurationTest, LoadsTheSystemConfigurationAndFonts) {
  FontConfiguration::load();
  FontConfiguration::load();
  FcConfig* current = FcConfigGetCurrent();
  const Config own(FcInitLoadConfigAndFonts(), FcConfigDestroy);
  ASSERT_NE(own, nullptr);
  FcFontSet* loaded = FcConfigGetFonts(current, FcSetSystem);
  FcFontSet* expected = FcConfigGetFonts(own.get(), FcSetSystem);
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_GT(loaded->nfont, 0);
  EXPECT_EQ(loaded->nfont, expected->nfont);
  for (const char* family : {"sans-serif", "serif", "monospace", "DejaVu Sans", "Noto Sans CJK SC",
                             "a family no system has"}) {
    for (int weight : {FC_WEIGHT_REGULAR, FC_WEIGHT_BOLD}) {
      EXPECT_EQ(matchedFile(current, family, weight), matchedFile(own.get(), family, weight))
          << family << " at weight " << weight;
    }
  }
}

}  // namespace
}  // namespace runtime::render
