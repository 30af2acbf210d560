#include "IT/WPavia.h"

#include <algorithm>
#include <vector>

#include "IT/WPavia2013_2.h"
#include "IT/pavia_html.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Platform/codepage.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

namespace {

constexpr size_t npos = std::string::npos;

bool Minuscola(char c) { return c >= 'a' && c <= 'z'; }

// The row of the list that heads its children without saying so.
const char* const kSempreTestata = "B2.3.9";

class Lettore : public LettorePaviaHtml {
 public:
  using LettorePaviaHtml::LettorePaviaHtml;

 private:
  // The text of the first element `nome` in the window: its content
  // without the tags nested in it ("Tubo <b>zincato</b>"), then read as
  // UTF-8 with "&lt;" and the other XML references resolved, so that an
  // escaped "<b>" stays text. Its positions are given back (0 when missing).
  static void TestoElemento(std::string_view nome, const std::string& html, long da, long a, long& inizio, long& fine,
                            std::string& testo) {
    long ia = 0, fa = 0, ic = 0, fc = 0;
    TrovaElementoXML(nome, html, da, a, inizio, fine, ia, fa, ic, fc);
    if (ic == 0) return;
    testo = Utf8ToCp1252(UnescapeXML(SenzaTag(html.substr(static_cast<size_t>(ic - 1),
                                                           static_cast<size_t>(fc - ic + 1)))));
    // A cell written over several lines of the page is one text: each line
    // break is a blank.
    SostituisciTutto("\r\n", " ", testo);
    SostituisciTutto("\r", " ", testo);
    SostituisciTutto("\n", " ", testo);
  }

  // The cells of one table row, from its start `x` to its end `fine`.
  void LeggiRiga(const std::string& html, long x, long fine, long, long) override {
    ++rigaTabella_;
    bool primaCella = true;
    long ie = 0, fe = 0, ia = 0, fa = 0, ic = 0, fc = 0;
    // Each cell's text is its nobr's; a cell without one holds printed
    // lines in spans, or its text as it stands.
    while (TrovaElementoXML("td", html, x, fine, ie, fe, ia, fa, ic, fc)) {
      const long fineTd = fe;
      const bool prima = primaCella;
      primaCella = false;
      std::string t;
      long in = 0, fn = 0, is = 0, fs = 0;
      TestoElemento("nobr", html, ie, fineTd, in, fn, t);
      if (in == 0) TestoElemento("span", html, ie, fineTd, is, fs, t);
      if (in != 0 || is == 0) {
        if (in == 0) {
          t.clear();
          if (ic != 0) TestoElemento("td", html, ie, fineTd, in, fn, t);
        }
        x = fineTd + 1;
        Cella(t, prima);
        if (saltaRiga_) {
          saltaRiga_ = false;
          return;
        }
        continue;
      }
      // Spans: one text of all the printed lines up to the next cell that
      // holds a nobr (or the end of the row), each after a "|".
      long limite = fine;
      for (long y = fineTd + 1, it = 0, ft = 0, a1 = 0, a2 = 0, c1 = 0, c2 = 0;
           TrovaElementoXML("td", html, y, fine, it, ft, a1, a2, c1, c2); y = ft + 1) {
        long n1 = 0, n2 = 0;
        std::string nessuno;
        TestoElemento("nobr", html, it, ft, n1, n2, nessuno);
        if (n1 != 0) {
          limite = it - 1;
          break;
        }
      }
      t.clear();
      for (long y = x;;) {
        std::string linea;
        TestoElemento("span", html, y, limite, is, fs, linea);
        if (is == 0) break;
        t += "|" + linea;
        y = fs + 1;
      }
      if (limite != fine) {
        // A nobr cell follows: the row goes on from it.
        Cella(t, prima);
        if (saltaRiga_) {
          saltaRiga_ = false;
          return;
        }
        x = limite + 1;
        continue;
      }
      // The row is finished, unless the text was passed over or closed the
      // header: then the next cell is read from the end of this one.
      if (!Cella(t, prima)) return;
      x = fineTd + 1;
    }
  }

  // One cell text; true when it was passed over or completed the header.
  // `primaDellaRiga`: the cell opens its table row.
  bool Cella(const std::string& t, bool primaDellaRiga) {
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
    // A group whose first cells (its code alone, or up to its unit) filled
    // a row of their own, followed by a row that opens with a code: the
    // group had no more cells, and the code begins the next one.
    if (n_ >= 1 && n_ <= 3 && primaDellaRiga && rigaGruppo_ + 1 == rigaTabella_ && gruppoDaPrimaCella_ && CodiceConCifre(t))
      ChiudiGruppo();
    switch (++n_) {
      case 1:
        // A group begins with its code: a row whose first cell is no code
        // (a unit and price row given twice) belongs to no group. It is
        // named and passed over, and the groups after it keep their cells.
        if (!SembraCodice(t)) {
          n_ = 0;
          saltaRiga_ = true;
          Avviso("La riga con \"" + TrimTesto(t) + "\" non comincia con un codice e non appartiene a nessuna voce "
                 "(dopo la voce \"" + ultimoCodice_ + "\"): non \xE8 scritta.");
          return false;
        }
        codice_ = t;
        rigaGruppo_ = rigaTabella_;
        gruppoDaPrimaCella_ = primaDellaRiga;
        if (!TrimTesto(t).empty()) ultimoCodice_ = TrimTesto(t);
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
        ChiudiGruppo();
    }
    return false;
  }

  // The group read: the heading told, the cells' character references are
  // resolved.
  void ChiudiGruppo() {
    ElaboraRiga(TestoCella(codice_), TestoCella(descrizione_), TestoCella(unita_), TestoCella(prezzo_));
    codice_.clear();
    descrizione_.clear();
    unita_.clear();
    prezzo_.clear();
    n_ = 0;
  }

  // A code with a point and a digit in it ("E1.4.4"): no price ("N.D.")
  // and no unit looks so.
  static bool CodiceConCifre(const std::string& t) {
    const std::string c = TrimTesto(t);
    return !c.empty() && SembraCodice(c) && c.find('.') != npos &&
           std::any_of(c.begin(), c.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  }

  // The texts are taken as read, untrimmed; the code and the description
  // may be empty.
  void ElaboraRiga(const std::string& codice, const std::string& descrizione, const std::string& unita,
                   const std::string& prezzo) {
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

    if (!codice.empty() && punti == 0) {
      SuperCapitolo(codice, titolo, lungo);
      return;
    }
    if (punti == 1 && (codice.size() == 4 || codice.size() == 5) && !p.empty() && SenzaMinuscole(w) &&
        !Minuscola(p[0])) {
      Capitolo(codice, titolo, lungo);
      return;
    }
    // The rest of the first line after its first word.
    const std::string p2 = w != p ? (w.size() < p.size() ? p.substr(w.size()) : std::string()) : p;
    const std::string p2t = TrimTesto(p2);
    if (!codice.empty() && !w.empty() && SenzaMinuscole(w) && (p2.empty() || p2.back() != ':') &&
        (p2t.empty() || !Minuscola(p2t[0])) && (punti == 1 || punti == 2) && codice.size() >= 5 &&
        !Contiene(codice, CodicePadre())) {
      SubCapitolo(codice, titolo, lungo);
      return;
    }
    // Below the levels a row needs a code; one without a description is
    // written with what it has. A heading's price column told the currency
    // (its unit was made "0" for it); a child's own text is cleaned once
    // more behind its parents'.
    if (codice.empty() || (descrizione.empty() && TrimTesto(codice).empty())) {
      // A note row has no price; one with a price but no code is named.
      if (TrimTesto(codice).empty() && std::any_of(prezzo.begin(), prezzo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Avviso("La riga \"" + TrimTesto(d1) + "\" con il prezzo \"" + TrimTesto(prezzo) +
               "\" non ha codice (dopo la voce \"" + ultimoCodice_ + "\"): non \xE8 scritta.");
      return;
    }
    ElaboraPadriEVoci(codice, d1, Pulisci(d1), unita, prezzo, unita == "0" && prezzo.empty());
  }

  // The cells of the group being read: N counts them (and the header's
  // before it is complete) across table rows.
  int n_ = 0;
  bool intestazione_ = false;
  bool saltaRiga_ = false;  // the rest of the current table row is passed over
  long rigaTabella_ = 0;     // the table row being read, from 1
  long rigaGruppo_ = 0;      // the table row of the group's code
  bool gruppoDaPrimaCella_ = false;  // the group's code opens its row
  std::string ultimoCodice_;

  // A code of the list: a capital letter, then letters, digits and points
  // ("E", "E1.2.5.a"); an empty cell (a note row) too. A unit ("m\xB2",
  // "kg") or a price is none.
  static bool SembraCodice(const std::string& testo) {
    std::string t = testo;
    SostituisciTutto("&nbsp;", " ", t);
    t = TrimTesto(t);
    if (t.empty()) return true;
    if (!(t[0] >= 'A' && t[0] <= 'Z')) return false;
    for (char c : t)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.')) return false;
    return true;
  }
  std::string codice_, descrizione_, unita_, prezzo_;
};

EdizionePaviaHtml Edizione2012() {
  EdizionePaviaHtml e;
  // The page's cells are about this many groups.
  e.righePagina = 6600;
  e.tabella = "table";
  e.riga = "tr";
  e.cp1252SeNonUtf8 = true;
  e.marcatori = {"table", "tr", "td", "nobr", "span"};
  return e;
}

}  // namespace

void LeggiPrezzarioPavia(const OpzioniPavia&, const std::string& sorgente, TExportLivelli& exp,
                         ContestoConversione& ctx) {
  const EdizionePaviaHtml edizione = Edizione2012();
  Lettore(edizione, sorgente, exp, ctx).Leggi();
}

}  // namespace tarivox
