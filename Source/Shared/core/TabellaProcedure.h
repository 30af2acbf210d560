// The procedure trees of the five language editions: one row per tree node,
// in tree order. The main window, the launcher, the test driver and the
// registry test all read this one table.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

enum class Edizione { IT, FR, EN, ES, PTB };

enum class AzioneProcedura {
  Generale,      // a grouping node: shows the general help block, runs nothing
  Convertitore,  // opens the converter form named by `form`
  PaginaWeb,     // opens a web page (the conversion-request page, a price-database page)
  BrowserBC3,    // opens the FIEBDC-3 browser through its launcher
};

struct Procedura {
  std::string caption;   // the node's caption exactly as the tree shows it (Windows-1252)
  int livello = 0;       // depth in the tree, 0 for a root node
  AzioneProcedura azione = AzioneProcedura::Generale;
  std::string form;      // converter form class (e.g. "TWinCCIAACuneo"), or the page's settings key
};

const std::vector<Procedura>& TabellaProcedure(Edizione edizione);

// The edition of a full language code ("IT", "FR", "EN", "ES", "PTB"),
// compared exactly, letter case included; false for any other code.
bool EdizioneDaCodice(const std::string& codice, Edizione& edizione);
const char* CodiceEdizione(Edizione edizione);

// The row of a caption in an edition's table, or nullptr.
const Procedura* TrovaProcedura(Edizione edizione, const std::string& caption);

// The `form` keys of the web-page rows.
inline constexpr const char* kPaginaRichiestaConversione = "RichiestaConversione";
inline constexpr const char* kPaginaBancheDati = "BancheDati";

}  // namespace tarivox
