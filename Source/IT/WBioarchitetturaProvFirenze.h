// Reader of the bio-architecture price list of the province of Florence: one
// TAB-separated text file of five columns (code, text, second text, unit,
// price), with three chapter levels told apart by the dots of the code.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniBioArchitetturaProvFirenze {};

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata when the user stops the run and TarivoxError when the
// source cannot be read or a price is not a number.
void LeggiPrezzarioBioArchitetturaProvFirenze(const OpzioniBioArchitetturaProvFirenze& opzioni,
                                              const std::string& sorgente, TExportLivelli& exp,
                                              ContestoConversione& ctx);

}  // namespace tarivox
