// Reader of the public-works price list of the Marche region: one Access
// table, ELPREZZI, read in code order. The length of a code gives its kind,
// with fixed exceptions for the codes that begin with "25" and for the
// sections 1914, 1916 and 1925; a first-level item whose code begins the next
// code is a parent that lends its text to the items below it.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

// The form offers no choices beyond the source and the output.
struct OpzioniMarche2002 {};

// Reads the list of an opened database into the exporter, which must be
// open. Throws TarivoxError when the table or one of its columns is missing
// or a value cannot be read, OperazioneAnnullata on the user's cancel.
void LeggiPrezzarioMarche2002(const OpzioniMarche2002& opzioni, TableSource& db, TExportLivelli& exp,
                              ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioMarche2002(const OpzioniMarche2002& opzioni, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx);

// The description as the reader cleans it: runs of 9 down to 2 non-breaking
// spaces become one blank each, then every CR LF a blank.
std::string PulisciDescrizioneMarche(std::string testo);

}  // namespace tarivox
