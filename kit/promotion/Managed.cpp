/*
 * Shows and hides registered objects together and reports the outcome to their callbacks. add()
 * and updateAll() both set an object's visibility first and then call notify(), which picks the
 * callback from what the object now reports.
 */
#include "kit/promotion/Managed.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/services/ServicesContext.h"

namespace kit::promotion {

namespace {

struct Callbacks {
  Managed::Callback onShow;
  Managed::Callback onHide;
};

struct Statics {
  bool defaultVisibility = false;
  std::vector<Managed::Object> boxes;
  // Keyed by address; boxes holds a shared pointer to each key's object, so an address here is not
  // reused by another.
  std::map<const runtime::display::DisplayObject*, Callbacks> managedMap;
};

Statics& statics() { return runtime::services::ServicesContext::state<Statics>(); }

void notify(const runtime::display::DisplayObject& object) {
  const auto found = statics().managedMap.find(&object);
  if (found == statics().managedMap.end()) return;
  // A copy: a callback may register more objects.
  const Callbacks callbacks = found->second;
  const Managed::Callback& callback = object.visible() ? callbacks.onShow : callbacks.onHide;
  if (callback) callback();
}

}  // namespace

bool Managed::add(const Object& object, Callback onShow, Callback onHide) {
  if (!object) return false;
  Statics& s = statics();
  s.boxes.push_back(object);
  object->setVisible(s.defaultVisibility);
  if (s.managedMap.contains(object.get())) return false;
  // Registered before notify(), which finds the callbacks through this map.
  s.managedMap.emplace(object.get(), Callbacks{std::move(onShow), std::move(onHide)});
  notify(*object);
  return true;
}

void Managed::updateAll(bool visible) {
  statics().defaultVisibility = visible;
  // The default is already set, so an object that a callback adds starts with the new visibility;
  // the copy keeps its push_back from upsetting this loop.
  const std::vector<Object> boxes = statics().boxes;
  for (const Object& object : boxes) {
    object->setVisible(visible);
    notify(*object);
  }
}

bool Managed::defaultVisibility() { return statics().defaultVisibility; }

const std::vector<Managed::Object>& Managed::boxes() { return statics().boxes; }

}  // namespace kit::promotion
