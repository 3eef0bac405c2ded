#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "resources/ResLoaderState.h"
#include "runtime/events/EventDispatcher.h"

namespace resources {

class Res;

// A named load queue. It loads the handles of its batch in request order with at most
// threadsMax loads in flight, retries a failed load at once (three attempts in all), puts what
// completes into ResManager's cache and raises "complete" once every handle of the batch has
// completed or failed for good; then it forgets the batch. It passes its handles' "start" and
// "progress" on and raises "ioError" for a handle that failed for good. A security error ends
// an attempt like an I/O error.
class ResLoader : public runtime::events::EventDispatcher {
 public:
  static constexpr int DefaultThreads = 1;
  static constexpr int DefaultMaxRetires = 1;

  explicit ResLoader(std::string name);
  ~ResLoader() override;

  // The queue of that name, made on first request.
  static std::shared_ptr<ResLoader> getInstance(const std::string& name = "BlockUserOperation");
  // Puts a queue under a name, replacing any before it.
  static void registerLoader(const std::string& name, std::shared_ptr<ResLoader> loader);

  const std::string& name() const { return name_; }
  ResLoaderState state() const { return state_; }
  int threadsRunning() const { return threadsRunning_; }
  int threadsMax() const { return threadsMax_; }
  int threadsIdle() const { return threadsMax_ - threadsRunning_; }
  int resTotal() const { return static_cast<int>(resList_.size()); }
  int resLoaded() const { return resLoaded_; }
  int maxRetires() const { return maxRetires_; }
  const std::vector<std::shared_ptr<Res>>& resList() const { return resList_; }
  const std::vector<std::shared_ptr<Res>>& resLoadingList() const { return resLoadingList_; }

  // Listens to the handle and appends it to the batch.
  void addRes(const std::shared_ptr<Res>& res);
  // Sets the limit of loads in flight and loads; with an empty batch raises "complete" at once.
  void start(int threadsMax = DefaultThreads);
  void loadNext();
  void reset();

  std::shared_ptr<Res> getIdleRes() const;
  // The first cacheable, completed handle of the batch with that non-empty path.
  std::shared_ptr<Res> getSamePathRes(const std::string& path) const;
  // Removes every element identical to the value; answers how many.
  static int removeValueFromArray(std::vector<std::shared_ptr<Res>>& list,
                                  const std::shared_ptr<Res>& value);

 private:
  void listeners();
  void onStart(runtime::events::Event& event);
  void onProgress(runtime::events::Event& event);
  void onComplete(runtime::events::Event& event);
  void onError(runtime::events::Event& event);
  void unlisten(Res& res);
  void checkBatch();

  std::string name_;
  ResLoaderState state_ = ResLoaderState::Idle;
  std::vector<std::shared_ptr<Res>> resList_;
  std::vector<std::shared_ptr<Res>> resLoadingList_;
  int threadsRunning_ = 0;
  int threadsMax_ = DefaultThreads;
  int resLoaded_ = 0;
  int maxRetires_ = DefaultMaxRetires;
  runtime::events::ListenerRef start_, progress_, complete_, ioError_, securityError_;
};

}  // namespace resources
