// Reader of the Como chamber of commerce's price list: a folder of
// TAB-separated text files, one per section, exported from the printed list.
// Besides item rows they hold section titles, chapter codes, notes, row
// titles, group headings, tables of sub-items and price ranges over two
// lines; each row is recognised by its number of fields and which of them
// are blank. The texts carry HTML and UTF-8 debris that a repair table
// removes.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniCCIAAComo {};

// The repair table applied to a text of the list.
void RiparaTestoComo(std::string& s);
// An item code in its fixed layout: A.1.2.15B gives A.01.002.0015B.
std::string NormalizzaCodiceComo(std::string s);
// The ".txt" files of the folder in reading order (C1.txt sorts as C01.txt);
// throws TarivoxError when there is none.
std::vector<std::string> FileCCIAAComo(const std::string& cartella);

// Reads every file of the folder into the exporter, which must be open.
// Throws OperazioneAnnullata on the user's cancel and TarivoxError when a
// file cannot be read or a price is not a number.
void LeggiPrezzarioCCIAAComo(const OpzioniCCIAAComo& opzioni, const std::string& cartella, TExportLivelli& exp,
                             ContestoConversione& ctx);

}  // namespace tarivox
