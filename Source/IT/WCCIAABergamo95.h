// Reader of the chamber-of-commerce price lists of Bergamo, Mantova and
// Verona and of the Treviso list: one folder of ".dat" files (code layout,
// three chapter levels, prices, items), read in a fixed order.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniCCIAABergamo95 {
  // "verona", "bergamo", "mantova" or empty (Treviso): how item codes below
  // a heading are formed, whether one or two prices are written, the title.
  std::string Citta;
};

// The city named by a tree caption ("" for Treviso).
std::string CittaCCIAABergamo95(const std::string& caption);

// The source files of a folder, by the key their names contain.
struct FileCCIAABergamo95 {
  std::string voci, spar, rife, prez, codi, capi;
};
// Looks the ".dat" files of the folder up, names compared ignoring case;
// throws TarivoxError when the items file ("VOCI") is not there.
FileCCIAABergamo95 TrovaFileCCIAABergamo95(const std::string& cartella);

// The lists' own pairs: the texts come in the DOS code page.
std::vector<std::pair<std::string, std::string>> TabSostituzioniCCIAABergamo95();

// Reads the folder's files into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when a file is
// missing or cannot be read.
void LeggiPrezzarioCCIAABergamo95(const OpzioniCCIAABergamo95& opzioni, const std::string& cartella,
                                  TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaCCIAABergamo95(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
