// The clipboard-format names shared with the estimating product: the
// drag-and-drop data of the BC3 browser is offered under these names
// (as MIME formats, which Qt registers as clipboard formats on Windows).
#pragma once

#include <string>

namespace tarivox {

// Indexes of the table. Index 99 is the standard text format.
inline constexpr int kPrimoFormatoAppunti = 99;
inline constexpr int kUltimoFormatoAppunti = 161;

// The name at an index, or nullptr outside 99..161.
const char* NomeFormatoAppunti(int indice);
// The index of a name compared exactly, or -1.
int IndiceFormatoAppunti(const std::string& nome);

}  // namespace tarivox
