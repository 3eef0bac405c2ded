#pragma once

namespace resources {

class ResLoader;

// Watches a load queue; ResManager hands it the queue at every uncached request for that queue.
class IProgressClient {
 public:
  virtual ~IProgressClient() = default;
  virtual void listen(ResLoader& loader) = 0;
};

}  // namespace resources
