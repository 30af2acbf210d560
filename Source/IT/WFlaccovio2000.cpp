#include "IT/WFlaccovio2000.h"

#include <vector>

#include "IT/numeroitaliano.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

const char* const kTitolo = "Prezzario informativo Ed. FLACCOVIO";

// A price field in lire: "L. 12.500", "L 12.500", with points as thousands
// separators, read by the one Italian price routine.
double PrezzoFlaccovio(const std::string& campo, const std::string& voce, const Luogo& dove,
                       ContestoConversione& ctx) {
  std::string s = TrimTesto(campo);
  if (s.size() > 1 && s[0] == 'L' && (s[1] == ' ' || (s[1] >= '0' && s[1] <= '9'))) s = TrimTesto(s.substr(1));
  return PrezzoItaliano(s, voce, dove, ctx);
}

// The first word of a text, up to and including its first blank, lower-cased
// and trimmed; the text itself (already lower-cased) when it has no blank.
std::string PrimaParola(const std::string& originale, const std::string& minuscolo) {
  size_t b = originale.find(' ');
  if (b == std::string::npos) return minuscolo;
  return TrimTesto(MinuscoloCp1252(originale.substr(0, b + 1)));
}

// "12 - fornitura e posa": a leading number and its dash are dropped. A dash
// inside the text is part of it ("Tubo in PVC - diametro 100 mm").
std::string SenzaNumeroIniziale(const std::string& testo) {
  const std::string t = TrimTesto(testo);
  size_t i = 0;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  if (i == 0) return testo;
  size_t d = t.find_first_not_of(' ', i);
  if (d == std::string::npos || t[d] != '-') return testo;
  return TrimTesto(t.substr(d + 1));
}

}  // namespace

std::string UnisciIntestazioneFlaccovio(const std::string& H, const std::string& T) {
  std::string h = MinuscoloCp1252(H);
  SostituisciTutto(":", "", h);
  std::string t = MinuscoloCp1252(T);
  if (t.compare(0, h.size(), h) == 0) {
    // The item's text repeats the heading: the rest keeps the item's own
    // capitals.
    return H + " " + T.substr(h.size());
  }
  h = PrimaParola(H, h);
  t = PrimaParola(T, t);
  if (h != t) return H + " " + TrimTesto(T);
  size_t b = T.find(' ');
  return H + " " + (b == std::string::npos ? T : T.substr(b));
}

void LeggiPrezzarioFlaccovio2000(const OpzioniFlaccovio2000&, const std::string& sorgente, TExportLivelli& exp,
                                 ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  std::vector<std::string> campi;
  std::string intestazione;
  TRecEP& rec = exp.RecEP;
  long riga = 0;
  // An item is written once the line after it is known: a line of words
  // may still go on with its text.
  bool inSospeso = false;
  auto Scrivi = [&] {
    if (!inSospeso) return;
    inSospeso = false;
    ScriviVoce(exp, ctx);
    exp.AzzeraRecord(0);
  };

  while (!file.AtEnd()) {
    ctx.ControllaAnnullamento();
    LeggiRigaCampi(file, '\t', campi);
    ++riga;
    const Luogo dove{sorgente, "", riga, ""};
    // A blank line separates nothing in this list: it is passed over.
    bool vuota = true;
    for (const std::string& c : campi) vuota = vuota && TrimTesto(c).empty();
    if (vuota) continue;

    // A line with a code needs its text and unit to be an item of the list;
    // one without them is named (a file of another shape yields no item).
    // A title or a note before the list ("PREZZARIO FLACCOVIO 2000") is
    // one field of words: no record.
    // After an item, such a line goes on with the item's text, and so does
    // a line holding a number alone ("150"): a code line has its fields.
    if (campi.size() == 1 && (TrimTesto(campi[0]).find(' ') != std::string::npos ||
                              (inSospeso && NumeroItaliano(TrimTesto(campi[0]))))) {
      if (inSospeso) rec.DesEstesa += " " + TrimTesto(campi[0]);
      continue;
    }
    Scrivi();
    if (campi.size() < 3 && !TrimTesto(campi[0]).empty()) {
      ctx.Avviso("La riga \"" + TrimTesto(UnisciListaAncheVuota(campi, " ")) +
                 "\" non ha il testo e l'unit\xE0 di una voce: non \xE8 scritta. (" + TestoLuogo(dove) + ")");
      continue;
    }
    // Price fields the line does not have are empty: a line short of them
    // is still its item.
    if (campi.size() < 6) campi.resize(6);

    if (TrimTesto(campi[0]).empty()) {
      intestazione = TrimTesto(campi[1]);
      // A heading holds no price; one that does has no code to be written
      // under, and is named.
      for (size_t i = 3; i < 6; ++i) {
        if (!TrimTesto(campi[i]).empty()) {
          ctx.Avviso("La riga senza codice \"" + intestazione + "\" ha il prezzo \"" + TrimTesto(campi[i]) +
                     "\": \xE8 letta come intestazione e il prezzo non \xE8 scritto. (" + TestoLuogo(dove) + ")");
          break;
        }
      }
      continue;
    }

    const bool percentuale = campi[2] == "%";
    rec.Tariffa = campi[0];
    const std::string testo = SenzaNumeroIniziale(campi[1]);
    rec.DesEstesa = UnisciIntestazioneFlaccovio(intestazione, testo);
    if (!rec.DesEstesa.empty() && rec.DesEstesa[0] == '-') rec.DesEstesa = TrimTesto(rec.DesEstesa.substr(1));
    rec.UnMisura = campi[2];
    if (!percentuale) {
      rec.Prezzo1 = PrezzoFlaccovio(campi[3], rec.Tariffa, Luogo{sorgente, "", riga, "prezzo 1"}, ctx);
      rec.Prezzo2 = PrezzoFlaccovio(campi[4], rec.Tariffa, Luogo{sorgente, "", riga, "prezzo 2"}, ctx);
      rec.Prezzo3 = PrezzoFlaccovio(campi[5], rec.Tariffa, Luogo{sorgente, "", riga, "prezzo 3"}, ctx);
    } else {
      // The list keeps the unit "%" on percentage items; the rate goes into
      // the text and the prices stay 0.
      rec.DesEstesa += " (in percentuale " + campi[3] + "%)";
    }
    inSospeso = true;
  }
  Scrivi();
  ChiudiLettura(exp, ctx, kTitolo);
}

}  // namespace tarivox
