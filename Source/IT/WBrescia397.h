// Reader of the earlier building-works price lists of the province of
// Brescia: a text file of six double-quoted fields separated by ";" (code,
// unit, price, description, super-chapter text, chapter text).
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniBrescia397 {};

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata when the user stops the run and TarivoxError when the
// source cannot be read or a record has too few fields.
void LeggiPrezzarioBrescia397(const OpzioniBrescia397& opzioni, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx);

}  // namespace tarivox
