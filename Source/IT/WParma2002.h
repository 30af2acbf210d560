// Reader of the 2002 building price list of the Parma chamber of commerce: a
// relational Access database of price lists, chapters, sub-chapters,
// categories, items, sub-items and articles. The items are walked in
// category order; the three chapter levels come from their own tables as the
// category changes, and one item is written per sub-item.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

// The form offers no choices beyond the source and the output.
struct OpzioniParma2002 {};

// The list's own substitution pairs (bytes of the old DOS texts), applied
// before the generic ones to every description the exporter writes.
std::vector<std::pair<std::string, std::string>> TabSostituzioniParma2002();

// The cleaning of every level and item text: CR becomes a blank, LF goes,
// then the control pairs 05 16, 05 0F, 0F 05 and the bytes 16, 0E, 0F go.
std::string PulisciCaratteriParma(std::string testo);

// Reads the list of an opened database into the exporter, which must be
// open. Throws TarivoxError when a table or column is missing or a value
// cannot be read, OperazioneAnnullata on the user's cancel.
void LeggiPrezzarioParma2002(const OpzioniParma2002& opzioni, TableSource& db, TExportLivelli& exp,
                             ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioParma2002(const OpzioniParma2002& opzioni, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx);

}  // namespace tarivox
