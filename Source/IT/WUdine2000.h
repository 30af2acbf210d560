// Reader of the Udine province's price list: a TAB-separated text file with
// a lire and a euro price per item. Articles whose code has three points are
// parents: the items after them whose codes contain the parent's code carry
// its text in front of their own.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniUdine2000 {
  bool Lire = false;  // the form's "Lire" radio; the euro price otherwise
};

// The list's own pairs: a few characters come in the Mac OS Roman code page.
std::vector<std::pair<std::string, std::string>> TabSostituzioniUdine2000();

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when a line
// lacks its fields or a price is not a number.
void LeggiPrezzarioUdine2000(const OpzioniUdine2000& opzioni, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaUdine2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
