#pragma once

#include <string>
#include <string_view>

#include "game_engine/util/Pieces.h"

namespace game_engine::core {

// The engine's console writer: "[from] Message: " and the pieces joined by single blanks, to the
// trace or to the hosting page's script console. This runtime has no page console, so those
// lines go to the trace as well.
class Messenger {
 public:
  static constexpr std::string_view SEPARATOR = "------------------------";
  static constexpr std::string_view ENGINE = "Engine";
  enum class Output { TRACE, WEB_CONSOLE };

  explicit Messenger(std::string from) : from_(std::move(from)) {}

  const std::string& from() const { return from_; }

  template <class... Args>
  void show(const Args&... pieces) const {
    write(Output::TRACE, from_, util::Pieces::join(pieces...));
  }
  template <class... Args>
  void webConsoleShow(const Args&... pieces) const {
    write(Output::WEB_CONSOLE, from_, util::Pieces::join(pieces...));
  }

  // The class-level show and webConsoleShow: messages from "Engine", the first of them through
  // either preceded by the separator line on the trace.
  template <class... Args>
  static void engineShow(const Args&... pieces) {
    writeFromEngine(Output::TRACE, util::Pieces::join(pieces...));
  }
  template <class... Args>
  static void engineWebConsoleShow(const Args&... pieces) {
    writeFromEngine(Output::WEB_CONSOLE, util::Pieces::join(pieces...));
  }

  // Whether the separator line has been written; a fresh services context writes it again.
  static bool separatorWritten();

 private:
  static void write(Output output, std::string_view from, const std::string& text);
  static void writeFromEngine(Output output, const std::string& text);
  static bool& separatorFlag();

  std::string from_;
};

}  // namespace game_engine::core
