// Analysis rows and prices of the browser's items: a "~D" decomposition, or
// the "[RIGO_ANALISI]" rows and the "::" price line of a parametric
// description, with percentage components and components priced from their
// own decompositions.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <unordered_set>

#include "ES/bc3interprete.h"
#include "ES/bc3messaggi.h"
#include "ES/bc3pulizia.h"
#include "ES/bc3testo.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/routines.h"

namespace tarivox {

using namespace bc3;

namespace {

constexpr std::string_view kFunzioniAnalisi[] = {"ABS",  "INT",  "ROUND", "SIN",  "COS",  "TAN", "ASIN",
                                                 "ACOS", "ATAN", "ATAN2", "SQRT", "ATOF", "FTOA"};
constexpr std::string_view kOperatori[] = {"+", "-", "*", "/", "^", "@", "&", "!", "<", ">", ">=", "<=", "=", "<>"};
// Beyond this many nested components a decomposition is taken as runaway even
// when no code repeats (instance codes of one family can differ at each
// level); it also keeps the recursion well inside a thread's stack.
constexpr size_t kAnnidamentoMassimo = 500;

[[noreturn]] void Errore(const std::string& messaggio) { throw TarivoxError(messaggio).Proprio(mb::ICONERROR); }

std::string Formato(int n) { return "0." + std::to_string(n < 0 ? 0 : n) + "|0"; }

// A number of the analysis; a text that is not one is an error of the analysis.
double Numero(const std::string& s, const std::string& cosa, const std::string& codice) {
  if (!IsNumeroBC3(s))
    Errore(TestoMessaggio(cosa == "prezzo" ? msg::es::PrezzoComponente : msg::es::QuantitaComponente, {s, codice}));
  return NumeroDi(s);
}

// A factor or a yield of a "~D" row: the error names the concept whose
// decomposition holds it.
double NumeroRiga(const std::string& s, bool fattore, const std::string& codice, const std::string& padre) {
  if (!IsNumeroBC3(s))
    Errore(TestoMessaggio(fattore ? msg::es::FattoreComponenteIn : msg::es::QuantitaComponenteIn, {s, codice, padre}));
  return NumeroDi(s);
}

// A row whose quantity comes out as zero, however many decimals the database
// gives quantities, adds nothing: its component is not even looked up, so
// that a component of an option not chosen need not exist.
bool QuantitaNulla(const std::string& q) { return IsNumeroBC3(q) && NumeroDi(q) == 0; }

// The auxiliary means statement of a parametric description: "%:" gives
// its rate in per cent, "%%:" per unit. Its rate in per cent, or nothing for
// any other row.
std::optional<double> TassoMediAusiliari(const std::string& codice, const std::string& quantita) {
  if (codice == "%") return NumeroDi(quantita);
  if (codice == "%%") return NumeroDi(quantita) * 100;
  return std::nullopt;
}

// Every number read is a finite one; one that the analysis computes may go
// past the largest double (1e308 x 1e10, and INF - INF after it is no number
// at all). The running total after a row is checked: a row's amount that is
// not finite leaves it not finite too. No price can be given then: the
// error names the row of the decomposition where the total stops being
// finite, or the concept whose price does.
void ImportoFinito(double x, size_t riga, const std::string& codice, const std::string& padre) {
  if (!std::isfinite(x))
    Errore(TestoMessaggio(msg::es::ImportoNonFinito, {std::to_string(riga + 1), codice, padre}));
}
void PrezzoFinito(double x, const std::string& codice) {
  if (!std::isfinite(x)) Errore(TestoMessaggio(msg::es::PrezzoNonFinito, {codice}));
}

// A row's quantity that is no number names the statement it comes from.
void VerificaQuantita(const std::string& Q, const std::string& riga, const std::string& codice) {
  if (!IsNumeroBC3(Q))
    Errore(TestoMessaggio(msg::es::QuantitaRiga, {riga, codice, Q}));
}

// An error met on a statement of a description, with the statement.
std::string MessaggioRiga(const std::string& riga, const std::string& messaggio) {
  if (messaggio.find(riga) != std::string::npos) return messaggio;
  return TestoMessaggio(msg::es::RigaDellErrore, {riga, messaggio});
}

struct Componente {
  std::string unita, descrizione, prezzo;
};

bool IniziaCon(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// The constant PI of an expression, as a word of its own outside quotes,
// replaced by its value.
std::string SostituisciPI(std::string e) {
  bool virgolette = false;
  for (size_t i = 0; i + 1 < e.size(); ++i) {
    if (e[i] == '"') virgolette = !virgolette;
    if (virgolette || e[i] != 'P' || e[i + 1] != 'I') continue;
    auto parola = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '$'; };
    if ((i > 0 && parola(e[i - 1])) || (i + 2 < e.size() && parola(e[i + 2]))) continue;
    e.replace(i, 2, "3.14159265358979");
  }
  return e;
}

// The constants "a" to "z" of an expression (a lower-case letter standing
// alone, outside quotes) as their numbers 1 to 26.
std::string CostantiLettere(const std::string& e) {
  auto parola = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '%' || c == '$' || c == '.';
  };
  std::string r;
  bool virgolette = false;
  for (size_t i = 0; i < e.size(); ++i) {
    const char c = e[i];
    if (c == '"') virgolette = !virgolette;
    const bool sola = !virgolette && c >= 'a' && c <= 'z' && (i == 0 || !parola(e[i - 1])) &&
                      (i + 1 >= e.size() || (!parola(e[i + 1]) && e[i + 1] != '('));
    if (sola)
      r += std::to_string(c - 'a' + 1);
    else
      r += c;
  }
  return r;
}

// "%" after the first character: a percentage of the rows of that prefix.
// "&" marks a percentage as "%" does: the two differ only in the
// quantities of simple concepts a budget needs, not in prices.
// A code that begins with either is a percentage of every row before it,
// whatever it holds further on.
bool IsPercentuale(std::string_view c) { return !c.empty() && (c[0] == '%' || c[0] == '&'); }
bool IsPercentualePrefisso(std::string_view c) {
  return !IsPercentuale(c) && c.find_first_of("%&", 1) != std::string_view::npos;
}
// The mask of a percentage row: the prefix of its concept's code, which the
// row may write in another letter case ("mo%" for "MO%" covers "MO1"); the
// rows it covers are told letter case aside, as codes are.
std::string Prefisso(const DatabaseBC3& db, std::string_view c) {
  if (const Concetto* k = db.CercaCodice(c); k && k->Codice != c && IsPercentualePrefisso(k->Codice)) c = k->Codice;
  return std::string(c.substr(0, c.find_first_of("%&", 1)));
}

}  // namespace

std::vector<RigaScomposizione> RigheScomposizione(std::string_view record) {
  // The third field is the fuller one: read first where the file gives it.
  size_t passo = 3;
  const std::string figli(FigliScomposizione(record, passo));
  const bool conTerzo = passo == 4;
  std::vector<std::string> campi;
  DividiStringa(figli, "\\", campi);
  std::vector<RigaScomposizione> righe;
  righe.reserve(campi.size() / passo);
  const std::string padre = Taglia(std::string(CampoBC3(record, 1)));
  // Factor and yield are optional, and so is a field's final "\": a last
  // row may stop after its code or its factor.
  auto campo = [&](size_t k) { return k < campi.size() ? Taglia(campi[k]) : std::string(); };
  for (size_t i = 0; i < campi.size(); i += passo) {
    RigaScomposizione r;
    r.Codice = campo(i);
    const std::string f = campo(i + 1), q = campo(i + 2);
    if (r.Codice.empty()) {
      // A row left blank is no row; one that gives a factor, a yield or
      // percentages without its component cannot be priced.
      const bool vuota = f.empty() && q.empty() && (!conTerzo || i + 3 >= campi.size() || Taglia(campi[i + 3]).empty());
      if (vuota) continue;
      Errore(TestoMessaggio(msg::es::RigaSenzaCodice, {std::to_string(i / passo + 1), padre, f, q}));
    }
    if (!f.empty()) r.Fattore = NumeroRiga(f, true, r.Codice, padre);
    if (!q.empty()) r.Rendimento = NumeroRiga(q, false, r.Codice, padre);
    if (conTerzo && i + 3 < campi.size()) {
      std::vector<std::string> codici;
      DividiStringa(campi[i + 3], ";", codici);
      for (const std::string& c : codici)
        if (!Taglia(c).empty()) r.Percentuali.push_back(Taglia(c));
    }
    righe.push_back(std::move(r));
  }
  // The percentage codes named so far, walking the rows once.
  std::unordered_set<std::string> nominate;
  for (RigaScomposizione& r : righe) {
    r.Nominata = nominate.count(r.Codice) > 0;
    nominate.insert(r.Percentuali.begin(), r.Percentuali.end());
  }
  return righe;
}

bool NominaPercentuale(const RigaScomposizione& r, std::string_view codice) {
  return std::find(r.Percentuali.begin(), r.Percentuali.end(), codice) != r.Percentuali.end();
}

bool PercentualeNominata(const std::vector<RigaScomposizione>& righe, size_t k) {
  return k < righe.size() && righe[k].Nominata;
}

std::pair<std::string, std::string> InterpreteBC3::LeggiRigaAnalisi(const std::string& riga) {
  const size_t m = riga.find(kRigoAnalisi);
  const std::string resto = m == std::string::npos ? riga : riga.substr(m + kRigoAnalisi.size());
  // "%:" and "%%:" are statements of their own, not codes.
  size_t dp = resto.find(':');
  const std::string scritto = Taglia(resto.substr(0, dp));
  if (dp == std::string::npos) return {scritto, {}};
  std::string E = resto.substr(dp + 1);
  // The last statement of a record may carry the record's closing "|".
  while (!E.empty() && (E.back() == '|' || E.back() == ' ')) E.pop_back();
  // A second yield after a ":" outside brackets and quotes.
  int livello = 0;
  bool virgolette = false;
  for (size_t i = 0; i < E.size(); ++i) {
    const char c = E[i];
    if (c == '"') virgolette = !virgolette;
    if (virgolette) continue;
    if (c == '(') ++livello;
    if (c == ')') --livello;
    if (c == ':' && livello == 0) {
      const std::string a = Taglia(E.substr(0, i)), b = Taglia(E.substr(i + 1));
      if (b.empty()) return {scritto, a};
      return {scritto, "(" + a + ")*(" + b + ")"};
    }
  }
  return {scritto, E};
}

std::string InterpreteBC3::CodiceRigaAnalisi(const std::string& scritto, std::string_view lettere,
                                             const std::vector<std::string>& righe) const {
  if (scritto.size() > 2 && scritto[0] == '%' && scritto[1] == '%' && std::isalpha(static_cast<unsigned char>(scritto[2])))
    return "%" + CodiceRigaAnalisi(scritto.substr(2), lettere, righe);
  // Inside a code too ("MO%%AUX" for the percentage concept "MO%AUX"): the
  // parts around it are instantiated each on its own.
  if (const size_t doppio = scritto.find("%%"); doppio != std::string::npos && doppio > 0)
    return CodiceRigaAnalisi(scritto.substr(0, doppio), lettere, righe) + "%" +
           CodiceRigaAnalisi(scritto.substr(doppio + 2), lettere, righe);
  // A parameter the family does not have gives no letter to build a code from.
  // A family without parameters is priced under its own code, whose
  // characters are no option letters.
  const std::string scelte = lettere.empty() ? LettereSelezione() : std::string(lettere);
  const size_t parametri = scritto.find('%') == std::string::npos
                               ? 0
                               : std::min(scelte.size(), static_cast<size_t>(CaricaParametri(righe).Numero()));
  // Nor does a variable no line defines: "%Z" in a code is a reference (a
  // percentage sign in it is written "%%"), never a percentage of the rows
  // whose codes begin with what stands before it. A letter in lower case
  // names the same parameter ("%a" is A), and one that names none is an
  // undefined name too.
  for (size_t p = scritto.find('%'); p != std::string::npos && p + 1 < scritto.size(); p = scritto.find('%', p + 1)) {
    const char lettera = scritto[p + 1];
    const bool minuscola = lettera >= 'a' && lettera <= 'z';
    if (!minuscola && (lettera < 'A' || lettera > 'Z')) continue;
    const size_t k = kNomiParametri.find(minuscola ? static_cast<char>(lettera - 32) : lettera);
    if (k != std::string_view::npos && k < parametri) continue;
    // Defined as used: a scalar, or a vector or table with as many indexes
    // ("MAT0%V" of a vector, "MAT0%V(%A,1)" of a one-index vector, name
    // none).
    std::string rif;
    if (!RiferimentoDefinito(righe, scritto, p, rif))
      Errore(k != std::string_view::npos ? TestoMessaggio(msg::es::ParametroAssente, {scritto, rif.substr(1, 1)})
                                         : TestoMessaggio(msg::es::VariabileAssente, {scritto, rif}));
  }
  return IstanziaCodice(scritto, lettere, righe);
}

namespace {

// A statement as the error shows it: without the row mark and the record's
// closing "|".
std::string EnunciatoScritto(std::string r) {
  if (IniziaCon(r, kRigoAnalisi)) r.erase(0, kRigoAnalisi.size());
  while (!r.empty() && (r.back() == '|' || r.back() == ' ')) r.pop_back();
  return r;
}

// One walk of a statement outside its quotes: the ":" outside parentheses,
// and whether every parenthesis is closed and none closes before it opens.
struct FuoriDalleVirgolette {
  size_t duePunti = 0;
  bool parentesiChiuse = true;
};
FuoriDalleVirgolette Esamina(std::string_view t) {
  FuoriDalleVirgolette f;
  int livello = 0;
  bool virgolette = false;
  for (char c : t) {
    if (c == '"') virgolette = !virgolette;
    if (virgolette) continue;
    if (c == '(') ++livello;
    if (c == ')' && --livello < 0) f.parentesiChiuse = false;
    if (c == ':' && livello == 0) ++f.duePunti;
  }
  if (livello != 0) f.parentesiChiuse = false;
  return f;
}
bool ParentesiChiuse(std::string_view t) { return Esamina(t).parentesiChiuse; }
size_t DuePuntiFuori(std::string_view t) { return Esamina(t).duePunti; }

// "%X=", "$X=", "%X(...)=": an assignment, and where its value begins.
std::optional<size_t> ValoreAssegnazione(std::string_view r) {
  if (r.size() < 3 || (r[0] != '%' && r[0] != '$') || !std::isalpha(static_cast<unsigned char>(r[1]))) return std::nullopt;
  size_t p = 2;
  while (p < r.size() && r[p] == ' ') ++p;
  if (p < r.size() && r[p] == '(') {
    const size_t c = r.find(')', p);
    if (c == std::string_view::npos) return std::nullopt;
    p = c + 1;
    while (p < r.size() && r[p] == ' ') ++p;
  }
  if (p >= r.size() || r[p] != '=') return std::nullopt;
  return p + 1;
}

}  // namespace

void InterpreteBC3::VerificaEnunciati(const std::vector<std::string>& righe) {
  auto errore = [](const std::string& riga, const std::string& messaggio) {
    Errore(TestoMessaggio(msg::es::RigaDellErrore, {EnunciatoScritto(riga), messaggio}));
  };
  auto virgoletteDispari = [](std::string_view t) { return std::count(t.begin(), t.end(), '"') % 2 != 0; };
  // A family has one price statement and one auxiliary means statement
  // ("%:" or "%%:") at most: a second names the first.
  std::string prezzo, ausiliari;
  auto unico = [&](std::string& primo, const std::string& r) {
    if (!primo.empty()) errore(r, TestoMessaggio(msg::es::EnunciatoDoppio, {EnunciatoScritto(primo)}));
    primo = r;
  };
  for (size_t i = 3; i < righe.size(); ++i) {
    const std::string r = Taglia(righe[i]);
    if (r.empty() || r == "|" || r[0] == '~') continue;
    if (IniziaCon(r, "::")) {
      unico(prezzo, r);
      continue;
    }
    if (r[0] == '\\') {
      // A parameter or section line: a text that goes on over more lines
      // ends with the "\\" that closes it.
      std::string_view fine = r;
      while (!fine.empty() && (fine.back() == '|' || fine.back() == ' ')) fine.remove_suffix(1);
      while (i + 1 < righe.size() && (fine.size() < 2 || fine.back() != '\\')) {
        fine = Taglia(righe[++i]);
        while (!fine.empty() && (fine.back() == '|' || fine.back() == ' ')) fine.remove_suffix(1);
      }
      continue;
    }
    if (IniziaCon(r, kRigoAnalisi)) {
      const std::string testo = EnunciatoScritto(r);
      const size_t dp = testo.find(':');
      const std::string codice = Taglia(testo.substr(0, dp));
      const std::string resa = dp == std::string::npos ? std::string() : Taglia(testo.substr(dp + 1));
      if (virgoletteDispari(testo)) errore(r, TestoMessaggio(msg::es::VirgoletteAperte));
      if (!ParentesiChiuse(testo)) errore(r, TestoMessaggio(msg::es::ParentesiAperte));
      if (codice.empty() || resa.empty()) errore(r, TestoMessaggio(msg::es::MancaQuantita, {codice}));
      if (DuePuntiFuori(resa) > 1) errore(r, TestoMessaggio(msg::es::TroppeRese, {std::to_string(DuePuntiFuori(resa) + 1)}));
      if (codice == "%" || codice == "%%") unico(ausiliari, r);
      continue;
    }
    if (const std::optional<size_t> v = ValoreAssegnazione(r)) {
      std::string valore = r.substr(*v);
      // A quote left open goes on over the lines after it.
      size_t ultima = i;
      while (virgoletteDispari(valore) && ultima + 1 < righe.size()) valore += "\n" + righe[++ultima];
      if (virgoletteDispari(valore)) errore(r, TestoMessaggio(msg::es::VirgoletteAperte));
      if (!ParentesiChiuse(valore)) errore(r, TestoMessaggio(msg::es::ParentesiAperte));
      i = ultima;
      while (!valore.empty() && (valore.back() == '|' || valore.back() == ' ')) valore.pop_back();
      if (Taglia(valore).empty()) errore(r, TestoMessaggio(msg::es::AssegnazioneVuota));
      if (DuePuntiFuori(valore) > 0) errore(r, TestoMessaggio(msg::es::EnunciatoIgnoto));
      continue;
    }
    errore(r, TestoMessaggio(msg::es::EnunciatoIgnoto));
  }
}

bool Scomposto(const DatabaseBC3& db, const Concetto& c) {
  const RegistroD* d = db.Decomposizione(c);
  if (!d) return false;
  size_t passo = 3;
  const std::string_view figli = FigliScomposizione(d->Testo, passo);
  return std::any_of(figli.begin(), figli.end(), [](char ch) { return ch != '\\' && !std::isspace(static_cast<unsigned char>(ch)); });
}

double InterpreteBC3::QuantitaRiga(const RigaScomposizione& r) const {
  if (IsPercentuale(r.Codice) || IsPercentualePrefisso(r.Codice)) return r.Fattore * r.Rendimento;
  // A chapter in a row is taken once: neither the factor nor the yield
  // applies to it. A code written with a chapter's mark that names an item
  // is that item's row.
  if (const Concetto* c = db_.CercaConcetto(r.Codice)) {
    if (c->IsCapitolo()) return 1;
  } else if (!r.Codice.empty() && r.Codice.back() == '#') {
    return 1;
  }
  const DecimaliBC3 d = Decimali();
  return Round(d.Rendimento, Round(d.Fattore, r.Fattore) * Round(d.Rendimento, r.Rendimento));
}

std::string InterpreteBC3::Fmt(int decimali, double x) { return FormattaNumero(Formato(decimali), x); }
double InterpreteBC3::Round(int decimali, double x) { return ArrotondaComeFormato(Formato(decimali), x); }

std::vector<std::string> InterpreteBC3::RigheDi(const std::string& codice) const {
  const Concetto* c = db_.CercaConcetto(codice);
  if (!c) return {};
  return RigheConcetto(db_, *c);
}

// The price of a concept's price line in the scope of the first price column:
// an item and the components inside it are priced in one scope.
std::string InterpreteBC3::PrezzoDiRiga(const Concetto& c) const {
  std::string riga = Taglia(c.Prezzo);
  if (riga.empty()) return "0";
  const int scope = ambito_ > 0 ? ambito_ : std::max(db_.IndiciPrezzi[0], 1);
  const std::string_view p = PrezzoDellAmbito(riga, scope);
  // A price that is no number is 0, as the load took it (and said so).
  const std::optional<double> v = NumeroPrezzoBC3(p);
  if (!v) return "0";
  std::string t(p);
  for (char& ch : t)
    if (ch == ',') ch = '.';
  return t.empty() ? "0" : t;
}

std::string InterpreteBC3::DescrizioneConcetto(const std::string& codice) const {
  const Concetto* c = db_.CercaConcetto(codice);
  if (!c) return {};
  std::vector<std::string> righe = RigheConcetto(db_, *c);
  std::string lettere = LettereIstanza(codice, righe);
  // A family with its parametric description, whatever statement opens it
  // (a parameter, a section, a row or an assignment).
  if (c->IsPar() && righe.size() > 3) {
    std::string testo, riassunto;
    for (auto it = righe.rbegin(); it != righe.rend(); ++it) {
      // The family's own text record, as the item panel shows it.
      if (IniziaCon(*it, "~T")) {
        testo = EspandiTesto(lettere, righe, EstraiCampo(*it + "|", 2, "|"));
        if (testo.empty()) return EspandiTesto(lettere, righe, righe[2]);
        return testo;
      }
      if (RigaDiSezione(*it, "TEXTO", "T")) testo = EspandiTesto(lettere, righe, EstraiCampo(*it + "\\", 2, "\\"));
      if (RigaDiSezione(*it, "RESUMEN", "R"))
        riassunto = EspandiTesto(lettere, righe, EstraiCampo(*it + "\\", 2, "\\"));
    }
    if (!testo.empty()) return testo;
    // Neither section: the family's own summary, as the item panel shows it.
    return riassunto.empty() ? EspandiTesto(lettere, righe, righe[2]) : riassunto;
  }
  // The text as the concept's own item shows it (a "|" inside it kept, "NUL"
  // an emptied text), else the summary.
  if (const std::string_view t = c->TestoEsteso(); !t.empty()) return std::string(t);
  return righe.size() > 2 ? righe[2] : std::string();
}

InterpreteBC3::PartiComponente InterpreteBC3::LeggiDatiComponente(std::string_view dati) {
  const size_t a = dati.find('|');
  if (a == std::string_view::npos) return {std::string(dati), {}, {}};
  const size_t b = dati.rfind('|');
  if (b == a) return {std::string(dati.substr(0, a)), std::string(dati.substr(a + 1)), {}};
  return {std::string(dati.substr(0, a)), std::string(dati.substr(a + 1, b - a - 1)), std::string(dati.substr(b + 1))};
}

std::optional<std::string> InterpreteBC3::DatiComponente(const std::string& codice, const std::string& quantita,
                                                         std::string* errore) {
  try {
    return DatiComponenteIn(codice, quantita);
  } catch (const TarivoxError& e) {
    if (errore) *errore = e.Messaggio();
    return std::nullopt;
  }
}

std::string InterpreteBC3::DatiComponenteIn(const std::string& codice, const std::string& quantita,
                                            const std::string& padre, const std::string& riga) {
  const Concetto* c = db_.CercaConcetto(codice);
  if (!c) {
    // A percentage without a concept of its own is priced by its rule alone.
    if (Ha(codice, '%') || Ha(codice, '&')) return "||0";
    if (padre.empty()) Errore(TestoMessaggio(msg::es::ComponenteMancante, {codice}));
    const std::string m = TestoMessaggio(msg::es::ComponenteMancanteIn, {codice, padre});
    Errore(riga.empty() ? m : MessaggioRiga(riga, m));
  }
  // A family's instance is priced only for a combination the family offers;
  // the item being priced is the one whose rows name it.
  if (!c->Parametrica.empty())
    VerificaIstanza(codice, inCorso_.empty() ? std::string_view() : std::string_view(inCorso_.back()), RigheConcetto(db_, *c));
  const std::string testo = db_.TestoConcetto(*c);
  const bool calcolato = !IniziaCon(testo, codice) || (!codice.empty() && codice.back() == '$' && codice.size() == c->Codice.size()) ||
                         Scomposto(db_, *c) || !c->Parametrica.empty();
  Componente k;
  k.unita = std::string(c->Unita);
  if (calcolato) {
    k.descrizione = DescrizioneConcetto(codice);
    k.prezzo = Fmt(Decimali().Composti, Numero(PrezzoCalcolato(codice, quantita), "prezzo", codice));
  } else {
    k.descrizione = std::string(c->Riassunto);
    if (c->Registro('T')) k.descrizione = std::string(c->TestoEsteso());
    k.prezzo = Fmt(Decimali().Semplici, Numero(PrezzoDiRiga(*c), "prezzo", codice));
  }
  return k.unita + "|" + k.descrizione + "|" + k.prezzo;
}

std::string InterpreteBC3::PrezzoCalcolato(const std::string& codice, const std::string& quantita) {
  const bool memorizzabile = !IsPercentuale(codice);
  if (memorizzabile) {
    auto it = memo_.find(codice);
    if (it != memo_.end()) return it->second;
  }
  if (inCorsoSet_.count(codice)) Errore(MessaggioScomposizioneCiclica(codice));
  if (inCorso_.size() >= kAnnidamentoMassimo)
    Errore(TestoMessaggio(msg::es::ScomposizioneAnnidata, {codice, std::to_string(kAnnidamentoMassimo)}));
  inCorso_.push_back(codice);
  inCorsoSet_.insert(codice);
  std::string p;
  try {
    p = PrezzoConcetto(codice, quantita, "0");
  } catch (...) {
    inCorsoSet_.erase(codice);
    inCorso_.pop_back();
    throw;
  }
  inCorsoSet_.erase(codice);
  inCorso_.pop_back();
  if (memorizzabile) memo_[codice] = p;
  return p;
}

std::string InterpreteBC3::PrezzoConcetto(const std::string& codice, const std::string& quantita,
                                          const std::string& base) {
  const Concetto* c = db_.CercaConcetto(codice);
  if (!c) Errore(TestoMessaggio(msg::es::ComponenteMancante, {codice}));
  const bool famiglia = c->IsPar() || !c->Parametrica.empty();
  if (!famiglia && !Scomposto(db_, *c)) {
    if (IsPercentuale(codice)) return Reale(NumeroDi(quantita) * NumeroDi(base) / 100);
    return PrezzoDiRiga(*c);
  }
  const std::vector<std::string> righe = RigheConcetto(db_, *c);
  if (famiglia) VerificaEnunciati(righe);
  const std::string lettere = LettereIstanza(codice, righe);
  std::vector<std::string> numeri;
  DividiStringa(LettereInElenco(lettere), ",", numeri);
  // A composite element's cost, priced for a row of another concept.
  const int DP = Decimali().Composti, DI = Decimali().Importo, DD = Decimali().Diretti;
  std::string T = "0";
  double B = 0;
  // The sum of the direct costs (the rows before the first percentage) is
  // rounded to its own decimals, before a percentage takes it as its base.
  bool diretti = false;
  auto chiudiDiretti = [&] {
    if (!diretti) T = Reale(Round(DD, NumeroDi(T)));
    diretti = true;
  };
  // The base of a prefix percentage is this concept's own rows.
  struct Riga {
    std::string tariffa;
    double q, p;
  };
  std::vector<Riga> proprie;
  auto somma = [&](const std::string& prefisso) {
    const bool esatta = std::any_of(proprie.begin(), proprie.end(),
                                    [&](const Riga& r) { return CopreMaschera(r.tariffa, CodiceDelConcetto(db_, r.tariffa), prefisso, true); });
    double s = 0;
    for (const auto& r : proprie)
      if (CopreMaschera(r.tariffa, CodiceDelConcetto(db_, r.tariffa), prefisso, esatta)) s += Round(DI, r.q * r.p);
    return s;
  };
  bool marcato = false;
  // A price statement has priority over the rendimiento statements.
  const bool haPrezzo = std::any_of(righe.begin(), righe.end(), [](const std::string& r) { return IniziaCon(r, "::"); });
  // The auxiliary means take their share of every component row, wherever
  // their statement stands.
  std::optional<double> ausiliari;
  auto chiudi = [&] {
    chiudiDiretti();
    if (ausiliari) {
      const double t = Round(DI, NumeroDi(T) / 100 * *ausiliari) + NumeroDi(T);
      PrezzoFinito(t, codice);
      T = Reale(t);
    }
    return Fmt(DP, NumeroDi(T));
  };
  for (const auto& riga : righe) {
    if (Fermo()) throw OperazioneAnnullata();
    const bool haMarca = Ha(riga, kRigoAnalisi);
    if (marcato && !haMarca && !famiglia) return chiudi();
    if (IniziaCon(riga, "::")) {
      std::string t = riga.substr(2);
      if (Ha(t, '$') || Ha(t, '"')) {
        try {
          t = TestiComeNumeri(t, lettere, righe);
        } catch (const TarivoxError& e) {
          Errore(MessaggioRiga(EnunciatoScritto(riga), e.Messaggio()));
        }
      }
      for (size_t k = 0; k < kMassimoParametri && k < numeri.size(); ++k) {
        if (numeri[k].empty()) continue;
        const char X = kNomiParametri[k];
        t = Sostituisci(t, std::string("%") + X, numeri[k]);
        t = Sostituisci(t, std::string("%") + static_cast<char>(X + 32), numeri[k]);
      }
      t = RisolviVariabili(righe, t, false, lettere);
      double v = 0;
      if (!Valuta(t, v)) Errore(TestoMessaggio(msg::es::FormulaPrezzoDi, {codice, t}));
      return Fmt(DP, v);
    }
    if (haMarca && haPrezzo) continue;
    if (haMarca) {
      marcato = true;
      const std::string resto = riga.substr(riga.find(kRigoAnalisi) + kRigoAnalisi.size());
      const auto [scritto, E] = LeggiRigaAnalisi(riga);
      std::string Q = ValutaQuantita(codice, E, true, righe);
      if (QuantitaNulla(Q)) continue;
      VerificaQuantita(Q, resto, codice);
      if (auto tasso = TassoMediAusiliari(scritto, Q)) {
        ausiliari = tasso;
        continue;
      }
      std::string C = CodiceRigaAnalisi(scritto, lettere, righe);
      double q = Numero(Q, "quantit\xE0", C), p = 0;
      // A percentage concept's yield is its rate per unit, as in a "~D" row.
      if (IsPercentualePrefisso(C)) {
        chiudiDiretti();
        B += somma(Prefisso(db_, C));
        p = q * 100;
        q = B / 100;
      } else if (IsPercentuale(C)) {
        chiudiDiretti();
        p = q * 100;
        q = NumeroDi(T) / 100;
      } else {
        p = Numero(LeggiDatiComponente(DatiComponenteIn(C, Q, codice, resto)).prezzo, "prezzo", C);
      }
      const double t = Round(DI, q * p) + NumeroDi(T);
      if (!std::isfinite(t)) Errore(MessaggioRiga(resto, TestoMessaggio(msg::es::PrezzoNonFinito, {codice})));
      T = Reale(t);
      proprie.push_back({C, q, p});
      continue;
    }
    if (IniziaCon(riga, "~D")) {
      // Amounts at the amount decimals, as the item's own analysis gives them.
      const std::vector<RigaScomposizione> rr = RigheScomposizione(riga);
      const size_t primo = proprie.size();
      for (size_t i = 0; i < rr.size(); ++i) {
        if (Fermo()) throw OperazioneAnnullata();
        const RigaScomposizione& rd = rr[i];
        const std::string& C = rd.Codice;
        double q = QuantitaRiga(rd), p = 0;
        if (PercentualeNominata(rr, i)) {
          chiudiDiretti();
          // A share of the rows before it that name it.
          B = 0;
          for (size_t j = 0; j < i; ++j)
            if (NominaPercentuale(rr[j], C)) B += Round(DI, proprie[primo + j].q * proprie[primo + j].p);
          p = q * 100;
          q = B / 100;
        } else if (IsPercentualePrefisso(C)) {
          chiudiDiretti();
          B = somma(Prefisso(db_, C));
          p = q * 100;
          q = B / 100;
        } else if (IsPercentuale(C)) {
          chiudiDiretti();
          p = q * 100;
          q = NumeroDi(T) / 100;
        } else {
          p = Numero(LeggiDatiComponente(DatiComponenteIn(C, Reale(q), codice)).prezzo, "prezzo", C);
        }
        const double t = NumeroDi(T) + Round(DI, q * p);
        ImportoFinito(t, i, C, codice);
        T = Reale(t);
        proprie.push_back({C, q, p});
      }
      chiudiDiretti();
      return Fmt(DP, NumeroDi(T));
    }
  }
  return chiudi();
}

std::string InterpreteBC3::ValutaQuantita(const std::string& K, const std::string& espressione, bool completa,
                                          const std::vector<std::string>& righe) {
  std::string q = ValutaQuantitaIn(K, CostantiLettere(espressione), completa, righe);
  // A variable whose value is a constant ("%Y=c").
  if (!IsNumeroBC3(q) && !Ha(q, '$') && !Ha(q, '%')) {
    double v = 0;
    const std::string c = CostantiLettere(q);
    if (c != q && Valuta(c, v)) return Fmt(Decimali().Rendimento, v);
  }
  return q;
}

std::string InterpreteBC3::ValutaQuantitaIn(const std::string& K, const std::string& espressione, bool completa,
                                            const std::vector<std::string>& righe) {
  const int DR = Decimali().Rendimento;
  const std::string lettere = LettereIstanza(K, righe);
  std::string q = SostituisciPI(Taglia(espressione));
  // Texts compared in the quantity: each comparison is 1 or 0; a text it
  // computes with is a number.
  if (Ha(q, '$') || Ha(q, '"')) q = TestiComeNumeri(q, lettere, righe);
  // In a quantity the parameters are the numbers of the options the instance
  // code names: "%A" of "ABCDEFba" is 2, not the letter "b".
  if (!lettere.empty() && std::all_of(lettere.begin(), lettere.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    q = NumeriDaLettere(std::move(q), lettere);
  auto numero = [&](const std::string& s) { return !Ha(s, '$') && !Ha(s, '%') && IsNumeroBC3(s); };
  if (numero(q)) return Fmt(DR, NumeroDi(q));
  // An expression of constants and functions alone: "(2)", "ROUND(1.2345,2)".
  if (!Ha(q, '$') && !Ha(q, '%')) {
    double v = 0;
    if (Valuta(q, v) || Valuta(RisolviFunzioni(righe, q, false, lettere), v)) return Fmt(DR, v);
  }
  for (const auto& riga : righe) {
    if (Fermo()) throw OperazioneAnnullata();
    if (numero(q)) return Fmt(DR, NumeroDi(q));
    size_t u = riga.find('=');
    if (u == std::string::npos || u == 0) continue;
    const std::string nome = riga.substr(0, u);
    if (nome.size() < 2 || (nome[0] != '%' && nome[0] != '$')) continue;
    const std::string due = nome.substr(0, 2);
    if (Ha(q, due))
      for (std::string_view f : kFunzioniAnalisi)
        if (Ha(riga, f)) {
          q = RisolviFunzioni(righe, q, completa, lettere);
          break;
        }
    double v = 0;
    if (completa) {
      if (HaSegnaposto(q) && !K.empty()) q = RisolviVariabili(righe, q, false, lettere);
      q = RisolviVariabili(righe, SostituisciParametriScelti(LettereInNumeri(q)), false, lettere);
      q = SceltaCondizionale(q);
      if (Valuta(q, v)) q = Reale(v);
    } else {
      q = SostituisciParametriScelti(LettereInNumeri(q));
      if (!Ha(q, '%')) {
        if (Valuta(q, v)) {
          q = Reale(v);
        } else {
          std::string r = RisolviFunzioni(righe, q, false, lettere);
          if (Valuta(r, v)) q = Reale(v);
        }
      } else if (Ha(q, due)) {
        q = SceltaCondizionale(RisolviVariabili(RigheDi(K), q, false, lettere));
        if (Valuta(q, v)) q = Reale(v);
      }
    }
  }
  if (numero(q)) return Fmt(DR, NumeroDi(q));
  if (HaSegnaposto(q) && !K.empty()) q = SostituisciParametriScelti(LettereInNumeri(q));
  for (std::string_view op : kOperatori) {
    if (numero(q)) return Fmt(DR, NumeroDi(q));
    if (!Ha(q, op)) continue;
    q = RisolviVariabili(righe, LettereInNumeri(SostituisciParametriScelti(q)), false, lettere);
    double v = 0;
    if (Valuta(q, v)) return Reale(v);
    return q;
  }
  return q;
}

AnalisiBC3 InterpreteBC3::CaricaRighiAnalisi(const std::string& lettere, const std::vector<std::string>& righe) {
  AnalisiBC3 a;
  if (Fermo() || righe.empty()) return a;
  const int DP = Decimali().Prezzo, DI = Decimali().Importo, DD = Decimali().Diretti;
  double T = 0, B = 0;
  // The sum of the direct costs (the rows before the first percentage) is
  // rounded to its own decimals, before a percentage takes it as its base.
  bool diretti = false;
  auto chiudiDiretti = [&] {
    if (!diretti) T = Round(DD, T);
    diretti = true;
  };
  auto totale = [&] { return diretti ? T : Round(DD, T); };
  a.Prezzo = Fmt(DP, 0);
  // The item itself is being priced: a component that leads back to it is a
  // decomposition that contains itself.
  const std::string chiave = lettere == righe[0] ? righe[0] : Sostituisci(righe[0], "$", lettere);
  inCorso_.clear();
  inCorsoSet_.clear();
  inCorso_.push_back(chiave);
  inCorsoSet_.insert(chiave);
  std::vector<bool> contati;
  auto aggiungi = [&](std::string tariffa, std::string componente, std::string descr, double u, double q,
                      std::string um) {
    RigoAnalisi r{std::move(tariffa), std::move(componente), std::move(descr), std::move(um), q, u, Round(DI, q * u)};
    a.Righe.push_back(std::move(r));
    contati.push_back(false);
  };
  auto componente = [&](const std::string& C, const std::string& Q, const std::string& padre = {},
                        const std::string& riga = {}) {
    PartiComponente k = LeggiDatiComponente(DatiComponenteIn(C, Q, padre, riga));
    return Componente{std::move(k.unita), std::move(k.descrizione), std::move(k.prezzo)};
  };
  bool marcato = false;
  // A price statement has priority over the rendimiento statements.
  const bool haPrezzo = std::any_of(righe.begin(), righe.end(), [](const std::string& r) { return IniziaCon(r, "::"); });
  bool finite = false;  // the rows ended before the description did
  // The auxiliary means statement: its row comes after the component rows,
  // whose total it takes a share of, wherever the statement stands.
  std::optional<double> ausiliari;
  auto chiudi = [&] {
    if (!ausiliari) return;
    chiudiDiretti();
    const double U = *ausiliari, q = T / 100;
    T += Round(DI, q * U);
    PrezzoFinito(T, chiave);
    const Concetto* c = db_.CercaCodice("%");
    if (q != 0) aggiungi((U > 9 ? "%" : "%0") + Reale(U * 100), "%", c ? std::string(c->Riassunto) : std::string(), U, q, {});
    ausiliari.reset();
  };
  try {
    // A family's statements are all read before any is priced: one that no
    // rule reads would otherwise end the rows, or be glued to the next.
    const Concetto* concetto = db_.CercaCodice(righe[0]);
    const bool famiglia = concetto && (concetto->IsPar() || !concetto->Parametrica.empty());
    if (famiglia) VerificaEnunciati(righe);
    for (const auto& riga : righe) {
      if (Fermo()) throw OperazioneAnnullata();
      const bool haMarca = Ha(riga, kRigoAnalisi);
      // A family's rows go on after an assignment or a section between them.
      if (marcato && !haMarca && !famiglia) {
        chiudi();
        a.Prezzo = Fmt(DP, totale());
        finite = true;
        break;
      }
      if (IniziaCon(riga, "::")) {
        std::string t = riga.substr(2);
        // A text the price computes with is a number.
        if (Ha(t, '$') || Ha(t, '"')) {
          try {
            t = TestiComeNumeri(t, lettere == righe[0] ? std::string_view() : std::string_view(lettere), righe);
          } catch (const TarivoxError& e) {
            Errore(MessaggioRiga(EnunciatoScritto(riga), e.Messaggio()));
          }
        }
        auto risolvi = [&](std::string s) {
          return RisolviVariabili(righe, SostituisciParametriScelti(LettereInNumeri(std::move(s))), false, lettere);
        };
        t = risolvi(t);
        for (std::string_view f : kFunzioniAnalisi) {
          size_t p = t.find(f);
          if (p == std::string::npos) continue;
          std::string chiamata = EstraiChiamata(p + 1, t);
          if (chiamata.size() < 2) continue;
          std::string arg = risolvi(chiamata.substr(1, chiamata.size() - 2));
          // Only the call is replaced by its value, wherever it stands in the formula.
          t.replace(p, f.size() + chiamata.size(), CalcolaFunzione(std::string(f) + "(" + arg + ")"));
        }
        t = risolvi(t);
        double v = 0;
        if (!Valuta(t, v)) Errore(TestoMessaggio(msg::es::FormulaPrezzo, {EnunciatoScritto(riga.substr(2))}));
        a.Prezzo = Reale(Round(DP, v));
        break;
      }
      if (IniziaCon(riga, "~D")) {
        const std::vector<RigaScomposizione> rr = RigheScomposizione(riga);
        const size_t primo = a.Righe.size();
        a.Righe.reserve(primo + rr.size());
        contati.reserve(primo + rr.size());
        for (size_t i = 0; i < rr.size(); ++i) {
          if (Fermo()) throw OperazioneAnnullata();
          const RigaScomposizione& rd = rr[i];
          std::string C = rd.Codice;
          double q = QuantitaRiga(rd);
          std::string Q = Reale(q);
          double U = 0;
          std::string descr, um, tariffa;
          // In a family priced for its chosen options, a code holding "$"
          // that is no concept as written names an instance through them;
          // any other is a row like the rest ("$" is a character of codes),
          // and the rows after it are read on.
          if (Ha(C, '$') && lettere != righe[0] && !db_.Esatto(Trim(C))) C = IstanziaCodice(C, lettere, righe);
          // A percentage row's rate keeps its decimals: its amount is the
          // base's share at the amount decimals.
          if (PercentualeNominata(rr, i)) {
            chiudiDiretti();
            // A share of the rows before it that name it.
            descr = DescrizioneConcetto(C);
            B = 0;
            for (size_t j = 0; j < i && primo + j < a.Righe.size(); ++j)
              if (NominaPercentuale(rr[j], C)) B += a.Righe[primo + j].Prezzo;
            U = q * 100;
            q = B / 100;
          } else if (IsPercentualePrefisso(C)) {
            chiudiDiretti();
            descr = DescrizioneConcetto(C);
            B = 0;
            std::string pre = Prefisso(db_, C);
            const bool esatta = std::any_of(a.Righe.begin(), a.Righe.end(),
                                            [&](const RigoAnalisi& r) { return CopreMaschera(r.Tariffa, CodiceDelConcetto(db_, r.Tariffa), pre, true); });
            for (const auto& r : a.Righe)
              if (CopreMaschera(r.Tariffa, CodiceDelConcetto(db_, r.Tariffa), pre, esatta)) B += r.Prezzo;
            U = q * 100;
            q = B / 100;
          } else if (IsPercentuale(C)) {
            chiudiDiretti();
            descr = componente(C, Q).descrizione;
            // Only a bare "%" has no code of its own to show.
            if (C == "%") tariffa = (q > 9 ? "%" : "%0") + Reale(q * 10000);
            U = q * 100;
            q = T / 100;
          } else {
            Componente k = componente(C, Q, chiave);
            descr = k.descrizione;
            um = k.unita;
            U = Numero(k.prezzo, "prezzo", C);
          }
          T += Round(DI, q * U);
          ImportoFinito(T, i, C, chiave);
          aggiungi(tariffa.empty() ? C : tariffa, C, descr, U, q, um);
        }
        a.Prezzo = Fmt(DP, totale());
        continue;
      }
      if (haMarca && haPrezzo) continue;
      if (haMarca) {
        marcato = true;
        const std::string resto = riga.substr(riga.find(kRigoAnalisi) + kRigoAnalisi.size());
        // An error of the statement names it.
        try {
          const auto [scritto, E] = LeggiRigaAnalisi(riga);
          std::string K = righe[0].substr(0, righe[0].find('$')) + CaratteriCombinazione(lettere, righe);
          std::string Q = ValutaQuantita(K, E, false, righe);
          if (QuantitaNulla(Q)) continue;
          // The item the message names: the family's own code when it is
          // priced without options.
          VerificaQuantita(Q, resto, lettere == righe[0] ? righe[0] : K);
          if (auto tasso = TassoMediAusiliari(scritto, Q)) {
            ausiliari = tasso;
            continue;
          }
          std::string C = CodiceRigaAnalisi(scritto, lettere, righe);
          double q = Numero(Q, "quantit\xE0", C), U = 0;
          std::string descr, um, tariffa;
          // A percentage concept's yield is its rate per unit, as in a "~D"
          // row: its row shows the rate in per cent.
          if (IsPercentualePrefisso(C)) {
            chiudiDiretti();
            descr = DescrizioneConcetto(C);
            std::string pre = Prefisso(db_, C);
            bool esatta = false;
            for (size_t i = 0; i < a.Righe.size(); ++i) esatta = esatta || (!contati[i] && CopreMaschera(a.Righe[i].Tariffa, CodiceDelConcetto(db_, a.Righe[i].Tariffa), pre, true));
            for (size_t i = 0; i < a.Righe.size(); ++i)
              if (!contati[i] && CopreMaschera(a.Righe[i].Tariffa, CodiceDelConcetto(db_, a.Righe[i].Tariffa), pre, esatta)) {
                B += a.Righe[i].Prezzo;
                contati[i] = true;
              }
            U = q * 100;
            q = B / 100;
          } else if (IsPercentuale(C)) {
            chiudiDiretti();
            descr = componente(C, Q).descrizione;
            U = q * 100;
            q = T / 100;
          } else {
            Componente k = componente(C, Q, lettere == righe[0] ? righe[0] : K, resto);
            um = k.unita;
            descr = DescrizioneConcetto(C);
            U = Numero(k.prezzo, "prezzo", C);
          }
          T += Round(DI, q * U);
          PrezzoFinito(T, lettere == righe[0] ? righe[0] : K);
          // A percentage of no amount (one that stands before every row, or
          // whose prefix no row has) is a row of the analysis all the same:
          // its rate shown, its amount nought.
          aggiungi(tariffa.empty() ? C : tariffa, C, descr, U, q, um);
        } catch (const TarivoxError& e) {
          Errore(MessaggioRiga(resto, e.Messaggio()));
        }
        continue;
      }
      a.Prezzo = Fmt(DP, totale());
    }
    if (marcato && !finite) {
      // The description ended with its rows.
      chiudi();
      a.Prezzo = Fmt(DP, totale());
    }
  } catch (const TarivoxError& e) {
    a.Errore = e.Messaggio();
  } catch (const OperazioneAnnullata&) {
    a.Errore = TestoMessaggio(msg::es::CalcoloInterrotto);
  }
  inCorso_.clear();
  inCorsoSet_.clear();
  return a;
}

}  // namespace tarivox
