#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace runtime::system {

// The application descriptor (app.xml): the app id and its version number, read from the
// elements of the descriptor's first declared namespace under its root. Errors throw
// std::runtime_error naming the file and what is wrong.
class ApplicationDescriptor {
 public:
  static constexpr std::string_view FILE_NAME = "app.xml";

  static ApplicationDescriptor parse(std::string_view xml, const std::string& origin = "app.xml");
  static ApplicationDescriptor load(const std::filesystem::path& file);
  // The running app's descriptor: app.xml of the install directory, read on first use.
  static const ApplicationDescriptor& current();
  // The running app's version number, empty when its descriptor cannot be read: for reports
  // and requests that go out with or without it.
  static std::string currentVersionNumber();

  const std::string& namespaceUri() const { return namespaceUri_; }
  const std::string& id() const { return id_; }
  const std::string& versionNumber() const { return versionNumber_; }

 private:
  std::string namespaceUri_;
  std::string id_;
  std::string versionNumber_;
};

}  // namespace runtime::system
