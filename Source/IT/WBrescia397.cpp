#include "IT/WBrescia397.h"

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

}  // namespace

void LeggiPrezzarioBrescia397(const OpzioniBrescia397&, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  Livelli superCapitoli, capitoli;
  std::vector<std::string> campi;
  long righe = 0;
  TRecEP& rec = exp.RecEP;

  for (;;) {
    ctx.ControllaAnnullamento();
    long riga = 0;
    if (!LeggiRecordLista(file, campi, righe, riga, kCampiRecord, sorgente)) break;

    exp.AzzeraRecord(0);
    std::string codice = campi[kCodice];
    SostituisciTutto(" ", "", codice);
    rec.Tariffa = CodiceADueCaratteri(codice);
    rec.UnMisura = TrimTesto(campi[kUnita]);
    rec.DesEstesa = campi[kDescrizione];
    // Decimal comma, thousands with points; the list leaves some prices
    // blank, and those are 0.
    std::string prezzo = campi[kPrezzo];
    SostituisciTutto(".", "", prezzo);
    SostituisciTutto(",", ".", prezzo);
    // A share of other works: "%" in the unit or in the price column; the
    // price column then gives the note.
    const bool percentuale = rec.UnMisura.find('%') != std::string::npos || prezzo.find('%') != std::string::npos;
    std::optional<double> valore = 0.0;
    if (!TrimTesto(campi[kPrezzo]).empty() && prezzo.find('%') == std::string::npos)
      valore = NumeroItaliano(campi[kPrezzo]);
    if (!valore)
      throw TarivoxError("Il prezzo \"" + TrimTesto(campi[kPrezzo]) + "\" della voce \"" + rec.Tariffa +
                             "\" non \xE8 un numero valido.",
                         Didascalia::Errore, Luogo{sorgente, "", riga, ""});
    rec.Prezzo1 = *valore;
    if (percentuale) {
      // A point before one or two digits was a decimal point: the note says
      // the price that was read.
      if (prezzo.find('%') == std::string::npos && static_cast<double>(StrToFloatZero(prezzo)) != rec.Prezzo1)
        prezzo = RealToText(rec.Prezzo1);
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
      rec.DesEstesa += " Percentuale (" + prezzo + ")";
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

void LeggiRigaBrescia397(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioBrescia397(OpzioniBrescia397{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
