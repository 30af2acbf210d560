// The BC3 browser's drag fragments, from tarivox-run's arguments (the
// program's name left out): the fragment goes to `out` in UTF-8, its format
// name or the error to `err`. The result is the exit status (0 built, 1 an
// error, 2 a usage error), or -1 when the arguments do not ask for it
// (no --bc3).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarivox {

int ModoBC3(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);

}  // namespace tarivox
