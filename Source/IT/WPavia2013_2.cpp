#include "IT/WPavia2013_2.h"

#include <vector>

#include "IT/pavia_html.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

constexpr size_t npos = std::string::npos;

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

// A header row is made of TH cells: "<TH>" or "<TH" with attributes.
bool RigaDiIntestazione(const std::string& riga) {
  for (size_t p = riga.find("<TH"); p != npos; p = riga.find("<TH", p + 1)) {
    const char dopo = p + 3 < riga.size() ? riga[p + 3] : '\0';
    if (dopo == '>' || dopo == ' ' || dopo == '/') return true;
  }
  return false;
}

const char* const kCellaUnita = "<TD align=\"center\">";
const char* const kCellaPrezzo = "<TD align=\"right\">";

class Lettore : public LettorePaviaHtml {
 public:
  using LettorePaviaHtml::LettorePaviaHtml;

 private:
  void LeggiRiga(const std::string& html, long, long, long inizioContenuto, long fineContenuto) override {
    if (inizioContenuto == 0) return;
    std::string riga = html.substr(static_cast<size_t>(inizioContenuto - 1),
                                   static_cast<size_t>(fineContenuto - inizioContenuto + 1));
    SostituisciTutto("\r\n", "", riga);
    // Header rows are made of TH cells; a row whose text holds "TH"
    // ("METHANO THERMO") is an item.
    if (RigaDiIntestazione(riga)) return;
    LeggiCelle(riga);
  }

  void LeggiCelle(const std::string& riga) {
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
      ElaboraRiga(TrimTesto(TestoCella(codice)), TrimTesto(TestoCella(descrizione)), TrimTesto(TestoCella(unita)),
                  TrimTesto(TestoCella(prezzo)));
  }

  void ElaboraRiga(const std::string& codice, const std::string& descrizione, const std::string& unita,
                   const std::string& prezzo) {
    ChiudiPadreSenzaFigli(codice);
    const int punti = ContaCarattere('.', codice);
    std::string titolo, resto;

    if (punti == 0) {
      // Further texts of the description, after its "|" separators.
      std::vector<std::string> parti;
      DividiStringa(descrizione, "|", parti);
      std::string e;
      for (size_t i = 3; i < parti.size(); ++i) e += " " + parti[i];
      DividiTitoloPavia2013_2(descrizione, titolo, resto);
      SuperCapitolo(codice, titolo, SenzaMinuscole(descrizione) ? e : resto + " " + e);
      return;
    }
    if (punti == 1) {
      DividiTitoloPavia2013_2(descrizione, titolo, resto);
      Capitolo(codice, titolo, resto);
      return;
    }
    // A row without unit and price is a heading.
    const std::string testo = Pulisci(descrizione);
    ElaboraPadriEVoci(codice, testo, testo, unita, prezzo, unita.empty() && prezzo == "0");
  }
};

EdizionePaviaHtml Edizione2013() {
  EdizionePaviaHtml e;
  e.utf8 = true;
  e.righePagina = 6624;
  e.tabella = "TBODY";
  e.riga = "TR";
  e.righeNelContenuto = true;
  // The list's own exceptions to the rules of its codes.
  e.padreSenzaChiusura = "E2.2.33";
  e.sempreFigli = {"E1.2.24j", "E2.2.34.b", "E2.2.35.c"};
  e.unitaPuntoVuota = true;
  e.prezzoVuotoZero = true;
  // The rows are elements found by their end tags; a cell's text ends at
  // the next tag, whatever it is.
  e.marcatori = {"TBODY", "TR"};
  return e;
}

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
  const EdizionePaviaHtml edizione = Edizione2013();
  Lettore(edizione, sorgente, exp, ctx).Leggi();
}

void LeggiRigaPavia2013_2(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioPavia2013_2(OpzioniPavia2013_2{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
