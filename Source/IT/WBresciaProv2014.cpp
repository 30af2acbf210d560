#include "IT/WBresciaProv2014.h"

#include <vector>

#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

std::string NormalizzaCodiceBresciaProv2014(const std::string& codice) {
  std::vector<std::string> parti;
  DividiStringa(TogliSpazi(codice), ".", parti);
  std::string out;
  // Every part is kept, a longer one whole: codes that differ in the list
  // ("3.9.7" and "3.9.107") stay different.
  for (size_t i = 0; i < parti.size(); ++i) {
    std::string p = parti[i];
    // The first three parts are two characters at least; the others only
    // when they are numbers (a letter suffix stays as printed).
    if ((i < 3 || IsNumero(p)) && p.size() < 2) p = AllineaDestra(p, 2, '0');
    if (i > 0) out += ".";
    out += p;
  }
  SostituisciTutto("..", ".", out);
  return out;
}

namespace {

// The workbook; a failure of the system while reading it is said in the
// program's words, with the file's name.
xls::Workbook ApriCartella(const std::string& sorgente) {
  try {
    return xls::Workbook::Open(sorgente);
  } catch (const TarivoxError&) {
    throw;
  } catch (const std::exception&) {
    throw TarivoxError("Impossibile leggere la cartella di lavoro Excel.", Didascalia::Errore,
                       Luogo{sorgente, "", 0, ""}).Proprio(mb::ICONERROR);
  }
}

}  // namespace

namespace {

// A code of the list: letters, digits and points, with a digit ("A.1.12.3").
// A title, a note or a column heading is none.
bool SembraCodice(const std::string& testo) {
  const std::string t = TogliSpazi(testo);
  if (t.empty() || t.size() != testo.size()) return false;
  bool cifra = false;
  for (char c : t) {
    if (IsCifra(c)) cifra = true;
    else if (!IsLettera(c) && c != '.') return false;
  }
  return cifra;
}

}  // namespace

void LeggiPrezzarioBresciaProv2014(const OpzioniBresciaProv2014&, const std::string& sorgente, TExportLivelli& exp,
                                   ContestoConversione& ctx) {
  xls::Workbook libro = ApriCartella(sorgente);
  // Opening the workbook makes its first sheet the active one, whatever
  // sheet was active when it was saved.
  const xls::Worksheet& foglio = libro.Sheet(1);
  const int ultima = foglio.LastRow();
  ctx.ImpostaMassimo(ultima);
  TRecEP& rec = exp.RecEP;
  // An item is written once the rows that continue its text have been read.
  bool inSospeso = false;
  const auto scrivi = [&] {
    if (inSospeso) ScriviVoce(exp, ctx);
    inSospeso = false;
  };
  bool primaVoce = true;
  for (int riga = 1; riga <= ultima; ++riga) {
    ctx.ControllaAnnullamento();
    const std::string codice = TrimTesto(foglio.Text(riga, 1));
    std::string descrizione = TrimTesto(foglio.Text(riga, 2));
    const std::string unita = TrimTesto(foglio.Text(riga, 3));
    std::string percentuale = TrimTesto(foglio.Text(riga, 4));
    const std::string prezzo = TrimTesto(foglio.Text(riga, 5));
    const bool prezzoNumero = foglio.Kind(riga, 5) == xls::CellKind::Number || NumeroItaliano(prezzo);
    // A row left wholly blank (a formatted but empty row inside or below the
    // list) carries no item; it is passed over rather than failing the run
    // on its missing price.
    if (codice.empty() && descrizione.empty() && unita.empty() && percentuale.empty() && prezzo.empty()) continue;
    // The title, notes and column headings above the list: no code, no
    // price.
    if (primaVoce && !SembraCodice(codice) && !prezzoNumero) continue;
    // A row with a text alone goes on with the text of the item above it.
    if (inSospeso && codice.empty() && unita.empty() && percentuale.empty() && prezzo.empty()) {
      rec.DesEstesa += " " + descrizione;
      continue;
    }
    scrivi();
    primaVoce = false;
    // A percentage cell may hold its own "%" ("10%").
    if (!percentuale.empty() && percentuale.back() == '%') percentuale = TrimTesto(percentuale.substr(0, percentuale.size() - 1));
    if (!percentuale.empty()) descrizione += " (Percentuale del " + percentuale + "%" + " )";
    // A number of the sheet is its value; a text is read the Italian way.
    const double valore = foglio.Kind(riga, 5) == xls::CellKind::Number
                              ? foglio.Number(riga, 5)
                              : PrezzoItaliano(prezzo, codice, Luogo{sorgente, foglio.Name(), riga, "E"}, ctx);
    exp.AzzeraRecord(0);
    rec.Tariffa = NormalizzaCodiceBresciaProv2014(codice);
    rec.DesEstesa = descrizione;
    rec.UnMisura = unita;
    rec.Prezzo1 = ArrotondaComeFormato("0.2|0", valore);
    inSospeso = true;
  }
  scrivi();
  ChiudiLettura(exp, ctx, "Prezzario opere edili della Provincia di BRESCIA");
}

}  // namespace tarivox
