// Helpers shared by the table backends; not for the converters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"

namespace tarivox::internal {

std::string_view Trim(std::string_view s);
// Locale-free readings of numbers and dates ("DD/MM/YYYY" or "YYYY-MM-DD",
// an optional time after a blank); false when the text is not one.
bool ParseReal(std::string_view s, double& out);
bool ParseInteger(std::string_view s, std::int64_t& out);
bool ParseDate(std::string_view s, DateTime& out);

unsigned char FoldCase(unsigned char c);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
std::string Quoted(std::string_view s);

// Orders table names as the source lists them (CollationKey order).
void SortTableNames(std::vector<std::string>& names);
// The name itself when present, else the first equal to it ignoring case.
const std::string* FindName(const std::vector<std::string>& names, std::string_view name);

// An error about the source (missing, damaged, not of its kind): a message
// of the program's own, which the user can act on.
[[noreturn]] inline void Throw(std::string message, const std::string& file, const std::string& table = {},
                               long row = 0, const std::string& field = {}) {
  throw TarivoxError(std::move(message), Didascalia::Errore, Luogo{file, table, row, field}).Proprio(mb::ICONERROR);
}

// Little-endian integers of a byte buffer; the caller has checked the bounds.
inline std::uint32_t Le16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }
inline std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::uint32_t Be32(const unsigned char* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// The file name of a path, and its folder with the trailing "/".
std::string FileNameOf(const std::string& path);
std::string FolderOf(const std::string& path);

}  // namespace tarivox::internal
