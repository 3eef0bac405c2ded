/*
 * Keeps one table of named values per services context, in which the first definition of a name
 * wins. The host's names are made on the first request for the bridge, and the content's names are
 * offered later and refused wherever one is already in effect. Callers look names up at the moment
 * of the call, so they reach whatever the table holds then.
 */
#include "shell/host/KitGlobals.h"

#include <map>
#include <stdexcept>

#include "kit/ads/AdManager.h"
#include "kit/analytics/Tracker.h"
#include "resources/i18n.h"
#include "runtime/services/ServicesContext.h"
#include "shell/host/SDKAPI.h"

namespace shell::host {

namespace {

using Value = runtime::value::Value;
using Arguments = std::vector<Value>;

struct Definitions {
  std::map<std::string, Value> table;
};

std::map<std::string, Value>& definitions() {
  return runtime::services::ServicesContext::state<Definitions>().table;
}

Value argument(const Arguments& arguments, std::size_t index) {
  return index < arguments.size() ? arguments[index] : Value();
}

// Index 0 is the object and index 1 the type. A missing type, or one that is not text, counts as
// "promotion".
std::string typeArgument(const Arguments& arguments) {
  Value type = argument(arguments, 1);
  return type.isText() ? type.asText() : "promotion";
}

}  // namespace

// emplace leaves an existing entry untouched and reports false. A name defined with an empty Value
// still counts as taken, which has() shows and get() cannot.
bool KitGlobals::define(const std::string& name, const Value& value) {
  return definitions().emplace(name, value).second;
}

bool KitGlobals::has(const std::string& name) { return definitions().contains(name); }

Value KitGlobals::get(const std::string& name) {
  auto found = definitions().find(name);
  return found == definitions().end() ? Value() : found->second;
}

Value KitGlobals::call(const std::string& name, const Arguments& arguments) {
  Value function = get(name);
  if (!function.isFunction()) throw std::runtime_error(name + " is not a function");
  return function.call(arguments);
}

// Defining the content's names first would put the content's copy under "qxapi", and the host's
// set would then not be made here. The host's bridge must therefore come first.
std::shared_ptr<QXAPI> KitGlobals::qxapi() {
  if (!has("qxapi")) defineHostNames();
  return get("qxapi").as<QXAPI>();
}

void KitGlobals::defineHostNames() {
  define("qxapi", Value(std::make_shared<QXAPI>(QXAPI::Copy::HOST)));
  define("showAD", Value([](const Arguments& arguments) {
           SDKAPI::showAD(argument(arguments, 0));
           return Value();
         }));
  // Goes through the bridge when called, so it follows a "showAD" registered there later, while
  // the global showAD above calls SDKAPI directly.
  define("showPopup", Value([](const Arguments& arguments) {
           return qxapi()->call("showAD", {argument(arguments, 0)});
         }));
  define("promote", Value([](const Arguments&) {
           kit::ads::AdManager::moregames();
           return Value();
         }));
  define("sdk_manage", Value([](const Arguments& arguments) {
           SDKAPI::manage(argument(arguments, 0), typeArgument(arguments), false);
           return Value();
         }));
  define("i18n", Value([](const Arguments& arguments) {
           return Value(resources::i18n(argument(arguments, 0).toText()));
         }));
  define("trackView", Value([](const Arguments& arguments) {
           kit::analytics::Tracker::trackView(argument(arguments, 0).toText());
           return Value();
         }));
}

void KitGlobals::defineContentNames() {
  define("qxapi", Value(std::make_shared<QXAPI>(QXAPI::Copy::CONTENT)));
  // With the host's set in effect, this define returns false and the host's sdk_manage stays,
  // calling SDKAPI::manage without the bridge.
  define("sdk_manage", Value([](const Arguments& arguments) {
           return qxapi()->call("manage", {argument(arguments, 0), Value(typeArgument(arguments))});
         }));
  define("showAD", Value([](const Arguments& arguments) {
           return qxapi()->call("showAD", {argument(arguments, 0)});
         }));
}

}  // namespace shell::host
