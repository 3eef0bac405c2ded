/*
 * Checks that an application descriptor yields its id, version number and namespace, both from the
 * XML file in the source tree and from inline text. The namespace cases mix prefixed and default
 * elements to show which of several like-named elements counts. Malformed XML, a missing or
 * unsuitable id and an unreadable path must all end in std::runtime_error.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "runtime/system/ApplicationDescriptor.h"
#include "tests/runtime/system/SourceTree.h"

namespace runtime::system {
namespace {

TEST(ApplicationDescriptor, ReadsTheShippedDescriptor) {
  const std::filesystem::path source = tests::sourceTree();
  ApplicationDescriptor descriptor = ApplicationDescriptor::load(source / "content" / "app.xml");
  EXPECT_EQ(descriptor.id(), "com.qixuan.plumerina");
  // These values mirror content/app.xml, so a new version there must be entered here as well.
  EXPECT_EQ(descriptor.versionNumber(), "1.0.0");
}

TEST(ApplicationDescriptor, VersionComesFromTheFirstDeclaredNamespace) {
  // The default namespace is declared first; a prefixed element of another namespace with the
  // same local name must not count, while a prefix bound to the first namespace does.
  ApplicationDescriptor descriptor = ApplicationDescriptor::parse(R"(<?xml version="1.0"?>
    <application xmlns="urn:app:1" xmlns:x="urn:other" xmlns:a="urn:app:1">
      <x:versionNumber>9.9.9</x:versionNumber>
      <x:id>wrong.id</x:id>
      <a:id> com.example.game </a:id>
      <versionNumber>2.3.4</versionNumber>
    </application>)");
  EXPECT_EQ(descriptor.namespaceUri(), "urn:app:1");
  // The spaces around the id in the XML are trimmed, and x:id is passed over although it comes
  // first.
  EXPECT_EQ(descriptor.id(), "com.example.game");
  EXPECT_EQ(descriptor.versionNumber(), "2.3.4");

  ApplicationDescriptor prefixedFirst = ApplicationDescriptor::parse(R"(
    <p:application xmlns:p="urn:p" xmlns="urn:q">
      <versionNumber>1.1</versionNumber><p:versionNumber>7.0</p:versionNumber><p:id>a.b.c</p:id>
    </p:application>)");
  EXPECT_EQ(prefixedFirst.namespaceUri(), "urn:p");
  // Here the prefixed namespace is declared first, so the unprefixed 1.1, which belongs to urn:q,
  // loses to 7.0 despite standing earlier.
  EXPECT_EQ(prefixedFirst.versionNumber(), "7.0");
}

TEST(ApplicationDescriptor, BrokenDescriptorsFailWithTheReason) {
  const char* broken[] = {
      "<application xmlns='urn:a'><id>a.b</id>",                                    // unclosed
      "<application xmlns='urn:a'><versionNumber>1</versionNumber></application>",  // no id
      "<application xmlns='urn:a'><id>../../etc</id></application>",  // id is a folder name
      "<application xmlns='urn:a'><id>a/b</id></application>",
  };
  for (const char* xml : broken) {
    EXPECT_THROW(ApplicationDescriptor::parse(xml), std::runtime_error) << xml;
  }
  // A file that cannot be opened gives the same exception type as bad content, so callers need a
  // single handler.
  EXPECT_THROW(ApplicationDescriptor::load("/nonexistent/app.xml"), std::runtime_error);
}

}  // namespace
}  // namespace runtime::system
