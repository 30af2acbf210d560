// Reader of the 2013 building price list of the Ferrara chamber of commerce:
// an Excel workbook whose active sheet holds, from row 3 on, code,
// description, unit and price; headings are told by the bold code cell.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniCCIAAFerrara2013 {};

// Reads the whole workbook into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the
// workbook cannot be read or a price is not a number.
void LeggiPrezzarioCCIAAFerrara2013(const OpzioniCCIAAFerrara2013& opzioni, const std::string& sorgente,
                                    TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
