// Reader of the Molise region's price list: a text file in a free layout,
// one piece of information per line as extracted from the printed list
// (chapter lines, item codes, descriptions, lettered sub-items, units and
// prices), each line recognised by its shape.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniMolise2000 {};

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the source
// cannot be read.
void LeggiPrezzarioMolise2000(const OpzioniMolise2000& opzioni, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx);

}  // namespace tarivox
