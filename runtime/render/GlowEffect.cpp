#include "runtime/render/GlowEffect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace runtime::render {

namespace {

constexpr int MAX_PASSES = 15;
constexpr double MAX_BLUR = 255;

// One box of real width `width`: 2R+1 whole taps plus a fractional tap at each end.
struct Box {
  int radius = 0;
  std::uint32_t edgeWeight = 0;  // of 256
  std::uint32_t totalWeight = 256;

  explicit Box(double width) {
    width = std::clamp(width, 1.0, MAX_BLUR);
    const double half = (width - 1) / 2;
    radius = static_cast<int>(std::floor(half));
    edgeWeight = static_cast<std::uint32_t>(std::lround((half - radius) * 256));
    totalWeight = static_cast<std::uint32_t>(2 * radius + 1) * 256 + 2 * edgeWeight;
  }
  bool blurs() const { return radius > 0 || edgeWeight > 0; }
  int reach() const { return radius + (edgeWeight > 0 ? 1 : 0); }
};

// x / 255 rounded, exact for 0 <= x <= 255 * 255.
std::uint32_t divide255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

int passes(int quality) { return std::clamp(quality, 1, MAX_PASSES); }

// Blurs `count` values spaced `step` apart; positions past either end read as `outside`.
void blurLine(std::uint8_t* values, int count, int step, const Box& box, std::uint8_t outside,
              std::vector<std::uint8_t>& padded) {
  const int pad = box.radius + 1;
  padded.assign(static_cast<std::size_t>(count) + 2 * pad + 1, outside);
  for (int i = 0; i < count; ++i) padded[pad + i] = values[static_cast<std::ptrdiff_t>(i) * step];
  const std::uint8_t* p = padded.data() + pad;
  std::uint32_t sum = 0;
  for (int k = -box.radius; k <= box.radius; ++k) sum += p[k];
  const std::uint32_t half = box.totalWeight / 2;
  // Division by the total weight as a multiplication: a 32.32 fixed-point reciprocal.
  const std::uint64_t reciprocal =
      ((std::uint64_t{1} << 32) + box.totalWeight - 1) / box.totalWeight;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t weighted =
        sum * 256 + box.edgeWeight * (p[i - box.radius - 1] + p[i + box.radius + 1]);
    values[static_cast<std::ptrdiff_t>(i) * step] =
        static_cast<std::uint8_t>(((weighted + half) * reciprocal) >> 32);
    sum += p[i + box.radius + 1];
    sum -= p[i - box.radius];
  }
}

}  // namespace

GlowEffect::GlowEffect(const Params& params) : params_(params) {}

int GlowEffect::reachX() const { return Box(params_.blurX).reach() * passes(params_.quality); }

int GlowEffect::reachY() const { return Box(params_.blurY).reach() * passes(params_.quality); }

void GlowEffect::apply(Image& image) const {
  if (image.empty()) return;
  const int width = image.width();
  const int height = image.height();
  cairo_surface_flush(image.surface());

  // The glow's coverage: the source alpha for an outer glow, its complement for an inner one.
  std::vector<std::uint8_t> glow(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* line = image.row(y);
    for (int x = 0; x < width; ++x) {
      const auto a = static_cast<std::uint8_t>(line[x] >> 24);
      glow[static_cast<std::size_t>(y) * width + x] = params_.inner ? 255 - a : a;
    }
  }
  const std::uint8_t outside = params_.inner ? 255 : 0;
  const Box boxX(params_.blurX);
  const Box boxY(params_.blurY);
  std::vector<std::uint8_t> scratch;
  for (int pass = 0; pass < passes(params_.quality); ++pass) {
    if (boxX.blurs()) {
      for (int y = 0; y < height; ++y) {
        blurLine(glow.data() + static_cast<std::size_t>(y) * width, width, 1, boxX, outside,
                 scratch);
      }
    }
    if (boxY.blurs()) {
      for (int x = 0; x < width; ++x)
        blurLine(glow.data() + x, height, width, boxY, outside, scratch);
    }
  }

  // Blurred value to glow coverage: scaled by strength, cut at full, times the glow's alpha.
  const double opacity = std::clamp(params_.alpha, 0.0, 1.0);
  const double strength = std::max(0.0, params_.strength);
  std::array<std::uint32_t, 256> coverageOf{};
  for (int v = 0; v < 256; ++v) {
    coverageOf[v] =
        static_cast<std::uint32_t>(std::lround(std::min(255.0, v * strength) * opacity));
  }
  const std::uint32_t red = (params_.color >> 16) & 0xFF;
  const std::uint32_t green = (params_.color >> 8) & 0xFF;
  const std::uint32_t blue = params_.color & 0xFF;
  for (int y = 0; y < height; ++y) {
    std::uint32_t* line = image.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t source = line[x];
      const std::uint32_t sourceAlpha = source >> 24;
      // Glow coverage of this pixel, cut to the inside or the outside of the shape.
      const std::uint32_t coverage = coverageOf[glow[static_cast<std::size_t>(y) * width + x]];
      const std::uint32_t cut =
          divide255(coverage * (params_.inner ? sourceAlpha : 255 - sourceAlpha));
      auto glowChannel = [cut](std::uint32_t c) { return divide255(c * cut); };
      std::uint32_t a = cut, r = glowChannel(red), g = glowChannel(green), b = glowChannel(blue);
      if (!params_.knockout) {
        // Outer: the source over the glow. Inner: the glow over the source, inside its shape.
        const std::uint32_t keep = params_.inner ? 255 - coverage : 255;
        auto sourceChannel = [keep](std::uint32_t c) { return divide255(c * keep); };
        a = params_.inner ? sourceAlpha : a + sourceAlpha;
        r += sourceChannel((source >> 16) & 0xFF);
        g += sourceChannel((source >> 8) & 0xFF);
        b += sourceChannel(source & 0xFF);
      }
      line[x] = std::min(a, 255u) << 24 | std::min(r, 255u) << 16 | std::min(g, 255u) << 8 |
                std::min(b, 255u);
    }
  }
  image.markDirty();
}

}  // namespace runtime::render
