#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game_engine::entity {

// A tree of values stored under paths of keys. A key is an object or function, compared by
// identity (its address), a text, compared by content, or a boolean. Entries keep the order in
// which their keys were first stored; a walk works on a snapshot of each node, so removing
// entries while walking is safe.
template <class Leaf>
class DictionaryTree {
 public:
  using Key = std::variant<const void*, std::string, bool>;
  using Path = std::vector<Key>;
  // What a path leads to: nothing, a leaf value or the subtree of an inner node.
  using Found = std::variant<std::monostate, Leaf, std::shared_ptr<DictionaryTree>>;

  virtual ~DictionaryTree() = default;

  // A leaf replaces whatever stood at the path's end; a leaf in the way becomes a subtree.
  void store(const Path& path, Leaf value) { store(path, 0, std::move(value)); }

  Found retrieve(const Path& path) const {
    const DictionaryTree* node = this;
    for (std::size_t i = 0; i < path.size(); ++i) {
      const Entry* entry = node->find(path[i]);
      if (!entry) return {};
      if (i + 1 == path.size()) {
        if (entry->subtree) return entry->subtree;
        return *entry->leaf;
      }
      if (!entry->subtree) return {};
      node = entry->subtree.get();
    }
    return {};
  }

  // Drops the entry at the path's end and every inner node the removal leaves empty.
  void remove(const Path& path) { remove(path, 0); }

  bool isEmpty() const { return storage_.empty(); }
  void flush() {
    for (auto& entry : storage_) {
      if (entry.subtree) entry.subtree->flush();
    }
    storage_.clear();
  }

  std::vector<Leaf> values() const {
    std::vector<Leaf> found;
    forEach([&found](const Path&, const Leaf& value) { found.push_back(value); });
    return found;
  }

  // Calls function(path below this node, value) for every leaf that passes filter(), depth
  // first in storage order.
  void forEach(const std::function<void(const Path&, const Leaf&)>& function) const {
    Path path;
    walk(path, function, *this);
  }

  // Which leaves forEach visits; every one here.
  virtual bool filter(const Leaf&) const { return true; }

 private:
  struct Entry {
    Key key;
    std::optional<Leaf> leaf;
    std::shared_ptr<DictionaryTree> subtree;
  };

  const Entry* find(const Key& key) const {
    for (const auto& entry : storage_) {
      if (entry.key == key) return &entry;
    }
    return nullptr;
  }
  Entry* find(const Key& key) {
    return const_cast<Entry*>(static_cast<const DictionaryTree*>(this)->find(key));
  }

  void store(const Path& path, std::size_t at, Leaf value) {
    if (at >= path.size()) return;
    Entry* entry = find(path[at]);
    if (!entry) {
      storage_.push_back(Entry{path[at], std::nullopt, nullptr});
      entry = &storage_.back();
    }
    if (at + 1 == path.size()) {
      entry->subtree.reset();
      entry->leaf = std::move(value);
      return;
    }
    if (!entry->subtree) {
      entry->leaf.reset();
      entry->subtree = std::make_shared<DictionaryTree>();
    }
    const auto subtree = entry->subtree;
    subtree->store(path, at + 1, std::move(value));
  }

  void remove(const Path& path, std::size_t at) {
    if (at >= path.size()) return;
    for (auto it = storage_.begin(); it != storage_.end(); ++it) {
      if (!(it->key == path[at])) continue;
      if (at + 1 == path.size()) {
        if (it->subtree) it->subtree->flush();
        storage_.erase(it);
        return;
      }
      if (!it->subtree) return;
      it->subtree->remove(path, at + 1);
      if (it->subtree->isEmpty()) storage_.erase(it);
      return;
    }
  }

  // The whole walk asks the tree it started from which leaves pass.
  void walk(Path& path, const std::function<void(const Path&, const Leaf&)>& function,
            const DictionaryTree& root) const {
    const std::vector<Entry> snapshot = storage_;
    for (const Entry& entry : snapshot) {
      path.push_back(entry.key);
      if (entry.subtree) {
        entry.subtree->walk(path, function, root);
      } else if (entry.leaf && root.filter(*entry.leaf)) {
        function(path, *entry.leaf);
      }
      path.pop_back();
    }
  }

  std::vector<Entry> storage_;
};

}  // namespace game_engine::entity
