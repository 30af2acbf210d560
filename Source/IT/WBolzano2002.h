// Reader of the price list of the autonomous province of Bolzano in its
// Access form: every row, note and unit has an Italian and a German text,
// and every description joins the two languages with "§" between them.
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

struct OpzioniBolzano2002 {
  // "Descrizione estesa": the long description puts Italian first
  // ("Italiano/Tedesco") or German first ("Tedesco/Italiano").
  bool estesaItalianoPrima = true;
  // "Descrizione ridotta": 1 Italian, 2 German, 3 both ("Entrambe").
  int ridotta = 1;
  // "Crea descrizione breve" with its "N° di caratteri"; 0: no short description.
  int breve = 0;
};

// One language's text for the "both" reduced description: "í" becomes "Ø";
// from 60 characters on, the first 25, " ... " and the last 29.
std::string AccorciaTesto(const std::string& testo);
// The short description of N characters a side of the first "§".
std::string AccorciaDescrizioni(const std::string& testo, int n);

// The "N° di caratteri" of the short description as the form's edit or the
// command line gives it: a whole number from 0 (no short description) up.
int LeggiNumeroCaratteri(const std::string& testo);

// Reads the list of an opened database into the exporter, which must be
// open. Throws TarivoxError when a table or column is missing or a value
// cannot be read, OperazioneAnnullata on the user's cancel.
void LeggiPrezzarioBolzano2002(const OpzioniBolzano2002& opzioni, TableSource& db, TExportLivelli& exp,
                               ContestoConversione& ctx);

// The same on the database file `sorgente`.
void LeggiPrezzarioBolzano2002(const OpzioniBolzano2002& opzioni, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaBolzano2002(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
