// Reader of the building price list of the Pavia chamber of commerce for the
// second half of 2012: one HTML page, older in layout than the 2013 one,
// whose table cells keep their text in one nobr element or in several span
// elements, one per printed line. After the header cells "CODICE",
// "DESCRIZIONE", "U.M." and "PREZZO", every four cells are one row (code,
// description, unit, price), whatever table rows they lie in. The codes and
// the descriptions' capitals give super-chapters, chapters and sub-chapters;
// parents lead their children's texts as in the 2013 page (WPavia2013_2).
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniPavia {};

// Reads the whole page into the exporter, which must be open; a page that
// is not UTF-8 is read as Windows-1252. Throws OperazioneAnnullata on the
// user's cancel and TarivoxError when the page cannot be read, holds no
// table, its table's markup does not close (naming the line), or a price is
// not a number (naming the row).
void LeggiPrezzarioPavia(const OpzioniPavia& opzioni, const std::string& sorgente, TExportLivelli& exp,
                         ContestoConversione& ctx);

}  // namespace tarivox
