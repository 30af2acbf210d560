// A run of a procedure without its window, from tarivox-run's arguments (the
// program's name left out): what it prints goes to `out` and `err`, the
// result is its exit status (0 written, 1 error or empty, 2 usage error).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarivox {

int EseguiRiga(const std::vector<std::string>& argomenti, std::ostream& out, std::ostream& err);

}  // namespace tarivox
