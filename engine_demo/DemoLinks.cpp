/*
 * Turns a zone into a portal address with campaign and content parameters, then opens it through
 * the same path as a plain link, so both report their outcome alike.
 */
#include "engine_demo/DemoLinks.h"

#include "runtime/net/URLVariables.h"
#include "runtime/system/Browser.h"

namespace engine_demo {

bool DemoLinks::outgoing(std::string_view zone) {
  runtime::net::URLVariables query;
  query.set("utm_campaign", "engine_demo");
  query.set("utm_content", std::string(zone));
  return gotoURL(std::string(PORTAL) + "?" + query.toString());
}

bool DemoLinks::gotoURL(std::string_view url) {
  const bool opened = runtime::system::Browser::openUrl(url);
  messenger_.show(opened ? "opened" : "could not open", std::string(url));
  return opened;
}

}  // namespace engine_demo
