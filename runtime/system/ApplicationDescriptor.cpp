/*
 * Reads a namespace, an id and a version number out of the descriptor's XML, resolving prefixes by
 * hand because pugixml treats them as plain parts of names. parse() works on text, load() feeds it
 * a file, current() keeps the running app's result, and currentVersionNumber() turns a failure
 * into an empty string. The namespace has to be settled first, since both child lookups match
 * against it. A bad id is an error, while an absent version number just comes out empty.
 */
#include "runtime/system/ApplicationDescriptor.h"

#include <pugixml.hpp>
#include <stdexcept>

#include "runtime/system/Diagnostics.h"
#include "runtime/system/Files.h"

namespace runtime::system {

namespace {

// For "a:id" this is "a"; for a plain "id" it is empty, which namespaceOf() reads as the default
// namespace. The view points into the caller's string.
std::string_view prefixOf(std::string_view qualifiedName) {
  std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? std::string_view{} : qualifiedName.substr(0, colon);
}

std::string_view localNameOf(std::string_view qualifiedName) {
  std::size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

// The namespace a prefix (empty: the default namespace) stands for at `node`, found on the
// node or its ancestors; empty when undeclared.
std::string namespaceOf(pugi::xml_node node, std::string_view prefix) {
  std::string attributeName = prefix.empty() ? "xmlns" : "xmlns:" + std::string(prefix);
  // Walking outwards lets the nearest declaration win, as XML scoping requires.
  for (; node; node = node.parent()) {
    if (pugi::xml_attribute declaration = node.attribute(attributeName.c_str())) {
      return declaration.value();
    }
  }
  return {};
}

// Attribute order decides, not the kind of declaration: with xmlns:x="urn:a" before xmlns="urn:b"
// the result is "urn:a". With no declaration it is empty, which still matches children that have
// no namespace.
std::string firstDeclaredNamespace(pugi::xml_node root) {
  for (pugi::xml_attribute attribute : root.attributes()) {
    std::string_view name = attribute.name();
    if (name == "xmlns" || name.starts_with("xmlns:")) {
      return attribute.value();
    }
  }
  return {};
}

// Looks at direct children only and takes the first match; an element of the same local name in
// another namespace is passed over. An absent and an empty element both give an empty string.
std::string childText(pugi::xml_node root, const std::string& namespaceUri,
                      std::string_view localName) {
  for (pugi::xml_node child : root.children()) {
    if (child.type() != pugi::node_element) {
      continue;
    }
    std::string_view name = child.name();
    if (localNameOf(name) == localName && namespaceOf(child, prefixOf(name)) == namespaceUri) {
      return child.text().get();
    }
  }
  return {};
}

std::string trimmed(std::string text) {
  const char* blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The id names the storage folder, so it must be a plain reverse-domain name.
bool isValidId(std::string_view id) {
  if (id.empty() || id.front() == '.' || id.find("..") != std::string_view::npos) {
    return false;
  }
  for (char c : id) {
    // The ranges are spelled out so that the locale has no say; bytes outside ASCII are refused.
    bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letterOrDigit && c != '.' && c != '-' && c != '_') {
      return false;
    }
  }
  return true;
}

}  // namespace

ApplicationDescriptor ApplicationDescriptor::parse(std::string_view xml,
                                                   const std::string& origin) {
  pugi::xml_document document;
  pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
  if (!result) {
    throw std::runtime_error(origin + ": " + result.description() + " at byte " +
                             std::to_string(result.offset));
  }
  pugi::xml_node root = document.document_element();
  ApplicationDescriptor descriptor;
  descriptor.namespaceUri_ = firstDeclaredNamespace(root);
  // pugixml keeps line breaks and indentation around element text, which would otherwise fail the
  // id check below.
  descriptor.id_ = trimmed(childText(root, descriptor.namespaceUri_, "id"));
  descriptor.versionNumber_ = trimmed(childText(root, descriptor.namespaceUri_, "versionNumber"));
  // A missing id arrives here as an empty string and fails together with the malformed ones.
  if (!isValidId(descriptor.id_)) {
    throw std::runtime_error(origin + ": missing or malformed <id> \"" + descriptor.id_ + "\"");
  }
  return descriptor;
}

ApplicationDescriptor ApplicationDescriptor::load(const std::filesystem::path& file) {
  try {
    return parse(Files::read(file).toBytesString(), file.string());
  } catch (const std::system_error& error) {
    throw std::runtime_error(std::string("application descriptor: ") + error.what());
  }
}

const ApplicationDescriptor& ApplicationDescriptor::current() {
  // Initialised once; if load() throws, nothing is kept and the next call reads the file again.
  static const ApplicationDescriptor descriptor =
      load(Files::installDirectory() / std::string(FILE_NAME));
  return descriptor;
}

std::string ApplicationDescriptor::currentVersionNumber() {
  try {
    return current().versionNumber();
  } catch (const std::exception& error) {
    Diagnostics::report(std::string(error.what()) + "; the app's version number stays empty");
    return {};
  }
}

}  // namespace runtime::system
