/*
 * Keeps the program's first argument in one function-local string, set by ImpostaArgomentoAvvio
 * and read by the other functions, and tells a document path apart from the switches "calcora" and
 * "/noCtrlEsec".
 */
#include "Shared/core/argomentoavvio.h"

namespace tarivox {

namespace {
std::string& Argomento() {
  static std::string a;
  return a;
}
}  // namespace

void ImpostaArgomentoAvvio(std::string primoArgomento) { Argomento() = std::move(primoArgomento); }

const std::string& ArgomentoAvvio() { return Argomento(); }

bool AvviatoDaCalcora() { return ArgomentoPercorso(Argomento()); }

namespace {
bool EUnCalcora(const std::string& a) {
  static const char kCalcora[] = "calcora";
  // Only ASCII capitals are folded, so "CALCORA" matches, while "calcora " fails here on its
  // length.
  if (a.size() != sizeof(kCalcora) - 1) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kCalcora[i]) return false;
  }
  return true;
}
}  // namespace

bool ArgomentoCalcora() { return EUnCalcora(Argomento()); }

bool ArgomentoPercorso(const std::string& argomento) {
  return !argomento.empty() && argomento != "/noCtrlEsec" && !EUnCalcora(argomento);
}

}  // namespace tarivox
