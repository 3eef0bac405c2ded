/*
 * Answers GET and POST requests with files from a folder, or with the fault that the path's mode
 * asks for. The constructor checks the options and prepares the server; bind() has to come before
 * run(), and stop() ends the listening as well as the waits inside replies. handle() passes
 * control paths to control(), which edits the mode table; other requests are logged, take their
 * mode, sit out its delay and go on to answer(). Handlers run on several threads at once, so the
 * modes and the log have their own locks and the stop flag is atomic.
 */
#include "tools/publisher_server/PublisherServer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace tools::publisher_server {

namespace {

// Limits the raw body in the log, in bytes, so the cut can split a UTF-8 character. Form fields
// are still parsed from the whole body.
constexpr std::size_t MAX_LOGGED_BODY = 64 * 1024;
// A delayed or slow reply keeps its worker thread while it waits, so the pool needs room for many
// of them beside the quick requests.
constexpr std::size_t SERVER_THREADS = 32;
// One request per connection: an idle kept-alive connection would hold a worker and delay
// stop() by the keep-alive wait.
constexpr std::size_t REQUESTS_PER_CONNECTION = 1;
// Appended to the truncated reply of "malformed": neither UTF-8, nor JSON, nor a number.
constexpr std::string_view MALFORMED_TAIL = "\xff\xfe<?";

// A key seen once becomes a string and a repeated one an array in order of arrival: a=1&a=2&b=3
// gives {"a":["1","2"],"b":"3"}.
nlohmann::json paramsToJson(const httplib::Params& params) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [key, value] : params) {
    if (!json.contains(key)) {
      json[key] = value;
    } else {
      if (!json[key].is_array()) json[key] = nlohmann::json::array({json[key]});
      json[key].push_back(value);
    }
  }
  return json;
}

std::string contentTypeFor(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".json") return "application/json";
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".gif") return "image/gif";
  if (extension == ".txt") return "text/plain; charset=utf-8";
  // The publisher's scripts (".php") and extension-less endpoints answer as web pages do.
  return "text/html; charset=utf-8";
}

// Selects the replies in which the base URL is filled in. Other files keep their exact bytes, as a
// chance match would corrupt an image.
bool isText(const std::string& contentType) {
  return contentType.rfind("text/", 0) == 0 || contentType == "application/json";
}

// The search goes on behind the inserted text, so a replacement that contains the token is not
// expanded again. The token must not be empty, since an empty one matches everywhere and the loop
// would not end.
void replaceAll(std::string& text, std::string_view token, const std::string& replacement) {
  for (auto at = text.find(token); at != std::string::npos;
       at = text.find(token, at + replacement.size())) {
    text.replace(at, token.size(), replacement);
  }
}

}  // namespace

// The log is opened from options_, not from the moved-out parameter, which works because options_
// is declared before log_. Its file has already been emptied when a later check throws.
PublisherServer::PublisherServer(Options options)
    : options_(std::move(options)), log_(options_.logPath) {
  std::error_code error;
  // The canonical form is absolute and free of links and "..", which replyFile() needs to compare
  // paths with it.
  replies_ = std::filesystem::canonical(options_.replies, error);
  if (error || !std::filesystem::is_directory(replies_)) {
    throw std::runtime_error("the reply folder " + options_.replies.string() + " does not exist");
  }
  for (const auto& [path, mode] : options_.modes) modes_.set(path, mode);
  // Half a pair is refused here, so from now on testing the certificate alone tells whether https
  // is on.
  if (options_.tlsCertificate.empty() != options_.tlsKey.empty()) {
    throw std::runtime_error("https needs both a certificate and a key");
  }
  if (options_.tlsCertificate.empty()) {
    server_ = std::make_unique<httplib::Server>();
  } else {
    auto secure = std::make_unique<httplib::SSLServer>(options_.tlsCertificate.c_str(),
                                                       options_.tlsKey.c_str());
    // The SSLServer constructor does not throw on a bad file; it reports the failure through
    // is_valid().
    if (!secure->is_valid()) throw std::runtime_error("cannot use the certificate or key");
    server_ = std::move(secure);
  }

  // The server takes ownership of the returned pool and deletes it when listening ends.
  server_->new_task_queue = [] { return new httplib::ThreadPool(SERVER_THREADS); };
  server_->set_keep_alive_max_count(REQUESTS_PER_CONNECTION);
  // The handler keeps a pointer to this object, which therefore has to outlive run().
  const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
    handle(request, response);
  };
  server_->Get(".*", handler);
  server_->Post(".*", handler);
  server_->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        // Stays the reply text when the thrown object is not a std::exception and so has no
        // message.
        std::string text = "internal error";
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& caught) {
          text = caught.what();
        } catch (...) {
        }
        response.status = 500;
        response.set_content(text + "\n", "text/plain; charset=utf-8");
      });
}

int PublisherServer::bind() {
  const bool loopback =
      options_.host == "127.0.0.1" || options_.host == "localhost" || options_.host == "::1";
  if (!loopback) throw std::runtime_error("the server listens on loopback addresses only");
  // Both calls are brought to one result, the port or a value that is not positive: port 8080
  // gives 8080 when bound and -1 when taken. replyFile() later reads port_ for the base URL.
  port_ = options_.port == 0
              ? server_->bind_to_any_port(options_.host)
              : (server_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
  if (port_ <= 0) {
    throw std::runtime_error("cannot listen on " + options_.host + ":" +
                             std::to_string(options_.port));
  }
  return port_;
}

// A false from the listener after stop() was called still counts as a proper end.
bool PublisherServer::run() { return server_->listen_after_bind() || stopping_; }

void PublisherServer::stop() {
  {
    const std::lock_guard lock(stopMutex_);
    // Set under the mutex that wait() holds while it tests the flag. Otherwise the notification
    // could fall between a waiter's test and its sleep and be lost. The flag is not cleared again,
    // so later waits end at once.
    stopping_ = true;
  }
  // Sleeping replies are woken first, because run() returns only after their worker threads have
  // finished.
  stopSignal_.notify_all();
  server_->stop();
}

bool PublisherServer::wait(std::chrono::milliseconds duration) {
  std::unique_lock lock(stopMutex_);
  // wait_for() returns the predicate's value, true meaning stopped, hence the negation. The
  // predicate also keeps a spurious wake-up from cutting the time short, and the mutex is free
  // during the sleep, so many replies can wait together.
  return !stopSignal_.wait_for(lock, duration, [this] { return stopping_.load(); });
}

void PublisherServer::handle(const httplib::Request& request, httplib::Response& response) {
  // The slash in the second test keeps a path like "/_controls" an ordinary one. Control requests
  // are not logged and use up no limited mode.
  if (request.path == "/_control" || request.path.rfind("/_control/", 0) == 0) {
    control(request, response);
    return;
  }
  // Logged before the delay, so a reader of the log sees the request while its reply is still
  // pending.
  logRequest(request);
  // The path has no query, so "/a?x=1" and "/a?x=2" count down the same entry.
  const ReplyMode mode = modes_.take(request.path);
  if (mode.delayMs > 0 && !wait(std::chrono::milliseconds(mode.delayMs))) {
    response.status = 503;
    return;
  }
  answer(request, response, mode);
}

void PublisherServer::control(const httplib::Request& request, httplib::Response& response) {
  const auto reply = [&response](int status, const nlohmann::json& json) {
    response.status = status;
    response.set_content(json.dump() + "\n", "application/json");
  };
  if (request.method == "GET" && request.path == "/_control") {
    reply(200, modes_.toJson());
    return;
  }
  if (request.method == "POST" && request.path == "/_control/reset") {
    modes_.reset();
    reply(200, {{"ok", true}});
    return;
  }
  if (request.method != "POST" || request.path != "/_control") {
    reply(404, {{"error", "unknown control request"}});
    return;
  }
  try {
    const auto json = nlohmann::json::parse(request.body);
    // A single object is handled as a list of one. An empty list changes nothing and still answers
    // 200.
    const auto entries = json.is_array() ? json : nlohmann::json::array({json});
    // Every entry is parsed before the first is set, so one bad entry answers 400 and leaves the
    // table as it was. When a path occurs twice, the later entry wins.
    std::vector<std::pair<std::string, ReplyMode>> parsed;
    for (const auto& entry : entries) {
      if (!entry.is_object() || !entry.contains("path") || !entry.at("path").is_string()) {
        throw std::invalid_argument("each entry needs a \"path\"");
      }
      parsed.emplace_back(entry.at("path").get<std::string>(), ReplyMode::fromJson(entry));
    }
    for (const auto& [path, mode] : parsed) modes_.set(path, mode);
    reply(200, {{"ok", true}});
  } catch (const std::exception& error) {
    reply(400, {{"error", error.what()}});
  }
}

void PublisherServer::logRequest(const httplib::Request& request) {
  nlohmann::json entry = {{"method", request.method}, {"path", request.path}};
  // The target still holds the query as it was sent: "/a?x=1%202" logs "x=1%202" as rawQuery and
  // {"x":"1 2"} as query.
  const auto question = request.target.find('?');
  httplib::Params query;
  if (question != std::string::npos) {
    const std::string raw = request.target.substr(question + 1);
    entry["rawQuery"] = raw;
    httplib::detail::parse_query_text(raw, query);
  }
  entry["query"] = paramsToJson(query);
  const std::string contentType = request.get_header_value("Content-Type");
  if (!contentType.empty()) entry["contentType"] = contentType;
  // Compared as a prefix, since a charset parameter may follow the type.
  if (contentType.rfind("application/x-www-form-urlencoded", 0) == 0) {
    httplib::Params form;
    httplib::detail::parse_query_text(request.body, form);
    entry["form"] = paramsToJson(form);
  }
  if (!request.body.empty()) entry["body"] = request.body.substr(0, MAX_LOGGED_BODY);
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) {
    // The library adds these entries itself to describe the connection; the client did not send
    // them.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
        name == "LOCAL_PORT") {
      continue;
    }
    // A repeated header is joined into one string, so values 1 and 2 become "1, 2".
    headers[name] =
        headers.contains(name) ? headers[name].get<std::string>() + ", " + value : value;
  }
  entry["headers"] = headers;
  log_.write(std::move(entry));
}

bool PublisherServer::replyFile(const httplib::Request& request, std::string& body,
                                std::string& type) const {
  std::error_code error;
  // relative_path() drops the leading slash; joined with an absolute path, replies_ would be
  // discarded. weakly_canonical() also accepts a file that does not exist, which is_regular_file()
  // then turns down.
  const auto file = std::filesystem::weakly_canonical(
      replies_ / std::filesystem::path(request.path).relative_path(), error);
  if (error) return false;
  // Only files inside the reply folder answer, whatever the path spells.
  const auto relative = file.lexically_relative(replies_);
  // With the folder /r, a path that resolves to /etc/x becomes "../etc/x" and is refused; so is a
  // link that leads out of the folder.
  if (relative.empty() || *relative.begin() == "..") return false;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  type = contentTypeFor(file);
  if (isText(type)) {
    const std::string host = request.get_header_value("Host");
    const char* scheme = options_.tlsCertificate.empty() ? "http://" : "https://";
    replaceAll(body, BASE_URL_TOKEN,
               scheme + (host.empty() ? options_.host + ":" + std::to_string(port_) : host));
  }
  return true;
}

void PublisherServer::answer(const httplib::Request& request, httplib::Response& response,
                             const ReplyMode& mode) {
  using Kind = ReplyMode::Kind;
  // These kinds need no reply file, so they also work for paths that have none. The others go on
  // to replyFile() and answer 404 without one.
  switch (mode.kind) {
    case Kind::STATUS:
      response.status = mode.status;
      response.set_content("HTTP " + std::to_string(mode.status) + "\n",
                           "text/plain; charset=utf-8");
      return;
    case Kind::EMPTY:
      response.set_content("", "text/html; charset=utf-8");
      return;
    case Kind::REDIRECT:
      // The target includes the query, so the client is sent back to exactly the same request.
      response.set_redirect(mode.location.empty() ? request.target : mode.location);
      return;
    case Kind::LARGE: {
      const auto total = static_cast<std::size_t>(mode.bytes);
      // The providers run after answer() has returned, so what they use is held by shared
      // pointers. One block serves the whole body: 150000 bytes go out as 65536, 65536 and 18928.
      auto chunk = std::make_shared<std::string>(64 * 1024, 'x');
      if (mode.chunked) {
        // The count has to survive from call to call, and the lambda's own captures are const.
        auto sent = std::make_shared<std::size_t>(0);
        response.set_chunked_content_provider(
            "application/octet-stream",
            [this, total, chunk, sent](std::size_t, httplib::DataSink& sink) {
              if (stopping_) return false;
              if (*sent >= total) {
                sink.done();
                return true;
              }
              const std::size_t size = std::min(chunk->size(), total - *sent);
              *sent += size;
              return sink.write(chunk->data(), size);
            });
      } else {
        response.set_content_provider(
            total, "application/octet-stream",
            [this, chunk](std::size_t, std::size_t length, httplib::DataSink& sink) {
              // Here length is what remains of the total, so the last write is cut to fit.
              // Returning false on stop() breaks the reply off.
              return !stopping_ && sink.write(chunk->data(), std::min(chunk->size(), length));
            });
      }
      return;
    }
    default:
      break;
  }

  std::string body, type;
  if (!replyFile(request, body, type)) {
    response.status = 404;
    response.set_content("no reply for " + request.path + "\n", "text/plain; charset=utf-8");
    return;
  }
  switch (mode.kind) {
    case Kind::MALFORMED:
      // Ten bytes become the first five plus the four of the tail. The announced length matches
      // this new body, so the content is broken but the transfer is complete.
      body = body.substr(0, body.size() / 2) + std::string(MALFORMED_TAIL);
      break;
    case Kind::DROP: {
      // The full length (at least one byte) is announced, half of it is sent, then the
      // connection is closed.
      auto content = std::make_shared<std::string>(std::move(body));
      response.set_content_provider(
          std::max<std::size_t>(content->size(), 1), type,
          [content](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // Half rounds down, so a file of zero or one byte sends no body at all. The announced
            // minimum of one byte still makes that an incomplete reply.
            const std::size_t half = content->size() / 2;
            if (offset < half) sink.write(content->data() + offset, half - offset);
            return false;
          });
      return;
    }
    case Kind::SLOW: {
      auto content = std::make_shared<std::string>(std::move(body));
      const auto pieceBytes = static_cast<std::size_t>(mode.chunkBytes);
      const auto pause = std::chrono::milliseconds(mode.chunkDelayMs);
      response.set_content_provider(
          content->size(), type,
          [this, content, pieceBytes, pause](std::size_t offset, std::size_t length,
                                             httplib::DataSink& sink) {
            // The first piece goes out without a pause. Ten bytes in pieces of 4 with 100 ms
            // between them are sent as 4, 4 and 2 after 0, 100 and 200 ms.
            if (offset > 0 && !wait(pause)) return false;
            return sink.write(content->data() + offset, std::min(pieceBytes, length));
          });
      return;
    }
    default:
      break;
  }
  response.set_content(body, type);
}

}  // namespace tools::publisher_server
