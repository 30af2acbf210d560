// Reader of the telephone company's R15 price list (edition 2000): a Paradox
// data table whose records form a hierarchy by level, and a Paradox table of
// the units of measure.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniTelecom2000 {
  // "Somma descrizione": the short text of an item below level 2 is built
  // from its ancestors' short texts as well.
  bool SommaDescrizione = false;
};

// The source as the form's edit holds it: the data table and the unit
// table, joined by ";".
struct TabelleTelecom2000 {
  std::string dati, unita;
};
// Splits the source; a source that does not name both tables is an error.
TabelleTelecom2000 DividiSorgenteTelecom2000(const std::string& sorgente);

// Reads both tables into the exporter, which must be open. Throws
// TarivoxError when a table cannot be opened or lacks a field it needs,
// OperazioneAnnullata when the user stops the run.
void LeggiPrezzarioTelecom2000(const OpzioniTelecom2000& opzioni, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaTelecom2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
