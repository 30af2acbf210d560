// Reader of the price bulletin of the Tuscan architects, Tassinari edition:
// one or more TAB-separated text files read together into one document.
// A code whose part after "/" reads "00.00" heads a super-chapter; a line
// with a text and nothing else heads a chapter.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source files and the output.
struct OpzioniTassinari {};

// The bulletin's own substitution pairs: accented letters of the DOS code
// page it was typed in.
std::vector<std::pair<std::string, std::string>> TabSostituzioniTassinari();

// Reads the files, in the order given, into the exporter, which must be
// open. Throws OperazioneAnnullata on the user's cancel and TarivoxError
// when no file is given or a file cannot be read.
void LeggiPrezzarioTassinari(const OpzioniTassinari& opzioni, const std::vector<std::string>& files,
                             TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above on the request's source.
void LeggiRigaTassinari(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
