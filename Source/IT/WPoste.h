// Reader of the postal company's price list: a spreadsheet saved as
// TAB-separated text. The columns are found by name in the first line,
// which also tells one of three layouts (a "PREZZO", a "COSTO" or another
// column after "U.M."); cells may run over several lines, and an item's
// text may go on in rows without a code.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source file and the output.
struct OpzioniPoste {};

// The list's own substitution pairs: bullets and bell characters out, an
// accented "i" typed in another code page.
std::vector<std::pair<std::string, std::string>> TabSostituzioniPoste();

// Reads the file into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the file
// cannot be read or its header lacks the "CODICE" or "U.M." column.
void LeggiPrezzarioPoste(const OpzioniPoste& opzioni, const std::string& sorgente, TExportLivelli& exp,
                         ContestoConversione& ctx);

}  // namespace tarivox
