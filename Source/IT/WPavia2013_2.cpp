#include "IT/WPavia2013_2.h"

#include <algorithm>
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

char Maiuscola(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `s` holds the tag `tag` (upper case) at `p`, in any letter case,
// followed by the end of the tag or by its attributes.
bool TagA(const std::string& s, size_t p, std::string_view tag) {
  if (p + tag.size() + 1 >= s.size() || s[p] != '<') return false;
  for (size_t i = 0; i < tag.size(); ++i)
    if (Maiuscola(s[p + 1 + i]) != tag[i]) return false;
  const char dopo = s[p + 1 + tag.size()];
  return dopo == '>' || dopo == ' ' || dopo == '\t' || dopo == '/' || dopo == '\r' || dopo == '\n';
}

size_t TrovaTag(const std::string& s, std::string_view tag, size_t da) {
  for (size_t p = s.find('<', da); p != npos; p = s.find('<', p + 1))
    if (TagA(s, p, tag)) return p;
  return npos;
}

// A header row is made of TH cells: "<TH>" or "<TH" with attributes, in
// any letter case.
bool RigaDiIntestazione(const std::string& riga) { return TrovaTag(riga, "TH", 0) != npos; }

// One cell of a row: its tag's attributes, upper-cased, and its content.
struct CellaHtml {
  std::string attributi;
  std::string contenuto;
};

// The TD cells of a row, whatever their attributes or the case of their
// tags; a cell ends at its end tag or at the next cell.
std::vector<CellaHtml> Celle(const std::string& riga) {
  std::vector<CellaHtml> out;
  for (size_t p = TrovaTag(riga, "TD", 0); p != npos;) {
    const size_t chiusa = riga.find('>', p);
    if (chiusa == npos) break;
    CellaHtml c;
    for (size_t i = p + 3; i < chiusa; ++i) c.attributi += Maiuscola(riga[i]);
    const size_t prossima = TrovaTag(riga, "TD", chiusa + 1);
    size_t fine = TrovaTag(riga, "/TD", chiusa + 1);
    if (fine == npos || (prossima != npos && prossima < fine)) fine = prossima == npos ? riga.size() : prossima;
    c.contenuto = riga.substr(chiusa + 1, fine - chiusa - 1);
    out.push_back(std::move(c));
    p = prossima;
  }
  return out;
}

// The alignment a cell's attributes give: ALIGN="RIGHT", ALIGN=RIGHT,
// ALIGN='RIGHT'.
std::string Allineamento(const std::string& attributi) {
  size_t a = attributi.find("ALIGN");
  if (a == npos) return "";
  a = attributi.find('=', a);
  if (a == npos) return "";
  size_t i = attributi.find_first_not_of(" \t\"'", a + 1);
  if (i == npos) return "";
  size_t f = attributi.find_first_of(" \t\"'>", i);
  return attributi.substr(i, f == npos ? npos : f - i);
}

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

  // The cells by their roles: the code first (its text before the anchor
  // named after it), the description next (the whole text, without its
  // nested tags), the unit in the centred cell and the price in the cell
  // aligned right; a row without aligned cells has them third and fourth.
  void LeggiCelle(const std::string& riga) {
    const std::vector<CellaHtml> celle = Celle(riga);
    if (celle.empty()) return;
    std::string codice = TrimTesto(Sostituito(FinoAlTag(celle[0].contenuto), "&nbsp;", " "));
    if (codice.empty()) codice = TrimTesto(Sostituito(SenzaTag(celle[0].contenuto), "&nbsp;", " "));
    // A row holding its code alone (or with an empty description) is still
    // a record: it is read with what it has.
    std::string descrizione = celle.size() < 2 ? "" : Sostituito(SenzaTag(celle[1].contenuto), "&nbsp;", " ");
    SostituisciTutto("\r", " ", descrizione);
    SostituisciTutto("\n", " ", descrizione);
    descrizione = TrimTesto(Sostituito(descrizione, "   ", " "));
    descrizione = TrimTesto(Sostituito(descrizione, "  ", " "));
    const CellaHtml* cellaUnita = nullptr;
    const CellaHtml* cellaPrezzo = nullptr;
    for (size_t i = 2; i < celle.size(); ++i) {
      const std::string a = Allineamento(celle[i].attributi);
      if (a == "CENTER" && !cellaUnita) cellaUnita = &celle[i];
      if (a == "RIGHT" && !cellaPrezzo) cellaPrezzo = &celle[i];
    }
    if (!cellaUnita && !cellaPrezzo && celle.size() >= 4) {
      cellaUnita = &celle[2];
      cellaPrezzo = &celle[3];
    }
    std::string unita, prezzo;
    if (cellaUnita) unita = Sostituito(TrimTesto(SenzaTag(cellaUnita->contenuto)), "&nbsp;", " ");
    if (cellaPrezzo) prezzo = Sostituito(TrimTesto(SenzaTag(cellaPrezzo->contenuto)), "&nbsp;", "0");
    if (!codice.empty())
      ElaboraRiga(TrimTesto(TestoCella(codice)), TrimTesto(TestoCella(descrizione)), TrimTesto(TestoCella(unita)),
                  TrimTesto(TestoCella(prezzo)));
    else if (codice.empty() && std::any_of(prezzo.begin(), prezzo.end(), [](char c) { return c >= '1' && c <= '9'; }))
      // A row with a price but no code is named.
      Avviso("La riga \"" + TrimTesto(TestoCella(descrizione)) + "\" con il prezzo \"" + TrimTesto(TestoCella(prezzo)) +
             "\" non ha codice: non \xE8 scritta.");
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
  e.tagMaiuscoli = true;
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
    // Parts are padded with "0" to their width; a longer part is kept
    // whole, so codes that differ in the list stay different.
    if (i == 2) {
      if (p.size() == 4) {
      } else if ((p.size() == 2 && IsLettera(p[1])) || (p.size() == 3 && IsLettera(p[2]))) {
        p = AllineaDestra(p, 4, '0');
      } else if (p.size() < 3) {
        p = AllineaDestra(p, 3, '0');
      }
    } else if (i > 2 && IsNumero(p) && p.size() < 2) {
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

void LeggiPrezzarioPavia2013_2(const OpzioniPavia2013_2&, const std::string& sorgente, TExportLivelli& exp,
                               ContestoConversione& ctx) {
  const EdizionePaviaHtml edizione = Edizione2013();
  Lettore(edizione, sorgente, exp, ctx).Leggi();
}

}  // namespace tarivox
