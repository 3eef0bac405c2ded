/*
 * Collects entries in a sorted map and turns them into zip bytes in one pass. add() only stores
 * data, replacing an earlier entry of the same name. finish() hands the entries to an in-memory
 * archive, closes it, and reads the result back from the buffer; it leaves the entries as they
 * were.
 */
#include "runtime/module/PackageWriter.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace runtime::module {

namespace {

// 2000-01-01 00:00 UTC: any fixed time keeps builds reproducible.
constexpr time_t FIXED_TIME = 946684800;

struct SourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};

// Already compressed formats are stored as they are.
bool storeOnly(const std::string& entry) {
  // The comparison is case-sensitive: "a.png" is stored as it is, while "a.PNG" is deflated.
  for (const char* suffix : {".png", ".jpg", ".jpeg", ".gif", ".ogg", ".pkg", ".swf"}) {
    std::string end(suffix);
    if (entry.size() >= end.size() &&
        entry.compare(entry.size() - end.size(), end.size(), end) == 0)
      return true;
  }
  return false;
}

[[noreturn]] void fail(const std::string& what, zip_error_t* error) {
  throw std::runtime_error("cannot write package: " + what + ": " + zip_error_strerror(error));
}

}  // namespace

void PackageWriter::add(const std::string& entry, Bytes data) { entries_[entry] = std::move(data); }

void PackageWriter::add(const std::string& entry, const std::string& text) {
  add(entry, Bytes(text.begin(), text.end()));
}

PackageWriter::Bytes PackageWriter::finish() const {
  zip_error_t error;
  zip_error_init(&error);
  std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) fail("buffer", &error);
  zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  if (archive == nullptr) fail("open", &error);
  // The archive takes a reference; ours keeps the buffer readable after zip_close.
  zip_source_keep(buffer.get());

  for (const auto& [entry, data] : entries_) {
    // The source points into entries_ without copying, so the map must not change before zip_close
    // has read it.
    zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
    zip_int64_t index =
        source ? zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // The archive owns a source only once it is added, so a refused one is freed here. The
      // reason is copied before zip_discard, which frees the archive that holds the text.
      if (source) zip_source_free(source);
      std::string reason = zip_strerror(archive);
      zip_discard(archive);
      throw std::runtime_error("cannot write package entry \"" + entry + "\": " + reason);
    }
    zip_set_file_compression(archive, index, storeOnly(entry) ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, index, FIXED_TIME, 0);
  }
  // The entries are read and compressed here, not when they are added. A failed close leaves the
  // archive allocated, hence the discard.
  if (zip_close(archive) != 0) {
    std::string reason = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("cannot write package: " + reason);
  }

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer.get(), &stat) != 0 || zip_source_open(buffer.get()) != 0) {
    fail("read back", zip_source_error(buffer.get()));
  }
  Bytes bytes(stat.size);
  zip_int64_t read = bytes.empty() ? 0 : zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
    fail("read back", zip_source_error(buffer.get()));
  }
  zip_error_fini(&error);
  return bytes;
}

}  // namespace runtime::module
