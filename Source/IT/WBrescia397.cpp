#include "IT/WBrescia397.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "IT/numeroitaliano.h"
#include "IT/recordcsv.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

enum Colonna : size_t {
  kCodice = 0,
  kUnita = 1,
  kPrezzo = 2,
  kDescrizione = 3,
  kSuperCapitolo = 4,
  kCapitolo = 5,
  kCampiRecord = 6,
};

// The levels have no codes: a level is known by its text, added the first
// time the text is met; an empty text is no level.
class Livelli {
 public:
  template <typename Aggiungi>
  int Id(const std::string& testo, Aggiungi aggiungi) {
    const std::string chiave = TrimTesto(testo);
    if (chiave.empty()) return 0;
    auto trovato = ids_.find(chiave);
    if (trovato != ids_.end()) return trovato->second;
    int id = aggiungi(testo);
    ids_.emplace(chiave, id);
    return id;
  }

 private:
  std::unordered_map<std::string, int> ids_;
};

// A first field shaped as an item's code: digits and letters in parts
// joined by ".", beginning with a digit ("1.1.2", "3.9.7a").
bool Codice(std::string campo) {
  SostituisciTutto(" ", "", campo);
  if (campo.empty() || campo.front() < '0' || campo.front() > '9' || campo.find('.') == std::string::npos) return false;
  return std::all_of(campo.begin(), campo.end(), [](char c) {
    return c == '.' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

}  // namespace

void LeggiPrezzarioBrescia397(const OpzioniBrescia397&, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  Livelli superCapitoli, capitoli;
  std::vector<std::string> campi;
  long righe = 0;
  TRecEP& rec = exp.RecEP;

  // A record read ahead to complete a short one, and not taken by it.
  std::vector<std::string> seguente;
  bool conSeguente = false;
  long rigaSeguente = 0;
  for (;;) {
    ctx.ControllaAnnullamento();
    long riga = righe + 1;
    if (conSeguente) {
      campi.swap(seguente);
      riga = rigaSeguente;
      conSeguente = false;
    } else if (!LeggiRecordCsv(file, ';', campi, righe)) {
      break;
    }
    // A line of two fields or less that holds a number beside its code is
    // named below.
    const bool soloCodice = campi.size() < 3 && Codice(campi[0]) &&
                            std::none_of(campi.begin() + 1, campi.end(),
                                         [](const std::string& f) { return NumeroItaliano(f).has_value(); });
    if (campi.size() < kCampiRecord && Codice(campi[0]) && (campi.size() >= 3 || soloCodice)) {
      // A record cut short: broken by a line end when the next line, which
      // opens no record of its own, holds the fields it lacks (between two
      // fields, or inside the description, whose halves are joined by a
      // blank); else an item with what it has.
      rigaSeguente = righe + 1;
      if (LeggiRecordCsv(file, ';', seguente, righe)) {
        const size_t n = campi.size() + seguente.size();
        const bool traCampi = n == kCampiRecord;
        const bool nelTesto = n == kCampiRecord + 1 && campi.size() == kDescrizione + 1;
        if (!Codice(seguente[0]) && (traCampi || nelTesto)) {
          if (nelTesto) {
            campi[kDescrizione] = TrimTesto(campi[kDescrizione]) + " " + TrimTesto(seguente[0]);
            seguente.erase(seguente.begin());
          }
          campi.insert(campi.end(), seguente.begin(), seguente.end());
        } else {
          conSeguente = true;
        }
      }
    }
    if (campi.size() < kCampiRecord) {
      // A record of code, unit and price that lacks its last fields is an
      // item with what it has; a shorter line (a title, a date, a blank
      // line) holds no item and passes over, unless it holds a number.
      if (campi.size() < 3 && !soloCodice) {
        if (std::any_of(campi.begin(), campi.end(),
                        [](const std::string& f) { return NumeroItaliano(f).has_value(); }))
          ctx.Avviso("La riga \"" + UnisciCampi(campi) + "\" non \xE8 una voce del prezzario e non \xE8 stata scritta (" +
                     TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");
        continue;
      }
      campi.resize(kCampiRecord);
    }
    // Text after the chapter column has no place in the item: named.
    for (size_t i = kCampiRecord; i < campi.size(); ++i)
      if (!TrimTesto(campi[i]).empty())
        ctx.Avviso("Il testo \"" + TrimTesto(campi[i]) + "\" dopo la colonna del capitolo non \xE8 stato scritto (" +
                   TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");

    exp.AzzeraRecord(0);
    std::string codice = campi[kCodice];
    SostituisciTutto(" ", "", codice);
    rec.Tariffa = CodiceADueCaratteri(codice);
    rec.UnMisura = TrimTesto(campi[kUnita]);
    rec.DesEstesa = campi[kDescrizione];
    // A share of other works: "%" in the unit or in the price column; the
    // price column then gives the note.
    const std::string prezzo = TrimTesto(campi[kPrezzo]);
    if (rec.UnMisura.find('%') != std::string::npos || prezzo.find('%') != std::string::npos) {
      std::string nota = prezzo;
      if (prezzo.find('%') == std::string::npos) {
        // The note says the price as it was read (a decimal point too).
        const double valore = PrezzoItaliano(prezzo, rec.Tariffa, Luogo{sorgente, "", riga, ""}, ctx);
        if (NumeroItaliano(prezzo)) nota = RealToText(valore);
      }
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
      rec.DesEstesa += " Percentuale (" + nota + ")";
    } else {
      rec.Prezzo1 = PrezzoItaliano(prezzo, rec.Tariffa, Luogo{sorgente, "", riga, ""}, ctx);
    }

    rec.IDSpCap = superCapitoli.Id(campi[kSuperCapitolo], [&exp](const std::string& t) {
      return exp.AggiungiSuperCapitolo("", t, t);
    });
    rec.IDCap = capitoli.Id(campi[kCapitolo], [&exp](const std::string& t) {
      return exp.AggiungiCapitolo("", t, t);
    });
    rec.IDSbCap = 0;
    ScriviVoce(exp, ctx);
  }

  ChiudiLettura(exp, ctx, "Prezzario opere edili della Provincia di BRESCIA");
}

}  // namespace tarivox
