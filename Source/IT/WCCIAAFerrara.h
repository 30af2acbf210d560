// Reader of the 2008 and 2009 building price lists of the Ferrara chamber of
// commerce: an Excel workbook whose active sheet holds, from row 4 on, code,
// description, unit and price in columns 2 to 5. The name of the workbook's
// last sheet tells the edition.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniCCIAAFerrara {};

// Reads the whole workbook into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the
// workbook cannot be read or a price is not a number.
void LeggiPrezzarioCCIAAFerrara(const OpzioniCCIAAFerrara& opzioni, const std::string& sorgente, TExportLivelli& exp,
                                ContestoConversione& ctx);

}  // namespace tarivox
