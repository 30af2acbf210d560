#include "IT/WPavia2013_2.h"

#include <vector>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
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

// The 1-based position of `parte` in `s`, 0 when it is not there.
long Posizione(const std::string& s, const std::string& parte) {
  if (parte.empty()) return 0;
  const size_t p = s.find(parte);
  return p == npos ? 0 : static_cast<long>(p) + 1;
}

// The characters of `s` from the 1-based position `da` on, at most `quanti`:
// a start before the text begins at its first character, one past its end
// gives nothing.
std::string Copia(const std::string& s, long da, long quanti = -1) {
  if (da < 1) da = 1;
  if (da > static_cast<long>(s.size())) return "";
  const size_t n = quanti < 0 ? npos : static_cast<size_t>(quanti);
  return s.substr(static_cast<size_t>(da - 1), n);
}

// The text of a cell: what follows its opening tag up to the next tag.
std::string FinoAlTag(const std::string& s) { return s.substr(0, s.find('<')); }

std::string Sostituito(std::string s, std::string_view cerca, std::string_view nuovo) {
  SostituisciTutto(cerca, nuovo, s);
  return s;
}

const char* const kTitolo = "Prezzario edile C.C.I.A.A. Pavia";
const char* const kCellaUnita = "<TD align=\"center\">";
const char* const kCellaPrezzo = "<TD align=\"right\">";
// The page's rows are about this many; the progress bar is sized to it.
constexpr long kRighePagina = 6624;

// The rows of the list that its codes alone would place wrongly.
bool SempreFiglio(const std::string& codice) {
  return codice == "E1.2.24j" || codice == "E2.2.34.b" || codice == "E2.2.35.c";
}
// A parent whose children come after rows of other codes: it is never
// written as an item of its own.
const char* const kPadreSenzaChiusura = "E2.2.33";

class Lettore {
 public:
  Lettore(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    const std::string html = Utf8ToCp1252(LeggiFile(sorgente_));
    ctx_.ImpostaMassimo(kRighePagina);
    exp_.AzzeraRecord(0);
    long ie = 0, fe = 0, ia = 0, fa = 0, ic = 0, fc = 0;
    const long fine = static_cast<long>(html.size());
    if (!TrovaElementoXML("TBODY", html, 1, fine, ie, fe, ia, fa, ic, fc))
      throw TarivoxError("Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi.",
                         Didascalia::Errore, Luogo{sorgente_, "", 0, ""});
    long da = ic;
    while (ic != 0) {
      ctx_.ControllaAnnullamento();
      long it = 0, ft = 0, ica = 0, fca = 0, icr = 0, fcr = 0;
      if (!TrovaElementoXML("TR", html, da, fc, it, ft, ica, fca, icr, fcr)) break;
      da = ft + 1;
      ++riga_;
      if (icr == 0) continue;
      std::string riga = html.substr(static_cast<size_t>(icr - 1), static_cast<size_t>(fcr - icr + 1));
      SostituisciTutto("\r\n", "", riga);
      // Header rows are made of TH cells.
      if (riga.find("TH") != npos) continue;
      LeggiRiga(riga);
    }
    // The last parent of the page is written even without children, as
    // every other childless parent is.
    ChiudiPadreSenzaFigli("");
    ChiudiLettura(exp_, ctx_, kTitolo);
  }

 private:
  void LeggiRiga(const std::string& riga) {
    const size_t td = riga.find("<TD>");
    if (td == npos) return;
    std::string r = riga.substr(td + 4);
    const std::string codice = TrimTesto(Sostituito(FinoAlTag(r), "&nbsp;", " "));
    // The code cell ends with an anchor named after the code; the
    // description is the cell after it.
    r = Copia(r, Posizione(r, "aCod") + static_cast<long>(codice.size()) + 1);
    const size_t td2 = r.find("<TD>");
    if (td2 == npos) return;
    const std::string d = r.substr(td2 + 4);
    std::string descrizione = Sostituito(FinoAlTag(d), "&nbsp;", " ");
    descrizione = TrimTesto(Sostituito(descrizione, "   ", " "));
    descrizione = TrimTesto(Sostituito(descrizione, "  ", " "));

    const std::string r2 =
        Copia(d, Posizione(d, descrizione) + static_cast<long>(descrizione.size()) + 1);
    std::string unita;
    std::string resto = r2;
    if (const size_t u = r2.find(kCellaUnita); u != npos) {
      resto = r2.substr(u + std::string_view(kCellaUnita).size());
      unita = Sostituito(TrimTesto(FinoAlTag(resto)), "&nbsp;", " ");
    }
    std::string prezzo;
    if (const size_t p = resto.find(kCellaPrezzo); p != npos)
      prezzo = Sostituito(TrimTesto(FinoAlTag(resto.substr(p + std::string_view(kCellaPrezzo).size()))), "&nbsp;",
                          "0");
    if (!codice.empty() && !descrizione.empty())
      ElaboraRiga(codice, descrizione, TrimTesto(unita), TrimTesto(prezzo));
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
    if (codicePadre_.empty() || Contiene(codice, codicePadre_) || Contiene(ultimoCodiceScritto_, codicePadre_) ||
        codicePadre_ == kPadreSenzaChiusura)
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
  // and leaves the row out.
  bool Scrivi(const std::string& codice, std::string testo, std::string unita, const std::string& prezzo,
              bool figlio) {
    unita = TrimTesto(unita);
    if (unita == ".") unita.clear();
    std::string p = TestoPrezzoPavia2013_2(prezzo, figlio);
    RegoleUnitaPavia2013_2(testo, unita, p);
    if (TrimTesto(p).empty()) p = "0";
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

  void ElaboraRiga(const std::string& codice, const std::string& descrizione, std::string unita,
                   std::string prezzo) {
    TRecEP& rec = exp_.RecEP;
    ChiudiPadreSenzaFigli(codice);
    const int punti = ContaCarattere('.', codice);
    const int puntiPadre = ContaCarattere('.', codicePadre_);
    std::string titolo, resto;

    if (punti == 0) {
      // Further texts of the description, after its "|" separators.
      std::vector<std::string> parti;
      DividiStringa(descrizione, "|", parti);
      std::string e;
      for (size_t i = 3; i < parti.size(); ++i) e += " " + parti[i];
      DividiTitoloPavia2013_2(descrizione, titolo, resto);
      rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, TrimTesto(titolo),
                                               SenzaMinuscole(descrizione) ? e : resto + " " + e);
      rec.IDCap = 0;
      rec.IDSbCap = 0;
      AzzeraPadri();
      return;
    }
    if (punti == 1) {
      DividiTitoloPavia2013_2(descrizione, titolo, resto);
      rec.IDCap = exp_.AggiungiCapitolo(codice, TrimTesto(titolo), TrimTesto(resto));
      rec.IDSbCap = 0;
      AzzeraPadri();
      return;
    }

    const bool senzaPrezzo = unita.empty() && prezzo == "0";
    if (senzaPrezzo && (codicePadre_.empty() || !Contiene(codice, codicePadre_) ||
                        (punti == puntiPadre && codice.size() == codicePadre_.size()))) {
      padreAperto_ = true;
      codicePadre_ = codice;
      testoPadre_ = Pulisci(descrizione);
      sottoPadreAperto_ = false;
      codiceSottoPadre_.clear();
      testoSottoPadre_.clear();
      return;
    }
    if (padreAperto_ && senzaPrezzo && Contiene(codice, codicePadre_) &&
        (punti > puntiPadre || (punti == puntiPadre && codice.size() > codicePadre_.size()))) {
      sottoPadreAperto_ = true;
      codiceSottoPadre_ = codice;
      testoSottoPadre_ = Pulisci(descrizione);
      return;
    }
    if ((padreAperto_ && Contiene(codice, codicePadre_) && punti > puntiPadre) || SempreFiglio(codice)) {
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
          testoPadre_ + " " + (sottoPadreAperto_ ? testoSottoPadre_ + " " : "") + Pulisci(descrizione);
      // The parent stays open for further children.
      Scrivi(codice, testo, unita, prezzo, true);
      return;
    }
    if (prezzo.empty()) return;
    if (Scrivi(codice, Pulisci(descrizione), unita, prezzo, false)) {
      codicePadre_.clear();
      testoPadre_.clear();
    }
  }

  const std::string& sorgente_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  long riga_ = 0;  // the row of the table being read, from 1

  std::string codicePadre_, testoPadre_, codiceSottoPadre_, testoSottoPadre_, ultimoCodiceScritto_;
  bool padreAperto_ = false, sottoPadreAperto_ = false;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniPavia2013_2() {
  // "&rsquo;" twice, as the list's own table has it: the second finds none.
  return {
      {"&nbsp;", " "},     {"&#176;", "\xB0"},  {"&#224;", "\xE0"},   {"&#232;", "\xE8"}, {"&#249;", "\xF9"},
      {"&#188;", "\xBC"},  {"&#189;", "\xBD"},  {"&#190;", "\xBE"},   {"&#216;", "\xD8"}, {"&#177;", "\xB1"},
      {"&#178;", "\xB2"},  {"&#179;", "\xB3"},  {"&rsquo;", "'"},     {"&agrave;", "\xE0"}, {"&#39;", "'"},
      {"&egrave;", "\xE8"}, {"&deg;", "\xB0"},  {"&rsquo;", "'"},
  };
}

std::string NormalizzaCodicePavia2013_2(const std::string& codice) {
  const int n = ContaCarattere('.', codice);
  std::vector<std::string> parti;
  DividiStringa(TogliSpazi(codice) + ".", ".", parti);
  std::string out;
  for (int i = 0; i <= n && i < 5; ++i) {
    std::string p = parti[static_cast<size_t>(i)];
    if (i == 2) {
      if (p.size() == 4) {
      } else if ((p.size() == 2 && IsLettera(p[1])) || (p.size() == 3 && IsLettera(p[2]))) {
        p = AllineaDestra(p, 4, '0');
      } else {
        p = AllineaDestra(p, 3, '0');
      }
    } else if (i > 2 && IsNumero(p)) {
      p = AllineaDestra(p, 2, '0');
    }
    if (i > 0) out += ".";
    out += p;
  }
  return out;
}

void DividiTitoloPavia2013_2(const std::string& h, std::string& titolo, std::string& resto) {
  if (SenzaMinuscole(h)) {
    titolo = h;
    resto.clear();
    return;
  }
  titolo.clear();
  std::vector<std::string> parole;
  DividiStringa(h, " ", parole);
  for (const std::string& parola : parole) {
    const std::string t = TrimTesto(parola);
    if (!SenzaMinuscole(t) && t.rfind('(', 0) != 0) break;
    if (!t.empty() && (t.size() > 1 || t == "(" || t == "-")) titolo += " " + t;
  }
  // A bracket the title words leave open: the description's text from
  // there up to the bracket's close joins the title. (The list's own rule
  // took as many characters as the position of the first ")" in the whole
  // description, and a blank when there was none, which cut a word of the
  // rest in two.)
  const size_t chiusa = titolo.find(')');
  if (titolo.find('(') != npos && (chiusa == npos || chiusa + 1 != titolo.size())) {
    const size_t da = titolo.size();  // 0-based: position Length(Titolo) + 1
    const size_t fine = da < h.size() ? h.find(')', da) : npos;
    if (fine != npos) titolo += " " + h.substr(da, fine - da + 1);
  }
  // The title begins with a blank: the blank that follows its words in the
  // description is passed over.
  resto = Copia(h, static_cast<long>(titolo.size()) + 1);
}

std::string TestoPrezzoPavia2013_2(const std::string& prezzo, bool figlio) {
  std::string p = prezzo;
  if (p.find('.') == npos) {
    // Without thousands points a decimal comma is read at any length: the
    // list's own rule left a price like "1234,50" (longer than six
    // characters) without a value.
    SostituisciTutto(",", ".", p);
    return p;
  }
  if (p.size() <= 6) return p;
  const size_t virgola = p.find(',');
  if (virgola != npos && virgola + 3 == p.size()) {
    SostituisciTutto(".", "", p);
    SostituisciTutto(",", ".", p);
    return p;
  }
  return figlio ? "" : p;
}

void RegoleUnitaPavia2013_2(std::string& testo, std::string& unita, std::string& prezzo) {
  if (unita == "%") {
    testo += " (Percentuale del " + prezzo + unita + ")";
  } else if (unita == "coef.") {
    testo += " (coef. " + prezzo + ")";
  } else if (unita == "in economia") {
    testo += " (in economia)";
  } else if (unita.find("aumento") != npos) {
    testo += " (aUm)";
  } else {
    return;
  }
  unita.clear();
  prezzo = "0";
}

double PrezzoPavia2013_2(const std::string& testo, const std::string& codice) {
  // The decimal separator is "."; a comma left in the text is no number.
  if (testo.find(',') != npos || !IsNumero(testo))
    throw TarivoxError("Il prezzo \"" + testo + "\" della voce \"" + codice + "\" non \xE8 un numero valido.");
  return ArrotondaComeFormato("0.2|0", static_cast<double>(StrToFloatZero(testo)));
}

void LeggiPrezzarioPavia2013_2(const OpzioniPavia2013_2&, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx) {
  try {
    Lettore(sorgente, exp, ctx).Leggi();
  } catch (const TarivoxError& e) {
    throw e.ConLuogo(Luogo{sorgente, "", 0, ""});
  }
}

}  // namespace tarivox
