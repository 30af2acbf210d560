#include "IT/WPavia.h"

#include <vector>

#include "IT/WPavia2013_2.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

namespace {

constexpr size_t npos = std::string::npos;

// A text is found in another as the list's own program searched: an empty
// one is found nowhere, so a rule on "the open parent's code" never holds
// while no parent is open.
bool Contiene(const std::string& s, const std::string& parte) { return !parte.empty() && s.find(parte) != npos; }

bool Minuscola(char c) { return c >= 'a' && c <= 'z'; }

const char* const kTitolo = "Prezzario edile C.C.I.A.A. Pavia";
// The page's cells are about this many groups; the progress bar is sized to it.
constexpr long kRighePagina = 6600;
// The row of the list that heads its children without saying so.
const char* const kSempreTestata = "B2.3.9";

class Lettore {
 public:
  Lettore(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    const std::string html = LeggiFile(sorgente_);
    ctx_.ImpostaMassimo(kRighePagina);
    exp_.AzzeraRecord(0);
    long it = 0, ft = 0, ia = 0, fa = 0, ic = 0, fc = 0;
    if (!TrovaElementoXML("table", html, 1, static_cast<long>(html.size()), it, ft, ia, fa, ic, fc))
      throw TarivoxError("Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi.",
                         Didascalia::Errore, Luogo{sorgente_, "", 0, ""});
    long da = it;
    while (true) {
      ctx_.ControllaAnnullamento();
      long ir = 0, fr = 0;
      if (!TrovaElementoXML("tr", html, da, ft, ir, fr, ia, fa, ic, fc)) break;
      da = fr + 1;
      ++riga_;
      LeggiCelle(html, ir, fr);
    }
    // The last parent of the page is written even without children, as
    // every other childless parent is.
    ChiudiPadreSenzaFigli("");
    ChiudiLettura(exp_, ctx_, kTitolo);
  }

 private:
  // The cells of one table row, from its start `x` to its end `fine`.
  void LeggiCelle(const std::string& html, long x, long fine) {
    long ie = 0, fe = 0, ia = 0, fa = 0, ic = 0, fc = 0;
    // The td found only keeps the loop going: the text is looked for from
    // x, so a cell without text of its own takes the text of a later one.
    while (TrovaElementoXML("td", html, x, fine, ie, fe, ia, fa, ic, fc)) {
      const long fineTd = fe;
      std::string t;
      long in = 0, fn = 0;
      // A nobr anywhere in the rest of the row comes first, also behind spans.
      TestoElementoXML("nobr", html, x, fine, in, fn, t);
      if (in != 0) {
        x = fn + 1;
        Cella(t);
        continue;
      }
      // Spans: one text of all the printed lines up to the end of the row,
      // each after a "|".
      long y = x, is = 0, fs = 0;
      bool span = false;
      while (true) {
        std::string linea;
        TestoElementoXML("span", html, y, fine, is, fs, linea);
        if (is == 0) break;
        span = true;
        t += "|" + linea;
        y = fs + 1;
      }
      if (!span) return;
      // The row is finished, unless the text was passed over or closed the
      // header: then the next cell is read from the end of this one.
      if (!Cella(t)) return;
      x = fineTd + 1;
    }
  }

  // One cell text; true when it was passed over or completed the header.
  bool Cella(const std::string& t) {
    // The currency line under the header, at the start of a group.
    if (n_ == 0 && Contiene(t, "(Euro&nbsp;")) return true;
    if (!intestazione_) {
      if (t == "CODICE" || t == "DESCRIZIONE" || t == "U.M." || t == "PREZZO") {
        if (++n_ == 4) {
          intestazione_ = true;
          n_ = 0;
          return true;
        }
      }
      return false;
    }
    switch (++n_) {
      case 1:
        codice_ = t;
        break;
      case 2:
        // One pass: three blanks become two.
        descrizione_ = t;
        SostituisciTutto("  ", " ", descrizione_);
        break;
      case 3:
        unita_ = t;
        SostituisciTutto("&nbsp;", " ", unita_);
        break;
      default:
        prezzo_ = t;
        // A heading row: its price column tells the currency.
        if (Contiene(prezzo_, "(Euro&nbsp") || codice_ == kSempreTestata) {
          unita_ = "0";
          prezzo_.clear();
        }
        ElaboraRiga(codice_, descrizione_, unita_, prezzo_);
        codice_.clear();
        descrizione_.clear();
        unita_.clear();
        prezzo_.clear();
        n_ = 0;
    }
    return false;
  }

  std::string Pulisci(const std::string& s) const { return exp_.FormConv ? exp_.FormConv->PulisciTesto(s) : s; }

  void AzzeraPadri() {
    codicePadre_.clear();
    testoPadre_.clear();
    codiceSottoPadre_.clear();
    testoSottoPadre_.clear();
    padreAperto_ = false;
    sottoPadreAperto_ = false;
  }

  // A parent that got no child becomes an item of its own, without unit
  // and price, once a row of another code comes (or the page ends).
  void ChiudiPadreSenzaFigli(const std::string& codice) {
    if (codicePadre_.empty() || Contiene(codice, codicePadre_) || Contiene(ultimoCodiceScritto_, codicePadre_))
      return;
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = NormalizzaCodicePavia2013_2(codicePadre_);
    rec.DesEstesa = testoPadre_;
    rec.UnMisura.clear();
    rec.Prezzo1 = 0;
    ScriviVoce(exp_, ctx_);
    ultimoCodiceScritto_ = codicePadre_;
    codicePadre_.clear();
    testoPadre_.clear();
  }

  // Writes an item; false when its price is not a number, which is shown
  // and leaves the row out. The unit is written as the page gives it.
  bool Scrivi(const std::string& codice, std::string testo, std::string unita, const std::string& prezzo,
              bool figlio) {
    std::string p = TestoPrezzoPavia2013_2(prezzo, figlio);
    RegoleUnitaPavia2013_2(testo, unita, p);
    double valore = 0;
    try {
      valore = PrezzoPavia2013_2(p, codice);
    } catch (const TarivoxError& e) {
      MostraErrore(e.ConLuogo(Luogo{sorgente_, "", riga_, ""}));
      return false;
    }
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = NormalizzaCodicePavia2013_2(codice);
    rec.DesEstesa = testo;
    rec.UnMisura = unita;
    rec.Prezzo1 = valore;
    ScriviVoce(exp_, ctx_);
    ultimoCodiceScritto_ = codice;
    return true;
  }

  // The texts are taken as read, untrimmed; the code and the description
  // may be empty.
  void ElaboraRiga(const std::string& codice, const std::string& descrizione, std::string unita,
                   std::string prezzo) {
    TRecEP& rec = exp_.RecEP;
    ChiudiPadreSenzaFigli(codice);

    // The printed lines of a description read from spans: "|" + line 1 +
    // "|" + line 2 ...; one read from a nobr has none.
    std::vector<std::string> linee;
    DividiStringa(descrizione + "|", "|", linee);
    const size_t n = static_cast<size_t>(ContaCarattere('|', descrizione));
    const std::string h = Pulisci(linee[1]);
    std::string e;
    for (size_t k = 2; k <= n; ++k) e += " " + Pulisci(linee[k]);
    std::string titolo, lungo;
    if (SenzaMinuscole(h)) {
      titolo = h;
      lungo = e;
    } else {
      std::string resto;
      DividiTitoloPavia2013_2(h, titolo, resto);
      lungo = resto + " " + e;
    }
    const std::string pulita = Pulisci(descrizione);
    std::vector<std::string> lineePulite;
    DividiStringa(pulita + "|", "|", lineePulite);
    const std::string p = TrimTesto(lineePulite[1]);
    // The first word of the first line.
    std::string w;
    {
      const std::string pp = Pulisci(p);
      const size_t blank = pp.find(' ');
      if (blank != npos) w = TrimTesto(pp.substr(0, blank));
      if (w.empty()) w = p;
    }
    // The item's text: the lines joined by blanks. (The list's own rule
    // dropped the first character, the "|" of a span text but the first
    // letter of a nobr one, and kept "|" between the lines.)
    std::string d1 = pulita;
    if (!d1.empty() && d1[0] == '|') d1.erase(0, 1);
    SostituisciTutto("|", " ", d1);

    const int punti = ContaCarattere('.', codice);
    const int puntiPadre = ContaCarattere('.', codicePadre_);

    if (!codice.empty() && punti == 0) {
      rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, TrimTesto(titolo), lungo);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
      AzzeraPadri();
      return;
    }
    if (punti == 1 && (codice.size() == 4 || codice.size() == 5) && !p.empty() && SenzaMinuscole(w) &&
        !Minuscola(p[0])) {
      rec.IDCap = exp_.AggiungiCapitolo(codice, TrimTesto(titolo), TrimTesto(lungo));
      rec.IDSbCap = 0;
      AzzeraPadri();
      return;
    }
    // The rest of the first line after its first word.
    const std::string p2 = w != p ? (w.size() < p.size() ? p.substr(w.size()) : std::string()) : p;
    const std::string p2t = TrimTesto(p2);
    if (!codice.empty() && !w.empty() && SenzaMinuscole(w) && (p2.empty() || p2.back() != ':') &&
        (p2t.empty() || !Minuscola(p2t[0])) && (punti == 1 || punti == 2) && codice.size() >= 5 &&
        !Contiene(codice, codicePadre_)) {
      rec.IDSbCap = exp_.AggiungiSubCapitolo(codice, TrimTesto(titolo), lungo);
      AzzeraPadri();
      return;
    }

    const bool pieni = !codice.empty() && !descrizione.empty();
    const bool testata = pieni && unita == "0" && prezzo.empty();
    if (testata && (codicePadre_.empty() || !Contiene(codice, codicePadre_) ||
                    (punti == puntiPadre && codice.size() == codicePadre_.size()))) {
      padreAperto_ = true;
      codicePadre_ = codice;
      testoPadre_ = d1;
      sottoPadreAperto_ = false;
      codiceSottoPadre_.clear();
      testoSottoPadre_.clear();
      return;
    }
    if (padreAperto_ && testata && Contiene(codice, codicePadre_) &&
        (punti > puntiPadre || (punti == puntiPadre && codice.size() > codicePadre_.size()))) {
      sottoPadreAperto_ = true;
      codiceSottoPadre_ = codice;
      testoSottoPadre_ = d1;
      return;
    }
    if (padreAperto_ && pieni && Contiene(codice, codicePadre_) && punti > puntiPadre) {
      if (unita == "0" && prezzo.empty()) {
        unita.clear();
        prezzo = "0";
      }
      if (sottoPadreAperto_ && !Contiene(codice, codiceSottoPadre_)) {
        sottoPadreAperto_ = false;
        codiceSottoPadre_.clear();
        testoSottoPadre_.clear();
      }
      const std::string testo =
          testoPadre_ + " " + (sottoPadreAperto_ ? testoSottoPadre_ + " " : "") + Pulisci(d1);
      // The parent stays open for further children.
      Scrivi(codice, testo, unita, prezzo, true);
      return;
    }
    if (!pieni || prezzo.empty()) return;
    if (Scrivi(codice, d1, unita, prezzo, false)) {
      codicePadre_.clear();
      testoPadre_.clear();
    }
  }

  const std::string& sorgente_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  long riga_ = 0;  // the table row being read, from 1

  // The cells of the group being read: N counts them (and the header's
  // before it is complete) across table rows.
  int n_ = 0;
  bool intestazione_ = false;
  std::string codice_, descrizione_, unita_, prezzo_;

  std::string codicePadre_, testoPadre_, codiceSottoPadre_, testoSottoPadre_, ultimoCodiceScritto_;
  bool padreAperto_ = false, sottoPadreAperto_ = false;
};

}  // namespace

void LeggiPrezzarioPavia(const OpzioniPavia&, const std::string& sorgente, TExportLivelli& exp,
                         ContestoConversione& ctx) {
  try {
    Lettore(sorgente, exp, ctx).Leggi();
  } catch (const TarivoxError& e) {
    throw e.ConLuogo(Luogo{sorgente, "", 0, ""});
  }
}

}  // namespace tarivox
