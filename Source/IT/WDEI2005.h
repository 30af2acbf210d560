// Reader of the DEI publisher's price lists in their Access form: one table
// whose columns are found by fragments of their names; codes holding "CAP"
// and "SOT" make chapters and headings, a heading and a parent item lend
// their texts to the items below them, and the HTML character references of
// the descriptions become plain characters.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

// The form offers no choices beyond the source and the output.
struct OpzioniDEI2005 {};

// The list's HTML references and markup replaced by characters of the
// Windows code page, in the list's fixed order.
std::string ConvertiEntitaHTML(std::string testo);

// Reads the list of an opened database into the exporter, which must be
// open. Throws TarivoxError when no table has the list's columns,
// OperazioneAnnullata on the user's cancel.
void LeggiPrezzarioDEI2005(const OpzioniDEI2005& opzioni, TableSource& db, TExportLivelli& exp,
                           ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioDEI2005(const OpzioniDEI2005& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx);

}  // namespace tarivox
