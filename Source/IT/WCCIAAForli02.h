// Reader of the building price list of the Forlì-Cesena chamber of commerce:
// an Access database with one table per section of the list; the ticked
// tables are read one after the other. Runs of dots in a code make levels,
// parent rows lend their description to the items that follow them.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

struct OpzioniCCIAAForli02 {
  // The ticked tables, in the order of the list.
  std::vector<std::string> tabelle;
};

// Reads the ticked tables of an opened database into the exporter, which
// must be open. No table ticked is the form's "Nessun Listino selezionato";
// a table without a code, description, unit or price column is an error.
void LeggiPrezzarioCCIAAForli02(const OpzioniCCIAAForli02& opzioni, TableSource& db, TExportLivelli& exp,
                                ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioCCIAAForli02(const OpzioniCCIAAForli02& opzioni, const std::string& sorgente, TExportLivelli& exp,
                                ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaCCIAAForli02(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
