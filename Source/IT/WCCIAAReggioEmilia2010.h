// Reader of the 2010 building price list of the Reggio Emilia chamber of
// commerce: one Access table, LISTINO_LISRE10, read in code order; the dots
// of a code give its level, and rows without unit and price are parents
// whose texts lead the texts of the items below them.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

// The form offers no choices beyond the source and the output.
struct OpzioniReggioEmilia2010 {};

// Reads the list of an opened database into the exporter, which must be
// open. Throws TarivoxError when the table or one of its columns is missing,
// OperazioneAnnullata on the user's cancel.
void LeggiPrezzarioReggioEmilia2010(const OpzioniReggioEmilia2010& opzioni, TableSource& db, TExportLivelli& exp,
                                    ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioReggioEmilia2010(const OpzioniReggioEmilia2010& opzioni, const std::string& sorgente,
                                    TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
