#include "IT/WDEI2000.h"

#include <algorithm>

#include <vector>

#include "IT/numeroitaliano.h"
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

// ASCII only, as the source's texts are compared byte by byte.
std::string Minuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Prices come as "L. 12.500", "euro 12,50", "min. € 10,00" or "max € 9,00":
// the number without its marks, for the Italian price routine.
std::string TestoPrezzo(std::string t) {
  SostituisciTutto("L.", "", t);
  t = Minuscolo(t);
  for (const char* marca : {"euro", "min. \x80", "min \x80", "max \x80", "\x80",
                            // A minimum or maximum price without a currency
                            // mark is still a price.
                            "min.", "max.", "min", "max"})
    SostituisciTutto(marca, "", t);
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
  long riga = 0;
  TRecEP& rec = exp.RecEP;

  // A group row heads the items whose code holds its code; one that no
  // such item follows is an item of its own (its code and text, no price).
  bool gruppoInAttesa = false;
  std::string testoGruppoInAttesa;
  auto scriviGruppo = [&] {
    if (!gruppoInAttesa) return;
    gruppoInAttesa = false;
    rec.Tariffa = codiceGruppo;
    rec.DesEstesa = testoGruppoInAttesa;
    rec.UnMisura.clear();
    rec.Prezzo1 = 0;
    ScriviVoce(exp, ctx);
  };

  // An item row waits for the lines after it: a line without a code that
  // follows an item still without price goes on with its text (and brings
  // the unit and the price the item lacks).
  struct Voce {
    bool attiva = false;
    std::string codice, testo, unita, prezzo;
    long riga = 0;
  } voce;
  auto scriviVoce = [&] {
    if (!voce.attiva) return;
    voce.attiva = false;
    // An empty price is 0; a text that is still no number once the marks
    // are gone is 0 and a warning that quotes it as the line has it.
    const std::string prezzo = TestoPrezzo(voce.prezzo);
    double valore = NumeroItaliano(prezzo).value_or(0);
    if (!prezzo.empty() && !NumeroItaliano(prezzo))
      valore = PrezzoItaliano(TrimTesto(voce.prezzo), voce.codice, Luogo{sorgente, "", voce.riga, ""}, ctx);
    std::string testo = voce.testo;
    std::string unita = voce.unita;
    if (unita == "%") {
      testo += " (percentuale " + (NumeroItaliano(prezzo) ? RealToText(valore) : prezzo) + "%)";
      valore = 0;
      unita.clear();
    }
    rec.Tariffa = voce.codice;
    rec.DesEstesa = testo;
    rec.UnMisura = unita;
    rec.Prezzo1 = valore;
    ScriviVoce(exp, ctx);
  };

  while (!file.AtEnd()) {
    ctx.ControllaAnnullamento();
    LeggiRigaCampi(file, '\t', campi);
    ++riga;
    // A line of blanks and TABs is nothing.
    if (std::all_of(campi.begin(), campi.end(), [](const std::string& c) { return TrimTesto(c).empty(); })) continue;
    if (campi.size() == 1) {
      // A line that is only a code of the list ("D01001": a capital, two
      // digits, then letters and digits, six to eight in all) is a record
      // with an empty text; any other one-field line is a title.
      const std::string solo = TrimTesto(campi[0]);
      auto cifra = [](char c) { return c >= '0' && c <= '9'; };
      auto alfanumerico = [&](char c) { return cifra(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
      const bool codice = solo.size() >= 6 && solo.size() <= 8 && solo[0] >= 'A' && solo[0] <= 'Z' && cifra(solo[1]) &&
                          cifra(solo[2]) && std::all_of(solo.begin(), solo.end(), alfanumerico);
      if (!codice) continue;
      campi = {solo, ""};
    }

    if (TrimTesto(campi[0]).empty() && voce.attiva && !TrimTesto(voce.codice).empty() &&
        TrimTesto(voce.prezzo).empty()) {
      voce.testo = TrimTesto(voce.testo + " " + TrimTesto(campi[1]));
      if (campi.size() > 2 && !TrimTesto(campi[2]).empty()) voce.unita = TrimTesto(campi[2]);
      if (campi.size() > 3 && !TrimTesto(campi[3]).empty()) {
        voce.prezzo = campi[3];
        voce.riga = riga;
      }
      continue;
    }
    scriviVoce();

    // A chapter row holds no unit and no price: a priced row whose code
    // holds "CAP" is an item.
    const bool conPrezzo = campi.size() > 3 && !TrimTesto(campi[3]).empty();
    if (campi[0].find("CAP") != std::string::npos && !conPrezzo) {
      scriviGruppo();
      capitolo = campi[1];
      testoGruppo.clear();  // the group code stays: see the item rows below
      continue;
    }
    // A chapter title in capitals only is the publisher's section banner,
    // not a text worth repeating in every item.
    if (SenzaMinuscole(capitolo)) capitolo.clear();

    if (campi.size() < 3 && TrimTesto(campi[0]).size() == 6) {
      scriviGruppo();
      codiceGruppo = campi[0];
      testoGruppo = TrimTesto(capitolo + " " + campi[1]);
      gruppoInAttesa = true;
      testoGruppoInAttesa = testoGruppo;
      continue;
    }
    if (gruppoInAttesa && campi[0].find(codiceGruppo) != std::string::npos) gruppoInAttesa = false;
    scriviGruppo();

    std::string testo;
    if (!codiceGruppo.empty() && campi[0].find(codiceGruppo) != std::string::npos)
      testo = testoGruppo + " " + campi[1];
    else
      testo = capitolo + " " + campi[1];
    testo = TrimTesto(testo);

    if (TrimTesto(campi[0]).empty())
      ctx.Avviso("La riga senza codice \"" + TrimTesto(campi[1]) +
                 "\" \xE8 scritta come voce senza codice. (" + TestoLuogo(Luogo{sorgente, "", riga, ""}) + ")");
    // A line of three fields has its unit and no price (a price column
    // left out, not the unit with it).
    voce.attiva = true;
    voce.codice = campi[0];
    voce.testo = testo;
    voce.unita = campi.size() > 2 ? TrimTesto(campi[2]) : std::string();
    voce.prezzo = campi.size() > 3 ? campi[3] : std::string();
    voce.riga = riga;
  }

  scriviVoce();
  scriviGruppo();
  ChiudiLettura(exp, ctx, "Prezzario DEI");
}

}  // namespace tarivox
