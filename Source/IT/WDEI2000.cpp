#include "IT/WDEI2000.h"

#include <vector>

#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

// ASCII only, as the source's texts are compared byte by byte.
std::string Minuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Prices come as "L. 12.500", "euro 12,50", "min. € 10,00" or "max € 9,00".
std::string TestoPrezzo(std::string t) {
  SostituisciTutto("L.", "", t);
  t = Minuscolo(t);
  for (const char* marca : {"euro", "min. \x80", "min \x80", "max \x80", "\x80",
                            // A minimum or maximum price without a currency
                            // mark is still a price.
                            "min.", "max.", "min", "max"})
    SostituisciTutto(marca, "", t);
  SostituisciTutto(".", "", t);
  SostituisciTutto(",", ".", t);
  return TrimTesto(t);
}

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniDei2000() {
  // The list was typed on a system that put "Ý" where "Ø" (diameter) belongs.
  return {{"\xDD", "\xD8"}};
}

void LeggiPrezzarioDei2000(const OpzioniDei2000&, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));

  std::vector<std::string> campi;
  std::string capitolo;
  std::string codiceGruppo;
  std::string testoGruppo;
  TRecEP& rec = exp.RecEP;

  while (!file.AtEnd()) {
    ctx.ControllaAnnullamento();
    LeggiRigaCampi(file, '\t', campi);
    if (campi.size() == 1) continue;

    if (campi[0].find("CAP") != std::string::npos) {
      capitolo = campi[1];
      testoGruppo.clear();  // the group code stays: see the item rows below
      continue;
    }
    // A chapter title in capitals only is the publisher's section banner,
    // not a text worth repeating in every item.
    if (SenzaMinuscole(capitolo)) capitolo.clear();

    if (campi.size() < 3 && TrimTesto(campi[0]).size() == 6) {
      codiceGruppo = campi[0];
      testoGruppo = TrimTesto(capitolo + " " + campi[1]);
      continue;
    }

    std::string testo;
    if (!codiceGruppo.empty() && campi[0].find(codiceGruppo) != std::string::npos)
      testo = testoGruppo + " " + campi[1];
    else
      testo = capitolo + " " + campi[1];
    testo = TrimTesto(testo);

    std::string unita;
    std::string prezzo = "0";
    if (campi.size() > 3) {
      unita = TrimTesto(campi[2]);
      prezzo = campi[3];
    }
    prezzo = TestoPrezzo(prezzo);
    if (unita == "%") {
      testo += " (percentuale " + prezzo + "%)";
      prezzo = "0";
      unita.clear();
    }

    rec.Tariffa = campi[0];
    rec.DesEstesa = testo;
    rec.UnMisura = unita;
    rec.Prezzo1 = StrToFloatZero(prezzo);
    ScriviVoce(exp, ctx);
  }

  ChiudiLettura(exp, ctx, "Prezzario DEI");
}

void LeggiRigaDei2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioDei2000(OpzioniDei2000{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
