#include "IT/WIngToscanaXLS.h"

#include <algorithm>
#include <array>

#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

const char* const kNessunaProvinciaIngToscana =
    "Aggiungere almeno un provincia nella lista \"Province da importare\"";

namespace {


// The columns' heading: the first row whose fourth cell names a province
// (a text that is no price); the rows above it (a title) hold no item. The
// first row when none does.
int RigaIntestazione(const xls::Worksheet& foglio) {
  for (int r = 1; r <= foglio.LastRow(); ++r) {
    const std::string t = TrimTesto(foglio.Text(r, 4));
    if (!t.empty() && foglio.Kind(r, 4) != xls::CellKind::Number && !NumeroItaliano(t)) return r;
    // A row with a code is an item: no heading below it.
    if (!TrimTesto(foglio.Text(r, 1)).empty() && !TrimTesto(foglio.Text(r, 3)).empty()) break;
  }
  return 1;
}

std::vector<std::pair<std::string, int>> Province(const xls::Worksheet& foglio) {
  std::vector<std::pair<std::string, int>> out;
  const int intestazione = RigaIntestazione(foglio);
  for (int c = 4; c <= 14; ++c) {
    const std::string t = foglio.Text(intestazione, c);
    if (TrimTesto(t).empty()) break;
    out.emplace_back(t, c);
  }
  return out;
}

// The chosen provinces as price columns 1 to 5 (0: no price).
std::array<int, 5> ColonnePrezzi(const xls::Worksheet& foglio, const std::vector<std::string>& scelte) {
  if (scelte.empty())
    throw TarivoxError(kNessunaProvinciaIngToscana, Didascalia::Informazione).Proprio(mb::ICONINFORMATION);
  std::vector<std::string> distinte;
  for (const std::string& p : scelte) {
    const std::string m = MaiuscoloCp1252(TrimTesto(p));
    if (std::find(distinte.begin(), distinte.end(), m) == distinte.end()) distinte.push_back(m);
  }
  if (distinte.size() > 5)
    throw TarivoxError(
        "Aggiungere in \"Province da importare\" la provincia o le province (max 5) di cui si vogliono importare i "
        "prezzi. In Calcora i prezzi verranno inseriti nell'ordine riportato nella lista da \"Prezzo1\" a "
        "\"Prezzo5\".",
        Didascalia::Informazione)
        .Proprio(mb::ICONINFORMATION);
  const auto province = Province(foglio);
  std::array<int, 5> colonne{};
  size_t n = 0;
  for (size_t k = 0; k < scelte.size(); ++k) {
    const std::string cercata = MaiuscoloCp1252(TrimTesto(scelte[k]));
    auto it = std::find_if(province.begin(), province.end(),
                           [&](const auto& p) { return MaiuscoloCp1252(TrimTesto(p.first)) == cercata; });
    if (it == province.end())
      throw TarivoxError("La provincia \"" + scelte[k] + "\" non \xE8 tra le \"Province disponibili\" del foglio.",
                         Didascalia::Attenzione)
          .Proprio(mb::ICONWARNING);
    // A province given twice is one province: its column gives one price.
    if (std::find(colonne.begin(), colonne.begin() + n, it->second) != colonne.begin() + n) continue;
    colonne[n++] = it->second;
  }
  return colonne;
}

// A level's short text: the text up to its first lower-case letter.
std::string TestoBreve(const std::string& testo) {
  size_t i = 0;
  while (i < testo.size() && !(testo[i] >= 'a' && testo[i] <= 'z')) ++i;
  return testo.substr(0, i);
}

}  // namespace

std::vector<std::pair<std::string, int>> ProvinceIngToscanaXLS(const std::string& sorgente) {
  xls::Workbook libro = xls::Workbook::Open(sorgente);
  return Province(libro.ActiveSheet());
}

void LeggiPrezzarioIngToscanaXLS(const OpzioniIngToscanaXLS& opzioni, const std::string& sorgente,
                                 TExportLivelli& exp, ContestoConversione& ctx) {
  xls::Workbook libro = xls::Workbook::Open(sorgente);
  const xls::Worksheet& foglio = libro.ActiveSheet();
  const std::array<int, 5> colonne = ColonnePrezzi(foglio, opzioni.province);
  ctx.ControllaAnnullamento();
  // Every row up to the sheet's last used one: empty rows are passed over,
  // however many follow each other, so no item after a gap is lost.
  const int limite = foglio.LastRow();
  ctx.ImpostaMassimo(std::max(1, foglio.LastRow() - 1));
  TRecEP& rec = exp.RecEP;
  std::string codiceGruppo, testoGruppo;
  double* prezzi[] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4, &rec.Prezzo5};
  // An item is written when the next row with a code comes (or the sheet
  // ends): rows without a code after it continue its text.
  bool inSospeso = false;
  std::string unitaSospesa;  // the pending item's unit, blanks removed
  auto scrivi = [&] {
    if (!inSospeso) return;
    inSospeso = false;
    if (unitaSospesa == "%") {
      rec.DesEstesa += " ( Percentuale " + RealToText(rec.Prezzo1) + " %" + " )";
      rec.UnMisura.clear();
      for (double* p : prezzi) *p = 0;
    }
    ScriviVoce(exp, ctx);
  };
  // The chosen price cells of a row: a number cell by its value, a text by
  // the one Italian price routine (0 and a warning when it is no number).
  auto leggiPrezzi = [&](int r, const std::string& codice, double (&valori)[5]) {
    bool qualcuno = false;
    for (int k = 0; k < 5; ++k) {
      valori[k] = 0;
      const int c = colonne[size_t(k)];
      if (c == 0) continue;
      if (foglio.Kind(r, c) == xls::CellKind::Number) {
        valori[k] = foglio.Number(r, c);
        qualcuno = true;
        continue;
      }
      const std::string p = TrimTesto(foglio.Text(r, c));
      if (p.empty()) continue;
      qualcuno = true;
      valori[k] = PrezzoItaliano(p, codice, Luogo{sorgente, foglio.Name(), r, foglio.Text(1, c)}, ctx);
    }
    return qualcuno;
  };
  auto haPrezzi = [&](int r) {
    for (int c : colonne)
      if (c != 0 && !TrimTesto(foglio.Text(r, c)).empty()) return true;
    return false;
  };
  for (int r = RigaIntestazione(foglio) + 1; r <= limite; ++r) {
    ctx.ControllaAnnullamento();
    const std::string codice = foglio.Text(r, 1);
    const std::string testo = foglio.Text(r, 2);
    const std::string unitaLetta = foglio.Text(r, 3);
    bool piena = false;
    for (int c : {1, 2, 4, 5, 6, 7, 8}) piena = piena || !TrimTesto(foglio.Text(r, c)).empty();
    if (!piena) continue;
    if (TrimTesto(codice).empty()) {
      // A row without a code continues the item before it: its text joins
      // the item's, its prices and unit fill those the item lacks.
      if (inSospeso) {
        if (!TrimTesto(testo).empty()) rec.DesEstesa += " " + TrimTesto(testo);
        if (haPrezzi(r)) {
          bool vuoti = true;
          for (double* p : prezzi) vuoti = vuoti && *p == 0;
          if (vuoti) {
            double valori[5];
            leggiPrezzi(r, rec.Tariffa, valori);
            for (int k = 0; k < 5; ++k) *prezzi[k] = valori[k];
            if (TrimTesto(rec.UnMisura).empty()) {
              rec.UnMisura = unitaLetta;
              unitaSospesa = TogliSpazi(unitaLetta);
            }
          } else {
            ctx.Avviso("La riga senza codice dopo la voce \"" + rec.Tariffa +
                       "\" ha prezzi propri: il testo \xE8 unito a quello della voce, i prezzi non sono scritti. (" +
                       TestoLuogo(Luogo{sorgente, foglio.Name(), r, ""}) + ")");
          }
        }
      } else if (haPrezzi(r)) {
        // Before any item, or after a level: no item to take its prices.
        ctx.Avviso("La riga senza codice \"" + TrimTesto(testo) +
                   "\" ha un prezzo ma non segue nessuna voce: non \xE8 scritta. (" +
                   TestoLuogo(Luogo{sorgente, foglio.Name(), r, ""}) + ")");
      }
      continue;
    }
    scrivi();
    std::vector<std::string> parti;
    DividiStringa(codice, ".", parti);
    parti.resize(std::max<size_t>(parti.size(), 4));
    const std::string unita = TogliSpazi(unitaLetta);
    const bool livello = unita.empty() && parti[3] == "000";
    // A level row holds no price: one that does is named, its price would be
    // lost in silence.
    if (livello && haPrezzi(r))
      ctx.Avviso("La riga del livello \"" + codice + "\" ha un prezzo: \xE8 letta come livello e il prezzo non \xE8 "
                 "scritto. (" + TestoLuogo(Luogo{sorgente, foglio.Name(), r, ""}) + ")");
    // A level's code on a row with a unit of its own: the level is opened
    // and the row is an item too, so that the items below it sit under it
    // (they once went to the level before).
    const bool livelloConDati = !livello && parti[3] == "000";
    if (livelloConDati && parti[1] == "00" && parti[2] == "000") {
      rec.IDSpCap = exp.AggiungiSuperCapitolo(codice, TestoBreve(testo), testo);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
      codiceGruppo.clear();
      testoGruppo.clear();
    } else if (livelloConDati && parti[2] == "000") {
      rec.IDCap = exp.AggiungiCapitolo(codice, TestoBreve(testo), testo);
      rec.IDSbCap = 0;
      codiceGruppo.clear();
      testoGruppo.clear();
    } else if (livelloConDati && parti[1] != "00") {
      rec.IDSbCap = exp.AggiungiSubCapitolo(codice, TestoBreve(testo), testo);
      codiceGruppo.clear();
      testoGruppo.clear();
    }
    if (livello && parti[1] == "00" && parti[2] == "000") {
      rec.IDSpCap = exp.AggiungiSuperCapitolo(codice, TestoBreve(testo), testo);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
      codiceGruppo.clear();
      testoGruppo.clear();
    } else if (livello && parti[2] == "000") {
      rec.IDCap = exp.AggiungiCapitolo(codice, TestoBreve(testo), testo);
      rec.IDSbCap = 0;
      codiceGruppo.clear();
      testoGruppo.clear();
    } else if (livello && parti[1] != "00" && (testo.empty() || testo.back() != ':')) {
      rec.IDSbCap = exp.AggiungiSubCapitolo(codice, TestoBreve(testo), testo);
      codiceGruppo.clear();
      testoGruppo.clear();
    } else if (livello && parti[1] != "00") {
      // A group heading: its text leads the items whose code extends it.
      codiceGruppo = parti[0] + "." + parti[1] + "." + parti[2];
      testoGruppo = testo;
    } else {
      rec.Tariffa = codice;
      rec.DesEstesa = !codiceGruppo.empty() && codice.find(codiceGruppo) != std::string::npos
                          ? testoGruppo + " " + testo
                          : testo;
      rec.UnMisura = unitaLetta;
      double valori[5];
      leggiPrezzi(r, codice, valori);
      for (int k = 0; k < 5; ++k) *prezzi[k] = valori[k];
      unitaSospesa = unita;
      inSospeso = true;
    }
  }
  scrivi();
  ChiudiLettura(exp, ctx, "Prezzario Bollettino Ingegneri della TOSCANA");
}

void LeggiRigaIngToscanaXLS(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioIngToscanaXLS(OpzioniIngToscanaXLS{r.Lista("province")}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
