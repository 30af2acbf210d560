// The compound file (OLE2 structured storage) that holds the streams of a
// binary workbook: header, FAT with its DIFAT, mini-FAT, directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarivox::xls {

// True when the bytes begin with the compound-file signature.
bool IsCompoundFile(std::string_view bytes);

// Reads the top-level stream with one of the given names (tried in order,
// ASCII case ignored) from a compound file held in memory. Returns false
// when the file holds none of them; throws TarivoxError on a malformed file
// (bad header, broken or circular sector chains, sectors past the end).
bool ReadCompoundStream(std::string_view file, const std::vector<std::string>& names, std::string& stream);

}  // namespace tarivox::xls
