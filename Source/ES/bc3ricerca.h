// The browser's chapter filter and item search, without any window.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "ES/bc3database.h"

namespace tarivox {

// The codes of every item below a chapter, depth first through its
// sub-chapters where the chapter tree holds them (a link the load cut to
// break a loop is not followed), each once; a chapter met again is not
// walked twice.
// The chapter's decomposition may be stored under its code, its code + "#",
// or its code without its last one or two characters.
std::vector<std::string> VociDelCapitolo(const DatabaseBC3& db, const std::string& codice);

// The chapter filter: the rows of the items of the chapter, by exact code.
class FiltroCapitolo {
 public:
  void Imposta(const DatabaseBC3& db, const std::string& capitolo);
  bool Accetta(std::string_view tariffa) const { return codici_.count(std::string(tariffa)) != 0; }
  const std::string& Capitolo() const { return capitolo_; }

 private:
  std::string capitolo_;
  std::unordered_set<std::string> codici_;
};

enum class ModoCodice { Uguale, IniziaCon, Contiene };
enum class ModoDescrizione { TutteLeParole, AlmenoUnaParola, InteraFrase };

struct RisultatoRicerca {
  size_t riga;  // row of DatabaseBC3::Cds_EP
  bool IsPar;
  std::string Tariffa, Descrizione;
};

// The rows among `righe` (rows of Cds_EP, in order) whose code and
// description match the texts typed; an empty text asks no test, two empty
// texts find nothing.
std::vector<RisultatoRicerca> CercaVoci(const DatabaseBC3& db, const std::vector<size_t>& righe,
                                        const std::string& testoCodice, ModoCodice modoCodice,
                                        const std::string& testoDescrizione, ModoDescrizione modoDescrizione);

}  // namespace tarivox
