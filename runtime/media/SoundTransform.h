#pragma once

namespace runtime::media {

// Volume (0 silent to 1 full) and pan (-1 left, 0 centre, 1 right) of a channel or of the mix.
struct SoundTransform {
  double volume = 1.0;
  double pan = 0.0;

  // The transform a channel sounds with under the mixer's global transform.
  SoundTransform under(const SoundTransform& global) const;
  bool operator==(const SoundTransform&) const = default;
};

}  // namespace runtime::media
