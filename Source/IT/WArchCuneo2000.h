// Reader of the price list of the Cuneo province's architects and of the
// Piacenza chamber of commerce: an Access database with a chapter table, a
// unit table and the price table, whose level-1 rows without prices are
// headings of the items after them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

struct OpzioniArchCuneo2000 {
  bool Euro = false;  // the form's "Euro" radio; the lire price otherwise
};

// The list's own pairs: the texts of the database hold line breaks and
// TABs, which the document gets as one line with blanks.
std::vector<std::pair<std::string, std::string>> TabSostituzioniArchCuneo2000();

// The filter of the form's open dialog: the Piacenza entry's database is an
// ".mdb", the architects' one an ".ele".
std::string FiltroArchCuneo2000(const std::string& caption);

// Reads the price list of an opened database into the exporter, which must
// be open. Throws OperazioneAnnullata on the user's cancel and TarivoxError
// when a table or a field is missing, a unit is not a whole number or a
// chapter has no title.
void LeggiPrezzarioArchCuneo2000(const OpzioniArchCuneo2000& opzioni, TableSource& db, TExportLivelli& exp,
                                 ContestoConversione& ctx);

// The same on the database file named by `sorgente`.
void LeggiPrezzarioArchCuneo2000(const OpzioniArchCuneo2000& opzioni, const std::string& sorgente,
                                 TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaArchCuneo2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
