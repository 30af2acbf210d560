// Reader of the 2011 building price list of the Ferrara chamber of commerce:
// an Excel workbook whose active sheet holds, from row 3 on, code,
// description, unit and price; the list ends at ten blank descriptions.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniCCIAAFerrara2011 {};

// Reads the whole workbook into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the
// workbook cannot be read or a price is not a number.
void LeggiPrezzarioCCIAAFerrara2011(const OpzioniCCIAAFerrara2011& opzioni, const std::string& sorgente,
                                    TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
