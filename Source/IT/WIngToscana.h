// Reader of the price bulletin of the Tuscan engineers: a folder of text
// files "Bi_*.txt", each line three quoted texts (code, text, unit) and
// eleven price columns. The codes carry the chapter structure; the user
// chooses up to five of the price columns.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniIngToscana {
  // The ticked price boxes, numbers 1 to 11, at most five; they become
  // Prezzo1 to Prezzo5 in ascending order.
  std::vector<int> Prezzi;
};

// The files of the folder that the reader converts, in ascending name order
// (names matched ignoring case); throws TarivoxError when there is none.
std::vector<std::string> FileIngToscana(const std::string& cartella);

// Reads every source file of the folder into the exporter, which must be
// open. Throws OperazioneAnnullata on the user's cancel and TarivoxError
// when more than five prices are chosen, a file cannot be read, a code part
// or a price is not a number.
void LeggiPrezzarioIngToscana(const OpzioniIngToscana& opzioni, const std::string& cartella, TExportLivelli& exp,
                              ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaIngToscana(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
