#include "IT/WBioarchitetturaProvFirenze.h"

#include <vector>

#include "IT/numeroitaliano.h"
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

bool Vuoto(const std::string& s) { return TrimTesto(s).empty(); }

}  // namespace

void LeggiPrezzarioBioArchitetturaProvFirenze(const OpzioniBioArchitetturaProvFirenze&, const std::string& sorgente,
                                              TExportLivelli& exp, ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  std::vector<std::string> c;
  TRecEP& rec = exp.RecEP;
  long riga = 0;
  // A heading's level by the number of dots of its code; false for a code
  // deeper than the third level.
  auto livello = [&](const std::string& codice, const std::string& testo) {
    switch (ContaCarattere('.', codice)) {
      case 0:
        rec.IDSpCap = exp.AggiungiSuperCapitolo(codice, testo, "");
        rec.IDCap = 0;
        rec.IDSbCap = 0;
        return true;
      case 1:
        rec.IDCap = exp.AggiungiCapitolo(codice, testo, "");
        rec.IDSbCap = 0;
        return true;
      case 2:
        rec.IDSbCap = exp.AggiungiSubCapitolo(codice, testo, "");
        return true;
      default:
        return false;
    }
  };
  // The item is written once the next line with a code comes: its text
  // may go on on the code-less lines after it (the last of which gives
  // unit and price when its own line has neither). An item at a heading's
  // depth whose next code lies under it (a heading with a price of its
  // own) is that heading's level too.
  bool inSospeso = false;
  bool completa = false;  // the pending item has its unit or price
  std::string testoLivello;
  auto scriviSospesa = [&](const std::string& prossimo) {
    if (!inSospeso) return;
    inSospeso = false;
    const std::string codice = TrimTesto(rec.Tariffa);
    if (ContaCarattere('.', codice) <= 2 && prossimo.rfind(codice + ".", 0) == 0) livello(codice, testoLivello);
    ScriviVoce(exp, ctx);
  };

  while (!file.AtEnd()) {
    ctx.ControllaAnnullamento();
    LeggiRigaCampi(file, '\t', c);
    ++riga;
    const Luogo dove{sorgente, "", riga, ""};
    bool vuota = true;
    for (const std::string& f : c) vuota = vuota && Vuoto(f);
    // A line of one field (a title, a note) holds no record.
    if (vuota || c.size() == 1) continue;
    // The common shape is five fields: code, text, second text, unit, price.
    // Blank fields after the fifth (a trailing TAB) say nothing; a line one
    // field short that ends with a price lacks its second text; a shorter
    // one has what it has.
    while (c.size() > 5 && Vuoto(c.back())) c.pop_back();
    if (c.size() > 5) {
      ctx.Avviso("La riga della voce \"" + TrimTesto(c[0]) + "\" ha " + std::to_string(c.size()) +
                 " campi invece di cinque: i campi dopo il quinto non sono scritti. (" + TestoLuogo(dove) + ")");
      c.resize(5);
    }
    if (c.size() == 4 && !Vuoto(c[3]) && NumeroItaliano(TrimTesto(c[3])) && !NumeroItaliano(TrimTesto(c[2])))
      c.insert(c.begin() + 2, std::string());
    c.resize(5);
    // A code-less line with a text goes on with the pending item; one with
    // a price of its own after an item that has one is no part of it.
    if (Vuoto(c[0]) && inSospeso && (!Vuoto(c[1]) || !Vuoto(c[2])) && !(completa && !Vuoto(c[4]))) {
      for (int i : {1, 2})
        if (!Vuoto(c[i])) rec.DesEstesa += " " + TrimTesto(c[i]);
      if (!Vuoto(c[3]) && (!completa || Vuoto(rec.UnMisura))) rec.UnMisura = c[3];
      if (!Vuoto(c[4])) {
        rec.Prezzo1 = PrezzoItaliano(TrimTesto(c[4]), TrimTesto(rec.Tariffa), dove, ctx);
        completa = true;
      }
      continue;
    }
    scriviSospesa(TrimTesto(c[0]));
    if (Vuoto(c[0])) {
      // Without a code a line is no item; one that holds a price is named.
      if (!Vuoto(c[4]))
        ctx.Avviso("La riga \"" + TrimTesto(c[1]) + "\" ha il prezzo \"" + TrimTesto(c[4]) +
                   "\" ma nessun codice: non \xE8 scritta. (" + TestoLuogo(dove) + ")");
      continue;
    }

    if (Vuoto(c[2]) && Vuoto(c[3]) && Vuoto(c[4])) {
      // A heading: its level is the number of dots of its code. Deeper
      // headings are not levels of the document: named, their code would
      // be lost in silence.
      if (!livello(c[0], c[1]))
        ctx.Avviso("L'intestazione \"" + TrimTesto(c[0]) + "\" \xE8 pi\xF9 profonda del terzo livello: non \xE8 "
                   "scritta. (" + TestoLuogo(dove) + ")");
      continue;
    }

    // An item. Its second text may be blank: the item is still written, with
    // its first text alone (and a blank first text leaves the second alone).
    rec.Tariffa = c[0];
    rec.DesEstesa = Vuoto(c[2]) ? c[1] : Vuoto(c[1]) ? c[2] : c[1] + " - " + c[2];
    rec.UnMisura = c[3];
    rec.Prezzo1 = PrezzoItaliano(TrimTesto(c[4]), TrimTesto(c[0]), dove, ctx);
    testoLivello = c[1];
    completa = !Vuoto(c[3]) || !Vuoto(c[4]);
    inSospeso = true;
  }
  scriviSospesa("");

  ChiudiLettura(exp, ctx, "Prezzario Opere Edili Bioarchitettura Firenze");
}

}  // namespace tarivox
