// Reader of the 2011 building-works price list of the province of Brescia:
// a text file of double-quoted fields separated by ";", one record per item
// with its super-chapter and chapter repeated in each record.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniBresciaProv2011 {};

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata when the user stops the run and TarivoxError when the
// source cannot be read, a record has too few fields or a price is not a
// number.
void LeggiPrezzarioBresciaProv2011(const OpzioniBresciaProv2011& opzioni, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
