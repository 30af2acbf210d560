// Reader of the 2012 price list of the autonomous province of Trento: one
// TAB-separated text file whose headings and items run over several lines.
// The dots of a code give its level: none a super-chapter, one a chapter,
// two a sub-chapter, three an article; the priced items are the article's
// sub-items.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniTrento {};

// The code as written to the document: blanks removed, the second and third
// parts in 2 characters, the fourth in 4, the fifth in 3 (filled with "0"),
// later parts dropped ("B.72.86.65.9" gives "B.72.86.0065.009").
std::string NormalizzaCodiceTrento(const std::string& codice);

// A Trento code with its blanks removed and its second to fifth pieces padded
// with zeros to the given widths (later pieces dropped, an empty piece
// leaving no double point); both editions' codes are made this way.
std::string CodiceTrentoALarghezze(const std::string& codice, const int (&larghezze)[5]);

// Reads the whole source into the exporter, which must be open. Throws
// OperazioneAnnullata when the user stops the run and TarivoxError when the
// source cannot be read, a price is not a number or a price line is short.
void LeggiPrezzarioTrento(const OpzioniTrento& opzioni, const std::string& sorgente, TExportLivelli& exp,
                          ContestoConversione& ctx);

}  // namespace tarivox
