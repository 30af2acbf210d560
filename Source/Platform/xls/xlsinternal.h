// Helpers shared by the parts of the workbook reader; not part of its interface.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tarivox::xls::detail {

// Throws the reader's error for a damaged file; the detail is UTF-8 and says
// which structure is broken.
[[noreturn]] void Damaged(std::string_view detailUtf8);
// Throws the reader's error with a complete message given in UTF-8.
[[noreturn]] void Fail(std::string_view messageUtf8);

inline uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t U32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline double F64(const unsigned char* p) {
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

}  // namespace tarivox::xls::detail
