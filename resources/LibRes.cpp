/*
 * Turns the raw bytes of a finished load into a module and holds back the handle's completion
 * until that is done. The hook for the raw COMPLETE takes the event over and calls decode, which
 * gives the bytes to a module loader. That loader's COMPLETE or I/O error leads to finishDecoding
 * or failDecoding, and a replacement for decode has to end in one of the two as well.
 */
#include "resources/LibRes.h"

#include "runtime/events/ErrorEvent.h"
#include "runtime/events/IOErrorEvent.h"
#include "runtime/events/UncaughtErrorSink.h"
#include "runtime/module/Module.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/system/Diagnostics.h"

namespace resources {

namespace {

using runtime::events::Event;
using runtime::events::Listener;

}  // namespace

LibRes::LibRes(std::string path) : Res(std::move(path)) {}

LibRes::~LibRes() = default;

void LibRes::completeHandler(Event& event) {
  takeOverCompletion(event);
  decode();
}

void LibRes::decode() {
  decoder_ = std::make_shared<runtime::module::ModuleLoader>();
  auto self = std::static_pointer_cast<LibRes>(shared_from_this());
  decoderListeners_ = {
      Listener::bind(self,
                     [](LibRes& res, Event&) {
                       res.content = res.decoder_->content();
                       res.module = res.decoder_->module();
                       res.linkageClass = res.module ? res.module->library().root : "";
                       res.finishDecoding();
                     }),
      Listener::bind(self,
                     [](LibRes& res, Event& event) {
                       res.failDecoding(static_cast<runtime::events::ErrorEvent&>(event).text);
                     }),
  };
  decoder_->addEventListener(Event::COMPLETE, decoderListeners_[0]);
  decoder_->addEventListener(runtime::events::IOErrorEvent::IO_ERROR, decoderListeners_[1]);
  decoder_->load(path, data ? data->data() : std::vector<std::uint8_t>());
}

void LibRes::finishDecoding() {
  // The decoder goes; what it made stays.
  decoder_.reset();
  decoderListeners_.clear();
  // No hook sets this state once takeOverCompletion has run, so it is set here, before listeners
  // hear the second COMPLETE.
  state = ResState::LoadComplete;
  raiseComplete();
}

// Leaves state alone, so a handle whose decoding failed does not become LoadComplete.
void LibRes::failDecoding(const std::string& text) {
  decoder_.reset();
  decoderListeners_.clear();
  runtime::events::UncaughtErrorSink::report(path + ": " + text);
  runtime::system::Diagnostics::report(path + ": " + text);
  runtime::events::ErrorEvent failed(DECODE_ERROR, false, false, text);
  dispatchEvent(failed);
}

}  // namespace resources
