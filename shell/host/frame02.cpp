/*
 * Loads the game content embedded in the host module and places it in the frame. The constructor
 * finds the content's bytes, arrival on the stage starts the loader, and the outcome goes out as
 * either gameReady or gameFailed. The base class does its own stage set-up from a separate
 * listener for the same event.
 */
#include "shell/host/frame02.h"

#include "runtime/display/Stage.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/UncaughtErrorEvent.h"
#include "runtime/module/ApplicationDomain.h"
#include "runtime/system/Diagnostics.h"
#include "runtime/system/NativeApplication.h"
#include "shell/host/KitGlobals.h"
#include "shell/log/debug.h"

namespace shell::host {

using runtime::events::Event;
using runtime::events::Listener;
using runtime::module::ApplicationDomain;

frame02::frame02() {
  const auto& domain = ApplicationDomain::current();
  // Missing content is noted here by a null content_ and reported in addedToStage, since
  // gameFailed needs a stage to dispatch on.
  if (domain->hasDefinition(CONTENT_SYMBOL)) content_ = domain->data(CONTENT_SYMBOL);
  addedListener_ = Listener::bind(lifetime_, this, &frame02::addedToStage);
  addEventListener(Event::ADDED_TO_STAGE, addedListener_);
}

frame02::~frame02() {
  // Set in loadHandler, so a frame whose content never loaded has nothing to remove.
  if (errorListener_) {
    runtime::system::NativeApplication::instance()->uncaughtErrorEvents().removeEventListener(
        runtime::events::UncaughtErrorEvent::UNCAUGHT_ERROR, errorListener_);
  }
}

void frame02::addedToStage(Event&) {
  removeEventListener(Event::ADDED_TO_STAGE, addedListener_);
  // The content's classes go below the program's own: names the program defines stay its own.
  loader_ = std::make_shared<runtime::module::ModuleLoader>(
      std::make_shared<ApplicationDomain>(ApplicationDomain::current()));
  auto self = std::static_pointer_cast<frame02>(sharedFromThis());
  // Both listeners are attached before load() is called, so an outcome raised during that call is
  // not missed.
  loader_->addEventListener(Event::COMPLETE, Listener::bind(self, &frame02::loadHandler));
  loader_->addEventListener(runtime::events::IOErrorEvent::IO_ERROR,
                            Listener::bind(self, &frame02::loadFailed));
  stage()->setFrameRate(FRAME_RATE);
  if (content_) {
    loader_->load(CONTENT_NAME, content_);
  } else {
    contentFailed(std::string("the host module has no \"") + CONTENT_SYMBOL + "\" symbol");
  }
}

void frame02::loadFailed(Event& event) {
  contentFailed(static_cast<runtime::events::IOErrorEvent&>(event).text);
}

// The detailed reason goes to the diagnostics, while the event carries just the content's name.
void frame02::contentFailed(const std::string& reason) {
  runtime::system::Diagnostics::report("the game content did not load: " + reason);
  gameFailed(CONTENT_NAME);
}

void frame02::loadHandler(Event&) {
  KitGlobals::defineContentNames();
  // One notification channel serves the host's module and the content's alike.
  errorListener_ = Listener::create([](Event& event) {
    auto& error = static_cast<runtime::events::UncaughtErrorEvent&>(event);
    shell::log::debug("uncaughtError " + std::to_string(error.errorID) + " " + error.error);
    error.preventDefault();
  });
  runtime::system::NativeApplication::instance()->uncaughtErrorEvents().addEventListener(
      runtime::events::UncaughtErrorEvent::UNCAUGHT_ERROR, errorListener_);
  root_ = loader_->content();
  // The content is placed before gameReady is raised, so listeners to that event find it already
  // in the display tree.
  if (root_) addChild(root_);
  gameReady();
  initializeJoyPad();
}

}  // namespace shell::host
