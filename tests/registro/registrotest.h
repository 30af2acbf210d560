// What the tests over the whole registry share: the sample source of each
// converter (campioni.inc) and the procedure rows that open a converter.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "Shared/core/TabellaProcedure.h"
#include "Shared/core/registro.h"

namespace tarivox::test::registro {

struct Campione {
  std::string form;
  std::string caption;   // UTF-8, as on tarivox-run's command line
  std::string sorgente;  // relative to tests/ ("@": to the shared fixtures); "" for none
  std::string opzioni;   // key=value pairs separated by blanks
};

// GoogleTest names a failing sample by its form class and source.
inline void PrintTo(const Campione& c, std::ostream* os) { *os << c.form << " (" << c.sorgente << ")"; }

inline const std::vector<Campione>& Campioni() {
  static const std::vector<Campione> campioni = {
#define CAMPIONE(classe, caption, sorgente, opzioni) {#classe, caption, sorgente, opzioni},
#include "registro/campioni.inc"
#undef CAMPIONE
  };
  return campioni;
}

// Every tree node of every edition that opens a converter form.
inline std::vector<const Procedura*> ProcedureConvertitore() {
  std::vector<const Procedura*> righe;
  for (Edizione e : {Edizione::IT, Edizione::FR, Edizione::EN, Edizione::ES, Edizione::PTB})
    for (const Procedura& p : TabellaProcedure(e))
      if (p.azione == AzioneProcedura::Convertitore) righe.push_back(&p);
  return righe;
}

}  // namespace tarivox::test::registro
