// tarivox-run --caption "<tree caption>" --source <path> --output-dir <dir>
//             --output-name <name> [key=value ...]
//
// Runs the procedure of a tree node without its window: the same registry
// row, reader, exporter and run as its form, with the messages printed
// instead of shown. Exit status: 0 when the document was written, 1 on an
// error or an empty result, 2 on a usage error (an unknown caption or key, a
// value the form cannot express). A list's elements are joined by ","; a ","
// inside an element is written "\," and a "\" is written "\\".
#include <iostream>
#include <string>
#include <vector>

#include "eseguiriga.h"
#include "modobc3.h"

int main(int argc, char** argv) {
  const std::vector<std::string> argomenti(argv + 1, argv + argc);
  // The BC3 browser's fragments, when asked for.
  if (const int bc3 = tarivox::ModoBC3(argomenti, std::cout, std::cerr); bc3 >= 0) return bc3;
  return tarivox::EseguiRiga(argomenti, std::cout, std::cerr);
}
