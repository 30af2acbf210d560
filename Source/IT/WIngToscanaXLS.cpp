#include "IT/WIngToscanaXLS.h"

#include <algorithm>
#include <array>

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


std::vector<std::pair<std::string, int>> Province(const xls::Worksheet& foglio) {
  std::vector<std::pair<std::string, int>> out;
  for (int c = 4; c <= 14; ++c) {
    const std::string t = foglio.Text(1, c);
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
  for (int r = 2; r <= limite; ++r) {
    ctx.ControllaAnnullamento();
    const std::string codice = foglio.Text(r, 1);
    const std::string testo = foglio.Text(r, 2);
    const std::string unitaLetta = foglio.Text(r, 3);
    bool piena = false;
    for (int c : {1, 2, 4, 5, 6, 7, 8}) piena = piena || !TrimTesto(foglio.Text(r, c)).empty();
    if (!piena) continue;
    std::vector<std::string> parti;
    DividiStringa(codice, ".", parti);
    parti.resize(std::max<size_t>(parti.size(), 4));
    const std::string unita = TogliSpazi(unitaLetta);
    const bool livello = unita.empty() && parti[3] == "000";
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
      double* prezzi[] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4, &rec.Prezzo5};
      for (int k = 0; k < 5; ++k) {
        *prezzi[k] = 0;
        if (colonne[size_t(k)] == 0) continue;
        std::string p = foglio.Text(r, colonne[size_t(k)]);
        if (TrimTesto(p).empty()) p = "0";
        if (!IsNumero(p) || p.find(',') != std::string::npos)
          throw TarivoxError("Il prezzo \"" + p + "\" della voce \"" + codice + "\" non \xE8 un numero valido.",
                             Didascalia::Errore, Luogo{sorgente, foglio.Name(), r, foglio.Text(1, colonne[size_t(k)])});
        *prezzi[k] = static_cast<double>(StrToFloatZero(p));
      }
      if (unita == "%") {
        rec.DesEstesa += " ( Percentuale " + RealToText(rec.Prezzo1) + " %" + " )";
        rec.UnMisura.clear();
        for (double* p : prezzi) *p = 0;
      }
      ScriviVoce(exp, ctx);
    }
  }
  ChiudiLettura(exp, ctx, "Prezzario Bollettino Ingegneri della TOSCANA");
}

void LeggiRigaIngToscanaXLS(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioIngToscanaXLS(OpzioniIngToscanaXLS{r.Lista("province")}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
