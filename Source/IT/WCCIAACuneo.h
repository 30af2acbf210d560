// Reader of the building price list of the Cuneo chamber of commerce: one
// TAB-separated text file in the Windows code page.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniCCIAACuneo {};

// Reads the whole source into the exporter, which must be open. Ends
// normally at the end of the file; throws OperazioneAnnullata when the user
// stops the run and TarivoxError when the source cannot be read.
void LeggiPrezzarioCCIAACuneo(const OpzioniCCIAACuneo& opzioni, const std::string& sorgente,
                              TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
