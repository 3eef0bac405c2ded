#include "runtime/value/Json.h"

#include <string>

#include "runtime/value/JsonError.h"

namespace runtime::value {

namespace {

// Thrown out of the parser callback; carries nothing, the depth is known to the caller.
struct TooDeep {};

}  // namespace

nlohmann::json Json::parse(std::string_view text, int maxDepth) {
  // nlohmann parses without recursion; the callback sees the depth of the enclosing
  // containers when a container starts, so the root container is level 1 at depth 0.
  auto limit = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    bool opens = event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) {
      throw TooDeep{};
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), limit);
  } catch (const TooDeep&) {
    throw JsonError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const nlohmann::json::exception& error) {
    throw JsonError(error.what());
  }
}

}  // namespace runtime::value
