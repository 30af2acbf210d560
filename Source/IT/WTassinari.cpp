#include "IT/WTassinari.h"

#include <optional>

#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

std::string SenzaSpazi(std::string s) {
  SostituisciTutto(" ", "", s);
  return s;
}

// The unit column carries the currency of the prices: "L/" for lire,
// "Û/" for euro.
std::string Unita(std::string s) {
  SostituisciTutto("L/", "", s);
  SostituisciTutto("\xDB/", "", s);
  return TrimTesto(s);
}

// "1.250.000" -> 1250000, "12,50" -> 12.5; an empty price and "n.d." (no
// price given) are 0. Nothing for any other text that is no number.
std::optional<double> Prezzo(const std::string& campo) {
  std::string s = TrimTesto(campo);
  if (s.empty() || MinuscoloCp1252(s) == "n.d.") return 0.0;
  SostituisciTutto(".", "", s);
  SostituisciTutto(",", ".", s);
  long double v = 0;
  if (!TextToReal(s, v)) return std::nullopt;
  return static_cast<double>(v);
}

const std::string& Campo(const std::vector<std::string>& c, size_t n) {
  static const std::string vuoto;
  return n < c.size() ? c[n] : vuoto;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniTassinari() {
  return {{"\x8F", "\xE8"}, {"\x9D", "\xF9"}, {"\x88", "\xE0"}};
}

void LeggiPrezzarioTassinari(const OpzioniTassinari&, const std::vector<std::string>& files, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  if (files.empty()) throw TarivoxError("Non \xE8 stato scelto alcun file da convertire.", Didascalia::Errore);
  const ProprietarioExport* form = exp.FormConv;
  TRecEP& rec = exp.RecEP;
  std::int32_t idSpCap = 0, idCap = 0;
  std::vector<std::string> campi;
  for (const std::string& path : files) {
    TextFileReader f(path);
    ctx.ImpostaMassimo(ContaRighe(path));
    long riga = 0;
    while (!f.AtEnd()) {
      ctx.ControllaAnnullamento();
      LeggiRigaCampi(f, '\t', campi);
      ++riga;
      // A line without TAB, or without text, unit and first price, is no row.
      if (campi.size() < 2) continue;
      if (TrimTesto(Campo(campi, 1)).empty() && TrimTesto(Campo(campi, 2)).empty() &&
          TrimTesto(Campo(campi, 3)).empty())
        continue;
      // Every line starts afresh: a line with fewer prices has 0 for the
      // missing ones, never the line before's.
      exp.AzzeraRecord(0);
      rec.Tariffa = SenzaSpazi(campi[0]);
      const std::string testo = form ? form->PulisciTesto(campi[1]) : campi[1];
      rec.DesEstesa = testo;
      rec.DesRidotta = testo;
      rec.IDSpCap = idSpCap;
      rec.IDCap = idCap;
      rec.UnMisura = Unita(Campo(campi, 2));
      const size_t barra = rec.Tariffa.find('/');
      const std::string livello = rec.Tariffa.substr(barra == std::string::npos ? 0 : barra + 1, 5);
      // The prices of every row but a super-chapter's, which has none to give.
      double* prezzi[] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4, &rec.Prezzo5};
      for (size_t i = 0; i < 5 && livello != "00.00"; ++i) {
        const std::optional<double> prezzo = Prezzo(Campo(campi, 3 + i));
        if (!prezzo)
          throw TarivoxError("Il prezzo \"" + TrimTesto(Campo(campi, 3 + i)) + "\" della voce \"" +
                                 (rec.Tariffa.empty() ? "No_Tariffa" : rec.Tariffa) + "\" non \xE8 un numero valido.",
                             Didascalia::Errore, Luogo{path, "", riga, ""});
        *prezzi[i] = *prezzo;
      }

      if (livello == "00.00") {
        idSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
        idCap = 0;
        ctx.Avanza();
      } else if (rec.Tariffa.empty() && !TrimTesto(testo).empty() && rec.UnMisura.empty() && rec.Prezzo1 == 0) {
        idCap = exp.AggiungiCapitolo("", rec.DesRidotta, rec.DesEstesa);
        ctx.Avanza();
      } else {
        if (rec.Tariffa.empty()) rec.Tariffa = "No_Tariffa";
        ScriviVoce(exp, ctx);
      }
    }
  }
  ChiudiLettura(exp, ctx, "Prezzario Bollettino architetti TOSCANA - Ed. TASSINARI");
}

void LeggiRigaTassinari(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioTassinari(OpzioniTassinari{}, r.ParteSorgente(), exp, ctx);
}

}  // namespace tarivox
