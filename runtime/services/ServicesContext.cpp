#include "runtime/services/ServicesContext.h"

#include <algorithm>

namespace runtime::services {

namespace {

// The contexts alive, the one in effect last.
std::vector<ServicesContext*>& stack() {
  static auto* contexts = new std::vector<ServicesContext*>();
  return *contexts;
}

}  // namespace

ServicesContext::~ServicesContext() {
  // One at a time from the back: a state made anew while another is torn down goes in turn.
  while (!made_.empty()) {
    Made last = std::move(made_.back());
    made_.pop_back();
    byKind_[last.kind] = nullptr;
    last.state.reset();
  }
  auto& contexts = stack();
  contexts.erase(std::remove(contexts.begin(), contexts.end(), this), contexts.end());
}

std::shared_ptr<ServicesContext> ServicesContext::fresh() {
  std::shared_ptr<ServicesContext> context(new ServicesContext());
  stack().push_back(context.get());
  return context;
}

ServicesContext& ServicesContext::current() {
  if (stack().empty()) {
    // The process's own, never destroyed: services are still reached while other statics are
    // torn down at exit.
    static auto* process = new std::shared_ptr<ServicesContext>(fresh());
    static_cast<void>(process);
  }
  return *stack().back();
}

std::size_t ServicesContext::nextKind() {
  static std::size_t kinds = 0;
  return kinds++;
}

}  // namespace runtime::services
