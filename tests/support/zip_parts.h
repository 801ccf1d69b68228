// A zip archive made in memory from named parts: the workbooks that the tests and the
// workbook fuzz target put together part by part.
#pragma once

#include <zip.h>

#include <string>
#include <vector>

namespace zip_parts {

struct Part {
  std::string name;
  std::string bytes;
};

// The archive's bytes, its parts deflated or stored; empty when libzip cannot make it.
inline std::string archive(const std::vector<Part>& parts, bool deflate = true) {
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, nullptr);
  if (memory == nullptr) return {};
  zip_source_keep(memory);
  zip_t* zip = zip_open_from_source(memory, ZIP_TRUNCATE, nullptr);
  bool made = zip != nullptr;
  for (size_t i = 0; made && i < parts.size(); ++i) {
    zip_source_t* source = zip_source_buffer(zip, parts[i].bytes.data(), parts[i].bytes.size(), 0);
    const zip_int64_t index =
        source != nullptr ? zip_file_add(zip, parts[i].name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) zip_source_free(source);
    made = index >= 0 && zip_set_file_compression(zip, static_cast<zip_uint64_t>(index),
                                                  deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
  }
  if (zip != nullptr && (!made || zip_close(zip) != 0)) {
    zip_discard(zip);
    made = false;
  }
  std::string bytes;
  zip_stat_t stat;
  if (made && zip_source_stat(memory, &stat) == 0 && zip_source_open(memory) == 0) {
    bytes.resize(stat.size);
    if (zip_source_read(memory, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) bytes.clear();
    zip_source_close(memory);
  }
  zip_source_free(memory);
  return bytes;
}

}  // namespace zip_parts
