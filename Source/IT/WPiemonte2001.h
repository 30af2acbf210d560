// Reader of the second edition of the Piedmont region's price list: a
// folder of tab-separated text files, one per chapter, with prices in lire
// and in euro. The layout of the edition is known chapter by chapter: which
// rows are sub-chapters, which are group headings whose text heads the
// items below them, and where rows with two dots are items.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniPiemonte2001 {
  // The price column: lire (the form's default) or euro.
  bool Euro = false;
};

// The chapter files of the folder: "*.txt", letters in any case.
std::vector<std::string> FilePiemonte2001(const std::string& cartella);

// The list's own substitution pair: its "Ý" stands for "Ø".
std::vector<std::pair<std::string, std::string>> TabSostituzioniPiemonte2001();

// Reads every chapter file of the folder into the exporter, which must be
// open. The files are only read, never rewritten. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when a file
// cannot be read or a price is not a number.
void LeggiPrezzarioPiemonte2001(const OpzioniPiemonte2001& opzioni, const std::string& cartella,
                                TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaPiemonte2001(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
