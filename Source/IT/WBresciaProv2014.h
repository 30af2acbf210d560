// Reader of the 2014 building-works price list of the province of Brescia: an
// Excel workbook whose first sheet holds, from row 2 on, one item a row
// (code, description, unit, percentage, price), with no chapter levels.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniBresciaProv2014 {};

// The list's code in the estimating product's layout: blanks removed, the
// first three parts right-aligned to 2 characters with "0", the fourth and
// fifth as well when they are numbers, later parts dropped.
std::string NormalizzaCodiceBresciaProv2014(const std::string& codice);

// Reads the whole workbook into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the
// workbook cannot be read or a price is missing or not a number.
void LeggiPrezzarioBresciaProv2014(const OpzioniBresciaProv2014& opzioni, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
