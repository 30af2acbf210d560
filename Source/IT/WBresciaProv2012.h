// Reader of the 2012/2013 building-works price list of the province of
// Brescia: a text dump of the printed list, with page headers and footers,
// a column header line on each page, item lines whose columns are aligned
// by blanks, and continuation lines of the descriptions.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniBresciaProv2012 {};

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata when the user stops the run and TarivoxError when the
// source cannot be read or a price is not a number.
void LeggiPrezzarioBresciaProv2012(const OpzioniBresciaProv2012& opzioni, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx);

// The list's code as the document writes it: blanks dropped, the first three
// parts on two characters, the fourth and fifth too when they are numbers,
// later parts dropped.
std::string NormalizzaCodiceBresciaProv2012(const std::string& codice);

}  // namespace tarivox
