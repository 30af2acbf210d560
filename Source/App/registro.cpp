// The table of the converter registry: the rows of every edition's list.
#include "Shared/core/registro.h"

// First inclusion at file scope: the readers' headers; the rows say nothing.
#define CONVERTITORE(classe, ...)
#include "IT/convertitori.inc"
#include "ES/convertitori.inc"
#include "FR/convertitori.inc"
#include "EN/convertitori.inc"
#include "PTB/convertitori.inc"
#undef CONVERTITORE

namespace tarivox {

const std::vector<DescrittoreConvertitore>& Convertitori() {
  static const std::vector<DescrittoreConvertitore> tabella = {
#define CONVERTITORE(classe, ...) DescrittoreConvertitore{.form = #classe, __VA_ARGS__},
#include "IT/convertitori.inc"
#include "ES/convertitori.inc"
#include "FR/convertitori.inc"
#include "EN/convertitori.inc"
#include "PTB/convertitori.inc"
#undef CONVERTITORE
  };
  return tabella;
}

const DescrittoreConvertitore* TrovaConvertitore(const std::string& form) {
  for (const DescrittoreConvertitore& d : Convertitori())
    if (form == d.form) return &d;
  return nullptr;
}

}  // namespace tarivox
