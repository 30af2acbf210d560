// Reader of the bilingual price list of the province of Bolzano in its
// tagged text form (".fxt", DOS code page): every text exists in German and
// in Italian, kept in one string joined by the byte 245. Headings of three
// levels become super-chapters, chapters and sub-chapters and are written as
// items too; item records become items with one price.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniBolzano {
  int OrdineLingue = 1;   // 1 "Italiano/Tedesco", 2 "Tedesco/Italiano"
  int LinguaRidotta = 1;  // 1 "Italiano", 2 "Tedesco", 3 "Entrambe"
  int CaratteriBreve = 0; // "Crea descrizione breve" with this length; 0: none
};

// The byte that joins the German and the Italian part of a text, before the
// code-page conversion.
inline constexpr char kSeparatoreLingue = '\xF5';

// The options as the registry row holds them: the two lists' values and the
// brief length, a whole number from 0 (checked here: another text is a
// TarivoxError in the form's words).
OpzioniBolzano OpzioniBolzanoDa(const std::string& estesa, const std::string& ridotta, const std::string& breve);

// The source's own substitution pairs, applied before the generic ones.
std::vector<std::pair<std::string, std::string>> TabSostituzioniBolzano();

// The brief description: each language part longer than N becomes its
// first N - 5 - h characters, " ... " and its last h, h = (N - 5) / 2.
std::string TestoBreveBolzano(const std::string& testo, int n);

void LeggiPrezzarioBolzano(const OpzioniBolzano& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaBolzano(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
