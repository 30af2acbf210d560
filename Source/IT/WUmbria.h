// Reader of the Umbria region's price list: a folder of chapter files
// ("CA*"), each a text of tagged lines. A line beginning with "@" opens a
// record (tag, code, unit, price), the lines after it up to the next "@"
// line are its description, and lines beginning with "#" are comments.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source folder and the output.
struct OpzioniUmbria {};

// The chapter files of the folder: "CA*" (letters in any case), in name
// order ignoring case.
std::vector<std::string> FileUmbria(const std::string& cartella);

// The message of a folder that holds none of them.
extern const char* const kMsgFileMancantiUmbria;

// The list's own substitution pairs: its accented letter typed as three
// control bytes, a vertical tab and a stray control byte.
std::vector<std::pair<std::string, std::string>> TabSostituzioniUmbria();

// "1.2.3.4" -> "01.02.0003.04": the third part of a code has four digits,
// every other part two.
std::string CodiceZeriUmbria(const std::string& codice);

// Reads every chapter file of the folder into the exporter, which must be
// open. Throws OperazioneAnnullata on the user's cancel and TarivoxError
// when the folder or a file cannot be read.
void LeggiPrezzarioUmbria(const OpzioniUmbria& opzioni, const std::string& cartella, TExportLivelli& exp,
                          ContestoConversione& ctx);

}  // namespace tarivox
