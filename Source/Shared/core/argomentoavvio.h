// The program's first command-line argument, kept process-wide. main() sets
// it once at start; tests set it to play the start by the estimating product.
// Forms and exporters ask here instead of the application object, so the
// core does not depend on Qt for it.
#pragma once

#include <string>

namespace tarivox {

void ImpostaArgomentoAvvio(std::string primoArgomento);
const std::string& ArgomentoAvvio();

// The estimating product started the program with the path of the document
// to write: the wizards hide their output settings and write there. The
// switches "calcora" (any letter case) and "/noCtrlEsec" are no path: taken
// for one they would write "calcora.XQXE" into the working folder or
// "/noCtrlEsec.XQXE" at the root, so with them the wizards ask for the
// output and write where they say, as after a start by the user.
bool AvviatoDaCalcora();
bool ArgomentoPercorso(const std::string& argomento);

// The argument "calcora" (any letter case) still behaves like a start by the
// user for the questions that only make sense with a person in front.
bool ArgomentoCalcora();

}  // namespace tarivox
