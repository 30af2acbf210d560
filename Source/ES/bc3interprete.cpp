#include "ES/bc3interprete.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>

#include "ES/FormuleUnit_CombLogic.h"
#include "ES/bc3messaggi.h"
#include "ES/bc3pulizia.h"
#include "ES/bc3testo.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

using namespace bc3;

namespace {

constexpr std::string_view kAlfabeto = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kFunzioni[] = {"ABS",  "INT",  "ROUND", "SIN",   "COS",  "TAN",  "ASIN",
                                          "ACOS", "ATAN", "ATAN2", "SQRT",  "ATOF", "FTOA"};

// The call of the function `nome` at or after `da`: the name standing as a
// word of its own ("SIN" is not the end of "ASIN", "ATAN" not the start of
// "ATAN2") and followed by "(".
size_t TrovaFunzione(std::string_view t, std::string_view nome, size_t da = 0) {
  for (size_t p = t.find(nome, da); p != std::string_view::npos; p = t.find(nome, p + 1)) {
    const bool inizio = p == 0 || !std::isalnum(static_cast<unsigned char>(t[p - 1]));
    if (inizio && p + nome.size() < t.size() && t[p + nome.size()] == '(') return p;
  }
  return std::string_view::npos;
}

// The comma between two arguments of a call, not one of a call they hold.
size_t VirgolaTraArgomenti(std::string_view argomenti) {
  for (size_t i = 0, livello = 0; i < argomenti.size(); ++i) {
    if (argomenti[i] == '(') ++livello;
    if (argomenti[i] == ')' && livello > 0) --livello;
    if (argomenti[i] == ',' && livello == 0) return i;
  }
  return std::string_view::npos;
}

// Whether a text holds a call of any function.
bool HaChiamata(std::string_view t) {
  for (std::string_view nome : kFunzioni)
    if (TrovaFunzione(t, nome) != std::string_view::npos) return true;
  return false;
}

// Whether position p of a text stands between quotes.
bool DentroVirgolette(std::string_view t, size_t p) {
  bool virgolette = false;
  for (size_t i = 0; i < p && i < t.size(); ++i)
    if (t[i] == '"') virgolette = !virgolette;
  return virgolette;
}

// The first call of any function at or after `da` outside quoted texts (a
// quoted "SIN(30)" is a text): its position, and its name in `nome`.
size_t TrovaChiamata(std::string_view t, std::string_view& nome, size_t da = 0) {
  size_t p = std::string_view::npos;
  for (std::string_view f : kFunzioni)
    for (size_t q = TrovaFunzione(t, f, da); q != std::string_view::npos && q < p; q = TrovaFunzione(t, f, q + 1))
      if (!DentroVirgolette(t, q)) {
        p = q;
        nome = f;
        break;
      }
  return p;
}

// Whether position p of a text stands inside brackets, quoted texts aside.
bool DentroParentesi(std::string_view t, size_t p) {
  int livello = 0;
  bool virgolette = false;
  for (size_t i = 0; i < p && i < t.size(); ++i) {
    if (t[i] == '"') virgolette = !virgolette;
    if (virgolette) continue;
    if (t[i] == '(') ++livello;
    if (t[i] == ')' && livello > 0) --livello;
  }
  return livello > 0;
}

// A name whose definition is being resolved, for as long as it is: met again
// meanwhile, the definition refers to itself.
struct InCorso {
  std::vector<std::string>& v;
  InCorso(std::vector<std::string>& x, const std::string& n) : v(x) { v.push_back(n); }
  ~InCorso() { v.pop_back(); }
  InCorso(const InCorso&) = delete;
  InCorso& operator=(const InCorso&) = delete;
};

// Nested resolutions and rewriting rounds: far beyond any real statement, and
// what stops a definition that refers to itself.
constexpr int kProfonditaMassima = 24;
constexpr int kGiriMassimi = 200;
// Steps of one resolution (an expansion, an instantiation, one test of the
// exclusion): a family's statements need tens; what goes beyond is a web of
// definitions that multiply each other's work.
constexpr long kPassiMassimi = 100000;
// The longest text a resolution may build: a description or a code of a few
// MB is no item; a definition that doubles itself reaches it in a few rounds.
constexpr size_t kLunghezzaMassima = 4u << 20;
// Vector indexes run from 1 to this: no FIEBDC-3 vector holds more elements.
constexpr double kIndiceMassimo = 1e6;

[[noreturn]] void ErroreLimite(const std::string& messaggio) { throw TarivoxError(messaggio).Proprio(mb::ICONERROR); }

std::string MessaggioSeStesso(std::string_view nome) {
  return TestoMessaggio(msg::es::SeStesso, {nome});
}

// Every occurrence of the reference rif in testo replaced by valore,
// refused before it is built when the result would pass the length limit. With
// `vettoreOmonimo` (a line defines rif's name with indexes too), a name
// without indexes is not replaced where indexes follow it: "%M(%A)" is the
// vector's element, not the scalar %M's value before "(%A)".
std::string SostituisciRiferimento(std::string testo, const std::string& rif, const std::string& valore,
                                   bool vettoreOmonimo = false) {
  if (rif.empty()) return testo;
  if (vettoreOmonimo && rif.size() == 2) {
    std::string t;
    size_t da = 0;
    for (size_t p = testo.find(rif); p != std::string::npos; p = testo.find(rif, p + rif.size())) {
      if (p + 2 < testo.size() && testo[p + 2] == '(') continue;
      t.append(testo, da, p - da);
      t += valore;
      da = p + rif.size();
      if (t.size() > kLunghezzaMassima)
        ErroreLimite(TestoMessaggio(msg::es::TestoOltreLimite, {rif.substr(0, 40), std::to_string(kLunghezzaMassima >> 20)}));
    }
    t.append(testo, da, std::string::npos);
    return t;
  }
  if (valore.size() > rif.size()) {
    size_t n = 0;
    for (size_t p = testo.find(rif); p != std::string::npos; p = testo.find(rif, p + rif.size())) ++n;
    if (testo.size() + n * (valore.size() - rif.size()) > kLunghezzaMassima)
      ErroreLimite(TestoMessaggio(msg::es::TestoOltreLimite, {rif.substr(0, 40), std::to_string(kLunghezzaMassima >> 20)}));
  }
  return Sostituisci(std::move(testo), rif, valore);
}

// The internal mark of a "%" or "$" that stays text (a literal percent sign,
// an undefined reference); it becomes the character again at the end.
constexpr char kPercentoFermo = '\x01';
constexpr char kDollaroFermo = '\x02';
// The mark of a kept part of a conditional text while the others are dropped;
// a byte that no text holds, so that a "§" of the database stays.
constexpr char kParteTenuta = '\x03';

// The mark of a quote that is a character of a text (an inch mark in an
// option's text), not the end of a quoted text.
constexpr char kVirgolettaFerma = '\x04';

std::string Ripristina(std::string s) {
  for (char& c : s) {
    if (c == kPercentoFermo) c = '%';
    if (c == kDollaroFermo) c = '$';
    if (c == kVirgolettaFerma) c = '"';
  }
  return s;
}

// A text put in place as it is written: its "%", "$" and quotes are
// characters, which no later round reads as a reference or a quoted text.
std::string TestoFermo(std::string s) {
  for (char& c : s) {
    if (c == '%') c = kPercentoFermo;
    if (c == '$') c = kDollaroFermo;
    if (c == '"') c = kVirgolettaFerma;
  }
  return s;
}

// A section's body is an expression of quoted texts ("\"Muro \"+$A") when it
// begins with a condition, or with a quoted text that an operator, a ")"
// or the body's end follows, or a quote stands next to "+" or "*";
// otherwise it is a text as written, whose quotes are its own (1/2",
// "\"Cita\" dos").
bool EspressioneDiTesti(std::string_view corpo) {
  const size_t primo = corpo.find_first_not_of(' ');
  if (primo != std::string_view::npos && corpo[primo] == '(') return true;
  if (primo != std::string_view::npos && corpo[primo] == '"') {
    const size_t chiusa = corpo.find('"', primo + 1);
    const size_t dopo = chiusa == std::string_view::npos ? chiusa : corpo.find_first_not_of(' ', chiusa + 1);
    if (chiusa != std::string_view::npos &&
        (dopo == std::string_view::npos || std::string_view("+-*/^@&!<>=),").find(corpo[dopo]) != std::string_view::npos))
      return true;
  }
  for (size_t q = corpo.find('"'); q != std::string_view::npos; q = corpo.find('"', q + 1)) {
    size_t a = q, b = q + 1;
    while (a > 0 && corpo[a - 1] == ' ') --a;
    while (b < corpo.size() && corpo[b] == ' ') ++b;
    if ((a > 0 && (corpo[a - 1] == '+' || corpo[a - 1] == '*')) ||
        (b < corpo.size() && (corpo[b] == '+' || corpo[b] == '*')))
      return true;
  }
  return false;
}

std::string Campo(std::string_view s, int n, std::string_view sep) { return EstraiCampo(s, n, sep); }

// A statement as an error names it: without the blanks around it and the
// record's closing "|" that the last statement may carry.
std::string Enunciato(std::string_view riga) {
  std::string r = Taglia(std::string(riga));
  while (!r.empty() && (r.back() == '|' || r.back() == ' ')) r.pop_back();
  return r;
}

size_t ContaSottostringa(std::string_view s, std::string_view cosa) {
  size_t n = 0;
  for (size_t p = s.find(cosa); p != std::string_view::npos; p = s.find(cosa, p + cosa.size())) ++n;
  return n;
}

// The text of a line before its first "="; the whole line when it has none.
std::string PrimaDiUguale(std::string_view riga) {
  size_t p = riga.find('=');
  return std::string(p == std::string_view::npos ? riga : riga.substr(0, p));
}
std::string DopoUguale(std::string_view riga) {
  size_t p = riga.find('=');
  return p == std::string_view::npos ? std::string() : std::string(riga.substr(p + 1));
}

// The indexes of a reference to the vector `nome`, at the commas between
// them, once made numbers: one that is no number (nor an option letter, nor a
// text still to be put in) names no element, an error that names it, never
// the nought or the empty text of a missing element.
void VerificaIndici(std::string_view indici, std::string_view nome) {
  for (size_t a = 0;;) {
    const size_t b = VirgolaTraArgomenti(indici.substr(a));
    const std::string x(Taglia(indici.substr(a, b)));
    double v = 0;
    const bool lettera = x.size() == 1 && x[0] >= 'a' && x[0] <= 'z';
    // A comma inside an index's own brackets ("(2,1)") is no decimal mark:
    // such an index names no element.
    if (!lettera && x.find('$') == std::string::npos && x.find(kDollaroFermo) == std::string::npos &&
        (!Valuta(x, v) || x.find(',') != std::string::npos))
      ErroreLimite(TestoMessaggio(msg::es::IndiceVettore, {x.substr(0, 40), std::string(nome.substr(0, 2)),
                                                           Reale(kIndiceMassimo)}));
    if (b == std::string_view::npos) return;
    a += b + 1;
  }
}

// Indexes of a reference or definition name: 0 for a scalar, else the commas
// between its indexes plus one.
int NumeroIndici(std::string_view s) {
  if (s.size() < 3 || s[2] != '(') return 0;
  // The commas of its own brackets, not those of a call or a reference an
  // index holds ("%W(%M(INT(%A/2)+1,1))" has one index).
  int n = 1, livello = 0;
  for (size_t i = 2; i < s.size(); ++i) {
    if (s[i] == '(') ++livello;
    if (s[i] == ')' && --livello == 0) return n;
    if (s[i] == ',' && livello == 1) ++n;
  }
  // Brackets never closed: the commas up to the first ")".
  size_t chiusa = s.find(')');
  std::string_view dentro = s.substr(0, chiusa);
  return static_cast<int>(std::count(dentro.begin(), dentro.end(), ',')) + 1;
}

// The reference starting at position p (0-based) of s: the name, or the name
// with its index list up to the first ")".
std::string Riferimento(std::string_view s, size_t p) {
  if (p + 2 < s.size() && s[p + 2] == '(') {
    // To the ")" that closes it: an index may hold brackets of its own
    // ("$V(INT(%A/2)+1)").
    int livello = 0;
    for (size_t c = p + 2; c < s.size(); ++c) {
      if (s[c] == '(') ++livello;
      if (s[c] == ')' && --livello == 0) return std::string(s.substr(p, c - p + 1));
    }
    const size_t c = s.find(')', p);
    if (c != std::string_view::npos) return std::string(s.substr(p, c - p + 1));
  }
  return std::string(s.substr(p, 2));
}

// The line defining a reference: same name, same number of indexes.
const std::string* Definizione(const std::vector<std::string>& righe, std::string_view rif) {
  int n = NumeroIndici(rif);
  for (const auto& r : righe) {
    if (r.size() < 3 || r.compare(0, 2, rif.substr(0, 2)) != 0) continue;
    if (r[2] != '=' && r[2] != '(') continue;
    if (NumeroIndici(r) == n) return &r;
  }
  return nullptr;
}

// Whether t is a formula of numbers alone: numbers, variables ("%K",
// "%V(...)"), the functions' calls, brackets and arithmetic; no text, no
// comparison.
bool FormulaDiNumeri(std::string_view t) {
  bool numero = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c == '%' && i + 1 < t.size() && std::isalpha(static_cast<unsigned char>(t[i + 1]))) {
      ++i;
      numero = true;
    } else if (std::isdigit(c)) {
      numero = true;
    } else if (std::isupper(c)) {
      size_t j = i;
      while (j < t.size() && (std::isupper(static_cast<unsigned char>(t[j])) || std::isdigit(static_cast<unsigned char>(t[j])))) ++j;
      const std::string_view nome = t.substr(i, j - i);
      if (j >= t.size() || t[j] != '(' ||
          std::find(std::begin(kFunzioni), std::end(kFunzioni), nome) == std::end(kFunzioni))
        return false;
      i = j;
    } else if (std::string_view(" .,+-*/^()").find(static_cast<char>(c)) == std::string_view::npos) {
      return false;
    }
  }
  return numero;
}

// The name of the definition a section's body stands in while it is read
// as one: "$" and a byte no text holds.
constexpr std::string_view kNomeCorpo = "$\x05";
// A body that is no sequence of terms.
struct NonTermini {};

// Whether a line defines the name of rif (its first two characters) as a
// vector or a table.
bool DefinitoConIndici(const std::vector<std::string>& righe, std::string_view rif) {
  return std::any_of(righe.begin(), righe.end(), [&](const std::string& r) {
    return r.size() > 3 && r.compare(0, 2, rif.substr(0, 2)) == 0 && r[2] == '(' && r.find('=') != std::string::npos;
  });
}

// Stands for a written "%%" while a text's placeholders are replaced.
constexpr char kPercentoTesto = '\x01';

std::string Lettera(int n) { return (n >= 1 && n <= 26) ? std::string(1, kAlfabeto[n - 1]) : std::to_string(n); }
// The letter a numeric variable's value stands for in a text or a code:
// "a" to "z" for 1 to 26; any other value has none, an error naming it.
std::string LetteraDelValore(std::string_view nome, double n) {
  if (n == std::floor(n) && n >= 1 && n <= 26) return Lettera(static_cast<int>(n));
  ErroreLimite(TestoMessaggio(msg::es::NumeroSenzaLettera, {nome, Reale(n)}));
}
int NumeroLettera(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 1 : ((c >= 'A' && c <= 'Z') ? c - 'A' + 1 : 0); }

}  // namespace

// ---------------------------------------------------------------------------
// Concept lines

std::vector<std::string> RigheConcetto(const DatabaseBC3& db, const Concetto& c) {
  // The summary and each record stay one line whatever line breaks their
  // texts keep (a long text over several lines): what follows a break in
  // them is text, never a statement of the description.
  std::vector<std::string> righe;
  db.PartiConcetto(c, [&](std::string_view parte, bool intera) {
    if (intera)
      righe.emplace_back(parte);
    else
      DividiStringa(parte, "\r\n", righe);
  });
  return righe;
}

bool RigaDiSezione(std::string_view riga, std::string_view rotulo, std::string_view lettera) {
  riga = Trim(riga);
  const size_t fine = riga.find('\\', 1);
  if (riga.empty() || riga.front() != '\\' || fine == std::string_view::npos) return false;
  // The label in any case, as the load reads section labels.
  const std::string primo = Maiuscolo(std::string(Trim(riga.substr(1, fine - 1))));
  return primo == rotulo || primo == lettera;
}

const Concetto* FamigliaDellIstanza(const DatabaseBC3& db, std::string_view codice) {
  // The longest code first, so that "EHM0101b" is of "EHM0101$", not of
  // "EHM010$".
  for (size_t n = codice.empty() ? 0 : codice.size() - 1; n >= 1 && codice.size() - n <= kMassimoParametri; --n) {
    std::string famiglia(codice.substr(0, n));
    famiglia += '$';
    const Concetto* c = db.Esatto(famiglia);
    if (!c) continue;
    const ParametriBC3 p = InterpreteBC3::CaricaParametri(RigheConcetto(db, *c));
    const std::string_view lettere = codice.substr(n);
    bool sue = static_cast<size_t>(p.Numero()) == lettere.size();
    for (size_t i = 0; sue && i < lettere.size(); ++i) sue = p.Caratteri[i].find(lettere[i]) != std::string::npos;
    if (sue) return c;
  }
  return nullptr;
}

std::string_view CodiceDelConcetto(const DatabaseBC3& db, std::string_view scritto) {
  const Concetto* c = db.Riferimento(scritto);
  return c ? c->Codice : scritto;
}

std::string IstanzaDellaFamiglia(const DatabaseBC3& db, std::string_view codice) {
  if (FamigliaDellIstanza(db, codice)) return std::string(codice);
  const Concetto* famiglia = db.CercaConcetto(codice);
  if (!famiglia || !famiglia->IsPar()) return {};
  const size_t d = TrovaBC3(famiglia->Codice, '$');
  if (d > codice.size() || !UgualeIgnorandoMaiuscole(codice.substr(0, d), famiglia->Codice.substr(0, d))) return {};
  std::string scritta = std::string(famiglia->Codice.substr(0, d)) + std::string(codice.substr(d));
  return FamigliaDellIstanza(db, scritta) == famiglia ? scritta : std::string();
}

InterpreteBC3::InterpreteBC3(const DatabaseBC3& db) : db_(db) {}

int ParametriBC3::Numero() const {
  int n = 0;
  while (n < static_cast<int>(kMassimoParametri) && !Opzioni[static_cast<size_t>(n)].empty()) ++n;
  return n;
}

// ---------------------------------------------------------------------------
// Parameters, options and exclusion

namespace {

// The words the standard reserves for the sections of a description: a line
// "\\RESUMEN\\..." before, between or after the parameters is a section, not a
// parameter.
bool IsSezione(const std::string& riga) { return SezioneDescrizione(Taglia(Campo(riga, 1, "\\"))); }

// An option written "!p plastica": its own character "p" and its text
// "plastica". Without the "!" prefix the character is empty.
std::pair<std::string, std::string> DividiOpzione(std::string opzione) {
  const std::string t = Taglia(opzione);
  if (t.size() >= 2 && t[0] == '!' && t[1] != ' ' && (t.size() == 2 || t[2] == ' '))
    return {t.substr(1, 1), Taglia(t.substr(2))};
  return {std::string(), std::move(opzione)};
}

}  // namespace

ParametriBC3 InterpreteBC3::CaricaParametri(const std::vector<std::string>& righe) {
  ParametriBC3 p;
  // The statements from line 3 on that begin with "\\": every one that is
  // not a section (a comment, a summary, a text... before or between them)
  // is the next parameter, also after a row, an assignment or any other
  // statement. The description ends with the line that holds the record's
  // closing "|" (what follows it is the record's next field) or before the
  // records after it (a line beginning with "~").
  size_t r = 3;
  size_t fine = righe.size();
  for (size_t i = 3; i < righe.size(); ++i) {
    if (!righe[i].empty() && righe[i][0] == '~') {
      fine = i;
      break;
    }
    const std::string_view t = Trim(righe[i]);
    if (!t.empty() && t.back() == '|') {
      fine = i + 1;
      break;
    }
  }
  auto prossimo = [&] {
    for (; r < fine; ++r) {
      const std::string& x = righe[r];
      if (!x.empty() && x[0] == '\\' && !IsSezione(x)) return true;
    }
    return false;
  };
  for (size_t i = 0; i < kMassimoParametri; ++i, ++r) {
    if (!prossimo()) break;
    const std::string& riga = righe[r];
    p.Righe[i] = riga;
    // One walk over the line: field 1 is the title, fields 2 to n-1 (n the
    // number of "\\") the options.
    std::vector<std::string_view> campi;
    size_t da = 0;
    for (size_t q; (q = riga.find('\\', da)) != std::string::npos; da = q + 1)
      campi.push_back(std::string_view(riga).substr(da, q - da));
    // A last option written without its closing "\\" is an option all the
    // same; the record's closing "|" after the list is none.
    if (campi.size() > 1) {
      std::string_view ultima = std::string_view(riga).substr(da);
      // What follows the record's "|" is its next field.
      ultima = ultima.substr(0, ultima.find('|'));
      while (!ultima.empty() && static_cast<unsigned char>(ultima.back()) <= ' ') ultima.remove_suffix(1);
      if (!Taglia(std::string(ultima)).empty()) campi.push_back(ultima);
    }
    if (campi.size() > 1) p.Titoli[i] = Taglia(std::string(campi[1]));
    for (size_t k = 2; k < campi.size(); ++k) {
      auto [carattere, testo] = DividiOpzione(Taglia(std::string(campi[k])));
      p.Opzioni[i].push_back(testo);
      p.Caratteri[i] += carattere.empty() ? Lettera(static_cast<int>(k - 1)).substr(0, 1) : carattere;
    }
    // An option is named by a letter: there are 26.
    if (p.Opzioni[i].size() > 26 && p.Errore.empty())
      p.Errore = TestoMessaggio(msg::es::TroppeOpzioni, {std::string(1, kNomiParametri[i]), p.Titoli[i],
                                                         std::to_string(p.Opzioni[i].size())});
    // A code names one option by its character: two with the same one
    // ("!b be" and a second option, whose place letter is "b") cannot
    // both be named.
    const std::string& car = p.Caratteri[i];
    for (size_t a = 0; a < car.size() && a < 26 && p.Errore.empty(); ++a) {
      const size_t b = car.find(car[a], a + 1);
      if (b == std::string::npos) continue;
      p.Errore = TestoMessaggio(msg::es::CaratteriDoppi, {std::string(1, kNomiParametri[i]), p.Titoli[i],
                                                          std::string(1, car[a]), p.Opzioni[i][a], p.Opzioni[i][b]});
    }
  }
  // A parameter line after the tenth has no name left.
  if (p.Errore.empty() && !p.Righe[kMassimoParametri - 1].empty() && prossimo())
    p.Errore = TestoMessaggio(msg::es::TroppiParametri,
                              {Taglia(Campo(righe[r], 1, "\\")), std::to_string(kMassimoParametri)});
  return p;
}

std::string InterpreteBC3::LeggiEsclusione(const std::vector<std::string>& righe) {
  for (auto it = righe.rbegin(); it != righe.rend(); ++it)
    if (Ha(*it, "%E")) return *it;
  return "0";
}

std::string InterpreteBC3::LettereInNumeri(std::string t) {
  if (!Ha(t, '=') && !Ha(t, '<') && !Ha(t, '>')) return t;
  // A lower-case letter next to an operator is an option letter; inside
  // quotes it is a character of a text, which stays as written.
  constexpr std::string_view kOp = "=<>+-*/";
  auto operatore = [&](size_t i) { return i < t.size() && kOp.find(t[i]) != std::string_view::npos; };
  std::string r;
  r.reserve(t.size());
  bool virgolette = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '"') virgolette = !virgolette;
    if (!virgolette && c >= 'a' && c <= 'z' && ((i > 0 && operatore(i - 1)) || operatore(i + 1)))
      r += std::to_string(c - 'a' + 1);
    else
      r += c;
  }
  return r;
}

std::string InterpreteBC3::LettereInElenco(std::string t) {
  for (int i = 0; i < 26; ++i) t = Sostituisci(std::move(t), std::string(1, kAlfabeto[i]), std::to_string(i + 1) + ",");
  return t;
}

bool InterpreteBC3::IsVariabileParametro(std::string_view t, size_t p) {
  return p >= 1 && p + 1 <= t.size() && t[p - 1] == '%' && t[p] >= 'A' && t[p] <= 'Z';
}

namespace {

// A "%E=" statement: a condition that excludes the combinations for which
// it holds.
bool IsCondizioneEsclusione(const std::string& riga) {
  return Ha(riga, '=') && Taglia(PrimaDiUguale(riga)) == "%E";
}

}  // namespace

InterpreteBC3::Esclusione InterpreteBC3::PreparaEsclusione(const std::vector<std::string>& righe) {
  Esclusione e;
  for (size_t r = 0; r < righe.size(); ++r) {
    if (!IsCondizioneEsclusione(righe[r])) continue;
    Condizione k;
    k.riga = r;
    // The option numbers put in place of "%A", "%B"... are digits, which no
    // letter-operator pair involves: the letters become numbers once here
    // rather than once per combination.
    k.testo = LettereInNumeri("%E=" + Taglia(DopoUguale(righe[r])));
    // The test strips "%E=" and evaluates the rest: when that names only
    // the parameters ("%A", "%B"...), nothing else rewrites it on the way.
    std::string_view c = k.testo;
    if (c.substr(0, 3) == "%E=" && c.find_first_of("$,", 3) == std::string_view::npos) {
      bool pura = std::none_of(std::begin(kFunzioni), std::end(kFunzioni),
                               [&](std::string_view f) { return c.find(f, 3) != std::string_view::npos; });
      for (size_t q = c.find('%', 3); pura && q != std::string_view::npos; q = c.find('%', q + 1))
        pura = q + 1 < c.size() && kNomiParametri.find(c[q + 1]) != std::string_view::npos;
      if (pura) k.espressione = std::string(c.substr(3));
    }
    e.condizioni.push_back(std::move(k));
  }
  // In a test the options enter the conditions only through "%A", "%B"...
  // (written in them or in a definition they reach); a parameter named in
  // no line cannot change the outcome, so one of its options stands for all.
  for (size_t i = 0; i < kMassimoParametri; ++i) {
    const char X = kNomiParametri[i], x = static_cast<char>(X + 32);
    e.conta[i] = std::any_of(righe.begin(), righe.end(), [&](const std::string& r) {
      for (size_t q = r.find_first_of("%$"); q != std::string::npos && q + 1 < r.size(); q = r.find_first_of("%$", q + 1))
        if (r[q + 1] == X || r[q + 1] == x) return true;
      return false;
    });
  }
  return e;
}

void InterpreteBC3::Prova() const {
  ++provate_;
  if (provate_ % 64 == 0 && attesa_) attesa_();
  if (Fermo()) throw OperazioneAnnullata();
  if (provate_ - inizioRicerca_ > kProveMassime)
    ErroreLimite(TestoMessaggio(msg::es::RicercaOltreLimite, {codiceFamiglia_, std::to_string(kProveMassime)}));
}

std::optional<bool> InterpreteBC3::Completamenti(const Esclusione& e, const ParametriBC3& p,
                                                 const std::vector<int>& fissate) const {
  if (e.condizioni.empty()) return true;
  Prova();
  // A free parameter ranges over its options' numbers.
  const size_t numero = static_cast<size_t>(p.Numero());
  auto risolutore = [&](const std::string& nome, double& basso, double& alto) {
    const size_t i = nome.size() == 1 ? kNomiParametri.find(nome[0]) : std::string_view::npos;
    if (i == std::string_view::npos || i < fissate.size() || i >= numero) return false;
    basso = 1;
    alto = static_cast<double>(p.Opzioni[i].size());
    return true;
  };
  // One condition that holds over every completion excludes them all;
  // every completion is admitted when no condition can hold.
  bool tutte = true;
  for (const Condizione& k : e.condizioni) {
    if (!k.espressione) {
      tutte = false;
      continue;
    }
    std::string t = *k.espressione;
    for (size_t i = 0; i < fissate.size() && i < kMassimoParametri; ++i)
      t = Sostituisci(std::move(t), std::string("%") + kNomiParametri[i], std::to_string(fissate[i]));
    auto r = IntervalloEspressione(t, risolutore);
    if (!r) {
      tutte = false;
      continue;
    }
    if (r->basso > 0 || r->alto < 0) return false;
    if (r->basso != 0 || r->alto != 0) tutte = false;
  }
  if (tutte) return true;
  return std::nullopt;
}

std::string InterpreteBC3::ConfrontaTesti(const std::string& t, std::string_view lettere,
                                          const std::vector<std::string>& righe) const {
  // Each text reference (a name, not a vector) becomes its text in quotes.
  std::string r;
  bool virgolette = false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '"') virgolette = !virgolette;
    const bool nome = !virgolette && t[i] == '$' && i + 1 < t.size() && t[i + 1] >= 'A' && t[i + 1] <= 'Z' &&
                      t[i + 1] != 'E' && !(i + 2 < t.size() && t[i + 2] == '(');
    if (!nome) {
      r += t[i];
      continue;
    }
    r += '"' + Sostituisci(EspandiTesto(lettere, righe, t.substr(i, 2)), "\"", "") + '"';
    ++i;
  }
  // Each comparison of two quoted texts, "=" or "<>", becomes 1 or 0.
  auto testo = [&](size_t p, std::string& s) {
    if (p >= r.size() || r[p] != '"') return std::string::npos;
    const size_t q = r.find('"', p + 1);
    if (q == std::string::npos) return std::string::npos;
    s = r.substr(p + 1, q - p - 1);
    return q + 1;
  };
  auto salta = [&](size_t p) {
    while (p < r.size() && r[p] == ' ') ++p;
    return p;
  };
  for (size_t p = r.find('"'); p != std::string::npos;) {
    std::string a, b;
    size_t q = testo(p, a);
    if (q == std::string::npos) break;
    size_t o = salta(q);
    const bool diverso = r.compare(o, 2, "<>") == 0;
    const bool uguale = !diverso && o < r.size() && r[o] == '=';
    size_t fine = (uguale || diverso) ? testo(salta(o + (diverso ? 2 : 1)), b) : std::string::npos;
    if (fine == std::string::npos) {
      p = r.find('"', q);
      continue;
    }
    const bool vero = (Taglia(a) == Taglia(b)) != diverso;
    r.replace(p, fine - p, vero ? "1" : "0");
    p = r.find('"', p);
  }
  return r;
}

namespace {

// Whether a group in brackets is a comparison ("=", "<", ">") of numbers:
// one without texts (`testo`), or one that calls a function, whose
// arguments may be texts ("ATOF(\"12\")>1").
bool ConfrontoDaCalcolare(std::string_view g, bool testo) {
  return g.find_first_of("=<>") != std::string_view::npos && (!testo || HaChiamata(g));
}

}  // namespace

std::string InterpreteBC3::CondizioniSuTesti(const std::string& t, std::string_view lettere,
                                             const std::vector<std::string>& righe) const {
  // Each group in parentheses, outside quotes, that compares a text ("=" or
  // "<>" beside a "$" or a quote) becomes the group of its 1s and 0s.
  std::string r;
  bool virgolette = false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '"') virgolette = !virgolette;
    if (virgolette || t[i] != '(') {
      r += t[i];
      continue;
    }
    size_t j = i + 1;
    int livello = 1;
    bool dentro = false, testo = false, confronto = false;
    for (; j < t.size() && livello > 0; ++j) {
      const char c = t[j];
      if (c == '"') {
        dentro = !dentro;
        testo = true;
      }
      if (dentro) continue;
      if (c == '(') ++livello;
      if (c == ')') --livello;
      if (c == '$') testo = true;
      if (c == '=' || (c == '<' && j + 1 < t.size() && t[j + 1] == '>')) confronto = true;
    }
    if (livello != 0) {
      r += t[i];
      continue;
    }
    const std::string gruppo = t.substr(i + 1, j - i - 2);
    // A comparison of numbers, or a group beside a "*" (a condition with or
    // without a comparison: "x"*(%J)), becomes whether it holds, computed
    // with the family's variables and the calls it makes ("%J>2",
    // "ABS(%A-3)>1", "%J=c"), written as a comparison again: the reading of
    // the conditions takes a lone "1" for no condition at all. One that gives
    // no number is an error naming it, never a text left out in silence.
    size_t prima = i, dopo = j;
    while (prima > 0 && t[prima - 1] == ' ') --prima;
    while (dopo < t.size() && t[dopo] == ' ') ++dopo;
    const bool fattore = (prima > 0 && t[prima - 1] == '*') || (dopo < t.size() && t[dopo] == '*');
    if (ConfrontoDaCalcolare(gruppo, testo) || (fattore && (!testo || HaChiamata(gruppo)))) {
      const std::string espressione = "(" + SostituisciParametriTesto(LettereInNumeri(gruppo), lettere, &righe) + ")";
      const std::string valore = RisolviVariabili(righe, espressione, true, lettere);
      double v = 0;
      if (Valuta(valore, v)) {
        r += std::string(v != 0 ? "(1=1)" : "(0=1)");
        i = j - 1;
        continue;
      }
      if (!testo || !confronto)
        ErroreLimite(TestoMessaggio(msg::es::CondizioneIncalcolabile, {gruppo, Ripristina(valore)}));
    }
    if (testo && confronto) {
      r += "(" + ConfrontaTesti(gruppo, lettere, righe) + ")";
      i = j - 1;
      continue;
    }
    r += t[i];
  }
  return r;
}

std::string InterpreteBC3::TestiComeNumeri(const std::string& t, std::string_view lettere,
                                           const std::vector<std::string>& righe) const {
  const std::string r = ConfrontaTesti(t, lettere, righe);
  // What is left in quotes is a text used as a number: ATOF's argument
  // stays for ATOF; any other text is its number, when it is one.
  std::string out;
  out.reserve(r.size());
  for (size_t p = 0; p < r.size();) {
    if (r[p] != '"') {
      out += r[p++];
      continue;
    }
    const size_t q = r.find('"', p + 1);
    if (q == std::string::npos) {
      out += r.substr(p);
      break;
    }
    const std::string testo = r.substr(p + 1, q - p - 1);
    size_t a = out.size();
    while (a > 0 && out[a - 1] == ' ') --a;
    const bool argomento = a >= 5 && out.compare(a - 5, 5, "ATOF(") == 0 &&
                           (a == 5 || !std::isalnum(static_cast<unsigned char>(out[a - 6])));
    if (argomento) {
      out += r.substr(p, q - p + 1);
    } else if (IsNumeroBC3(Taglia(testo))) {
      out += "(" + Taglia(testo) + ")";
    } else {
      ErroreLimite(TestoMessaggio(msg::es::TestoNonNumero, {testo}));
    }
    p = q + 1;
  }
  return out;
}

std::optional<size_t> InterpreteBC3::Escludente(const Esclusione& e, const std::vector<std::string>& righe,
                                                const std::vector<int>& opzioni) const {
  Prova();
  std::string lettere;
  for (size_t i = 0; i < opzioni.size() && i < kMassimoParametri; ++i) lettere += Lettera(opzioni[i]);
  // In the order of their lines: the first that holds excludes.
  for (size_t n = 0; n < e.condizioni.size(); ++n) {
    std::string cond = e.condizioni[n].testo;
    for (size_t i = 0; i < opzioni.size() && i < kMassimoParametri; ++i)
      cond = Sostituisci(std::move(cond), std::string("%") + kNomiParametri[i], std::to_string(opzioni[i]));
    // A condition that cannot be computed tells nothing of the combination:
    // an error naming its statement, never a combination let through.
    const std::string scritto = Enunciato(righe[e.condizioni[n].riga]);
    try {
      if (Ha(cond, '$') || Ha(cond, '"')) cond = TestiComeNumeri(cond, lettere, righe);
      cond = RisolviVariabili(righe, cond, true, lettere);
    } catch (const TarivoxError& x) {
      ErroreLimite(x.Messaggio().find(scritto) == std::string::npos
                       ? TestoMessaggio(msg::es::RigaDellErrore, {scritto, x.Messaggio()})
                       : x.Messaggio());
    }
    double v = 0;
    if (!Valuta(cond, v)) {
      // A statement of the wrong shape says so first (a parenthesis left open).
      VerificaEnunciati(righe);
      ErroreLimite(TestoMessaggio(msg::es::RigaDellErrore,
                                  {scritto, TestoMessaggio(msg::es::EsclusioneIncalcolabile, {lettere, Ripristina(cond)})}));
    }
    if (v != 0) return n;
  }
  return std::nullopt;
}

bool InterpreteBC3::Ammessa(const Esclusione& e, const std::vector<std::string>& righe,
                            const std::vector<int>& opzioni) const {
  return !Escludente(e, righe, opzioni);
}

bool InterpreteBC3::CombinazioneAmmessa(const std::vector<std::string>& righe, const ParametriBC3&,
                                        const std::vector<int>& opzioni) const {
  IniziaRicerca();
  return Ammessa(PreparaEsclusione(righe), righe, opzioni);
}

bool InterpreteBC3::EsisteCombinazioneValida(const std::vector<std::string>& righe, const ParametriBC3& p,
                                             std::vector<int> fissate) const {
  IniziaRicerca();
  return Esiste(PreparaEsclusione(righe), righe, p, fissate);
}

bool InterpreteBC3::Esiste(const Esclusione& e, const std::vector<std::string>& righe, const ParametriBC3& p,
                           std::vector<int>& fissate) const {
  // Nested loops over the free parameters, the last innermost; a parameter
  // without options adds no loop, one that the condition does not name
  // only its first option.
  const size_t k = fissate.size();
  if (k >= kMassimoParametri || p.Opzioni[k].empty()) return Ammessa(e, righe, fissate);
  // The free parameters' ranges may settle every completion at once.
  if (const std::optional<bool> tutte = Completamenti(e, p, fissate)) return *tutte;
  const size_t n = e.conta[k] ? p.Opzioni[k].size() : 1;
  for (size_t o = 1; o <= n; ++o) {
    fissate.push_back(static_cast<int>(o));
    const bool trovata = Esiste(e, righe, p, fissate);
    fissate.pop_back();
    if (trovata) return true;
  }
  return false;
}

void InterpreteBC3::SvuotaAlbero() {
  radici_.clear();
  selezionato_ = nullptr;
  parametri_ = {};
  righeFamiglia_.clear();
  codiceFamiglia_.clear();
}

std::vector<int> InterpreteBC3::Percorso(const NodoParametro* nodo) const {
  std::vector<int> v;
  for (; nodo; nodo = nodo->Padre) v.insert(v.begin(), nodo->Opzione);
  return v;
}

std::unique_ptr<NodoParametro> InterpreteBC3::NuovoNodo(size_t q, int k, NodoParametro* padre) const {
  auto n = std::make_unique<NodoParametro>();
  n->Livello = static_cast<int>(q);
  n->Opzione = k;
  n->Padre = padre;
  n->Testo = Lettera(k) + " - [" + parametri_.Titoli[q] + "] " + parametri_.Opzioni[q][static_cast<size_t>(k - 1)];
  return n;
}

void InterpreteBC3::AggiungiFiglie(NodoParametro* padre, std::vector<std::unique_ptr<NodoParametro>>& dove,
                                   const std::vector<int>& sopra) {
  const size_t q = sopra.size();
  if (q >= kMassimoParametri || parametri_.Opzioni[q].empty()) return;
  const Esclusione e = PreparaEsclusione(righeFamiglia_);
  IniziaRicerca();
  std::optional<bool> uguale;  // the outcome of every option of a parameter the condition does not name
  for (size_t k = 1; k <= parametri_.Opzioni[q].size(); ++k) {
    if (Fermo()) throw OperazioneAnnullata();
    std::vector<int> comb = sopra;
    comb.push_back(static_cast<int>(k));
    if (!uguale || e.conta[q])
      uguale = (q + 1 < kMassimoParametri && !parametri_.Opzioni[q + 1].empty()) ? Esiste(e, righeFamiglia_, parametri_, comb)
                                                                  : Ammessa(e, righeFamiglia_, comb);
    const bool ammessa = *uguale;
    if (!ammessa) continue;
    dove.push_back(NuovoNodo(q, static_cast<int>(k), padre));
  }
}

void InterpreteBC3::AggiungiOpzioniFiglie(NodoParametro& nodo) {
  if (nodo.FigliCaricati) return;
  nodo.FigliCaricati = true;
  try {
    AggiungiFiglie(&nodo, nodo.Figli, Percorso(&nodo));
  } catch (const TarivoxError& e) {
    // A search past its limit, or a condition of exclusion that cannot be
    // computed, offers no option below the node, and says why.
    nodo.Figli.clear();
    nodo.FigliCaricati = false;
    parametri_.Errore = e.Messaggio();
  } catch (const OperazioneAnnullata&) {
    nodo.Figli.clear();
    nodo.FigliCaricati = false;
    throw;
  }
}

void InterpreteBC3::CaricaFamiglia(std::string_view codice) {
  SvuotaAlbero();
  const Concetto* c = db_.CercaCodice(codice);
  if (!c) return;
  codiceFamiglia_ = std::string(c->Codice);
  righeFamiglia_ = RigheConcetto(db_, *c);
  parametri_ = CaricaParametri(righeFamiglia_);
}

void InterpreteBC3::CostruisciAlberoParametri(std::string_view codice) {
  CaricaFamiglia(codice);
  // A family whose options cannot all be named offers none of them.
  if (parametri_.Opzioni[0].empty() || !parametri_.Errore.empty()) return;
  try {
    AggiungiFiglie(nullptr, radici_, {});
  } catch (const TarivoxError& e) {
    radici_.clear();
    parametri_.Errore = e.Messaggio();
    return;
  } catch (const OperazioneAnnullata&) {
    radici_.clear();
    throw;
  }
  // The first allowed complete combination; when a level has no allowed
  // option the selection stays on the level above (an empty tree selects nothing).
  if (radici_.empty()) return;
  NodoParametro* n = radici_.front().get();
  while (true) {
    AggiungiOpzioniFiglie(*n);
    if (!parametri_.Errore.empty()) {
      radici_.clear();
      return;
    }
    if (n->Figli.empty()) break;
    n = n->Figli.front().get();
  }
  selezionato_ = n;
}

bool InterpreteBC3::SelezionaCombinazione(std::string_view lettere) {
  const size_t numero = static_cast<size_t>(parametri_.Numero());
  if (righeFamiglia_.empty() || !parametri_.Errore.empty() || numero == 0 || lettere.size() != numero) return false;
  std::vector<int> opzioni;
  for (size_t i = 0; i < numero; ++i) {
    const int k = NumeroLettera(lettere[i]);
    if (lettere[i] < 'a' || lettere[i] > 'z' || static_cast<size_t>(k) > parametri_.Opzioni[i].size()) return false;
    opzioni.push_back(k);
  }
  IniziaRicerca();
  try {
    if (!Ammessa(PreparaEsclusione(righeFamiglia_), righeFamiglia_, opzioni)) return false;
  } catch (const TarivoxError& e) {
    // A condition that cannot be computed for these options: the family
    // says why, as when its search fails.
    parametri_.Errore = e.Messaggio();
    return false;
  }
  radici_.clear();
  std::vector<std::unique_ptr<NodoParametro>>* livello = &radici_;
  NodoParametro* padre = nullptr;
  for (size_t i = 0; i < numero; ++i) {
    livello->push_back(NuovoNodo(i, opzioni[i], padre));
    padre = livello->back().get();
    padre->FigliCaricati = true;
    livello = &padre->Figli;
  }
  Seleziona(padre);
  return true;
}

void InterpreteBC3::Seleziona(NodoParametro* nodo) {
  selezionato_ = nodo;
  if (nodo) AggiungiOpzioniFiglie(*nodo);
  memo_.clear();
}

bool InterpreteBC3::SelezionaLettere(std::string_view lettere) {
  std::vector<std::unique_ptr<NodoParametro>>* livello = &radici_;
  NodoParametro* n = nullptr;
  for (char l : lettere) {
    int k = NumeroLettera(l);
    auto it = std::find_if(livello->begin(), livello->end(), [&](const auto& x) { return x->Opzione == k; });
    if (it == livello->end()) return false;
    n = it->get();
    AggiungiOpzioniFiglie(*n);
    livello = &n->Figli;
  }
  if (!n) return false;
  Seleziona(n);
  return true;
}

std::string InterpreteBC3::LettereSelezione() const {
  std::string s;
  for (int o : Percorso(selezionato_)) s += Lettera(o);
  return s;
}

std::string InterpreteBC3::CaratteriSelezione() const {
  std::string s;
  std::vector<int> p = Percorso(selezionato_);
  for (size_t i = 0; i < p.size() && i < kMassimoParametri; ++i) {
    const std::string& c = parametri_.Caratteri[i];
    s += static_cast<size_t>(p[i]) <= c.size() ? std::string(1, c[static_cast<size_t>(p[i] - 1)]) : Lettera(p[i]);
  }
  return s;
}

std::string InterpreteBC3::TestoEsclusione(std::string_view lettere) const {
  return TestoEsclusione(lettere, righeFamiglia_);
}

std::string InterpreteBC3::TestoEsclusione(std::string_view lettere, const std::vector<std::string>& tutte) const {
  std::vector<int> opzioni;
  for (char l : lettere) opzioni.push_back(NumeroLettera(l));
  IniziaRicerca();
  const Esclusione e = PreparaEsclusione(tutte);
  const std::optional<size_t> n = Escludente(e, tutte, opzioni);
  if (!n) return {};
  // The text is the last "$E" assignment before the condition; other "$E"
  // lines stay out of the expansion.
  auto testoErrore = [](const std::string& r) {
    const std::string nome = Maiuscolo(Taglia(PrimaDiUguale(r)));
    return nome == "$E" && Ha(r, '=');
  };
  const size_t condizione = e.condizioni[*n].riga;
  size_t scelta = tutte.size();
  for (size_t i = 0; i < condizione && i < tutte.size(); ++i)
    if (testoErrore(tutte[i])) scelta = i;
  if (scelta == tutte.size()) return {};
  std::vector<std::string> righe;
  for (size_t i = 0; i < tutte.size(); ++i)
    if (i == scelta || !testoErrore(tutte[i])) righe.push_back(i == scelta ? "$E=" + DopoUguale(tutte[i]) : tutte[i]);
  return Taglia(EspandiTesto(lettere, righe, "$E"));
}

void InterpreteBC3::VerificaIstanza(std::string_view codice, std::string_view dove,
                                    const std::vector<std::string>& righe) const {
  const size_t dollaro = righe.empty() ? std::string::npos : righe[0].find('$');
  if (dollaro == std::string::npos) return;
  const std::string_view famiglia = righe[0];
  // The family's own code carries no option character.
  const bool propria = codice.size() == famiglia.size() && !codice.empty() && codice.back() == '$';
  const std::string caratteri(propria || dollaro > codice.size() ? std::string_view() : codice.substr(dollaro));
  const ParametriBC3 p = CaricaParametri(righe);
  const size_t numero = static_cast<size_t>(p.Numero());
  if (numero == 0 && caratteri.empty()) return;
  auto rifiuta = [&](const std::string& perche) {
    ErroreLimite(TestoMessaggio(msg::es::IstanzaNonOfferta, {codice, dove.empty() ? codice : dove, famiglia, perche}));
  };
  if (!p.Errore.empty()) rifiuta(p.Errore);
  if (caratteri.size() != numero)
    rifiuta(TestoMessaggio(msg::es::CaratteriIstanza,
                           {std::to_string(caratteri.size()), famiglia.substr(0, dollaro), std::to_string(numero)}));
  // The checks of a choice of options: each character names an option,
  // and the exclusion admits the combination.
  std::vector<int> opzioni;
  std::string lettere;
  for (size_t i = 0; i < numero; ++i) {
    const size_t k = p.Caratteri[i].find(caratteri[i]);
    if (k == std::string::npos || k >= p.Opzioni[i].size())
      rifiuta(TestoMessaggio(msg::es::OpzioneMancante, {std::string(1, kNomiParametri[i]), std::string(1, caratteri[i])}));
    opzioni.push_back(static_cast<int>(k) + 1);
    lettere += kAlfabeto[k];
  }
  // An exclusion that cannot be computed for it is said with the instance,
  // the item that names it and the family.
  std::string proprio;
  try {
    if (CombinazioneAmmessa(righe, p, opzioni)) return;
    proprio = TestoEsclusione(lettere, righe);
  } catch (const TarivoxError& e) {
    rifiuta(e.Messaggio());
  }
  rifiuta(proprio.empty() ? TestoMessaggio(msg::es::CombinazioneEsclusa, {lettere}) : proprio);
}

std::string InterpreteBC3::SelezioneParametri() const {
  std::string s;
  std::vector<int> p = Percorso(selezionato_);
  for (size_t i = 0; i < p.size(); ++i) {
    if (i) s += "|";
    s += parametri_.Opzioni[i][static_cast<size_t>(p[i] - 1)];
  }
  return s;
}

// ---------------------------------------------------------------------------
// Placeholders

std::string InterpreteBC3::SostituisciParametriScelti(std::string t) const {
  if (!selezionato_) return t;
  std::vector<int> p = Percorso(selezionato_);
  static constexpr std::string_view kX = kNomiParametri;
  for (size_t i = 0; i < p.size() && i < kMassimoParametri; ++i) {
    const auto& opz = parametri_.Opzioni[i];
    // The first option of the same text, as the tree's texts name it.
    const std::string& scelta = opz[static_cast<size_t>(p[i] - 1)];
    size_t n = static_cast<size_t>(std::find(opz.begin(), opz.end(), scelta) - opz.begin()) + 1;
    std::string up = std::string("%") + kX[i], lo = std::string("%") + static_cast<char>(kX[i] + 32);
    t = Sostituisci(std::move(t), up, std::to_string(n));
    t = Sostituisci(std::move(t), lo, std::to_string(n));
    t = Sostituisci(std::move(t), std::string("$") + kX[i], scelta);
    t = Sostituisci(std::move(t), std::string("$") + static_cast<char>(kX[i] + 32), scelta);
  }
  return t;
}

std::string InterpreteBC3::SostituisciLettere(const std::string& testo, std::string_view lettere) const {
  std::string t = testo;
  static constexpr std::string_view kX = kNomiParametri;
  for (size_t i = 0; i < lettere.size() && i < kMassimoParametri; ++i) {
    char l = lettere[i];
    int n = NumeroLettera(l);
    auto indice = [&](std::string_view nome) {
      size_t p = testo.find(nome);
      return p != std::string::npos && p > 0 && (testo[p - 1] == ',' || testo[p - 1] == '(');
    };
    std::string X(1, kX[i]), x(1, static_cast<char>(kX[i] + 32));
    std::string valore = (indice("%" + X) || indice("$" + X)) ? std::to_string(n) : std::string(1, l);
    for (const std::string& nome : {"%" + X, "%" + x, "$" + X, "$" + x}) t = Sostituisci(std::move(t), nome, valore);
  }
  return t;
}

std::string InterpreteBC3::SostituisciParametriTesto(std::string t, std::string_view lettere,
                                                     const std::vector<std::string>* righe) const {
  if (!righe || lettere.empty()) return t;
  static constexpr std::string_view kX = kNomiParametri;
  if (Ha(Taglia(t), "(\"")) {
    // A group of texts opens with a quote; a function's text argument
    // (ATOF("2.5")) keeps its parenthesis.
    for (size_t p = t.find("(\""); p != std::string::npos; p = t.find("(\"", p)) {
      if (p > 0 && std::isalnum(static_cast<unsigned char>(t[p - 1]))) {
        p += 2;
        continue;
      }
      t.erase(p, 1);
    }
    for (char X : kX) t = Sostituisci(std::move(t), std::string("\"+$") + X + ")*", std::string("\"+$") + X + "*");
  }
  // The parameter lines of the family these lines describe.
  ParametriBC3 p = CaricaParametri(*righe);
  for (size_t i = 0; i < lettere.size() && i < kMassimoParametri; ++i) {
    int n = NumeroLettera(lettere[i]);
    char X = kX[i], x = static_cast<char>(X + 32);
    t = Sostituisci(std::move(t), std::string("%") + X, std::to_string(n));
    t = Sostituisci(std::move(t), std::string("%") + x, std::to_string(n));
    // The option's text is put in once, as written.
    std::string campo = Campo(p.Righe[i], n + 1, "\\");
    // The last option written without its closing "\\" is no field of the
    // line: its text is the one the parameter read.
    if (Taglia(campo).empty() && n >= 1 && static_cast<size_t>(n) <= p.Opzioni[i].size())
      campo = p.Opzioni[i][static_cast<size_t>(n - 1)];
    std::string opzione = TestoFermo(DividiOpzione(campo).second);
    t = Sostituisci(std::move(t), std::string("\"+$") + X + "+\"", opzione);
    t = Sostituisci(std::move(t), std::string("\"+$") + x + "+\"", opzione);
    t = Sostituisci(std::move(t), std::string("$") + X, opzione);
    t = Sostituisci(std::move(t), std::string("$") + x, opzione);
  }
  return t;
}

std::string InterpreteBC3::SostituisciLettereCodice(std::string t, std::string_view lettere) {
  if (lettere.empty()) return t;
  static constexpr std::string_view kX = kNomiParametri;
  // A to D always (the last letter serves those beyond the code's letters),
  // the parameters after D as far as the code has letters for them.
  for (size_t k = 0; k < std::max<size_t>(4, std::min(lettere.size(), kMassimoParametri)); ++k) {
    std::string lettera(1, lettere[std::min(k + 1, lettere.size()) - 1]);
    for (char X : {kX[k], static_cast<char>(kX[k] + 32)}) {
      std::string nome = std::string("%") + X;
      size_t da = 0;
      while (true) {
        size_t p = t.find(nome, da);
        if (p == std::string::npos) break;
        size_t aperta = t.find('('), chiusa = t.find(')');
        // Placeholders inside the first parenthesised group stay for a later
        // numeric substitution (an index or argument list).
        bool fuori = aperta == std::string::npos || p < aperta || (chiusa != std::string::npos && p > chiusa);
        if (fuori) {
          t.replace(p, 2, lettera);
          da = p + 1;
        } else {
          da = p + 2;
        }
      }
    }
  }
  return t;
}

std::string InterpreteBC3::NumeriDaLettere(std::string t, std::string_view lettere) {
  static constexpr std::string_view kX = kNomiParametri;
  for (size_t i = 0; i < lettere.size() && i < kMassimoParametri; ++i)
    t = Sostituisci(std::move(t), std::string("%") + kX[i], std::to_string(static_cast<int>(lettere[i]) - 96));
  return t;
}

std::string InterpreteBC3::CaratteriCombinazione(std::string_view lettere, const std::vector<std::string>& righe) {
  const ParametriBC3 p = CaricaParametri(righe);
  std::string s(lettere);
  for (size_t i = 0; i < s.size() && i < kMassimoParametri; ++i) {
    if (s[i] < 'a' || s[i] > 'z') continue;
    const std::string& c = p.Caratteri[i];
    const size_t n = static_cast<size_t>(s[i] - 'a');
    if (n < c.size()) s[i] = c[n];
  }
  return s;
}

std::string InterpreteBC3::LettereIstanza(std::string_view codice, const std::vector<std::string>& righe) {
  // The derived codes of a family are its code's part before "$" followed
  // by one character a parameter.
  const size_t dollaro = righe.empty() ? std::string::npos : righe[0].find('$');
  const size_t da = dollaro == std::string::npos ? 6 : dollaro;
  std::string s = da < codice.size() ? Taglia(std::string(codice.substr(da, kMassimoParametri))) : std::string();
  const ParametriBC3 p = CaricaParametri(righe);
  for (size_t i = 0; i < s.size() && i < kMassimoParametri; ++i) {
    const size_t n = p.Caratteri[i].find(s[i]);
    if (n != std::string::npos) s[i] = kAlfabeto[n];
  }
  return s;
}

// ---------------------------------------------------------------------------
// Variables and vectors

void InterpreteBC3::Passo(std::string_view cosa) const {
  if (++passi_ > kPassiMassimi)
    ErroreLimite(TestoMessaggio(msg::es::TroppiPassi, {cosa.substr(0, 40), std::to_string(kPassiMassimi)}));
}

std::string InterpreteBC3::RisolviVariabili(const std::vector<std::string>& righe, const std::string& testo,
                                            bool valuta, std::string_view lettere) const {
  Operazione op(*this);
  return RisolviVariabiliIn(righe, testo, valuta, lettere, 0);
}

std::string InterpreteBC3::ValoreVariabile(const std::vector<std::string>& righe, const std::string& rif, bool valuta,
                                           std::string_view lettere, int prof) const {
  std::string r = RisolviVariabiliIn(righe, rif, valuta, lettere, prof + 1);
  return Ripristina(r);
}

std::string InterpreteBC3::RisolviVariabiliIn(const std::vector<std::string>& righe, const std::string& testo,
                                              bool valuta, std::string_view lettere, int prof) const {
  if (Taglia(testo).empty()) return "0";
  if (prof > kProfonditaMassima)
    ErroreLimite(TestoMessaggio(msg::es::TroppoAnnidata, {testo.substr(0, 40), std::to_string(kProfonditaMassima)}));
  Passo(testo);
  std::string E = testo;
  if (Pos("=", E) == 3 && Pos("(", E) != 1) E = DopoUguale(E);
  bool finito = false;
  for (int giro = 0; !finito && (Ha(E, '%') || Ha(E, '$')); ++giro) {
    if (giro > kGiriMassimi || Fermo()) break;
    Passo(testo);
    if (!lettere.empty() && !valuta) E = SostituisciParametriTesto(SostituisciLettere(E, lettere), lettere, &righe);
    size_t p = E.find('%');
    if (p == std::string::npos) p = E.find('$');
    if (p == std::string::npos) break;
    if (E[p] == '%' && (p + 1 >= E.size() || E[p + 1] == ' ')) {
      E[p] = kPercentoFermo;  // a literal percent sign
      continue;
    }
    std::string rif = Riferimento(E, p);
    const std::string* def = Definizione(righe, rif);
    if (!def || def->size() < 3) {
      // No line defines it: it stays as text.
      E[p] = E[p] == '%' ? kPercentoFermo : kDollaroFermo;
      continue;
    }
    const std::string nome = rif.substr(0, 2);
    // A reference met again while its own definition is being resolved
    // would be resolved for ever.
    if (std::find(nomiInCorso_.begin(), nomiInCorso_.end(), rif) != nomiInCorso_.end())
      ErroreLimite(MessaggioSeStesso(rif));
    auto irrisolto = [](const std::string& s) { return Ha(s, '%') || Ha(s, '$') || Ha(s, kPercentoFermo) || Ha(s, kDollaroFermo); };
    if (NumeroIndici(rif) == 0) {
      std::string destra = DopoUguale(*def);
      // A numeric definition may compare texts (each comparison is 1 or 0);
      // a text it computes with is a number.
      if (nome[0] == '%' && (Ha(destra, '$') || Ha(destra, '"'))) {
        try {
          destra = TestiComeNumeri(destra, lettere, righe);
        } catch (const TarivoxError& e) {
          ErroreLimite(TestoMessaggio(msg::es::RigaDellErrore, {Enunciato(*def), e.Messaggio()}));
        }
      }
      std::string valore;
      bool resta = false;  // the reference stays as text
      {
        // Only the definition's own resolution is "in course": the rest of
        // the text may use the same name again.
        InCorso inCorso(nomiInCorso_, rif);
        if (valuta) {
          double v = 0;
          std::string t = NumeriDaLettere(LettereInNumeri(destra), lettere);
          if (Ha(t, '%') || Ha(t, '$')) t = RisolviVariabiliIn(righe, t, valuta, lettere, prof + 1);
          // A function still to call is called before the value is read.
          if (!irrisolto(t) && !Valuta(t, v)) t = RisolviFunzioniIn(righe, t, valuta, lettere, prof + 1);
          // A formula that cannot be computed (a root of a negative number)
          // stays as written, bracketed, for the test that reads it to fail
          // and name it: read as 0 it would decide a condition in silence.
          if (irrisolto(t))
            resta = true;
          else
            valore = Valuta(t, v) ? Reale(v) : "(" + t + ")";
        } else if (nome[0] == '$') {
          std::string riga = LettereInNumeri(SostituisciParametriTesto(*def, lettere, &righe));
          std::string d = DopoUguale(riga);
          if (Ha(d, '%') || Ha(d, '$')) d = ValoreVariabile(righe, d, false, lettere, prof);
          std::string scelta = SceltaCondizionale(nome + "=" + d);
          // A definition without a condition is its own text.
          valore = scelta == nome + "=" + d ? d : scelta;
          E = SostituisciRiferimento(std::move(E), rif, valore, DefinitoConIndici(righe, rif));
          finito = true;
          break;
        } else {
          std::string d = LettereInNumeri(SostituisciParametriTesto(destra, lettere, &righe));
          if (Ha(d, '%') || Ha(d, '$')) d = RisolviVariabiliIn(righe, d, false, lettere, prof + 1);
          if (irrisolto(d)) {
            resta = true;
          } else {
            // A formula not yet reduced to a number (a function still to
            // call) stands for its value as a whole: bracketed, so that
            // what stands beside the reference does not take part of it.
            double v = 0;
            valore = Valuta(d, v) ? Reale(v) : "(" + d + ")";
          }
        }
      }
      if (resta) {
        E[p] = E[p] == '%' ? kPercentoFermo : kDollaroFermo;
        continue;
      }
      E = SostituisciRiferimento(std::move(E), rif, valore, DefinitoConIndici(righe, rif));
      if (Ha(E, '=')) E = LettereInNumeri(E);
      if (Ha(E, '%')) E = Ripristina(RisolviVariabiliIn(righe, E, valuta, lettere, prof + 1));
      double v = 0;
      if (!Ha(E, '%') && !Ha(E, '$') && Valuta(E, v)) return Reale(v);
      E = RisolviFunzioniIn(righe, E, valuta, lettere, prof + 1);
      continue;
    }
    InCorso inCorso(nomiInCorso_, rif);
    // A vector reference: its indexes resolved first, then its element.
    std::string indici = rif.substr(3, rif.size() - 4);
    if (lettere.empty() && !valuta) indici = SostituisciParametriScelti(indici);
    // Each index, at the commas between them (not those of a call it
    // holds), made a number with the variables and the calls it names
    // ("INT(%A/2)+1").
    std::vector<std::string> parti;
    for (size_t a = 0;;) {
      const size_t b = VirgolaTraArgomenti(std::string_view(indici).substr(a));
      parti.push_back(indici.substr(a, b == std::string::npos ? std::string::npos : b));
      if (b == std::string::npos) break;
      a += b + 1;
    }
    for (auto& x : parti) {
      double v = 0;
      if (Ha(x, '%') || Ha(x, '$')) {
        x = ValoreVariabile(righe, x, true, lettere, prof);
        if (Valuta(x, v)) x = Reale(v);
      }
      if (!Valuta(x, v) && HaChiamata(x) && Valuta(RisolviFunzioniIn(righe, x, true, lettere, prof + 1), v))
        x = Reale(v);
    }
    indici = UnisciListaAncheVuota(parti, ",");
    // One that gives no number (the root of a negative number, a variable no
    // line defines) is an error.
    VerificaIndici(indici, rif);
    // Only the element named is resolved: the others may refer to this
    // vector (to other elements of it) without making it refer to itself.
    std::string el = LeggiVettore(*def, indici);
    // A numeric element may name the options itself ("%F(3)=1,%A+1,3"):
    // their numbers, as in a quantity.
    if (rif[0] == '%' && Ha(el, '%')) el = lettere.empty() ? SostituisciParametriScelti(el) : NumeriDaLettere(el, lettere);
    if (Ha(el, '%') || Ha(el, '$')) el = ValoreVariabile(righe, el, valuta, lettere, prof);
    el = Sostituisci(std::move(el), "\"", "");
    if (el.empty()) el = "0";
    // An element written as a formula stands for its value as a whole, as
    // a variable's does.
    if (rif[0] == '%' && !IsNumeroBC3(Taglia(el)) && el.find_first_of("+-*/^") != std::string::npos) el = "(" + el + ")";
    E = SostituisciRiferimento(std::move(E), rif, el);
  }
  E = Ripristina(std::move(E));
  if (!finito && (testo.empty() || testo[0] != '$')) E = RisolviFunzioniIn(righe, E, valuta, lettere, prof + 1);
  return E;
}

std::string InterpreteBC3::LeggiVettore(std::string_view def, std::string_view indici) const {
  std::vector<std::string> parti;
  DividiStringa(indici, ",", parti);
  std::vector<long> idx;
  for (const auto& x : parti) {
    double v = 0;
    const std::string t = Taglia(x);
    // An option letter stands for its number: "a" is 1 ... "z" is 26.
    if (t.size() == 1 && t[0] >= 'a' && t[0] <= 'z')
      v = t[0] - 'a' + 1;
    else if (!Valuta(x, v))
      return {};  // an index still in words names no element
    // Counted from 1; what is no whole number of that range names no
    // element, and a huge one would not even fit an integer.
    if (!std::isfinite(v) || v != std::floor(v) || v < 1 || v > kIndiceMassimo)
      ErroreLimite(TestoMessaggio(msg::es::IndiceVettore, {Taglia(x).substr(0, 40), def.substr(0, 2), Reale(kIndiceMassimo)}));
    idx.push_back(static_cast<long>(v));
  }
  if (def.size() < 3 || ((def[0] != '%' && def[0] != '$') && def[2] != '(' && def[2] != '=')) {
    if (!avvisoVettore_) {
      avvisoVettore_ = true;
      MostraAvviso(TestoMessaggio(msg::es::VettoreAtteso), Didascalia::Attenzione,
                   mb::ICONWARNING);
    }
    return {};
  }
  if (def[0] == '%' && def[2] == '=') {
    double v = 0;
    return Valuta(def.substr(3), v) ? Reale(v) : std::string();
  }
  std::string elementi = DopoUguale(def);
  const std::string nome(def.substr(0, 2));
  // An index past the end names no element of the vector: an error, not
  // an empty text or a nought.
  auto oltre = [&](long n) {
    std::string scritti;
    for (size_t k = 0; k < idx.size(); ++k) scritti += (k ? "," : "") + std::to_string(idx[k]);
    ErroreLimite(TestoMessaggio(msg::es::IndiceOltre, {scritti, nome, std::to_string(n)}));
  };
  // The elements at the commas between them: not those of a call one holds
  // ("ROUND(%A/3,0)+5,20,30" has three), nor those inside a quoted text
  // ("x,1","y,2" has two), whether an element is a quoted text, a
  // reference or a join of them ($A,"x","y" has three).
  std::vector<std::string> numeri;
  {
    bool virgolette = false;
    int livello = 0;
    size_t a = 0;
    for (size_t i = 0; i < elementi.size(); ++i) {
      const char c = elementi[i];
      if (c == '"') virgolette = !virgolette;
      if (virgolette) continue;
      if (c == '(') ++livello;
      if (c == ')' && livello > 0) --livello;
      if (c == ',' && livello == 0) {
        numeri.push_back(elementi.substr(a, i - a));
        a = i + 1;
      }
    }
    numeri.push_back(elementi.substr(a));
  }
  const long contati = static_cast<long>(numeri.size());
  auto elemento = [&](long k) { return numeri[static_cast<size_t>(k)]; };
  if (idx.size() == 1) {
    if (idx[0] < 1) return {};
    if (idx[0] > contati) oltre(contati);
    return elemento(idx[0] - 1);
  }
  if (idx.empty() || idx.size() > 4) return "0";
  size_t chiusa = def.find(')');
  std::vector<std::string> dim;
  DividiStringa(def.substr(3, chiusa == std::string_view::npos ? 0 : chiusa - 3), ",", dim);
  auto d = [&](size_t k) { return k < dim.size() ? static_cast<long>(StrToIntZero(Taglia(dim[k]))) : 0L; };
  for (size_t k = 0; k < idx.size(); ++k)
    if (d(k) > 0 && idx[k] > d(k)) oltre(contati);
  long p = idx[0] - 1;
  for (size_t k = 1; k < idx.size(); ++k)
    // Dimensions written too large for an integer name no element.
    if (__builtin_mul_overflow(p, d(k), &p) || __builtin_add_overflow(p, idx[k] - 1, &p)) return {};
  if (p < 0) return "0";
  if (p > std::numeric_limits<int>::max()) return {};
  if (p >= contati) oltre(contati);
  return elemento(p);
}

std::string InterpreteBC3::SceltaCondizionale(const std::string& t) {
  size_t stella = Pos("*", t);
  if (!stella) return t;
  size_t chiusa = Pos(")", t);
  bool testoPrima = chiusa == 0 || stella < chiusa;
  size_t piu = static_cast<size_t>(std::count(t.begin(), t.end(), '+'));
  size_t uguale = Pos("=", t);
  if (piu == 0) {
    size_t aperta = Pos("(", t);
    double v = 0;
    if (aperta && Valuta(t.substr(aperta - 1), v) && v != 0)
      return Copia(t, static_cast<long>(uguale) + 2, static_cast<long>(stella) - static_cast<long>(uguale) - 3);
    return t;
  }
  std::string dopo = uguale ? t.substr(uguale) : t;
  std::vector<std::string> parti;
  DividiStringa(dopo, "+", parti);
  std::string out;
  for (const auto& parte : parti) {
    double v = 0;
    if (testoPrima) {
      size_t a = Pos("(", parte);
      if (!a) continue;
      if (Valuta(parte.substr(a - 1), v) && v != 0) out += Copia(parte, 2, static_cast<long>(a) - 4);
    } else {
      size_t c = Pos(")", parte);
      if (!c) continue;
      if (Valuta(parte.substr(0, c), v) && v != 0) out += parte.substr(std::min(parte.size(), c + 2));
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Functions

std::string InterpreteBC3::EstraiChiamata(size_t da, std::string_view t) {
  if (da == 0) return std::string(t);
  if (da > t.size()) return {};
  size_t a = t.find('(', da - 1);
  if (a == std::string_view::npos) return {};
  int livello = 0;
  for (size_t i = a; i < t.size(); ++i) {
    if (t[i] == '(') ++livello;
    if (t[i] == ')' && --livello == 0) return std::string(t.substr(a, i - a + 1));
  }
  return std::string(t.substr(a));
}

std::optional<double> InterpreteBC3::ValoreATOF(std::string_view t) {
  auto blanco = [](char c) { return c == ' ' || c == '\t'; };
  while (!t.empty() && blanco(t.front())) t.remove_prefix(1);
  while (!t.empty() && blanco(t.back())) t.remove_suffix(1);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  while (!t.empty() && blanco(t.front())) t.remove_prefix(1);
  auto cifra = [&](size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
  size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  const size_t inizio = i;
  while (cifra(i)) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (cifra(i)) ++i;
  }
  // No digit at all, or a number that runs on into another separator.
  const std::string_view numero = t.substr(0, i);
  if (numero.find_first_of("0123456789", inizio) == std::string_view::npos) return std::nullopt;
  if (i < t.size() && (t[i] == ',' || t[i] == '.')) return std::nullopt;
  double v = 0;
  if (!Valuta(numero, v)) return std::nullopt;
  return v;
}

namespace {

// The trigonometric functions, in sexagesimal degrees, of the arguments
// written in the call's own brackets, each made a number by `numero`;
// nothing for another name or an argument out of the function's domain.
template <class Numero>
std::optional<double> Trigonometrica(std::string_view nome, const std::string& argomenti, const Numero& numero) {
  constexpr double kRadiante = 3.14159265358979323846 / 180;
  const size_t virgola = VirgolaTraArgomenti(argomenti);
  double x = 0, y = 0;
  if (nome == "ATAN2") {
    if (virgola == std::string::npos || !numero(argomenti.substr(0, virgola), x) || !numero(argomenti.substr(virgola + 1), y))
      return std::nullopt;
    if (x == 0 && y == 0) return std::nullopt;
    return std::atan2(y, x) / kRadiante;
  }
  if (virgola != std::string::npos || !numero(argomenti, x)) return std::nullopt;
  if (nome == "SIN") return std::sin(x * kRadiante);
  if (nome == "COS") return std::cos(x * kRadiante);
  if (nome == "TAN") {
    const double c = std::cos(x * kRadiante);
    if (std::fabs(c) < 1e-12) return std::nullopt;
    return std::sin(x * kRadiante) / c;
  }
  if (nome == "ATAN") return std::atan(x) / kRadiante;
  if (std::fabs(x) > 1) return std::nullopt;
  if (nome == "ASIN") return std::asin(x) / kRadiante;
  if (nome == "ACOS") return std::acos(x) / kRadiante;
  return std::nullopt;
}

}  // namespace

std::string InterpreteBC3::CalcolaFunzione(const std::string& chiamata) const {
  // The argument: all that stands in the call's own brackets, brackets and
  // calls included ("ATOF(FTOA(12))"); to the end of a call never closed.
  const size_t a = chiamata.find('(');
  std::string arg;
  bool chiusa = false;
  if (a != std::string::npos) {
    arg = EstraiChiamata(1, chiamata);
    chiusa = std::count(arg.begin(), arg.end(), '(') == std::count(arg.begin(), arg.end(), ')');
    arg = arg.substr(1, arg.size() - (chiusa ? 2 : 1));
  }
  double v = 0;
  // The function is the name before the call's "(", not one that its
  // argument holds ("INT(ABS(x))" is INT).
  const std::string nome = a == std::string::npos ? Taglia(chiamata) : Taglia(chiamata.substr(0, a));
  // The calls an argument holds, computed first: each call inside another
  // is one operation inside another, and calls nested past any sound depth
  // are an error, not a resolution that runs out of room.
  auto conChiamate = [&](const std::string& t) {
    if (operazioni_ > kProfonditaMassima)
      ErroreLimite(TestoMessaggio(msg::es::TroppoAnnidata, {chiamata.substr(0, 40), std::to_string(kProfonditaMassima)}));
    return RisolviFunzioni({}, t, true, "");
  };
  if (nome == "SIN" || nome == "COS" || nome == "TAN" || nome == "ASIN" || nome == "ACOS" || nome == "ATAN" ||
      nome == "ATAN2") {
    // Each argument computed with the calls it holds ("ATAN2(1,SQRT(3))").
    // A value out of the function's domain leaves the call, which then
    // cannot be evaluated.
    const std::optional<double> r = Trigonometrica(nome, arg, [&](const std::string& t, double& x) {
      return Valuta(t, x) || Valuta(conChiamate(t), x);
    });
    return r ? Reale(*r) : chiamata;
  }
  // The value of a one-argument function's argument ("ABS((1-3)*2)"), the
  // calls it holds computed first. A call never closed, or an argument that
  // is no number yet (a reference not resolved), keeps the call.
  auto valore = [&](double& x) { return chiusa && (Valuta(arg, x) || Valuta(conChiamate(arg), x)); };
  if (nome == "ABS") return valore(v) ? Reale(std::fabs(v)) : chiamata;
  if (nome == "INT") return valore(v) ? Reale(std::trunc(v)) : chiamata;
  if (nome == "ROUND") {
    // The number and the decimals, at the comma between them, not one of a
    // call the number holds ("ROUND(ROUND(1/3,2)+1,1)").
    const size_t virgola = VirgolaTraArgomenti(arg);
    std::string primo = arg.substr(0, virgola);
    std::string secondo = virgola == std::string::npos ? std::string() : arg.substr(virgola + 1);
    double x = 0, n = 0;
    if (!Valuta(primo, x)) {
      primo = conChiamate(primo);
      if (!Valuta(primo, x)) return chiamata;
    }
    if ((!Valuta(secondo, n) && !Valuta(conChiamate(secondo), n)) || !std::isfinite(n)) return chiamata;
    if (n <= -0.5) {
      // A negative number of decimals rounds to tens, hundreds..., half away from zero.
      const double passo = std::pow(10.0, std::min(-std::round(n), 308.0));
      const double r = std::trunc(std::fabs(x) / passo + 0.5000000001) * passo;
      return Reale(x < 0 ? -r : r);
    }
    return Reale(ArrotondaDecimali(static_cast<int>(std::lround(std::min(n, 1e6))), x));
  }
  if (nome == "SQRT") return (valore(v) && v >= 0) ? Reale(std::sqrt(v)) : chiamata;
  if (nome == "ATOF") {
    // A reference not resolved yet keeps the call for a later round.
    if (Ha(arg, '%') || Ha(arg, '$')) return chiamata;
    if (Ha(arg, '(')) arg = conChiamate(arg);
    const std::optional<double> x = ValoreATOF(arg);
    if (!x) ErroreLimite(TestoMessaggio(msg::es::ATOFNonNumero, {Taglia(Sostituisci(arg, "\"", ""))}));
    return Reale(*x);
  }
  if (nome == "FTOA") return arg;
  return chiamata;
}

std::string InterpreteBC3::RisolviFunzioni(const std::vector<std::string>& righe, const std::string& testo, bool valuta,
                                           std::string_view lettere) const {
  Operazione op(*this);
  return RisolviFunzioniIn(righe, testo, valuta, lettere, 0);
}

std::string InterpreteBC3::RisolviFunzioniIn(const std::vector<std::string>& righe, const std::string& testo,
                                             bool valuta, std::string_view lettere, int prof) const {
  std::string t = testo;
  if (prof > kProfonditaMassima)
    ErroreLimite(TestoMessaggio(msg::es::TroppoAnnidata, {testo.substr(0, 40), std::to_string(kProfonditaMassima)}));
  for (std::string_view nome : kFunzioni) {
    for (int giro = 0; TrovaFunzione(t, nome) != std::string::npos && giro < kGiriMassimi; ++giro) {
      if (Fermo()) return t;
      Passo(testo);
      size_t p = TrovaFunzione(t, nome);
      // The call: from the name to the ")" that closes its first "(".
      size_t a = t.find('(', p);
      if (a == std::string::npos) break;
      std::string chiamata = t.substr(p, a - p) + EstraiChiamata(a + 1, t);
      if (std::count(chiamata.begin(), chiamata.end(), '(') != std::count(chiamata.begin(), chiamata.end(), ')'))
        break;  // a call that is never closed stays as written
      std::string prima = t;
      std::string risultato = CalcolaFunzione(chiamata);
      double v = 0;
      bool ok = Valuta(risultato, v);
      if ((Ha(chiamata, ',') && chiamata != t) || !ok) {
        std::string lista = chiamata.substr(a - p + 1);
        if (!lista.empty() && lista.back() == ')') lista.pop_back();
        int livello = 0;
        size_t virgola = std::string::npos;
        for (size_t i = 0; i < lista.size(); ++i) {
          if (lista[i] == '(') ++livello;
          if (lista[i] == ')') --livello;
          if (lista[i] == ',' && livello == 0) {
            virgola = i;
            break;
          }
        }
        std::string primo = lista.substr(0, virgola);
        double x = 0;
        if (Valuta(primo, x)) lista = Reale(x) + (virgola == std::string::npos ? std::string() : lista.substr(virgola));
        t = SostituisciPrimo(t, chiamata, CalcolaFunzione(std::string(nome) + "(" + lista + ")"));
      } else {
        t = Sostituisci(t, chiamata, Reale(v));
      }
      // A call that does not change (a name that is not computed) stays.
      if (t == prima) break;
    }
    double v = 0;
    bool ok = !Ha(t, ',') && Valuta(t, v);
    if (ok) t = Reale(v);
    if (ok && IsNumeroBC3(t)) return t;
  }
  (void)righe;
  (void)valuta;
  (void)lettere;
  return t;
}

// ---------------------------------------------------------------------------
// Text sections and instantiation

std::string InterpreteBC3::ValutaTestoCondizionale(std::string t) {
  const std::string M(1, kParteTenuta);
  t = Sostituisci(std::move(t), "(\"", "\"");
  t = Sostituisci(std::move(t), "\")", "\"");
  size_t parti = static_cast<size_t>(std::count(t.begin(), t.end(), '+')) + 1;
  if (!Ha(t, '+')) {
    size_t n = static_cast<size_t>(ContaOccorrenze("\"*(", t));
    if (n == 0) n = static_cast<size_t>(ContaOccorrenze(")*\"", t));
    parti = std::max<size_t>(n, 1);
  }
  for (size_t i = 0; i < parti && i < 256; ++i) {
    std::string parte = Campo(t + "+", static_cast<int>(i), "+");
    if (parte.empty()) continue;
    std::string cond, testo;
    bool testoPrima;
    if (Ha(t, ")+") || Ha(t, "\"*")) {
      testoPrima = true;
      size_t a = Pos("(", parte);
      if (!a) {
        cond = "1";
        testo = parte;
      } else {
        cond = parte[0] == '"' ? parte.substr(Pos("*", parte)) : parte.substr(0, Pos("\"", parte) ? Pos("\"", parte) - 1 : 0);
        testo = Copia(parte, 1, static_cast<long>(a) - 2);
        if (Ha(t, ")+")) testo = Taglia(testo);
      }
    } else if (Ha(t, "\"+") || Ha(t, ")*")) {
      testoPrima = false;
      size_t a = Pos("(", parte), c = Pos(")", parte);
      if (!a || !c || c < a) {
        cond = "1";
        testo = parte;
      } else {
        cond = parte.substr(a, c - a - 1);
        size_t pc = Pos(")*", parte);
        testo = pc ? parte.substr(pc + 1) : std::string();
      }
    } else {
      continue;
    }
    cond = LettereInNumeri(cond);
    double v = 0;
    bool tiene = Valuta(cond, v) && v != 0;
    bool conCondizione = cond != "1";
    auto virgolettato = [](const std::string& s) { return s.size() >= 2 && s.front() == '"' && s.back() == '"'; };
    auto senzaVirgolette = [&](const std::string& s) { return virgolettato(s) ? s.substr(1, s.size() - 2) : s; };
    if (testoPrima) {
      if (!tiene) {
        t = SostituisciPrimo(t, parte, "_");
      } else if (conCondizione) {
        std::string c = parte[0] == '"' ? parte.substr(Pos("*", parte)) : cond;
        if (virgolettato(testo) || (!testo.empty() && testo[0] == '"'))
          t = SostituisciPrimo(t, testo + "*" + c, testo + M);
        else
          t = SostituisciPrimo(t, testo + "*(" + c + ")", testo + M);
      } else {
        t = SostituisciPrimo(t, testo + "+", senzaVirgolette(testo) + M + "+");
      }
    } else {
      std::string forma = "(" + cond + ")*" + testo;
      if (!tiene) {
        t = SostituisciI(t, forma, "_");
      } else if (conCondizione) {
        t = SostituisciI(t, forma, senzaVirgolette(testo) + M);
      } else {
        t = SostituisciI(t, testo + "+", testo + M + "+");
      }
    }
  }
  for (std::string_view x : {std::string_view("_+"), std::string_view("+_"), std::string_view("+\"")})
    t = Sostituisci(std::move(t), x, "");
  t = Sostituisci(std::move(t), M + "+", "");
  t = Sostituisci(std::move(t), M, "");
  if (t == "_") return {};
  return t;
}

bool InterpreteBC3::RiferimentoDefinito(const std::vector<std::string>& righe, std::string_view testo, size_t p,
                                       std::string& rif) {
  rif = Riferimento(testo, p);
  return Definizione(righe, rif) != nullptr;
}

std::string InterpreteBC3::ValoreNumerico(const std::vector<std::string>& righe, std::string v, const std::string& scelte) const {
  double n = 0;
  // An element or a formula may name the options itself ("%V(3)=%A,%A+1,1").
  for (int giro = 0; giro < 2 && v.find_first_of("%$") != std::string::npos; ++giro)
    v = RisolviVariabili(righe, NumeriDaLettere(v, scelte), true, scelte);
  if (!Valuta(v, n) && HaChiamata(v)) v = RisolviFunzioni(righe, v, true, scelte);
  return v;
}

std::string InterpreteBC3::ParoleDiTesto(std::string_view lettere, const std::vector<std::string>& righe,
                                         const std::string& corpo, bool espressioneDiTesti) const {
  // In a text "%%" is a "%" of its own, and a parameter's "%A" stands for
  // its option's character ("b", or the one its "!" names); a "%A" inside
  // an expression (after "(", "," or an operator, in an expression of
  // texts or in a call's brackets) stays for its number. In words, "k=%K"
  // or "(%A)" is a letter like any other.
  const std::string scelte = lettere.empty() ? LettereSelezione() : std::string(lettere);
  const ParametriBC3 p = CaricaParametri(righe);
  std::string t;
  // The brackets open, each with whether it is a call's.
  std::vector<bool> aperte;
  size_t chiamate = 0;
  // Inside a quoted text of an expression of texts: words.
  bool virgolette = false;
  for (size_t i = 0; i < corpo.size(); ++i) {
    if (espressioneDiTesti && corpo[i] == '"') virgolette = !virgolette;
    if (corpo[i] != '%' || i + 1 >= corpo.size()) {
      if (corpo[i] == '(') {
        const bool chiamata = i > 0 && std::isalnum(static_cast<unsigned char>(corpo[i - 1]));
        aperte.push_back(chiamata);
        chiamate += chiamata;
      } else if (corpo[i] == ')' && !aperte.empty()) {
        chiamate -= aperte.back();
        aperte.pop_back();
      }
      t += corpo[i];
      continue;
    }
    if (corpo[i + 1] == '%') {
      t += kPercentoTesto;
      ++i;
      continue;
    }
    const char X = corpo[i + 1] >= 'a' && corpo[i + 1] <= 'z' ? static_cast<char>(corpo[i + 1] - 32) : corpo[i + 1];
    const size_t k = kNomiParametri.find(X);
    // An expression of texts may begin with a number (%K+" m").
    const bool espressione =
        !virgolette && (espressioneDiTesti || chiamate > 0) &&
        (i > 0 ? std::string_view("(,=<>*+-/&|!").find(corpo[i - 1]) != std::string_view::npos : espressioneDiTesti);
    const bool indice = i + 2 < corpo.size() && corpo[i + 2] == '(';
    if (!espressione && (k == std::string_view::npos || k >= scelte.size()) && corpo[i + 1] >= 'A' &&
        corpo[i + 1] <= 'Z' && corpo[i + 1] != 'E') {
      // A numeric variable of the family's own: the letter of its value.
      const std::string rif = Riferimento(corpo, i);
      double n = 0;
      if (Definizione(righe, rif)) {
        const std::string v = ValoreNumerico(righe, rif, scelte);
        if (!Valuta(v, n)) ErroreLimite(TestoMessaggio(msg::es::VariabileIncalcolabile, {rif, Ripristina(v)}));
        t += LetteraDelValore(rif, n);
        i += rif.size() - 1;
        continue;
      }
    }
    if (k == std::string_view::npos || k >= scelte.size() || espressione || indice) {
      t += corpo[i];
      continue;
    }
    const int n = NumeroLettera(scelte[k]);
    const std::string& c = p.Caratteri[k];
    t += n >= 1 && static_cast<size_t>(n) <= c.size() ? std::string(1, c[static_cast<size_t>(n - 1)]) : Lettera(n);
    ++i;
  }
  return t;
}

std::string InterpreteBC3::EspandiTesto(std::string_view lettere, const std::vector<std::string>& righe,
                                        std::string corpo) const {
  Operazione op(*this);
  bool espressioneDiTesti = EspressioneDiTesti(corpo);
  // A body written as an expression of texts ("Muro"+" grande"*(%A>2)) is
  // read as a text's definition is, term by term, through a definition of a
  // name no family can write, its quoted words read as words are ("Muro
  // %K"); one that is no sequence of terms is words, quotes and all
  // ("(Incluye) muro", "Muro "a"*(2) b").
  if (espressioneDiTesti && !corpoATermini_ && corpo.find(kNomeCorpo) == std::string::npos) {
    std::vector<std::string> conCorpo = righe;
    conCorpo.push_back(std::string(kNomeCorpo) + "=" + ParoleDiTesto(lettere, righe, corpo, true));
    struct Ripristino {
      const std::string*& p;
      ~Ripristino() { p = nullptr; }
    } ripristino{corpoATermini_};
    corpoATermini_ = &conCorpo.back();
    try {
      return EspandiTesto(lettere, conCorpo, std::string(kNomeCorpo));
    } catch (const NonTermini&) {
      espressioneDiTesti = false;
    }
  }
  if (!espressioneDiTesti) corpo = Sostituisci(std::move(corpo), "\"", std::string(1, kVirgolettaFerma));
  corpo = ParoleDiTesto(lettere, righe, corpo, espressioneDiTesti);
  corpo = !lettere.empty() ? SostituisciParametriTesto(corpo, lettere, &righe) : SostituisciParametriScelti(corpo);
  auto haRiferimento = [](const std::string& s) {
    for (size_t i = 0; i < s.size(); ++i)
      if (s[i] == '$' && !(i + 1 < s.size() && (s[i + 1] == ' ' || s[i + 1] == '('))) return true;
    return false;
  };
  const std::string selezione = lettere.empty() ? LettereSelezione() : std::string(lettere);
  for (int giro = 0; haRiferimento(corpo); ++giro) {
    if (Fermo()) break;
    if (giro >= kGiriMassimi)
      ErroreLimite(TestoMessaggio(msg::es::NonSiRisolve, {corpo.substr(0, 40), std::to_string(kGiriMassimi)}));
    Passo(corpo);
    const std::string prima = corpo;
    // The first defined name that the body uses.
    const std::string* def = nullptr;
    std::string rif;
    for (const auto& r : righe) {
      std::string nomeRiga = PrimaDiUguale(r);
      if (nomeRiga.size() < 2 || !Ha(r, '=') || (nomeRiga[0] != '$' && nomeRiga[0] != '%')) continue;
      std::string nome = r.substr(0, 2);
      size_t p = corpo.find(nome);
      if (p == std::string::npos) {
        std::string altro = nome;
        altro[1] = static_cast<char>((altro[1] >= 'A' && altro[1] <= 'Z') ? altro[1] + 32 : altro[1]);
        p = corpo.find(altro);
        if (p == std::string::npos || altro == nome) continue;
        corpo[p + 1] = nome[1];
      }
      rif = Riferimento(corpo, p);
      // A vector is read with as many indexes as it has, a text with none.
      if (NumeroIndici(rif) != NumeroIndici(nomeRiga)) continue;
      def = &r;
      break;
    }
    if (!def) {
      corpo = SostituisciParametriScelti(corpo);
      if (corpo == prima) break;  // an undefined reference stays as text
      continue;
    }
    std::string valore;
    // The value of the call of f whose "(" group is `gruppo`.
    auto valoreChiamata = [&](std::string_view f, std::string arg) {
      arg = RisolviVariabili(righe, SostituisciParametriScelti(LettereInNumeri(arg)), false, lettere);
      // One argument is made a number, the calls it holds included
      // ("FTOA(ROUND(2/3,2))"); a list of several stays a list ("ROUND(2/3,2)"
      // is no call of 2/3,2 read with a decimal comma).
      const bool lista = arg.size() >= 2 && VirgolaTraArgomenti(std::string_view(arg).substr(1, arg.size() - 2)) !=
                                                std::string::npos;
      double v = 0;
      const bool riferimenti = Ha(arg, '$') || Ha(arg, '%');
      const bool numero = !lista && !riferimenti &&
                          (Valuta(arg, v) || (HaChiamata(arg) && Valuta(RisolviFunzioni({}, arg, true, ""), v)));
      if (numero) arg = "(" + Reale(v) + ")";
      std::string r = CalcolaFunzione(std::string(f) + arg);
      // A call that gives no number ("FTOA(1/0)", "SQRT(-1)") is an error
      // naming it: pasted into the text as written it would read as a value.
      double x = 0;
      if (!riferimenti && (f == "FTOA" ? !lista && !numero : !Valuta(r, x)))
        ErroreLimite(TestoMessaggio(msg::es::ChiamataIncalcolabile, {std::string(f) + arg}));
      return r;
    };
    // A definition that is terms joined by "+", each a quoted text, a call or
    // a text reference, alone or times conditions in brackets ("ancho "+FTOA(%A)
    // +" m"*(%A>1), (%J>2)*"grande", "(a)"*(%A=1), $V(%A)*(%B>1)): the one
    // text the terms whose conditions hold make, quoted; nothing when a term
    // is anything else, for the older reading of conditional texts.
    auto sequenza = [&](const std::string& d) -> std::optional<std::string> {
      // The first c of d from `da` outside quotes and brackets, or npos.
      auto fuori = [](std::string_view t, char c, size_t da) {
        for (int livello = 0; da < t.size(); ++da) {
          if (t[da] == '"') {
            const size_t q = t.find('"', da + 1);
            if (q == std::string_view::npos) return std::string_view::npos;
            da = q;
            continue;
          }
          if (t[da] == '(') ++livello;
          if (t[da] == ')') --livello;
          if (t[da] == c && livello == 0) return da;
        }
        return std::string_view::npos;
      };
      auto virgolettato = [](std::string_view t) {
        return t.size() >= 2 && t.front() == '"' && t.back() == '"' && t.find('"', 1) == t.size() - 1;
      };
      auto tiene = [&](const std::string& gruppo) {
        // Its comparisons of texts and of numbers first, then the rest with
        // the family's variables and calls ("(%J)", "(ABS(%A-2))").
        const std::string c = SostituisciParametriTesto(LettereInNumeri(CondizioniSuTesti(gruppo, selezione, righe)),
                                                        selezione, &righe);
        double v = 0;
        if (!Valuta(c, v)) {
          const std::string r = RisolviVariabili(righe, c, true, selezione);
          if (!Valuta(r, v)) ErroreLimite(TestoMessaggio(msg::es::CondizioneIncalcolabile, {gruppo, Ripristina(r)}));
        }
        return v != 0;
      };
      // Whether a term is a quoted text, a call or a text reference ("$B",
      // "$V(%A)"), and its text.
      auto chiamata = [&](const std::string& t, std::string_view& f) {
        return TrovaChiamata(t, f) == 0 && f.size() + EstraiChiamata(f.size() + 1, t).size() == t.size();
      };
      auto riferimento = [](const std::string& t) {
        return t.size() >= 2 && t[0] == '$' && t[1] >= 'A' && t[1] <= 'Z' &&
               (t.size() == 2 || (t[2] == '(' && EstraiChiamata(3, t).size() == t.size() - 2));
      };
      // A numeric variable, a vector's element or a parameter ("%K",
      // "%V(%A)", "%A"): its number among the texts.
      auto numerico = [](const std::string& t) {
        return t.size() >= 2 && t[0] == '%' && t[1] >= 'A' && t[1] <= 'Z' &&
               (t.size() == 2 || (t[2] == '(' && EstraiChiamata(3, t).size() == t.size() - 2));
      };
      auto termine = [&](const std::string& t) {
        std::string_view f;
        return virgolettato(t) || chiamata(t, f) || riferimento(t) || numerico(t);
      };
      // The value of a number among the texts: a variable, an element, a
      // parameter, or a formula of them ("%K*2").
      auto valoreNumero = [&](const std::string& t) {
        std::string r =
            RisolviVariabili(righe, SostituisciParametriTesto(LettereInNumeri(t), selezione, &righe), true, selezione);
        double v = 0;
        if (!Valuta(r, v) && HaChiamata(r)) r = RisolviFunzioni(righe, r, true, selezione);
        if (!Valuta(r, v)) ErroreLimite(TestoMessaggio(msg::es::VariabileIncalcolabile, {t, Ripristina(r)}));
        return Reale(v);
      };
      auto valoreTermine = [&](const std::string& t) {
        std::string_view f;
        if (riferimento(t)) {
          // A text that holds itself, directly or through others, would be
          // expanded for ever.
          if (std::find(nomiInCorso_.begin(), nomiInCorso_.end(), t) != nomiInCorso_.end())
            ErroreLimite(MessaggioSeStesso(t));
          if (operazioni_ > kProfonditaMassima)
            ErroreLimite(TestoMessaggio(msg::es::TroppoAnnidata, {t, std::to_string(kProfonditaMassima)}));
          // Its quotes are gone: one left is a character of the text (an
          // option's inch mark) and stays one.
          return Sostituisci(EspandiTesto(lettere, righe, t), "\"", std::string(1, kVirgolettaFerma));
        }
        if (numerico(t)) return valoreNumero(t);
        if (virgolettato(t) || !chiamata(t, f)) return t.substr(1, t.size() - 2);
        return valoreChiamata(f, EstraiChiamata(f.size() + 1, t));
      };
      // A term: its text (a quoted text, a call, a reference) or its group
      // of terms in brackets ("x"+"y"*(%A>1)), and its conditions.
      struct Termine {
        std::string fattore;
        std::vector<Termine> gruppo;
        std::vector<std::string> condizioni;
        bool numero = false;  // a formula of numbers alone ("%K*2"): its value
      };
      // The terms of a definition, read before any is computed (a term whose
      // conditions do not hold is never computed); nothing when it is no
      // such sequence.
      std::function<std::optional<std::vector<Termine>>(const std::string&)> termini =
          [&](const std::string& d) -> std::optional<std::vector<Termine>> {
        std::vector<Termine> r;
        for (size_t a = 0; a <= d.size();) {
          size_t b = fuori(d, '+', a);
          if (b == std::string::npos) b = d.size();
          const std::string t = Taglia(d.substr(a, b - a));
          // The factors of the term: one text, call, reference or group of
          // terms, and any number of conditions in brackets, in any order.
          Termine k;
          bool unico = false;
          // A formula of numbers alone, no text nor condition in it, stands
          // for its value ("Muro "+%K*2, (%K+1)).
          if (!termine(t) && FormulaDiNumeri(t)) {
            k.fattore = t;
            k.numero = true;
            r.push_back(std::move(k));
            if (b == d.size()) break;
            a = b + 1;
            continue;
          }
          for (size_t x = 0; x <= t.size();) {
            size_t y = fuori(t, '*', x);
            if (y == std::string::npos) y = t.size();
            const std::string fattore = Taglia(t.substr(x, y - x));
            const bool parentesi =
                fattore.size() >= 2 && fattore.front() == '(' && EstraiChiamata(1, fattore).size() == fattore.size();
            // A group holding texts is a group of terms; one of numbers and
            // calls alone is a condition ("x"*(ABS(%A-2))).
            std::optional<std::vector<Termine>> gruppo;
            if (parentesi && fattore.find_first_of("\"$") != std::string::npos)
              gruppo = termini(fattore.substr(1, fattore.size() - 2));
            if (termine(fattore) || gruppo) {
              if (unico) return std::nullopt;
              unico = true;
              k.fattore = fattore;
              if (gruppo) k.gruppo = std::move(*gruppo);
            } else if (parentesi) {
              k.condizioni.push_back(fattore);
            } else {
              return std::nullopt;
            }
            x = y + 1;
          }
          if (!unico) return std::nullopt;
          r.push_back(std::move(k));
          if (b == d.size()) break;
          a = b + 1;
        }
        return r;
      };
      std::function<std::string(const std::vector<Termine>&)> testoDi = [&](const std::vector<Termine>& ks) {
        std::string testo;
        for (const Termine& k : ks) {
          if (!std::all_of(k.condizioni.begin(), k.condizioni.end(), tiene)) continue;
          testo += k.numero ? valoreNumero(k.fattore) : k.gruppo.empty() ? valoreTermine(k.fattore) : testoDi(k.gruppo);
        }
        return testo;
      };
      const std::optional<std::vector<Termine>> ks = termini(d);
      if (!ks) return std::nullopt;
      // A section's body of numbers alone ("(%K)") is words, not a number.
      if (def == corpoATermini_ && std::none_of(ks->begin(), ks->end(), [&](const Termine& k) {
            return !k.numero && (!k.gruppo.empty() || !numerico(k.fattore));
          }))
        return std::nullopt;
      return "\"" + testoDi(*ks) + "\"";
    };
    // A call joined to quoted texts ("ancho "+FTOA(%A*10)+" cm") stands for
    // its value among them, the texts kept: the definition with each such
    // call so replaced, or nothing when a call stands otherwise.
    auto chiamateTraTesti = [&](std::string d) -> std::optional<std::string> {
      size_t da = 0;
      for (int giro = 0; giro < kGiriMassimi; ++giro) {
        std::string_view f;
        const size_t p = TrovaChiamata(d, f, da);
        if (p == std::string::npos) return d;
        const std::string gruppo = EstraiChiamata(p + f.size() + 1, d);
        const std::string chiamata = std::string(f) + gruppo;
        if (gruppo.empty() || d.compare(p, chiamata.size(), chiamata) != 0) return std::nullopt;
        // A call inside brackets is part of a condition ("grande"*(ABS(%A-3)>1)),
        // which the reading of the conditions computes.
        if (DentroParentesi(d, p)) {
          da = p + chiamata.size();
          continue;
        }
        const bool testoPrima = p >= 2 && d.compare(p - 2, 2, "\"+") == 0;
        const bool testoDopo = d.compare(p + chiamata.size(), 2, "+\"") == 0;
        if (!testoPrima && !testoDopo) return std::nullopt;
        const std::string v = valoreChiamata(f, gruppo);
        const size_t da = testoPrima ? p - 2 : p, a = p + chiamata.size() + (testoDopo ? 2 : 0);
        d = d.substr(0, da) + (testoPrima ? "" : "\"") + v + (testoDopo ? "" : "\"") + d.substr(a);
      }
      return std::nullopt;
    };
    // The first call the definition makes outside its quoted texts, if any:
    // the outermost one ("FTOA(ATAN2(1,1))" is FTOA, and "ATAN2" holds no
    // call of "TAN"; a quoted "SIN(30)" is a text).
    const std::string destra = DopoUguale(*def);
    std::string_view funzione;
    const size_t inizioChiamata = TrovaChiamata(destra, funzione);
    const bool conFunzione = inizioChiamata != std::string::npos;
    // A text's definition, its calls among texts made, is read as a text.
    std::optional<std::string> testo;
    bool letta = false;  // read term by term: its conditions are already taken
    if (NumeroIndici(rif) == 0) {
      // The definition is in course while its terms are read.
      InCorso inCorso(nomiInCorso_, rif);
      // Its quoted words are words ("Muro %K" with %K=5 is "Muro e").
      testo = sequenza(ParoleDiTesto(lettere, righe, destra, true));
      letta = testo.has_value();
    }
    if (NumeroIndici(rif) == 0 && !testo) testo = conFunzione ? chiamateTraTesti(destra) : destra;
    if (def == corpoATermini_ && !letta) throw NonTermini();
    double v = 0;
    if (letta) {
      valore = SostituisciParametriTesto(LettereInNumeri(*testo), selezione, &righe);
    } else if (testo) {
      valore = ValutaTestoCondizionale(
          SostituisciParametriTesto(LettereInNumeri(CondizioniSuTesti(*testo, selezione, righe)), selezione, &righe));
    } else if (conFunzione && NumeroIndici(rif) == 0 &&
               Valuta(RisolviVariabili(righe, "(" + SostituisciParametriScelti(LettereInNumeri(destra)) + ")", true,
                                       selezione),
                      v)) {
      // A formula that calls functions ("SIN(ABS(-30))*2"): its value.
      valore = Reale(v);
    } else if (conFunzione && NumeroIndici(rif) == 0) {
      valore = valoreChiamata(funzione, EstraiChiamata(inizioChiamata + 1, destra));
    } else {
      std::string indici = rif.substr(3, rif.size() - 4);
      indici = RisolviVariabili(righe, SostituisciParametriScelti(LettereInNumeri(indici)), true, selezione);
      VerificaIndici(indici, rif);
      valore = LeggiVettore(*def, indici);
      // A text element is read as a text definition is ("p"+"r", "p"*(%A>1)):
      // cut at the quote and comma that end it, it gets its quote back.
      std::string elemento = Taglia(valore);
      if (rif[0] == '$' && std::count(elemento.begin(), elemento.end(), '"') % 2 == 1) elemento += '"';
      if (rif[0] == '$' && !elemento.empty()) {
        InCorso inCorso(nomiInCorso_, rif);
        if (const std::optional<std::string> letto = sequenza(elemento))
          valore = SostituisciParametriTesto(LettereInNumeri(*letto), selezione, &righe);
      }
    }
    // Every occurrence is replaced: a value that holds the reference again
    // would grow the text at each round and never resolve.
    if (valore.find(rif) != std::string::npos) ErroreLimite(MessaggioSeStesso(rif));
    corpo = SostituisciRiferimento(std::move(corpo), rif, valore, DefinitoConIndici(righe, rif));
    if (corpo == prima) break;
  }
  // "$" or "%" before a capital letter is a variable: one left now is
  // neither defined by the family nor one of its parameters.
  for (size_t i = 0; i + 1 < corpo.size(); ++i)
    if ((corpo[i] == '$' || corpo[i] == '%') && corpo[i + 1] >= 'A' && corpo[i + 1] <= 'Z')
      ErroreLimite(TestoMessaggio(msg::es::VariabileIgnota, {corpo.substr(i, 2)}));
  return Ripristina(Sostituisci(std::move(corpo), "\"", ""));
}

std::string InterpreteBC3::IstanziaCodice(const std::string& testo, std::string_view lettere,
                                          const std::vector<std::string>& righe) const {
  size_t dollaro = testo.find('$');
  if (testo == "%" || (!Ha(testo, '$') && !Ha(testo, '%')) ||
      (dollaro == testo.size() - 1 && !Ha(testo, '%')))
    return testo;
  Operazione op(*this);
  const std::string scelte = lettere.empty() ? LettereSelezione() : std::string(lettere);
  std::vector<std::string> ordinate = righe;
  std::sort(ordinate.begin(), ordinate.end());
  std::string T = testo;
  // The element of a numeric vector that rif names by the line def: its
  // indexes computed as a quantity's are ("%A" its number, "%V(4-%A)",
  // "%V(%W(%A))"; one that stays no number is an error, never an element
  // left out of the code), and a number it gives stands for its letter, as
  // a scalar's does.
  auto elemento = [&](const std::string& rif, const std::string& def) {
    const std::string indici = RisolviVariabili(
        righe, NumeriDaLettere(LettereInNumeri(rif.size() > 4 ? rif.substr(3, rif.size() - 4) : std::string()), scelte),
        true, scelte);
    VerificaIndici(indici, rif);
    const std::string v = ValoreNumerico(righe, Sostituisci(LeggiVettore(NumeriDaLettere(def, scelte), indici), "\"", ""), scelte);
    double n = 0;
    return Valuta(v, n) ? LetteraDelValore(rif, n) : v;
  };
  // Each such element first, before any option or variable becomes a letter.
  for (size_t p = T.find('%'); p != std::string::npos && p + 2 < T.size(); p = T.find('%', p + 1)) {
    if (T[p + 1] < 'A' || T[p + 1] > 'Z' || T[p + 2] != '(') continue;
    const std::string rif = Riferimento(T, p);
    const std::string* def = Definizione(righe, rif);
    if (!def || rif.size() < 5 || rif.back() != ')') continue;
    const std::string lettera = elemento(rif, *def);
    T.replace(p, rif.size(), lettera);
    p += lettera.empty() ? 0 : lettera.size() - 1;
  }
  if (HaSegnaposto(T)) {
    for (const auto& r : ordinate) {
      if (r.size() < 3 || (r[0] != '%' && r[0] != '$') || (r[2] != '=' && r[2] != '(')) continue;
      size_t p = T.find(r.substr(0, 2));
      if (p == std::string::npos) continue;
      std::string rif = r[2] == '(' ? Riferimento(T, p) : r.substr(0, 2);
      // A text as the summary reads it, without its quotes.
      std::string v = rif[0] == '$' ? Sostituisci(EspandiTesto(lettere, righe, rif), "\"", "")
                                    : RisolviVariabili(righe, rif, false, scelte);
      double n = 0;
      const bool omonimo = DefinitoConIndici(righe, rif);
      if (rif[0] == '%' && Valuta(v, n))
        T = SostituisciRiferimento(T, rif, LetteraDelValore(rif, n), omonimo);
      else if (v != rif)
        T = SostituisciRiferimento(T, rif, v, omonimo);
      break;
    }
    T = SostituisciLettereCodice(T, CaratteriCombinazione(scelte, righe));
  }
  for (int giro = 0; giro < kGiriMassimi; ++giro) {
    Passo(T);
    if (T.size() > kLunghezzaMassima)
      ErroreLimite(TestoMessaggio(msg::es::CodiceOltreLimite, {testo.substr(0, 40), std::to_string(kLunghezzaMassima >> 20)}));
    std::string S = lettere.empty() ? SostituisciParametriScelti(T) : SostituisciLettere(T, lettere);
    if (!Ha(S, '$') && !Ha(S, '%')) {
      T = S;
      break;
    }
    const std::string prima = T;
    size_t p = Ha(S, '%') ? S.find('%') : S.find('$');
    std::string rif = Riferimento(S, p);
    const std::string* def = Definizione(righe, rif);
    if (!def) break;  // no line defines it: it stays as text
    if (S[p] == '$') {
      if (def->size() < 3 || (*def)[2] != '=') {
        T = EspandiTesto(lettere, righe, S);
      } else {
        // The text as the summary shows it: the same reading of its terms,
        // conditions and calls.
        T = SostituisciRiferimento(S, rif, Sostituisci(EspandiTesto(lettere, righe, rif), "\"", ""),
                                   DefinitoConIndici(righe, rif));
      }
    } else {
      std::string d = NumeriDaLettere(*def, scelte);
      if (d.size() >= 3 && d[2] == '=') {
        std::string v = SceltaCondizionale(
            RisolviVariabili(righe, SostituisciParametriScelti(LettereInNumeri(d)), false, scelte));
        double n = 0;
        T = SostituisciRiferimento(S, rif, Valuta(v, n) ? LetteraDelValore(rif, n) : v, DefinitoConIndici(righe, rif));
      } else {
        T = SostituisciRiferimento(S, rif, elemento(rif, *def));
      }
    }
    if (T == prima) break;
  }
  if (HaSegnaposto(T)) T = SostituisciParametriScelti(LettereInNumeri(T));
  return T;
}

std::pair<std::string, std::string> InterpreteBC3::TestiCombinazione(std::string_view lettere,
                                                                     const std::vector<std::string>& righe,
                                                                     bool scelta, const std::string*& corrente) const {
  std::string testo, riassunto, testoT;
  bool conT = false;
  auto espandi = [&](const std::string& t) { return scelta ? EspandiTesto(lettere, righe, t) : t; };
  std::string riga2 = righe.size() > 2 ? righe[2] : std::string();
  for (auto it = righe.rbegin(); it != righe.rend(); ++it) {
    const std::string& r = *it;
    corrente = &r;
    // The "~T" record is the text; a summary section still replaces the
    // "~C" summary beside it.
    if (Ha(r, "~T")) {
      if (!conT) testoT = espandi(Campo(r + "|", 2, "|"));
      conT = true;
      continue;
    }
    if (!conT && RigaDiSezione(r, "TEXTO", "T")) testo = EspandiTesto(lettere, righe, Campo(r + "\\", 2, "\\"));
    if (RigaDiSezione(r, "RESUMEN", "R")) riassunto = EspandiTesto(lettere, righe, Campo(r + "\\", 2, "\\"));
  }
  if (conT) {
    testo = testoT;
    if (riassunto.empty()) {
      if (righe.size() > 2) corrente = &righe[2];
      riassunto = riga2 = espandi(riga2);
    }
  } else if (testo.empty() && riassunto.empty() && righe.size() > 2) {
    corrente = &righe[2];
    riga2 = espandi(riga2);
  }
  if (testo.empty()) {
    if (!riassunto.empty()) {
      testo = riassunto;
    } else {
      riassunto = testo = riga2;
    }
  } else if (riassunto.empty()) {
    riassunto = testo;
  }
  return {riassunto, testo};
}

std::pair<std::string, std::string> InterpreteBC3::TestiIstanza(const std::string& codice) const {
  const std::vector<std::string> righe = RigheDi(codice);
  if (righe.empty()) return {};
  const std::string* corrente = nullptr;
  try {
    return TestiCombinazione(LettereIstanza(codice, righe), righe, true, corrente);
  } catch (const TarivoxError& e) {
    throw TarivoxError(corrente && e.Messaggio().find(*corrente) == std::string::npos
                           ? TestoMessaggio(msg::es::RigaDellErrore, {*corrente, e.Messaggio()})
                           : e.Messaggio())
        .Proprio(mb::ICONERROR);
  }
}

VoceParametrica InterpreteBC3::MostraVoceParametrica() {
  VoceParametrica v;
  if (Fermo() || righeFamiglia_.empty()) return v;
  if (!parametri_.Errore.empty()) {
    v.Analisi.Errore = parametri_.Errore;
    return v;
  }
  std::string lettere = LettereSelezione();
  const std::vector<std::string>& righe = righeFamiglia_;
  if (lettere.empty()) lettere = righe[0];
  v.Codice = Sostituisci(codiceFamiglia_, "$", CaratteriSelezione());
  v.UnMisura = righe.size() > 1 ? righe[1] : std::string();
  const std::string* corrente = nullptr;  // the section being expanded
  // The family's own summary and text record hold variables as its
  // sections do; with no combination chosen they stay as written.
  const bool scelta = !LettereSelezione().empty() || parametri_.Numero() == 0;
  std::pair<std::string, std::string> testi;
  try {
    testi = TestiCombinazione(LettereSelezione(), righe, scelta, corrente);
  } catch (const TarivoxError& e) {
    // A text that cannot be expanded is the item's error, naming its
    // section: it is shown where the analysis shows its own, and no price
    // goes with it.
    v.Analisi.Errore = corrente && e.Messaggio().find(*corrente) == std::string::npos
                           ? TestoMessaggio(msg::es::RigaDellErrore, {*corrente, e.Messaggio()})
                           : e.Messaggio();
    return v;
  }
  const auto& [riassunto, testo] = testi;
  v.Riassunto = riassunto;
  v.Testo = testo;
  v.Analisi = CaricaRighiAnalisi(lettere, righe);
  v.Prezzo = v.Analisi.Prezzo;
  if (IsNumeroBC3(v.Prezzo)) v.Prezzo = Fmt(db_.DecimaliPrezzo, NumeroDi(v.Prezzo));
  return v;
}

std::string MessaggioScomposizioneCiclica(std::string_view codice) {
  return TestoMessaggio(msg::es::ScomposizioneCiclica, {codice});
}

}  // namespace tarivox
