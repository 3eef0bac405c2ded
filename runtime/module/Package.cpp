#include "runtime/module/Package.h"

#include <zip.h>

#include <utility>

#include "runtime/module/PackageError.h"

namespace runtime::module {

namespace {

// Discards instead of closing: the archive is only read, so there are no changes to write back.
struct ZipCloser {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::string zipReason(zip_error_t* error) {
  // The archive is bytes in memory, so "no such file" can only mean a record it points to is
  // not there: a size or offset of all ones that calls for a zip64 record the archive lacks.
  if (zip_error_code_zip(error) == ZIP_ER_NOENT) {
    return "damaged: an entry's size or place points to a record that is not there";
  }
  return zip_error_strerror(error);
}

}  // namespace

Package::Package(std::string name, std::span<const std::uint8_t> bytes)
    : Package(std::move(name), bytes, Limits{}) {}

Package::Package(std::string name, std::span<const std::uint8_t> bytes, const Limits& limits)
    : name_(std::move(name)) {
  // libzip takes no bytes at all for an empty archive; a package always has a library.
  if (bytes.empty()) throw PackageError(name_, "", "not a zip package: no bytes");
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    std::string reason = zipReason(&error);
    zip_error_fini(&error);
    throw PackageError(name_, "", "cannot read the package: " + reason);
  }
  std::unique_ptr<zip_t, ZipCloser> archive(
      zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!archive) {
    zip_source_free(source);
    std::string reason = zipReason(&error);
    zip_error_fini(&error);
    throw PackageError(name_, "", "not a zip package: " + reason);
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(archive.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) {
    throw PackageError(name_, "", "too many entries (" + std::to_string(count) + ")");
  }
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive.get(), index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE)) {
      throw PackageError(name_, "#" + std::to_string(index), "unreadable entry");
    }
    std::string entry = stat.name;
    if (entry.empty() || entry.back() == '/') continue;
    if (entries_.contains(entry)) throw PackageError(name_, entry, "entry stored twice");
    if (stat.size > limits.maxEntryBytes || total + stat.size > limits.maxTotalBytes) {
      throw PackageError(name_, entry, "entry too large (" + std::to_string(stat.size) + " bytes)");
    }
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive.get(), index, 0));
    if (!file) {
      throw PackageError(name_, entry, std::string("cannot open: ") + zip_strerror(archive.get()));
    }
    // The stored size is read plus one byte, so an entry longer than it claims is caught too.
    // libzip checks the entry's checksum (stored or deflated) on the read that meets its end:
    // after the whole entry, one more read must find nothing.
    auto data = std::make_shared<Bytes>(stat.size + 1);
    zip_int64_t read = zip_fread(file.get(), data->data(), data->size());
    if (read >= 0 && static_cast<zip_uint64_t>(read) == stat.size) {
      const zip_int64_t more = zip_fread(file.get(), data->data() + stat.size, 1);
      read = more < 0 ? more : read + more;
    }
    if (read < 0) {
      if (zip_error_code_zip(zip_file_get_error(file.get())) == ZIP_ER_CRC) {
        throw PackageError(name_, entry, "broken entry: its bytes do not match their checksum");
      }
      throw PackageError(name_, entry,
                         std::string("broken entry: ") + zip_file_strerror(file.get()));
    }
    if (static_cast<zip_uint64_t>(read) != stat.size) {
      throw PackageError(name_, entry, "broken entry: size does not match");
    }
    data->resize(stat.size);
    total += stat.size;
    entries_.emplace(std::move(entry), std::move(data));
  }
}

bool Package::contains(const std::string& entry) const { return entries_.contains(entry); }

std::vector<std::string> Package::entries() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const auto& [entry, data] : entries_) names.push_back(entry);
  return names;
}

std::shared_ptr<const Package::Bytes> Package::bytes(const std::string& entry) const {
  auto found = entries_.find(entry);
  if (found == entries_.end()) throw PackageError(name_, entry, "missing entry");
  // The caller shares ownership, so the bytes stay valid even after the Package is destroyed.
  return found->second;
}

std::string Package::text(const std::string& entry) const {
  auto data = bytes(entry);
  return std::string(data->begin(), data->end());
}

}  // namespace runtime::module
