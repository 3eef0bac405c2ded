/*
 * Hands out resource handles by name, from a cache, from files held in memory or through a load
 * queue. getResAsync resolves the name and answers a cached handle at once; otherwise it makes one
 * by factory or extension, then either fills it from the file table later or gives it to a
 * ResLoader, which calls addRes on completion. addRes also logs each path, so that mark and
 * removeToLastMark can drop what was cached since a given point. The cache, the log, the file
 * table and the kinds share one State.
 */
#include "resources/ResManager.h"

#include <cctype>
#include <stdexcept>

#include "resources/Console.h"
#include "resources/ImageRes.h"
#include "resources/LibRes.h"
#include "resources/Res.h"
#include "resources/ResLoader.h"
#include "resources/StringUtil.h"
#include "resources/callLater.h"
#include "runtime/events/Event.h"
#include "runtime/events/Listener.h"
#include "runtime/services/ServicesContext.h"

namespace resources {

std::string ResManager::rootPath;

namespace {

using runtime::events::Event;
using runtime::events::Listener;

struct State {
  std::map<std::string, std::shared_ptr<Res>> resList;
  // Paths in the order addRes received them; a path can occur twice, and removeRes leaves its
  // entry here.
  std::vector<std::string> markList;
  std::size_t mark = 0;
  std::map<std::string, ResManager::File> fileList;
  std::map<std::string, ResManager::Factory> factoryDic;
  bool kindsRegistered = false;
  std::map<std::string, std::shared_ptr<IProgressClient>> progressClients;
};

State& state() { return runtime::services::ServicesContext::state<State>(); }

void registerKinds() {
  State& all = state();
  // mapResource calls this first too, so the built-in kinds are in place before a program's own
  // and cannot overwrite them later.
  if (all.kindsRegistered) return;
  all.kindsRegistered = true;
  auto library = [](const std::string& path) { return std::make_shared<LibRes>(path); };
  auto picture = [](const std::string& path) { return std::make_shared<ImageRes>(path); };
  for (const char* extension : {"swf", "swc"}) all.factoryDic[extension] = library;
  for (const char* extension : {"png", "jpg", "gif"}) all.factoryDic[extension] = picture;
}

std::shared_ptr<Res> cached(const std::string& path) {
  auto found = state().resList.find(path);
  return found == state().resList.end() ? nullptr : found->second;
}

// Step one of a lookup: the name as it is, else its absolute form unless the file table has it.
std::string lookupName(const std::string& path) {
  if (cached(path) || state().fileList.contains(path)) return path;
  return ResManager::getAbsoluteURL(path);
}

std::shared_ptr<Res> makeHandle(const std::string& path, const ResManager::Factory& resFactory) {
  if (resFactory) {
    try {
      if (std::shared_ptr<Res> res = resFactory(path)) return res;
    } catch (...) {
      // A kind that cannot be made gives way to the kind of the extension.
    }
  }
  // The exact text after the last ".": an extension in capitals finds no kind.
  std::size_t dot = path.rfind('.');
  if (dot != std::string::npos) {
    auto kind = state().factoryDic.find(path.substr(dot + 1));
    if (kind != state().factoryDic.end()) return kind->second(path);
  }
  return std::make_shared<Res>(path);
}

void callOnce(const std::shared_ptr<Res>& res, ResManager::Callback onComplete) {
  // The listener must name itself to be removed, but exists only after its lambda, so this shared
  // slot is filled afterwards. It holds a weak pointer, as a strong one would make the listener
  // own itself and never be freed.
  auto self = std::make_shared<std::weak_ptr<Listener>>();
  auto listener = Listener::create([self, onComplete = std::move(onComplete)](Event& event) {
    auto* target = event.currentTarget();
    // Removed before the callback runs, so a "complete" raised from inside it cannot call back
    // again.
    target->removeEventListener(Event::COMPLETE, self->lock());
    if (onComplete) onComplete(std::static_pointer_cast<Res>(target->shared_from_this()));
  });
  *self = listener;
  res->addEventListener(Event::COMPLETE, listener);
}

Directory& directoryAt(const std::string& path) {
  ResManager::File& file = state().fileList[path];
  if (!std::holds_alternative<Directory>(file)) file = Directory();
  return std::get<Directory>(file);
}

}  // namespace

std::shared_ptr<Res> ResManager::getResAsync(const std::string& path, Callback onComplete,
                                             const std::string& loaderName,
                                             const Factory& resFactory, int numThreads) {
  registerKinds();
  std::string name = lookupName(path);
  if (std::shared_ptr<Res> res = cached(name)) {
    res->markAsVisited();
    // On a cache hit the callback runs inside this call, before the caller has the returned
    // handle; otherwise it runs later.
    if (onComplete) onComplete(res);
    return res;
  }
  std::shared_ptr<ResLoader> queue = ResLoader::getInstance(loaderName);
  auto client = state().progressClients.find(loaderName);
  if (client != state().progressClients.end()) client->second->listen(*queue);
  std::shared_ptr<Res> res = makeHandle(name, resFactory);
  callOnce(res, std::move(onComplete));
  auto file = state().fileList.find(name);
  if (file != state().fileList.end()) {
    auto* bytes = std::get_if<std::shared_ptr<runtime::value::ByteArray>>(&file->second);
    runtime::value::ByteArray content = bytes ? **bytes : runtime::value::ByteArray();
    // Deferred so that the caller holds the handle before its callback runs. No queue takes part
    // here, so the handle is cached by hand ahead of "complete", as a queue would do. The name of
    // a directory gives empty data.
    callLater([res, content]() mutable {
      res->data = std::move(content);
      res->data->setPosition(0);
      res->bytesLoaded = res->bytesTotal = res->data->length();
      addRes(res);
      res->dispatchEvent(Event(Event::COMPLETE));
    });
    return res;
  }
  Console::write("url request: " + res->path);
  queue->addRes(res);
  queue->start(numThreads);
  return res;
}

std::shared_ptr<Res> ResManager::getRes(const std::string& path) {
  std::shared_ptr<Res> res = cached(lookupName(path));
  if (res) res->markAsVisited();
  return res;
}

void ResManager::addRes(const std::shared_ptr<Res>& res) {
  state().resList[res->path] = res;
  state().markList.push_back(res->path);
}

void ResManager::removeRes(const std::string& path) {
  std::shared_ptr<Res> res = cached(path);
  // The key is used as given, without lookupName. The local pointer keeps the handle alive through
  // dispose and erase; a handle whose dispose answers false stays cached.
  if (res && res->dispose()) state().resList.erase(path);
}

void ResManager::mark() { state().mark = state().markList.size(); }

void ResManager::removeToLastMark() {
  State& all = state();
  // With 3 paths at the mark and 5 now, the last two go, newest first. Each path leaves the log
  // before its handle is disposed, so a handle that stays cached cannot hold up the loop. A path
  // cached before the mark but added again after it goes too.
  while (all.markList.size() > all.mark) {
    std::string path = std::move(all.markList.back());
    all.markList.pop_back();
    removeRes(path);
  }
}

const std::map<std::string, std::shared_ptr<Res>>& ResManager::resList() { return state().resList; }

const std::vector<std::string>& ResManager::markList() { return state().markList; }

void ResManager::mapResource(const std::string& extension, Factory kind) {
  registerKinds();
  state().factoryDic[StringUtil::toLower(extension)] = std::move(kind);
}

ResManager::Factory ResManager::getResourceType(const std::string& path) {
  registerKinds();
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return nullptr;
  auto kind = state().factoryDic.find(StringUtil::toLower(path.substr(dot + 1)));
  return kind == state().factoryDic.end() ? nullptr : kind->second;
}

std::string ResManager::getAbsoluteURL(const std::string& path) {
  // A scheme: letters, digits, "_" or "-", then ":", one to three "/" and a character not "/".
  std::size_t i = 0;
  // For "app:/ui.swf" i stops at 3, one slash and a further character follow, and the name is
  // returned as it is; "a:b.png" has no slash after the colon, so it counts as relative.
  while (i < path.size() &&
         (std::isalnum(static_cast<unsigned char>(path[i])) || path[i] == '_' || path[i] == '-')) {
    ++i;
  }
  if (i > 0 && i < path.size() && path[i] == ':') {
    std::size_t slashes = 0;
    while (i + 1 + slashes < path.size() && path[i + 1 + slashes] == '/') ++slashes;
    if (slashes >= 1 && slashes <= 3 && i + 1 + slashes < path.size()) return path;
  }
  // Made absolute once: a handle made from an absolute name keeps it as its url.
  if (!rootPath.empty() && path.starts_with(rootPath)) return path;
  // No separator is added: "assets/" and "a.png" give "assets/a.png", so a root that names a
  // directory has to end in "/".
  return rootPath + path;
}

void ResManager::addProgressClient(std::shared_ptr<IProgressClient> client,
                                   const std::string& targetLoaderName) {
  // One client per queue name, the latest; it must not be null, since getResAsync calls it
  // unchecked.
  state().progressClients[targetLoaderName] = std::move(client);
}

void ResManager::addFile(const std::string& filename, runtime::value::ByteArray content) {
  State& all = state();
  directoryAt("/");
  Console::write("addfile:" + filename);
  bool directory = filename.ends_with('/');
  std::string parent = "/";
  std::size_t lastSlash = filename.rfind('/');
  if (directory) {
    // Every ancestor is made on the way down from the root.
    std::string current = "/";
    // For "a/b/" the first round lists "a/" under "/", the second "a/b/" under "a/", which leaves
    // "a/" as parent.
    for (std::size_t slash = filename.find('/'); slash != std::string::npos;
         slash = filename.find('/', slash + 1)) {
      std::string prefix = filename.substr(0, slash + 1);
      if (prefix != current) directoryAt(current).add(prefix);
      parent = current;
      if (filename.find('/', slash + 1) == std::string::npos) break;
      current = prefix;
    }
  } else if (lastSlash != std::string::npos) {
    parent = filename.substr(0, lastSlash + 1);
    auto found = all.fileList.find(parent);
    if (found == all.fileList.end() || !std::holds_alternative<Directory>(found->second)) {
      throw std::invalid_argument("addFile: the directory " + parent + " of " + filename +
                                  " has not been added");
    }
  }
  // Without bytes the name becomes a directory even when it lacks the trailing "/"; a directory
  // already there is kept with its children.
  if (content.length() > 0) {
    all.fileList[filename] = std::make_shared<runtime::value::ByteArray>(std::move(content));
  } else if (!std::holds_alternative<Directory>(all.fileList[filename])) {
    all.fileList[filename] = Directory();
  }
  // For a directory this repeats the loop's last listing, which Directory::add turns down; "/" is
  // skipped, being its own parent here.
  if (filename != parent) directoryAt(parent).add(filename);
}

std::vector<std::string> ResManager::list(const std::string& filename) {
  // The name must match exactly: a directory added as "a/" is not found as "a".
  auto found = state().fileList.find(filename);
  if (found == state().fileList.end()) return {};
  const auto* directory = std::get_if<Directory>(&found->second);
  return directory ? directory->children() : std::vector<std::string>();
}

bool ResManager::isDirectory(const std::string& filename) {
  auto found = state().fileList.find(filename);
  return found != state().fileList.end() && std::holds_alternative<Directory>(found->second);
}

}  // namespace resources
