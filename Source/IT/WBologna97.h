// Reader of the building-works price list of the Bologna chamber of
// commerce: a fixed-column text file in the DOS code page whose records may
// run over several lines and whose descriptions take the text of the
// section or heading above them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniBologna97 {};

// Reads the whole source into the exporter, which must be open: the lines
// are staged as records first, their descriptions completed, then levels
// and items written. Throws OperazioneAnnullata when the user stops the run
// and TarivoxError when the source cannot be read or a line is not a line
// of the list (no type letter "A", "B" or "C", no code, a price that is not
// a number).
void LeggiPrezzarioBologna97(const OpzioniBologna97& opzioni, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx);

// The texts written as they are typed in the list: "_" a hard blank, the
// byte 155 of the code page for the "o" with a stroke.
std::vector<std::pair<std::string, std::string>> TabSostituzioniBologna97();

// A text in sentence form: trimmed, the first letter and the first letter
// after each "." in capitals, a final "." added unless the text ends in a
// blank, a "." or a line break, runs of blanks reduced to one.
std::string FrasiMaiuscole(const std::string& s);

}  // namespace tarivox
