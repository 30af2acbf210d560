#include "IT/WTassinari.h"

#include <optional>

#include "IT/numeroitaliano.h"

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
      // A line without TAB (a title), or with nothing but blanks, is no row.
      if (campi.size() < 2) continue;
      bool vuota = true;
      for (const std::string& c : campi) vuota = vuota && TrimTesto(c).empty();
      if (vuota) continue;
      bool senzaPrezzi = true;
      for (size_t i = 3; i < 8; ++i) senzaPrezzi = senzaPrezzi && TrimTesto(Campo(campi, i)).empty();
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
      // The prices of every row but a super-chapter's, which has none to
      // give: one given there is named.
      const std::string voce = rec.Tariffa.empty() ? "No_Tariffa" : rec.Tariffa;
      double* prezzi[] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4, &rec.Prezzo5};
      for (size_t i = 0; i < 5; ++i) {
        const std::string prezzo = TrimTesto(Campo(campi, 3 + i));
        if (livello != "00.00")
          *prezzi[i] = PrezzoItaliano(prezzo, voce, Luogo{path, "", riga, ""}, ctx);
        else if (!prezzo.empty())
          ctx.Avviso("Il prezzo \"" + prezzo + "\" del capitolo \"" + rec.Tariffa +
                     "\" non \xE8 stato scritto (" + TestoLuogo(Luogo{path, "", riga, ""}) + ")");
      }
      // Text after the fifth price has no column.
      for (size_t i = 8; i < campi.size(); ++i)
        if (!TrimTesto(campi[i]).empty())
          ctx.Avviso("Il testo \"" + TrimTesto(campi[i]) + "\" dopo il quinto prezzo della voce \"" + voce +
                     "\" non \xE8 stato scritto (" + TestoLuogo(Luogo{path, "", riga, ""}) + ")");

      if (livello == "00.00") {
        idSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
        idCap = 0;
        ctx.Avanza();
      } else if (rec.Tariffa.empty() && !TrimTesto(testo).empty() && rec.UnMisura.empty() && senzaPrezzi) {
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
