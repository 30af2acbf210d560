// Reader of the price lists of the Ligurian chambers of commerce: one Access
// database with one table per price list, in one of two layouts (fields
// named Campo1..Campo13, or Codice, Capitolo, ... GE, IM, SA, SP). The ticked
// tables are read one after the other into one document.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

struct OpzioniUnionCamereLiguri {
  // The ticked tables, in the order of the list.
  std::vector<std::string> tabelle;
};

// The written form of a code: its parts (split at ".", empty ones skipped)
// padded with zeros to 2, 2, 4 (5 when it ends with a letter) and 3 digits.
std::string FormattaCodiceLiguri(const std::string& codice);

// Reads the ticked tables of an opened database into the exporter, which
// must be open. No table ticked is the form's "Nessun Listino selezionato".
void LeggiPrezzarioUnionCamereLiguri(const OpzioniUnionCamereLiguri& opzioni, TableSource& db, TExportLivelli& exp,
                                     ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioUnionCamereLiguri(const OpzioniUnionCamereLiguri& opzioni, const std::string& sorgente,
                                     TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaUnionCamereLiguri(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
