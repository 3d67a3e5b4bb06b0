// files — reading and writing a whole file's bytes, for tests that compare files on disk.
// Free of GoogleTest, so the fuzz targets use it too.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace support {

// The bytes of the file `path` ("" when it cannot be read).
inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes `bytes` as the whole file `path`.
inline void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace support
