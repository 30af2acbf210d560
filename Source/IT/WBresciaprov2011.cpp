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

// How a quote inside a quoted field is read. The list writes the quotes of
// its texts as they stand (the inch mark of 'tubo 3/4"'), so a quote ends a
// field only where a field can end:
// - Larga: before the separator or the line's end, blanks between allowed;
// - Stretta: only before ";" followed by the next field's quote, by another
//   ";" or by the line's end, and at the line's end only in the record's
//   last field. This is the reading of the list's own layout, tried on a
//   record that the wide one could not fit into its columns: a text that
//   holds '";' ('tubo 1/2";3/4" misto'), a broken text whose middle line
//   holds quotes and ";".
enum class Chiusura { Larga, Stretta };

struct RecordLetto {
  std::vector<std::string> campi;
  size_t righe = 0;  // the lines it took
};

// Whether the quote at `j` of `linea` closes the field that would be the
// `campo`-th of its record. `seconda`: the quote follows another quote; in
// the wide reading a pair at the line's end is one quote of the text and
// the field goes on in the next line.
bool ChiudeCampo(const std::string& linea, size_t j, size_t campo, Chiusura modo, bool seconda) {
  if (modo == Chiusura::Larga) {
    size_t k = j + 1;
    while (k < linea.size() && linea[k] == ' ') ++k;
    return k == linea.size() ? !seconda : linea[k] == ';';
  }
  auto soloBianchi = [&linea](size_t k) { return linea.find_first_not_of(' ', k) == std::string::npos; };
  if (soloBianchi(j + 1)) return campo + 1 >= kCampiRecord;
  return linea[j + 1] == ';' && (soloBianchi(j + 2) || linea[j + 2] == '"' || linea[j + 2] == ';');
}

// Reads the record that begins at line `inizio`: fields separated by ";", a
// field that begins with a quote (blanks before it aside) goes on up to the
// quote that closes it, over line breaks (each one blank); a doubled quote
// inside it is one quote.
RecordLetto LeggiRecord(const std::vector<std::string>& righe, size_t inizio, Chiusura modo) {
  RecordLetto r;
  std::string campo;
  bool virgolette = false;
  bool inizioCampo = true;  // the field so far is only blanks
  size_t n = inizio;
  for (;;) {
    const std::string& linea = righe[n++];
    for (size_t i = 0; i < linea.size(); ++i) {
      const char c = linea[i];
      if (virgolette) {
        if (c != '"') {
          campo.push_back(c);
        } else if (i + 1 < linea.size() && linea[i + 1] == '"') {
          // A pair is one quote; when its second closes the field, the first
          // was a quote of the text ('"tubo 3/4"";').
          campo.push_back('"');
          ++i;
          if (ChiudeCampo(linea, i, r.campi.size(), modo, true)) virgolette = false;
        } else if (ChiudeCampo(linea, i, r.campi.size(), modo, false)) {
          virgolette = false;
        } else {
          campo.push_back(c);
        }
      } else if (c == ';') {
        r.campi.push_back(std::move(campo));
        campo.clear();
        inizioCampo = true;
      } else if (c == '"' && inizioCampo) {
        virgolette = true;
        inizioCampo = false;
      } else {
        campo.push_back(c);
        if (c != ' ') inizioCampo = false;
      }
    }
    if (!virgolette || n == righe.size()) break;
    campo.push_back(' ');
  }
  r.campi.push_back(std::move(campo));
  r.righe = n - inizio;
  return r;
}

// Fields past the record's columns that hold something (a trailing ";" or
// an empty field after the last column holds nothing).
bool CampiInPiu(const std::vector<std::string>& campi) {
  return std::any_of(campi.begin() + std::min(campi.size(), static_cast<size_t>(kCampiRecord)), campi.end(),
                     [](const std::string& f) { return !TrimTesto(f).empty(); });
}

}  // namespace

void LeggiPrezzarioBresciaProv2011(const OpzioniBresciaProv2011&, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx) {
  // The lines are kept, so that a record can be read again another way.
  std::vector<std::string> righe;
  {
    TextFileReader file(sorgente);
    for (std::string linea; file.ReadLine(linea);) righe.push_back(std::move(linea));
  }
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  Livelli superCapitoli, capitoli;
  TRecEP& rec = exp.RecEP;

  for (size_t prossima = 0; prossima < righe.size();) {
    ctx.ControllaAnnullamento();
    const long riga = static_cast<long>(prossima) + 1;
    RecordLetto letto = LeggiRecord(righe, prossima, Chiusura::Larga);
    // A record over several lines that came out short, or one with more
    // fields than the columns: its quotes are read again the strict way,
    // which is kept only when it gives the columns exactly.
    if (CampiInPiu(letto.campi) || (letto.righe > 1 && letto.campi.size() < kCampiRecord)) {
      RecordLetto stretto = LeggiRecord(righe, prossima, Chiusura::Stretta);
      if (stretto.campi.size() >= kCampiRecord && !CampiInPiu(stretto.campi)) letto = std::move(stretto);
    }
    // A record that stops at its description, the next line holding the
    // rest of the description and the columns after it: broken by a line
    // end inside the text. A quote that closed the first half at the line's
    // end was a quote of the text (an inch mark) when the second half ends
    // with the quote that closes the field.
    if (letto.campi.size() == kDescrizione + 1 && prossima + letto.righe < righe.size()) {
      RecordLetto resto = LeggiRecord(righe, prossima + letto.righe, Chiusura::Larga);
      const std::string& fine = righe[prossima + letto.righe - 1];
      if (resto.campi.size() == kCampiRecord - kDescrizione && !CampiInPiu(resto.campi) &&
          std::none_of(resto.campi[0].begin(), resto.campi[0].end(), [](char c) { return c == ';'; })) {
        std::string secondo = TrimTesto(resto.campi[0]);
        std::string& primo = letto.campi[kDescrizione];
        const bool pollice = !secondo.empty() && secondo.back() == '"' && !fine.empty() && fine.back() == '"';
        if (pollice) {
          primo += '"';
          secondo.pop_back();
        }
        primo = TrimTesto(primo) + " " + TrimTesto(secondo);
        letto.campi.insert(letto.campi.end(), resto.campi.begin() + 1, resto.campi.end());
        letto.righe += resto.righe;
      }
    }
    prossima += letto.righe;
    std::vector<std::string>& campi = letto.campi;
    const bool haNumero = std::any_of(campi.begin(), campi.end(),
                                      [](const std::string& f) { return NumeroItaliano(f).has_value(); });
    if (campi.size() <= kPrezzo) {
      // A line without the columns up to the price (a title, a date, a
      // blank line) holds no item; a number in it is named.
      if (haNumero)
        ctx.Avviso("La riga \"" + UnisciCampi(campi) + "\" non \xE8 una voce del prezzario e non \xE8 stata scritta (" +
                   TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");
      continue;
    }
    // The heading row of the columns: no number in its price, no digit in
    // its code.
    if (!NumeroItaliano(campi[kPrezzo]) &&
        std::none_of(campi[kCodice].begin(), campi[kCodice].end(), [](char c) { return IsCifra(c); }))
      continue;
    // A record not written for the number of its fields: named.
    auto CampiSbagliati = [&] {
      ctx.Avviso("Il record \"" + UnisciCampi(campi) + "\" ha " + std::to_string(campi.size()) + " campi invece dei " +
                 std::to_string(static_cast<size_t>(kCampiRecord)) + " attesi e non \xE8 stato scritto (" +
                 TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");
    };
    // A record that lacks the level columns at its end is an item with what
    // it has; one that lacks more is not of this list's shape: named.
    if (campi.size() < kCodiceCapitolo) {
      CampiSbagliati();
      continue;
    }
    // One with more fields than the columns, read either way: when its
    // columns hold the item's chapter where the chapter stands (a note after
    // the last column), the item they give, what stands past them named;
    // otherwise a text holds a separator and the columns are shifted: named,
    // not written, its levels would come from the wrong columns.
    if (CampiInPiu(campi)) {
      const std::string capitolo = TrimTesto(campi[kCodiceCapitolo]);
      if (capitolo.empty() || TrimTesto(campi[kCodice]).rfind(capitolo, 0) != 0) {
        while (campi.size() > kCampiRecord && TrimTesto(campi.back()).empty()) campi.pop_back();
        CampiSbagliati();
        continue;
      }
      ctx.Avviso("Il testo \"" + UnisciCampi(campi, kCampiRecord) + "\" dopo l'ultima colonna del record \"" +
                 TrimTesto(campi[kCodice]) + "\" non \xE8 stato scritto (" + TestoLuogo(Luogo{sorgente, "", riga, ""}) +
                 ")");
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
