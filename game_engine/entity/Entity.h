#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game_engine/callback/CallBackManager.h"
#include "game_engine/callback/ICallBack.h"
#include "game_engine/entity/Container.h"
#include "game_engine/entity/DictionaryTree.h"
#include "game_engine/util/Class.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Listener.h"
#include "runtime/geom/Point.h"
#include "runtime/module/ClassRegistry.h"
#include "runtime/value/Value.h"

namespace game_engine::time {
class FrameTimer;
}
namespace game_engine::unit {
class GameData;
}

namespace game_engine::entity {

// The engine's base clip. Whether placed by a timeline or made by code, an entity creates
// itself once it is on the stage, tells its children when they are all there, destroys itself
// when it leaves the stage and runs callbacks a given number of frames later. The per-frame
// machinery runs while the entity is aware; listeners subscribed through listenWhileVisible
// last until the next destruction.
//
// Entities are made with Entity::make, which runs construct() after the C++ constructors, so
// that setDefaults() and initChildren() reach the most-derived class. A subclass that does
// work at construction overrides construct() and calls its base's first.
class Entity : public runtime::display::MovieClip, public callback::ICallBack {
 public:
  using Value = runtime::value::Value;
  using ListenerRef = runtime::events::ListenerRef;
  using Handler = runtime::events::Listener::Handler;

  static constexpr const char* CB_TYPE_DELAY_FRAMES = "CB_TYPE_DELAY_FRAMES";
  static constexpr const char* CB_TYPE_AFTER_CREATE = "CB_TYPE_AFTER_CREATE";

  template <class T, class... Args>
  static std::shared_ptr<T> make(Args&&... args) {
    auto entity = std::make_shared<T>(std::forward<Args>(args)...);
    static_cast<Entity&>(*entity).construct();
    return entity;
  }
  // Makes T, through make, for every library symbol whose class is the name; T is known by its
  // qualified name from then on.
  template <class T>
  static void registerClass(const std::string& className) {
    runtime::module::ClassRegistry::instance().add(className, [] { return make<T>(); });
    util::Class::of<T>();
  }

  Entity();
  ~Entity() override;

  bool created() const { return created_; }
  // False keeps a clip that replaces another from creating itself on its own.
  void setToCreate(bool value) { changeAwareness(value); }
  bool aware() const { return aware_; }
  // With recursive awareness also every entity among the children, and theirs, recursively.
  void setAware(bool value);
  bool aware_after_destroy() const { return awareAfterDestroy_; }
  void set_aware_after_destroy(bool value) { awareAfterDestroy_ = value; }
  bool aware_after_children_created() const { return awareAfterChildrenCreated_; }
  void set_aware_after_children_created(bool value) { awareAfterChildrenCreated_ = value; }
  bool recursive_awareness() const { return recursiveAwareness_; }
  void set_recursive_awareness(bool value) { recursiveAwareness_ = value; }

  // CB_TYPE_DELAY_FRAMES: `info` frames later (a non-negative whole number; 0 is now), once.
  // CB_TYPE_AFTER_CREATE: now if created, else at every creation. Types a subclass adds to
  // cm(): registered with their info and lock.
  void addCB(const std::string& type, const Value& function, const Value& info = {},
             bool lock = false) override;
  void removeCB(const std::string& type, const Value& function = {}) override;

  // Tracked subscriptions; a null source subscribes nothing. Each returns the listener.
  ListenerRef listenWhileVisible(runtime::events::EventDispatcher* source, std::string_view type,
                                 ListenerRef listener, bool useCapture = false, int priority = 0,
                                 bool useWeakReference = false);
  ListenerRef listenWhileVisible(runtime::events::EventDispatcher* source, std::string_view type,
                                 Handler handler, bool useCapture = false, int priority = 0);
  ListenerRef listenOnceWhileVisible(runtime::events::EventDispatcher* source,
                                     std::string_view type, Handler handler,
                                     bool useCapture = false, int priority = 0);
  // Only when the source has no listener at all for the type yet.
  ListenerRef listenWhileVisibleEx(runtime::events::EventDispatcher* source, std::string_view type,
                                   Handler handler, bool useCapture = false, int priority = 0);
  // Calls handler(event, i) for i = 0 .. n-1, then stops.
  ListenerRef listenNTimesWhileVisible(int n, runtime::events::EventDispatcher* source,
                                       std::string_view type,
                                       std::function<void(runtime::events::Event&, int)> handler,
                                       bool useCapture = false, int priority = 0);
  void stopListening(runtime::events::EventDispatcher* source, std::string_view type,
                     const ListenerRef& listener, bool useCapture = false);
  // Whether the listener is tracked here: subscribed through listenWhileVisible and not stopped
  // since, by stopListening or by a destruction.
  bool isListening(const runtime::events::EventDispatcher* source, std::string_view type,
                   const ListenerRef& listener, bool useCapture = false) const;
  void removeAllListeners();
  void removeListenersFrom(runtime::events::EventDispatcher* source, std::string_view type = {});

  // Stops the timeline if asked, becomes unaware unless asked to stay aware, and leaves the
  // parent.
  void remove(bool stopAnimation = true, bool keepAware = false);
  void setPos(const runtime::geom::Point& point);
  // Any angle in degrees, turned into [0, 360) first.
  void setRot(double degrees);
  // Steps the timeline one frame back every frame, from frame 1 to the last.
  void playReverse();
  // Both end reverse playing first.
  void play();
  void stop();

  Container& container() { return *container_; }
  time::FrameTimer& timer() { return *timer_; }
  const std::string& mem_id() const { return memId_; }
  // How many frames the entity has counted since it last became aware.
  std::uint32_t frameCounter() const { return frameCounter_; }

 protected:
  // Runs once, right after the C++ constructors: the defaults, the container, the children,
  // the callbacks, the memory record, awareness and the timer, in that order.
  virtual void construct();

  virtual void create() {}
  virtual void childrenCreated() {}
  virtual void siblingsCreated() {}
  virtual void destroy() {}
  virtual void initChildren() {}
  virtual void setDefaults() {}

  callback::CallBackManager& cm() { return cm_; }

  // The game data of the nearest unit among this entity and its ancestors, or null.
  std::shared_ptr<unit::GameData> getUnitGameData() const;

 private:
  struct TrackedListener {
    // A source that is shared-owned is reached only while it lives.
    std::weak_ptr<runtime::events::EventDispatcher> source;
    bool shared = false;
    runtime::events::EventDispatcher* rawSource = nullptr;
    std::string type;
    ListenerRef listener;
    bool useCapture = false;
  };
  struct DelayedCall {
    Value function;
    std::uint32_t dueFrame;
  };
  using ListenerTree = DictionaryTree<TrackedListener>;

  static ListenerTree::Path pathOf(const runtime::events::EventDispatcher* source,
                                   std::string_view type, const ListenerRef& listener,
                                   bool useCapture);
  std::shared_ptr<Entity> self();
  void changeAwareness(bool value);
  void dispatchDelayed();
  void watchFrame();
  void addDelayed(const Value& function, std::int64_t frames);
  void delay(std::function<void()> call, std::int64_t frames = 1);
  void checkCreate();
  void ensureCreated();
  void childrenCreatedStep();
  void ensureDestroyed();
  void stopReverse();

  std::unique_ptr<Container> container_;
  callback::CallBackManager cm_;
  std::unique_ptr<time::FrameTimer> timer_;
  std::string memId_;
  bool constructed_ = false;
  bool created_ = false;
  std::uint32_t frameCounter_ = 0;
  int oldFrame_ = 0;
  bool aware_ = false;
  bool awareAfterDestroy_ = false;
  bool awareAfterChildrenCreated_ = true;
  bool recursiveAwareness_ = false;
  ListenerTree listeningTo_;
  std::vector<DelayedCall> delayed_;
  ListenerRef delayDispatcher_;
  ListenerRef frameWatch_;
  ListenerRef stageWait_;
  ListenerRef removedFromStage_;
  ListenerRef reverse_;
  Value checkCreateCall_;
  Value childrenCreatedCall_;
};

}  // namespace game_engine::entity
