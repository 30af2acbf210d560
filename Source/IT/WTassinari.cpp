#include "IT/WTassinari.h"

#include <algorithm>
#include <optional>

#include "IT/numeroitaliano.h"

#include "Platform/realtext.h"
#include "Platform/messagesink.h"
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

// A first field that is a text, not a code, on a line whose text column is
// empty: no digit in it, or words in lower case ("riga due", "tubo da 20 mm"
// go on with the line before; a code may hold a stray blank, "12 .3/01.07").
// Beside a text of the line's own it is the code, whatever it holds ("NP",
// "1/01.01 bis").
bool TestoNonCodice(const std::string& campo, const std::string& testo) {
  const std::string t = TrimTesto(campo);
  if (t.empty() || !TrimTesto(testo).empty()) return false;
  const bool minuscole = std::any_of(t.begin(), t.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return t.find_first_of("0123456789") == std::string::npos || (minuscole && t.find(' ') != std::string::npos);
}

// A price cell empty or holding a written nought ("0", "0,00").
bool PrezzoNullo(const std::string& cella) {
  const std::string t = TrimTesto(cella);
  if (t.empty()) return true;
  const std::optional<double> v = NumeroItaliano(t);
  return v && *v == 0;
}

bool SenzaPrezzi(const TRecEP& r) {
  return r.Prezzo1 == 0 && r.Prezzo2 == 0 && r.Prezzo3 == 0 && r.Prezzo4 == 0 && r.Prezzo5 == 0;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniTassinari() {
  return {{"\x8F", "\xE8"}, {"\x9D", "\xF9"}, {"\x88", "\xE0"}};
}

void LeggiPrezzarioTassinari(const OpzioniTassinari&, const std::vector<std::string>& files, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  if (files.empty()) throw TarivoxError("Non \xE8 stato scelto alcun file da convertire.", Didascalia::Errore)
                         .Proprio(mb::ICONERROR);
  const ProprietarioExport* form = exp.FormConv;
  TRecEP& rec = exp.RecEP;
  std::int32_t idSpCap = 0, idCap = 0;
  std::vector<std::string> campi;
  // An item is written once the next line has shown whether it goes on
  // with the item's text (a description over several lines, its unit and
  // prices on the last one).
  std::optional<TRecEP> inSospeso;
  auto Scrivi = [&] {
    if (!inSospeso) return;
    rec = *inSospeso;
    inSospeso.reset();
    ScriviVoce(exp, ctx);
  };
  // Headings (a text alone in the text column) read while an item waits for
  // its unit and price: the line that gives them makes them lines of the
  // item's description; any other line makes them chapters, after the item.
  // Lines without TAB read meanwhile go with them: text of the item, or
  // titles passed over.
  struct Intestazione {
    std::string testo;
    bool capitolo;
  };
  std::vector<Intestazione> intestazioni;
  auto Aggiungi = [](TRecEP& v, const std::string& testo) {
    if (TrimTesto(testo).empty()) return;
    v.DesEstesa = TrimTesto(v.DesEstesa + " " + testo);
    v.DesRidotta = TrimTesto(v.DesRidotta + " " + testo);
  };
  auto Risolvi = [&](bool descrizione) {
    if (intestazioni.empty()) return;
    if (descrizione) {
      for (const Intestazione& t : intestazioni) Aggiungi(*inSospeso, t.testo);
    } else {
      Scrivi();
      for (const Intestazione& t : intestazioni)
        if (t.capitolo) idCap = exp.AggiungiCapitolo("", t.testo, t.testo);
    }
    intestazioni.clear();
  };
  for (const std::string& path : files) {
    TextFileReader f(path);
    ctx.ImpostaMassimo(ContaRighe(path));
    long riga = 0;
    while (!f.AtEnd()) {
      ctx.ControllaAnnullamento();
      LeggiRigaCampi(f, '\t', campi);
      ++riga;
      // A line without TAB (a title), or with nothing but blanks, is no row.
      if (campi.size() < 2) {
        const bool attende = inSospeso && inSospeso->UnMisura.empty() && SenzaPrezzi(*inSospeso);
        if (attende && !campi.empty() && !TrimTesto(campi[0]).empty())
          intestazioni.push_back({form ? form->PulisciTesto(campi[0]) : campi[0], false});
        continue;
      }
      bool vuota = true;
      for (const std::string& c : campi) vuota = vuota && TrimTesto(c).empty();
      if (vuota) continue;
      bool senzaPrezzi = true, prezziNulli = true;
      for (size_t i = 3; i < 8; ++i) {
        senzaPrezzi = senzaPrezzi && TrimTesto(Campo(campi, i)).empty();
        prezziNulli = prezziNulli && PrezzoNullo(Campo(campi, i));
      }
      const bool testoInCodice = TestoNonCodice(campi[0], Campo(campi, 1));
      const bool senzaCodice = TrimTesto(campi[0]).empty();
      const bool senzaUnita = Unita(Campo(campi, 2)).empty();
      // A line that goes on with the item before: a text where the code
      // stands, or no code after an item that has neither unit nor price
      // yet, this line giving them.
      const bool attende = inSospeso && inSospeso->UnMisura.empty() && SenzaPrezzi(*inSospeso);
      const bool seguito = inSospeso && (testoInCodice ? senzaPrezzi || SenzaPrezzi(*inSospeso)
                                                       : senzaCodice && attende && (!prezziNulli || !senzaUnita));
      const bool intestazione = senzaCodice && !TrimTesto(Campo(campi, 1)).empty() && senzaUnita && prezziNulli;
      if (attende && intestazione) {
        intestazioni.push_back({form ? form->PulisciTesto(campi[1]) : campi[1], true});
        ctx.Avanza();
        continue;
      }
      Risolvi(seguito);
      // Every line starts afresh: a line with fewer prices has 0 for the
      // missing ones, never the line before's.
      if (!seguito) Scrivi();
      exp.AzzeraRecord(0);
      rec.Tariffa = testoInCodice ? "" : SenzaSpazi(campi[0]);
      const std::string testo = TrimTesto((testoInCodice ? TrimTesto(campi[0]) + " " : std::string()) +
                                          (form ? form->PulisciTesto(campi[1]) : campi[1]));
      if (seguito) rec.Tariffa = inSospeso->Tariffa;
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

      if (seguito) {
        TRecEP& v = *inSospeso;
        Aggiungi(v, testo);
        if (v.UnMisura.empty()) v.UnMisura = rec.UnMisura;
        if (SenzaPrezzi(v)) {
          v.Prezzo1 = rec.Prezzo1;
          v.Prezzo2 = rec.Prezzo2;
          v.Prezzo3 = rec.Prezzo3;
          v.Prezzo4 = rec.Prezzo4;
          v.Prezzo5 = rec.Prezzo5;
        }
        ctx.Avanza();
        continue;
      }
      if (livello == "00.00") {
        idSpCap = exp.AggiungiSuperCapitolo(rec.Tariffa, rec.DesRidotta, rec.DesEstesa);
        idCap = 0;
        ctx.Avanza();
      } else if (rec.Tariffa.empty() && !TrimTesto(testo).empty() && rec.UnMisura.empty() && prezziNulli) {
        idCap = exp.AggiungiCapitolo("", rec.DesRidotta, rec.DesEstesa);
        ctx.Avanza();
      } else {
        if (rec.Tariffa.empty()) rec.Tariffa = "No_Tariffa";
        inSospeso = rec;
      }
    }
  }
  Risolvi(false);
  Scrivi();
  ChiudiLettura(exp, ctx, "Prezzario Bollettino architetti TOSCANA - Ed. TASSINARI");
}

void LeggiRigaTassinari(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioTassinari(OpzioniTassinari{}, r.ParteSorgente(), exp, ctx);
}

}  // namespace tarivox
