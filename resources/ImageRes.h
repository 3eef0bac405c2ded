#pragma once

#include <memory>
#include <string>

#include "resources/LibRes.h"

namespace runtime::display {
class BitmapData;
}

namespace resources {

// A picture: PNG, JPEG or GIF (its first frame), decoded into bitmapData and shown by content,
// a Bitmap. Anything else (a package included) cannot be decoded: the handle never completes
// and the error goes to the uncaught-error notifications.
class ImageRes : public LibRes {
 public:
  explicit ImageRes(std::string path);
  ~ImageRes() override;

  std::shared_ptr<runtime::display::BitmapData> bitmapData;

  // Frees the pixels, then disposes as any handle.
  bool dispose() override;

 protected:
  void decode() override;
};

}  // namespace resources
