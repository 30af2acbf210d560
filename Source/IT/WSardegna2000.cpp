#include "IT/WSardegna2000.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"
#include "IT/numeroitaliano.h"

namespace tarivox {

const char* const kMsgFileMancantiSardegna2000 = "Non sono presenti tutti i files necesari alla conversione";

namespace {

// The list's field separator, "§".
const std::string kSep = "\xA7";
const std::string kPrezzoDaApplicare = kSep + "PREZZO DA APPLICARE";
const std::string kUnitaAnalisi = kSep + "unit\xE0 di misura dell'analisi";
const std::string kParole[] = {"TRASPORTO", "SCARICO", "MATERIALE", "INTERESSI PASSIVI"};

bool Contiene(const std::string& s, const std::string& cerca) { return s.find(cerca) != std::string::npos; }

// The text before the first separator; the whole line when it has none.
std::string PrimaDelSeparatore(const std::string& s) { return s.substr(0, s.find(kSep)); }

std::vector<std::string> Campi(const std::string& s) {
  std::vector<std::string> f;
  DividiStringa(s, kSep, f);
  return f;
}

// One of the keyword lines of an analysis: the keyword without its "§".
std::string ParolaChiave(const std::string& riga) {
  const std::string t = TrimTesto(riga);
  for (const std::string& p : kParole)
    if (t == kSep + p) return p;
  return {};
}

// A code as the list writes them ("A.0101", "01)", "D.03.0001"): letters,
// digits and the list's punctuation, led by a letter or digit. Anything else
// in a record's first field (bytes of another kind of file) is no code.
bool CodiceDelListino(const std::string& s) {
  const std::string c = TrimTesto(s);
  auto alfanumerico = [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  };
  if (c.empty() || !alfanumerico(c[0])) return false;
  for (char ch : c)
    if (!alfanumerico(ch) && std::string_view(".)/:-").find(ch) == std::string_view::npos) return false;
  return true;
}

std::string Maiuscolo(std::string s) { return MaiuscoloCp1252(s); }

std::string NomeFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A heading line of a section A file: "Codice" or "Regionale" before the
// first separator; it is repeated on every page of the printed list.
bool IntestazioneA(const std::string& riga) {
  const std::string t = TrimTesto(PrimaDelSeparatore(riga));
  return t == "Codice" || t == "Regionale";
}

// The shortest decimal text of a price, for the rows of an analysis.
std::string TestoNumero(double v) { return RealToText(v); }

// A row of an analysis, before it is written: a component (by its code) or
// a keyword.
struct Rigo {
  std::string testo, unita, quantita, prezzo, codice;
};

struct Analisi {
  std::string codice, descrizione, unita, prezzo;
  std::vector<Rigo> righi;
};

// The lines of one file, read once.
struct Righe {
  std::vector<std::string> righe;
  size_t pos = 0;
  bool Finite() const { return pos >= righe.size(); }
  // The next line; "" when none is left.
  std::string Prossima() { return Finite() ? std::string() : righe[pos++]; }
};

class Lettore {
 public:
  Lettore(const std::string& cartella, TExportLivelli& exp, ContestoConversione& ctx)
      : cartella_(cartella), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    bool primaA = true, primaB = true, primaD = true;
    for (const std::string& path : FileSardegna2000(cartella_)) {
      const std::string nome = NomeFile(path);
      const char sezione = nome.empty() ? '\0' : nome[0];
      if (sezione != 'A' && sezione != 'B' && sezione != 'D') {
        ctx_.Avviso("Il file \"" + nome + "\" non \xE8 stato letto: solo i file delle sezioni A, B e D fanno parte "
                    "del prezzario.");
        continue;
      }
      file_ = path;
      Righe righe = LeggiRighe(path);
      ctx_.ImpostaMassimo(static_cast<long>(righe.righe.size()));
      if (sezione == 'A') {
        if (primaA) SuperCapitolo("A", "COSTI ELEMENTARI");
        primaA = false;
        CapitoloDaFile(nome);
        const long prima = ctx_.VociScritte();
        LeggiCostiElementari(righe);
        ControllaVoci(nome, prima);
      } else {
        bool& prima = sezione == 'B' ? primaB : primaD;
        if (prima) SuperCapitolo(std::string(1, sezione), sezione == 'B' ? "SEMILAVORATI" : "LAVORAZIONI FINITE");
        prima = false;
        CapitoloDaFile(nome);
        const long scrittePrima = ctx_.VociScritte();
        LeggiAnalisi(righe);
        ControllaVoci(nome, scrittePrima);
      }
    }
    exp_.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseGenerali", "15");
    exp_.ImpostaValoreDG(ElementoDG::DGAnalisi, "UtiliImpresa", "10");
    ChiudiLettura(exp_, ctx_, "Prezzario regione Sardegna");
  }

 private:
  static Righe LeggiRighe(const std::string& path) {
    TextFileReader f(path);
    Righe r;
    std::string riga;
    while (f.ReadLine(riga)) r.righe.push_back(riga);
    return r;
  }

  void SuperCapitolo(const std::string& codice, const std::string& testo) {
    TRecEP& rec = exp_.RecEP;
    rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, "", testo);
    rec.IDCap = 0;
    rec.IDSbCap = 0;
  }

  // A file is a chapter: its code is the first six characters of its name,
  // its title the rest. The chapter is written as an item too.
  void CapitoloDaFile(const std::string& nomeFile) {
    // The file system names files in UTF-8; a name in the code page's own bytes stays.
    std::string n = IsValidUtf8(nomeFile) ? Utf8ToCp1252(nomeFile) : nomeFile;
    const size_t punto = n.size() >= 4 ? n.size() - 4 : std::string::npos;
    if (punto != std::string::npos && MinuscoloCp1252(n.substr(punto)) == ".txt") n.erase(punto);
    const std::string c = TrimTesto(n.substr(0, 6));
    std::string t = n;
    if (!c.empty()) SostituisciTutto(c, "", t);
    t = TrimTesto(Maiuscolo(t));
    exp_.RecEP.IDCap = exp_.AggiungiCapitolo(c, "", t);
    exp_.RecEP.IDSbCap = 0;
    ScriviVoce(c, "", "", t);
  }

  void ScriviVoce(const std::string& codice, std::string prezzo, const std::string& unita, const std::string& testo,
                  long riga = 0) {
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = codice;
    rec.DesRidotta.clear();
    rec.DesEstesa = testo;
    rec.UnMisura = unita;
    rec.Analisi = false;
    SostituisciTutto(kSep, " ", rec.DesEstesa);
    SostituisciTutto("  ", " ", rec.DesEstesa);
    if (Contiene(rec.UnMisura, "%")) {
      rec.DesEstesa += " (Percentuale " + prezzo + ")";
      rec.UnMisura.clear();
      prezzo = "0";
    }
    rec.Prezzo1 = PrezzoItaliano(prezzo, codice, Luogo{file_, "", riga, ""}, ctx_);
    Scritta(tarivox::ScriviVoce(exp_, ctx_));
  }

  // The first item written under a code is the one analyses refer to.
  void Scritta(std::int32_t id) { voci_.emplace(exp_.RecEP.Tariffa, id); }

  // A section file that gave no item besides its own chapter is not part of
  // the list (another text, or binary data under a section's name): only its
  // name would reach the document.
  void ControllaVoci(const std::string& nome, long scrittePrima) const {
    if (ctx_.VociScritte() == scrittePrima)
      throw TarivoxError("Il file \"" + nome + "\" non contiene voci del prezzario: non \xE8 una sezione del prezzario "
                         "della Sardegna.",
                         Didascalia::Errore, Luogo{file_, "", 0, ""}).Proprio(mb::ICONERROR);
  }

  // ---------------------------------------------------------------- section A

  // A record starts with a code-like character; anything else (a line
  // beginning with "§", a lower-case letter or a blank, an empty line)
  // continues the record before it.
  static bool InizioRecord(const std::string& riga) {
    if (riga.empty()) return false;
    const char c = riga[0];
    return c == 'A' || c == 'B' || c == 'D' || c == '/' || c == ':' || IsCifra(c);
  }

  void LeggiCostiElementari(Righe& f) {
    padre_.clear();
    testoPadre_.clear();
    auto& r = f.righe;
    size_t i = 0;
    while (i < r.size()) {
      ctx_.ControllaAnnullamento();
      if (IntestazioneA(r[i]) || TrimTesto(r[i]).empty()) {
        ++i;
        continue;
      }
      // The record and the lines that continue it, up to the next record or
      // a heading repeated on a new page; the last record of the file is
      // read on its own, never glued onto the one before.
      std::string record = TrimTesto(r[i]);
      // Whether the record read so far has its price: in the fourth column
      // of its first line or of a line opening with the separator, in the
      // third of a line continuing the text without it.
      bool prezzo = Pieno(Campi(record), 3);
      size_t j = i + 1;
      for (; j < r.size() && !InizioRecord(r[j]) && !IntestazioneA(r[j]); ++j) {
        const std::string seguito = TrimTesto(r[j]);
        if (seguito.empty()) continue;
        const std::vector<std::string> g = Campi(seguito);
        // The line's columns: text, unit, price; a line that does not open
        // with the separator goes on with the field before it.
        const bool apre = seguito[0] == kSep[0];
        const size_t t = apre ? 1 : 0;
        if (prezzo) {
          // A line with a unit or a price of its own after a record that has
          // its price is a record of its own (without a code, it is named
          // below): its price never takes the place of the record's. A line
          // of text only goes on with the record's text.
          if (Pieno(g, t + 1) || Pieno(g, t + 2)) break;
          std::vector<std::string> f = CampiRecord(record);
          f.resize(std::max<size_t>(f.size(), 4));
          f[1] = TrimTesto(TrimTesto(f[1]) + " " + TrimTesto(g[t]));
          record = f[0] + kSep + f[1] + kSep + f[2] + kSep + f[3];
          continue;
        }
        // A line holding only a unit or a price, each in its column.
        if (apre && !Pieno(g, 1) && (Pieno(g, 2) || Pieno(g, 3)) && Contiene(record, kSep)) {
          std::vector<std::string> f = CampiRecord(record);
          f.resize(std::max<size_t>(f.size(), 4));
          if (Pieno(g, 2) && !TrimTesto(f[2]).empty()) break;
          if (Pieno(g, 2)) f[2] = TrimTesto(g[2]);
          if (Pieno(g, 3)) f[3] = TrimTesto(g[3]);
          record = f[0] + kSep + f[1] + kSep + f[2] + kSep + f[3];
          prezzo = Pieno(g, 3);
          continue;
        }
        prezzo = Pieno(g, t + 2);
        // A continued text goes on after one blank; a line that opens with
        // the separator goes on after it (the fields are sorted out below).
        if (!record.empty() && record.back() != kSep[0] && seguito[0] != kSep[0]) record += ' ';
        record += seguito;
      }
      // The line after the record, past any heading of a new page, tells
      // whether the record heads sub-rows.
      size_t k = j;
      while (k < r.size() && (IntestazioneA(r[k]) || TrimTesto(r[k]).empty())) ++k;
      std::string vuota;
      ScriviCostoElementare(record, k < r.size() ? r[k] : vuota, static_cast<long>(i) + 1);
      i = j;
    }
  }

  static bool Pieno(const std::vector<std::string>& f, size_t n) { return n < f.size() && !TrimTesto(f[n]).empty(); }

  // A field the record lacks is empty: a record without price is an item
  // at 0, one without unit an item without unit.
  static std::string Campo(const std::vector<std::string>& f, size_t n) { return n < f.size() ? f[n] : std::string(); }

  // The fields of a record as code, text, unit and price. A text continued
  // over lines that open with the separator gives more fields: all but the
  // last two after the code are its pieces, joined by one blank (a field
  // left empty between them adds nothing); a separator ending the record
  // adds no field.
  static std::vector<std::string> CampiRecord(const std::string& record) {
    std::vector<std::string> f = Campi(record);
    while (f.size() > 4 && TrimTesto(f.back()).empty()) f.pop_back();
    if (f.size() <= 4) return f;
    std::string testo;
    for (size_t i = 1; i + 2 < f.size(); ++i) {
      const std::string pezzo = TrimTesto(f[i]);
      if (!pezzo.empty()) testo += (testo.empty() ? "" : " ") + pezzo;
    }
    return {f[0], testo, f[f.size() - 2], f.back()};
  }

  // `seguente` is the next record's first line (empty at the end of the
  // file).
  void ScriviCostoElementare(std::string record, std::string& seguente, long riga) {
    {
      // A line without any separator holds no fields: a title or a note;
      // unless its first word is a code with a dot, a record cut short: the
      // code, then the rest as its text.
      if (!Contiene(record, kSep)) {
        const std::string t = TrimTesto(record);
        const size_t blank = t.find(' ');
        const std::string codice = t.substr(0, blank);
        if (!CodiceDelListino(codice) || !Contiene(codice, ".")) return;
        record = codice + kSep + (blank == std::string::npos ? std::string() : TrimTesto(t.substr(blank)));
      }
      const std::vector<std::string> f = CampiRecord(record);
      if (TrimTesto(f[0]).empty()) {
        // Fields without a code before them: nothing to write them under.
        bool dati = false;
        for (const std::string& c : f) dati = dati || !TrimTesto(c).empty();
        if (dati)
          ctx_.Avviso("Il record \"" + TrimTesto(record) + "\" non ha un codice e non \xE8 stato scritto (" +
                      TestoLuogo(Luogo{file_, "", riga, ""}) + ").");
        return;
      }
      if (!CodiceDelListino(f[0])) {
        ctx_.Avviso("Il record \"" + TrimTesto(record) + "\" non inizia con un codice del prezzario e non \xE8 stato "
                    "scritto (" + TestoLuogo(Luogo{file_, "", riga, ""}) + ").");
        return;
      }
      if (!Contiene(f[0], ".")) {
        // A sub-row of the parent record before it: "01)" under "A.0200".
        std::string codice = f[0];
        SostituisciTutto(")", "", codice);
        ScriviVoce(padre_ + "." + codice, Campo(f, 3), Campo(f, 2), testoPadre_ + " " + Campo(f, 1), riga);
        return;
      }
      // One record of the printed list has its sub-rows' fields out of step.
      if (f[0] == "A.1510.1070" && Contiene(seguente, "02)")) {
        const size_t p = seguente.find(')') + 1;
        std::string resto = seguente.substr(p);
        SostituisciTutto(kSep, "", resto);
        seguente = seguente.substr(0, p + 1) + kSep + resto + kSep;
      }
      // A record followed by a line whose code has no "." is the parent of
      // the sub-rows that follow; it is not written itself.
      const size_t sep = seguente.find(kSep);
      // (A next line without separator has its first word as its code.)
      const std::string testa = sep == std::string::npos ? TrimTesto(seguente).substr(0, TrimTesto(seguente).find(' '))
                                                         : seguente.substr(0, sep + kSep.size());
      if (!Contiene(testa, ".") && !seguente.empty()) {
        padre_ = f[0];
        testoPadre_ = Campo(f, 1);
        // A parent with its own price or unit is an item as well.
        if (TrimTesto(Campo(f, 3)).empty() && TrimTesto(Campo(f, 2)).empty()) return;
      }
      ScriviVoce(f[0], Campo(f, 3), Campo(f, 2), Campo(f, 1), riga);
    }
  }

  // ----------------------------------------------------------- sections B, D

  void LeggiAnalisi(Righe& f) {
    while (!f.Finite()) {
      ctx_.ControllaAnnullamento();
      std::string l = f.Prossima();
      if (TrimTesto(PrimaDelSeparatore(l)) == "codice" || l == "regionale" || TrimTesto(l).empty()) continue;
      if (!Contiene(l, kSep)) {
        // A title line: the code prefix of the analyses that follow.
        prefisso_ = TrimTesto(l);
        l = f.Prossima();
      }
      // The analysis's first line.
      const long riga = static_cast<long>(f.pos);
      Analisi a = LeggiBloccoAnalisi(l, f);
      // A block without its own code has nothing to be written under.
      if (TrimTesto(a.codice).empty()) {
        if (!a.righi.empty() || !TrimTesto(a.prezzo).empty())
          ctx_.Avviso("Un'analisi senza codice non \xE8 stata scritta (" + TestoLuogo(Luogo{file_, "", riga, ""}) +
                      ").");
        continue;
      }
      if (!CodiceDelListino(a.codice) || (Contiene(a.codice, ")") && !prefisso_.empty() && !CodiceDelListino(prefisso_))) {
        ctx_.Avviso("Un'analisi il cui codice \"" + TrimTesto(a.codice) + "\" non \xE8 un codice del prezzario non \xE8 "
                    "stata scritta (" + TestoLuogo(Luogo{file_, "", riga, ""}) + ").");
        continue;
      }
      if (Contiene(a.codice, ")")) {
        SostituisciTutto(")", "", a.codice);
        a.codice = prefisso_ + "." + a.codice;
      }
      ScriviAnalisi(a, riga);
    }
  }

  // Every block starts afresh: no price, unit or row of the block before.
  Analisi LeggiBloccoAnalisi(std::string l, Righe& f) {
    Analisi a;
    if (l.empty()) return a;
    if (l[0] != kSep[0]) {
      a.codice = PrimaDelSeparatore(l);
      l = LeggiDescrizione(l.substr(l.find(kSep) + kSep.size()), f, a);
    }
    while (!f.Finite() && !Contiene(l, kUnitaAnalisi) && !Contiene(l, kPrezzoDaApplicare)) {
      if (InizioAnalisi(l)) {
        // The next analysis begins: this one has no price and unit lines.
        --f.pos;
        return a;
      }
      if (Contiene(l, "[")) LeggiComponente(l, f, a);
      const std::string parola = ParolaChiave(l);
      if (!parola.empty()) a.righi.push_back({parola, "", "", "", ""});
      l = f.Prossima();
    }
    if (Contiene(l, kPrezzoDaApplicare)) {
      const std::vector<std::string> c = Campi(l);
      a.prezzo = c.size() >= 2 ? c[c.size() - 2] : std::string();
      while (!f.Finite() && !Contiene(l, kUnitaAnalisi)) l = f.Prossima();
    }
    // The unit line ends the block, also when it is the file's last line.
    if (Contiene(l, kUnitaAnalisi)) {
      SostituisciTutto(kUnitaAnalisi + ":", "", l);
      a.unita = TrimTesto(l);
    }
    return a;
  }

  // The first line of an analysis: its code, then the separator ("2)�Malta").
  static bool InizioAnalisi(const std::string& l) {
    const size_t sep = l.find(kSep);
    if (sep == std::string::npos || sep == 0 || Contiene(l, "[")) return false;
    const std::string codice = TrimTesto(l.substr(0, sep));
    return !codice.empty() && codice.find(' ') == std::string::npos && (codice.back() == ')' || Contiene(codice, "."));
  }

  // The description runs up to a line holding "§ -" or a keyword line;
  // returns that line.
  std::string LeggiDescrizione(std::string t, Righe& f, Analisi& a) {
    while (!f.Finite() && !Contiene(t, kSep + " -") && ParolaChiave(t).empty()) {
      a.descrizione = TrimTesto(a.descrizione + " " + t);
      t = f.Prossima();
    }
    if (TrimTesto(a.descrizione).empty()) a.descrizione = t;
    return t;
  }

  // "[code] text", then a line of values: unit, quantity and price, or an
  // expression "quantity*unit" and the price.
  void LeggiComponente(const std::string& l, Righe& f, Analisi& a) {
    const size_t apre = l.find('['), chiude = l.find(']');
    const std::string codice =
        chiude != std::string::npos && chiude > apre ? TrimTesto(l.substr(apre + 1, chiude - apre - 1)) : std::string();
    const std::string testo = chiude == std::string::npos ? std::string() : l.substr(chiude + 1);
    const long riga = static_cast<long>(f.pos) + 1;
    const std::vector<std::string> v = Campi(f.Prossima());
    // A field the value line lacks is empty.
    auto campo = [&](size_t n) { return n < v.size() ? v[n] : std::string(); };
    std::string unita, espressione, prezzo;
    if (Contiene(campo(1), "espr:")) {
      espressione = campo(1);
      SostituisciTutto("espr:", "", espressione);
      espressione = TrimTesto(espressione);
      // An expression without "*" names no unit: it is the quantity alone.
      const size_t per = espressione.rfind('*');
      if (per != std::string::npos) {
        unita = espressione.substr(per + 1);
        if (!unita.empty()) SostituisciTutto(unita, "", espressione);
      }
      prezzo = campo(3);
    } else {
      unita = TrimTesto(campo(1));
      espressione = campo(2);
      prezzo = campo(4);
    }
    prezzo = TestoNumero(PrezzoItaliano(prezzo, "[" + codice + "]", Luogo{file_, "", riga, ""}, ctx_));
    if (!espressione.empty() && espressione.back() == '*') espressione.pop_back();
    // The quantity is a number read the Italian way; one that is no number
    // is 0 and a warning naming the component.
    espressione = TrimTesto(espressione);
    if (!espressione.empty()) {
      const std::optional<double> q = NumeroItaliano(espressione);
      if (!q)
        ctx_.Avviso("La quantit\xE0 \"" + espressione + "\" del componente \"[" + codice +
                    "]\" non \xE8 un numero: il rigo \xE8 scritto con quantit\xE0 0 (" +
                    TestoLuogo(Luogo{file_, "", riga, ""}) + ").");
      espressione = TestoNumero(q.value_or(0));
    }
    a.righi.push_back({testo, unita, espressione, prezzo, codice});
  }

  void ScriviAnalisi(Analisi& a, long riga) {
    SostituisciTutto(kSep, " ", a.descrizione);
    SostituisciTutto("  ", " ", a.descrizione);
    if (Contiene(a.unita, "%")) {
      a.descrizione += " (Percentuale " + a.prezzo + ")";
      a.unita.clear();
      a.prezzo = "0";
    }
    const double prezzo = PrezzoItaliano(a.prezzo, a.codice, Luogo{file_, "", riga, ""}, ctx_);
    for (const Rigo& r : a.righi) ScriviRigoAnalisi(r);
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = a.codice;
    rec.DesRidotta.clear();
    rec.DesEstesa = a.descrizione;
    rec.UnMisura = a.unita;
    rec.Prezzo1 = prezzo;
    rec.Analisi = !a.righi.empty();
    Scritta(tarivox::ScriviVoce(exp_, ctx_));
  }

  // A component already written as an item refers to it and carries only
  // its quantity; any other component, and every keyword, is a row of its
  // own text whose code leads it in square brackets.
  void ScriviRigoAnalisi(const Rigo& r) {
    TRecAN an;
    an.IDVoce = 0;
    auto trovata = r.codice.empty() ? voci_.end() : voci_.find(r.codice);
    if (trovata != voci_.end()) {
      an.Tipo = 1;
      an.IDEP = trovata->second;
      an.Qt = r.quantita;
      an.Prezzo = "0";
    } else {
      an.Tipo = 0;
      an.IDEP = -2;
      an.Descrizione = "[" + r.codice + "]" + r.testo;
      an.Misura = r.unita;
      an.Qt = r.quantita;
      an.Prezzo = TrimTesto(r.prezzo).empty() ? std::string("0") : r.prezzo;
    }
    exp_.RecAN = an;
    exp_.ScriviRigoAnalisi();
  }

  const std::string& cartella_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::string file_;
  std::string padre_, testoPadre_;
  std::string prefisso_;
  std::unordered_map<std::string, std::int32_t> voci_;
};

}  // namespace

std::vector<std::string> FileSardegna2000(const std::string& cartella) {
  std::vector<std::string> file = ElencaFile(cartella, "*.txt");
  std::stable_sort(file.begin(), file.end(), [](const std::string& a, const std::string& b) {
    return MinuscoloCp1252(NomeFile(a)) < MinuscoloCp1252(NomeFile(b));
  });
  return file;
}

void LeggiPrezzarioSardegna2000(const OpzioniSardegna2000&, const std::string& cartella, TExportLivelli& exp,
                                ContestoConversione& ctx) {
  RichiediCartella(cartella);
  if (FileSardegna2000(cartella).empty())
    throw TarivoxError(kMsgFileMancantiSardegna2000, Didascalia::Informazione).Proprio(mb::ICONINFORMATION);
  Lettore(cartella, exp, ctx).Leggi();
}

}  // namespace tarivox
