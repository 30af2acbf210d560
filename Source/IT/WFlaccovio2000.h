// Reader of the Flaccovio publisher's price list: one TAB-separated text
// file (code, text, unit, three prices in lire) whose lines without a code
// are headings merged into the texts of the items after them.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniFlaccovio2000 {};

// The heading merged with an item's text: a text that repeats the heading,
// or only its first word, is not written twice.
std::string UnisciIntestazioneFlaccovio(const std::string& intestazione, const std::string& testo);

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when a line lacks
// its fields or a price is not a number.
void LeggiPrezzarioFlaccovio2000(const OpzioniFlaccovio2000& opzioni, const std::string& sorgente,
                                 TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
