#include "IT/WUdine2000.h"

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

const char* const kTitolo = "Prezzario opere edili della Provincia di UDINE";

// One line of the list, with its number for the messages.
struct RigaUdine {
  std::vector<std::string> campi;
  long numero = 0;
};

// An article continues its parent's code at a piece boundary: "01.02.03.1.a"
// is a child of "01.02.03.1", "01.02.03.10" is not.
bool Figlio(const std::string& codice, const std::string& padre) {
  const std::string c = TrimTesto(codice), p = TrimTesto(padre);
  return c.size() > p.size() + 1 && c.compare(0, p.size(), p) == 0 && c[p.size()] == '.';
}

// A long text shorter than the short one gives way to it when it is only a
// piece of it (or empty); one with words of its own stays, or they would be
// lost.
std::string TestoEsteso(const std::string& ridotta, const std::string& estesa) {
  if (estesa.size() < ridotta.size() && ridotta.find(TrimTesto(estesa)) != std::string::npos) return ridotta;
  return estesa;
}

class LettoreUdine {
 public:
  LettoreUdine(const OpzioniUdine2000& o, const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : o_(o), sorgente_(sorgente), file_(sorgente), exp_(exp), ctx_(ctx), rec_(exp.RecEP) {}

  void Leggi() {
    RigaUdine riga;
    bool inAttesa = false;
    for (;;) {
      if (!inAttesa && !Prossima(riga)) break;
      inAttesa = false;
      Imposta(riga);
      if (ContaCarattere('.', rec_.Tariffa) != 3) {
        ScriviVoce(exp_, ctx_);
      } else {
        // A parent: written itself only when no item of its own follows,
        // also when it stands on the last line.
        const std::string codicePadre = rec_.Tariffa;
        const std::string testoPadre = rec_.DesEstesa;
        if (!Prossima(riga)) {
          ScriviVoce(exp_, ctx_);
          break;
        }
        inAttesa = true;
        if (!Figlio(riga.campi[0], codicePadre)) {
          ScriviVoce(exp_, ctx_);
        } else {
          // A parent that has a price of its own is an item too, before its
          // children: its price is not lost.
          if (rec_.Prezzo1 != 0) ScriviVoce(exp_, ctx_);
          while (inAttesa && Figlio(riga.campi[0], codicePadre)) {
            ctx_.ControllaAnnullamento();
            Imposta(riga);
            rec_.DesRidotta = testoPadre + " " + riga.campi[1];
            rec_.DesEstesa = testoPadre + " " + riga.campi[2];
            rec_.DesEstesa = TestoEsteso(rec_.DesRidotta, rec_.DesEstesa);
            ScriviVoce(exp_, ctx_);
            inAttesa = Prossima(riga);
          }
        }
      }
      ctx_.ControllaAnnullamento();
    }
  }

 private:
  // The next line that holds an article: header lines ("CODICE") and blank
  // lines are passed over wherever they stand. False at the end.
  bool Prossima(RigaUdine& riga) {
    while (!file_.AtEnd()) {
      LeggiRigaCampi(file_, '\t', riga.campi);
      riga.numero = ++numero_;
      bool vuota = true;
      for (const std::string& c : riga.campi) vuota = vuota && TrimTesto(c).empty();
      if (vuota || riga.campi[0] == "CODICE") continue;
      // A line without a TAB whose text has blanks is a title or a note, not
      // an article ("PREZZARIO 2000").
      if (riga.campi.size() == 1 && TrimTesto(riga.campi[0]).find(' ') != std::string::npos) continue;
      // An article needs its code, texts and unit; a line without them is
      // named (a file of another shape yields no article).
      if (riga.campi.size() < 4) {
        ctx_.Avviso("La riga \"" + TrimTesto(UnisciListaAncheVuota(riga.campi, " ")) +
                    "\" non ha i testi e l'unit\xE0 di un articolo: non \xE8 scritta. (" +
                    TestoLuogo(Luogo{sorgente_, "", riga.numero, ""}) + ")");
        continue;
      }
      // Price fields the line does not have are empty: a line short of them
      // is still its article.
      if (riga.campi.size() < 6) riga.campi.resize(6);
      return true;
    }
    return false;
  }

  // The price of the chosen column, read by the one Italian price routine.
  double Prezzo(const RigaUdine& riga) {
    const std::string& testo = o_.Lire ? riga.campi[4] : riga.campi[5];
    const std::string altro = TrimTesto(o_.Lire ? riga.campi[5] : riga.campi[4]);
    const Luogo dove{sorgente_, "", riga.numero, o_.Lire ? "lire" : "euro"};
    // A price only in the other currency's column is not this run's price,
    // but it is not passed over in silence.
    if (TrimTesto(testo).empty() && !altro.empty()) {
      ctx_.Avviso(std::string("Il prezzo in ") + (o_.Lire ? "lire" : "euro") + " della voce \"" + TrimTesto(riga.campi[0]) +
                  "\" \xE8 vuoto, ma la riga ha il prezzo \"" + altro + "\" in " + (o_.Lire ? "euro" : "lire") +
                  ": la voce \xE8 scritta con prezzo 0. (" + TestoLuogo(dove) + ")");
      return 0;
    }
    return PrezzoItaliano(testo, riga.campi[0], dove, ctx_);
  }

  void Imposta(const RigaUdine& riga) {
    const std::vector<std::string>& c = riga.campi;
    rec_.Tariffa = c[0];
    rec_.DesRidotta = c[1];
    rec_.DesEstesa = c[2];
    rec_.UnMisura = c[3];
    rec_.DesEstesa = TestoEsteso(rec_.DesRidotta, rec_.DesEstesa);
    rec_.Prezzo1 = Prezzo(riga);
    rec_.Prezzo2 = 0;
  }

  const OpzioniUdine2000& o_;
  std::string sorgente_;
  TextFileReader file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  TRecEP& rec_;
  long numero_ = 0;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniUdine2000() {
  // The search characters are the Mac OS Roman codes of the replacements.
  return {
      {"\xD5", "'"},   {"\xA1", "\xB0"}, {"\x88", "\xE0"},   {"\xD6", "\xF7"}, {"\x9D", "\xF9"},
      {"\xB3", ">="},  {"\xAF", "\xD8"}, {"\xB2", "<="},     {"\x0B", "\r\n"},
  };
}

void LeggiPrezzarioUdine2000(const OpzioniUdine2000& opzioni, const std::string& sorgente, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  LettoreUdine lettore(opzioni, sorgente, exp, ctx);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  lettore.Leggi();
  ChiudiLettura(exp, ctx, kTitolo);
}

void LeggiRigaUdine2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniUdine2000 o;
  o.Lire = r.Opzione("valuta") == "lire";
  LeggiPrezzarioUdine2000(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
