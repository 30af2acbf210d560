#include "IT/WSardegna2000.h"

#include <algorithm>
#include <unordered_map>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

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

std::string Maiuscolo(std::string s) { return MaiuscoloCp1252(s); }

std::string NomeFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A list price: whole numbers with "." as thousand separator.
std::string PrezzoDaTesto(std::string p) {
  SostituisciTutto(".", "", p);
  SostituisciTutto(",", ".", p);
  return TrimTesto(p).empty() ? std::string("0") : p;
}

// A row of an analysis, before it is written: a component (by its code) or
// a keyword.
struct Rigo {
  std::string testo, unita, quantita, prezzo, codice;
};

struct Analisi {
  std::string codice, descrizione, unita, prezzo;
  std::string prezzoLetto;  // the price field as the list holds it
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
      if (sezione != 'A' && sezione != 'B' && sezione != 'D') continue;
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

  void ScriviVoce(const std::string& codice, std::string prezzo, const std::string& unita, const std::string& testo) {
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
    const std::string numero = PrezzoDaTesto(prezzo);
    if (!IsNumero(numero) || Contiene(numero, ","))
      throw TarivoxError("Il prezzo \"" + TrimTesto(prezzo) + "\" della voce \"" + codice +
                             "\" non \xE8 un numero valido.",
                         Didascalia::Errore);
    rec.Prezzo1 = static_cast<double>(StrToFloatZero(numero));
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
                         Didascalia::Errore, Luogo{file_, "", 0, ""});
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
      const std::string intestazione = TrimTesto(PrimaDelSeparatore(r[i]));
      if (intestazione == "Codice" || intestazione == "Regionale") {
        ++i;
        continue;
      }
      // The record and the lines that continue it; the last record of the
      // file is read on its own, never glued onto the one before.
      std::string record = TrimTesto(r[i]);
      size_t j = i + 1;
      for (bool prima = true; j < r.size() && !InizioRecord(r[j]); ++j, prima = false)
        record += prima ? TrimTesto(r[j]) : r[j];
      SostituisciTutto(kSep + kSep, " ", record);
      std::string vuota;
      ScriviCostoElementare(record, j < r.size() ? r[j] : vuota, i + 1);
      i = j;
    }
  }

  static const std::string& Campo(const std::vector<std::string>& f, size_t n, const std::string& record) {
    if (n >= f.size())
      throw TarivoxError("Il record \"" + record + "\" ha meno campi di quelli attesi.", Didascalia::Errore);
    return f[n];
  }

  // `seguente` is the line after the record (empty at the end of the file).
  // A record that cannot be read ends the run, naming its first line.
  void ScriviCostoElementare(const std::string& record, std::string& seguente, long riga) {
    try {
      const std::vector<std::string> f = Campi(record);
      if (TrimTesto(f[0]).empty()) return;
      if (!Contiene(f[0], ".")) {
        // A sub-row of the parent record before it: "01)" under "A.0200".
        std::string codice = f[0];
        SostituisciTutto(")", "", codice);
        ScriviVoce(padre_ + "." + codice, Campo(f, 3, record), Campo(f, 2, record),
                   testoPadre_ + " " + Campo(f, 1, record));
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
      const std::string testa = sep == std::string::npos ? std::string() : seguente.substr(0, sep + kSep.size());
      if (!Contiene(testa, ".") && !seguente.empty()) {
        padre_ = f[0];
        testoPadre_ = Campo(f, 1, record);
        return;
      }
      ScriviVoce(f[0], Campo(f, 3, record), Campo(f, 2, record), Campo(f, 1, record));
    } catch (const TarivoxError& e) {
      throw e.ConLuogo(Luogo{file_, "", riga, ""});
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
      if (a.codice.empty()) continue;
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
      if (Contiene(l, "[")) LeggiComponente(l, f, a);
      const std::string parola = ParolaChiave(l);
      if (!parola.empty()) a.righi.push_back({parola, "", "", "", ""});
      l = f.Prossima();
    }
    if (Contiene(l, kPrezzoDaApplicare)) {
      const std::vector<std::string> c = Campi(l);
      a.prezzo = c.size() >= 2 ? c[c.size() - 2] : std::string();
      a.prezzoLetto = TrimTesto(a.prezzo);
      SostituisciTutto(".", "", a.prezzo);
      while (!f.Finite() && !Contiene(l, kUnitaAnalisi)) l = f.Prossima();
    }
    // The unit line ends the block, also when it is the file's last line.
    if (Contiene(l, kUnitaAnalisi)) {
      SostituisciTutto(kUnitaAnalisi + ":", "", l);
      a.unita = TrimTesto(l);
    }
    return a;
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
    auto campo = [&](size_t n) -> const std::string& {
      if (n >= v.size())
        throw TarivoxError("I valori del componente [" + codice + "] non hanno tutti i campi.", Didascalia::Errore,
                           Luogo{file_, "", riga, ""});
      return v[n];
    };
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
      prezzo = PrezzoDaTesto(campo(3));
    } else {
      unita = TrimTesto(campo(1));
      espressione = campo(2);
      prezzo = campo(4);
      SostituisciTutto(".", "", prezzo);
      SostituisciTutto(",", ".", prezzo);
    }
    if (!TrimTesto(prezzo).empty() && (!IsNumero(prezzo) || Contiene(prezzo, ",")))
      throw TarivoxError("Il prezzo \"" + TrimTesto(Contiene(campo(1), "espr:") ? campo(3) : campo(4)) +
                             "\" del componente [" + codice + "] non \xE8 un numero valido.",
                         Didascalia::Errore, Luogo{file_, "", riga, ""});
    if (!espressione.empty() && espressione.back() == '*') espressione.pop_back();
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
    // An analysis whose price is no number ends the run before any of its
    // rows is handed over.
    const std::string prezzo = TrimTesto(a.prezzo).empty() ? std::string("0") : a.prezzo;
    if (!IsNumero(prezzo) || Contiene(prezzo, ","))
      throw TarivoxError("Il prezzo \"" + a.prezzoLetto + "\" dell'analisi \"" + a.codice +
                             "\" non \xE8 un numero valido.",
                         Didascalia::Errore, Luogo{file_, "", riga, ""});
    for (const Rigo& r : a.righi) ScriviRigoAnalisi(r);
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = a.codice;
    rec.DesRidotta.clear();
    rec.DesEstesa = a.descrizione;
    rec.UnMisura = a.unita;
    rec.Prezzo1 = static_cast<double>(StrToFloatZero(prezzo));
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

void LeggiRigaSardegna2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioSardegna2000(OpzioniSardegna2000{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
