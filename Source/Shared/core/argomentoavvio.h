// The program's first command-line argument, kept process-wide. main() sets
// it once at start; tests set it to play the start by the estimating product.
// Forms and exporters ask here instead of the application object, so the
// core does not depend on Qt for it.
#pragma once

#include <string>

namespace tarivox {

void ImpostaArgomentoAvvio(std::string primoArgomento);
const std::string& ArgomentoAvvio();

// Any non-empty first argument ("calcora" included) means that the
// estimating product started the program: the wizards hide their output
// settings and write where the argument says.
bool AvviatoDaCalcora();

// The argument "calcora" (any letter case) still behaves like a start by the
// user for the questions that only make sense with a person in front.
bool ArgomentoCalcora();

}  // namespace tarivox
