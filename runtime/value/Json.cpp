#include "runtime/value/Json.h"

#include <string>

#include "runtime/value/JsonError.h"

namespace runtime::value {

namespace {

using DomBuilder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

// Thrown out of the parser; carries nothing, the depth is known to the caller.
struct TooDeep {};

// nlohmann's own tree builder, refusing a container that opens at `maxDepth` enclosing
// containers (the root container is level 1 at depth 0). Built through the events directly, it
// spares the per-value callback of a filtering parse.
class DepthLimitedBuilder {
 public:
  DepthLimitedBuilder(nlohmann::json& result, int maxDepth)
      : builder_(result), maxDepth_(maxDepth) {}

  bool null() { return builder_.null(); }
  bool boolean(bool value) { return builder_.boolean(value); }
  bool number_integer(nlohmann::json::number_integer_t value) {
    return builder_.number_integer(value);
  }
  bool number_unsigned(nlohmann::json::number_unsigned_t value) {
    return builder_.number_unsigned(value);
  }
  bool number_float(nlohmann::json::number_float_t value, const nlohmann::json::string_t& text) {
    return builder_.number_float(value, text);
  }
  bool string(nlohmann::json::string_t& value) { return builder_.string(value); }
  bool binary(nlohmann::json::binary_t& value) { return builder_.binary(value); }
  bool key(nlohmann::json::string_t& value) { return builder_.key(value); }
  bool start_object(std::size_t size) {
    open();
    return builder_.start_object(size);
  }
  bool end_object() {
    --depth_;
    return builder_.end_object();
  }
  bool start_array(std::size_t size) {
    open();
    return builder_.start_array(size);
  }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    return builder_.parse_error(position, token, error);
  }

 private:
  void open() {
    if (depth_ >= maxDepth_) throw TooDeep{};
    ++depth_;
  }

  DomBuilder builder_;
  int maxDepth_;
  int depth_ = 0;
};

}  // namespace

nlohmann::json Json::parse(std::string_view text, int maxDepth) {
  nlohmann::json result;
  DepthLimitedBuilder builder(result, maxDepth);
  try {
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const TooDeep&) {
    throw JsonError("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
  } catch (const nlohmann::json::exception& error) {
    throw JsonError(error.what());
  }
  return result;
}

}  // namespace runtime::value
