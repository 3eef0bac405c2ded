#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "resources/Directory.h"
#include "resources/IProgressClient.h"
#include "runtime/value/ByteArray.h"

namespace resources {

class Res;

// Every file and remote resource by name. Answers from its cache when it can; otherwise makes a
// handle of the kind the caller names (or the one registered for the name's extension) and
// hands it to a named load queue, which caches what completes. Bytes registered in the
// in-memory file table are served from it without a queue.
class ResManager {
 public:
  using Callback = std::function<void(const std::shared_ptr<Res>& res)>;
  // Makes a handle of a kind for a name; throwing counts as "no kind given".
  using Factory = std::function<std::shared_ptr<Res>(const std::string& path)>;
  using File = std::variant<std::shared_ptr<runtime::value::ByteArray>, Directory>;

  ResManager() = delete;

  // Put in front of every name without a scheme.
  static std::string rootPath;

  // Calls onComplete(handle) once, on success only: before returning when the name is cached,
  // else when its load completes. numThreads becomes the queue's limit of loads in flight.
  // Returns the handle.
  static std::shared_ptr<Res> getResAsync(const std::string& path, Callback onComplete,
                                          const std::string& loaderName = "double",
                                          const Factory& resFactory = nullptr, int numThreads = 2);
  // The cached handle of the name with a visit counted, or null.
  static std::shared_ptr<Res> getRes(const std::string& path);
  static void addRes(const std::shared_ptr<Res>& res);
  // Disposes the cached handle of the path and drops it when disposing allows.
  static void removeRes(const std::string& path);
  // Remembers how many paths the cache has taken so far.
  static void mark();
  // Removes the resources cached since the mark, latest first.
  static void removeToLastMark();
  static const std::map<std::string, std::shared_ptr<Res>>& resList();
  static const std::vector<std::string>& markList();

  // The extension is stored lower-cased.
  static void mapResource(const std::string& extension, Factory kind);
  // The kind of the text after the path's last ".", lower-cased; null when none is registered.
  static Factory getResourceType(const std::string& path);
  // The path as it is when it begins with a scheme ("http://", "file:///") or with rootPath;
  // else rootPath + path.
  static std::string getAbsoluteURL(const std::string& path);

  static void addProgressClient(std::shared_ptr<IProgressClient> client,
                                const std::string& targetLoaderName = "double");

  // The in-memory file table. Empty content makes a directory. A file's directory must have
  // been added before it (std::invalid_argument otherwise); a directory's ancestors are made.
  static void addFile(const std::string& filename, runtime::value::ByteArray content);
  static std::vector<std::string> list(const std::string& filename);
  static bool isDirectory(const std::string& filename);
};

}  // namespace resources
