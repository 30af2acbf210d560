// Reader of the earlier price list of the autonomous province of Trento: a
// TAB-separated text in which an item's description is spread over heading,
// bullet and continuation lines. Headings of up to three levels become
// super-chapters, chapters and sub-chapters and are written as items too.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniTrento98 {
  bool Lire = true;       // "Lire" (else "Euro"): which price column is read
  bool Sintetica = false; // "Crea Sintetica": short descriptions are built
};

// Blanks removed, the second and third parts in 3 characters, the fourth in
// 5, the fifth in 3 (filled with "0"), later parts dropped
// ("B.72.64.27" gives "B.072.064.00027").
std::string NormalizzaCodiceTrento98(const std::string& codice);
// With the dots removed and the first character dropped, the rest is digits
// only (and not empty).
bool IsCodiceNumericoTrento98(const std::string& testo);

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata when the user stops the run and TarivoxError when the
// source cannot be read or a price is missing or not a number.
void LeggiPrezzarioTrento98(const OpzioniTrento98& opzioni, const std::string& sorgente, TExportLivelli& exp,
                            ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaTrento98(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
