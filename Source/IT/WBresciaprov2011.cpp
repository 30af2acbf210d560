#include "IT/WBresciaprov2011.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "IT/numeroitaliano.h"
#include "IT/recordcsv.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

// The columns of a record, counted from 0.
enum Colonna : size_t {
  kCodice = 1,
  kArticolo = 2,
  kPrezzo = 3,
  kPercentuale = 4,
  kUnita = 5,
  kDescrizione = 6,
  kCodiceCapitolo = 9,
  kCodiceSuperCapitolo = 10,
  kTestoCapitolo = 11,
  kTestoSuperCapitolo = 12,
  kCampiRecord = 13,
};

// A level is added the first time its code is met with a text; later
// records with the same code carry its ID, a code never met with a text
// gives 0.
class Livelli {
 public:
  template <typename Aggiungi>
  int Id(const std::string& codice, const std::string& testo, Aggiungi aggiungi) {
    // Levels without a code are told apart by their texts.
    const std::string chiave = codice.empty() ? std::string(1, '\0') + testo : codice;
    auto trovato = ids_.find(chiave);
    if (trovato != ids_.end()) return trovato->second;
    if (testo.empty()) return 0;
    int id = aggiungi(codice, testo);
    ids_.emplace(chiave, id);
    return id;
  }

 private:
  std::unordered_map<std::string, int> ids_;
};

std::string Unisci(const std::vector<std::string>& campi) {
  std::string s;
  for (const std::string& c : campi)
    if (!TrimTesto(c).empty()) s += (s.empty() ? "" : " ") + TrimTesto(c);
  return s;
}

}  // namespace

void LeggiPrezzarioBresciaProv2011(const OpzioniBresciaProv2011&, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  Livelli superCapitoli, capitoli;
  std::vector<std::string> campi;
  long righe = 0;
  TRecEP& rec = exp.RecEP;

  for (;;) {
    ctx.ControllaAnnullamento();
    const long riga = righe + 1;
    if (!LeggiRecordCsv(file, ';', campi, righe)) break;
    const bool haNumero = std::any_of(campi.begin(), campi.end(),
                                      [](const std::string& f) { return NumeroItaliano(f).has_value(); });
    if (campi.size() <= kPrezzo) {
      // A line without the columns up to the price (a title, a date, a
      // blank line) holds no item; a number in it is named.
      if (haNumero)
        ctx.Avviso("La riga \"" + Unisci(campi) + "\" non \xE8 una voce del prezzario e non \xE8 stata scritta (" +
                   TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");
      continue;
    }
    // The heading row of the columns: no number in its price, no digit in
    // its code.
    if (!NumeroItaliano(campi[kPrezzo]) &&
        std::none_of(campi[kCodice].begin(), campi[kCodice].end(), [](char c) { return IsCifra(c); }))
      continue;
    // A record that lacks the level columns at its end is an item with what
    // it has; one that lacks more is not of this list's shape: named.
    if (campi.size() < kCodiceCapitolo) {
      ctx.Avviso("Il record \"" + Unisci(campi) + "\" ha " + std::to_string(campi.size()) + " campi invece dei " +
                 std::to_string(static_cast<size_t>(kCampiRecord)) + " attesi e non \xE8 stato scritto (" +
                 TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");
      continue;
    }
    if (campi.size() < kCampiRecord) campi.resize(kCampiRecord);

    exp.AzzeraRecord(0);
    rec.Tariffa = CodiceADueCaratteri(campi[kCodice]);
    rec.Articolo = campi[kArticolo];
    rec.DesEstesa = campi[kDescrizione];
    // The unit column is padded with runs of blanks and dots.
    rec.UnMisura = campi[kUnita];
    SostituisciTutto("       ", "", rec.UnMisura);
    SostituisciTutto("...", "", rec.UnMisura);

    const double prezzo = PrezzoItaliano(campi[kPrezzo], rec.Tariffa, Luogo{sorgente, "", riga, ""}, ctx);
    rec.Prezzo1 = ArrotondaComeFormato("0.2|0", prezzo);

    // A price of 0 ("0", "0,00", none) with a percentage is an item priced as a
    // share of other works. A zero percentage is none, with a comma or a
    // point.
    std::string percentuale = campi[kPercentuale];
    SostituisciTutto("\"", "", percentuale);
    const std::string percentualeTesto = TrimTesto(percentuale);
    const std::optional<double> percentualeNumero = NumeroItaliano(percentualeTesto);
    const bool percentualeZero = percentualeNumero && *percentualeNumero == 0;
    if (prezzo == 0 && !percentualeTesto.empty() && !percentualeZero) {
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
      rec.DesEstesa += " (Percentuale del " + percentuale + "%)";
    }

    // The super-chapter's code is the first part of its column ("A.1" is
    // super-chapter "A"), or the column whole when it has no "." ("B" is
    // "B", not no code, which would make every such super-chapter one);
    // the chapter's code is its column whole.
    const std::string colonnaSuper = TrimTesto(campi[kCodiceSuperCapitolo]);
    const size_t punto = colonnaSuper.find('.');
    const std::string codiceSuper = TrimTesto(colonnaSuper.substr(0, punto));
    rec.IDSpCap = superCapitoli.Id(codiceSuper, TrimTesto(campi[kTestoSuperCapitolo]),
                                   [&exp](const std::string& c, const std::string& t) {
                                     return exp.AggiungiSuperCapitolo(c, t, "");
                                   });
    rec.IDCap = capitoli.Id(TrimTesto(campi[kCodiceCapitolo]), TrimTesto(campi[kTestoCapitolo]),
                            [&exp](const std::string& c, const std::string& t) {
                              return exp.AggiungiCapitolo(c, t, "");
                            });
    rec.IDSbCap = 0;
    ScriviVoce(exp, ctx);
  }

  ChiudiLettura(exp, ctx, "Prezzario opere edili della Provincia di BRESCIA");
}

}  // namespace tarivox
