#include "ES/FormuleUnit_CombLogic.h"

#include <algorithm>
#include <cmath>

#include "Shared/controls/realtext.h"

namespace tarivox {

struct TFormule::Nodo {
  char Operatore = 0;  // 0 for an operand
  double Valore = 0;
  double Alto = 0;  // a range's upper end (Valore its lower) when ranges are evaluated
  std::unique_ptr<ListaNodi> SottoLista;  // a parenthesised group
};

namespace {

bool IsCarIdentificatore(char c) {
  return c == '$' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsCarNumero(char c) { return c == '.' || (c >= '0' && c <= '9'); }
bool IsCarOperatore(char c) {
  switch (c) {
    case '!': case '&': case '(': case ')': case '*': case '+': case '-': case '/':
    case '<': case '=': case '>': case '@': case '^':
    case TFormule::MaggioreUguale: case TFormule::MinoreUguale: case TFormule::Diverso:
      return true;
    default:
      return false;
  }
}

// A whole token as a real number, in the program's one syntax of reals.
bool LeggiReale(std::string_view s, double& out) {
  long double v = 0;
  if (!TextToReal(s, v)) return false;
  out = static_cast<double>(v);
  return true;
}

}  // namespace

TFormule::TFormule(std::string_view formula) {
  Formula.reserve(formula.size());
  for (char c : formula) {
    if (c == ',') c = '.';
    if (IsCarIdentificatore(c) || IsCarNumero(c) || IsCarOperatore(c)) Formula.push_back(c);
  }
  Lunghezza = static_cast<int32_t>(Formula.size());
}

TFormule::~TFormule() = default;

void TFormule::Imposta(uint8_t codice) {
  // The first failure is the one reported.
  if (CodiceErrore == NessunErrore) CodiceErrore = codice;
}

void TFormule::Calcola() {
  if (Lunghezza == 0) {
    Valore = 0;
    CodiceErrore = ErroreVuota;
    return;
  }
  double v = 0;
  if (LeggiReale(Formula, v)) {
    Valore = Alto = v;
    return;
  }
  IsEspressione = true;
  Valore = 0;
  Nodi = Analizza();
  if (CodiceErrore != NessunErrore) return;
  if (Livello != 1) {
    CodiceErrore = ErroreParentesi;
    return;
  }
  auto radice = std::make_unique<Nodo>();
  radice->SottoLista = std::move(Nodi);
  if (OnIntervallo) {
    const Intervallo r = ValutaNodo<Intervallo>(std::move(radice));
    Valore = r.basso;
    Alto = r.alto;
  } else {
    Valore = Alto = ValutaNodo<double>(std::move(radice));
  }
  if (CodiceErrore != NessunErrore) Valore = Alto = 0;
}

std::string TFormule::LeggiToken() {
  std::string token;
  if (Posizione > Lunghezza) return token;
  char c = Formula[Posizione - 1];
  if (IsCarOperatore(c)) {
    ++Posizione;
    return std::string(1, c);
  }
  while (Posizione <= Lunghezza) {
    c = Formula[Posizione - 1];
    if (IsCarOperatore(c)) break;
    if (IsCarIdentificatore(c)) {
      // From the first identifier character on, everything up to the next
      // operator belongs to the token ("2x" is one token, and not a number).
      while (Posizione <= Lunghezza && !IsCarOperatore(Formula[Posizione - 1])) token.push_back(Formula[Posizione++ - 1]);
      break;
    }
    token.push_back(c);
    ++Posizione;
  }
  return token;
}

std::unique_ptr<TFormule::ListaNodi> TFormule::Analizza() {
  ++Livello;
  auto lista = std::make_unique<ListaNodi>();
  // Parsing and evaluation recurse once per open parenthesis: a text nested
  // deeper than any formula is refused before it can exhaust the stack.
  if (Livello > ProfonditaMassima) {
    Imposta(ErroreParentesi);
    return lista;
  }
  while (Posizione <= Lunghezza && CodiceErrore == NessunErrore) {
    std::string token = LeggiToken();
    if (token == "(") {
      TestoLetto += '(';
      auto nodo = std::make_unique<Nodo>();
      nodo->SottoLista = Analizza();
      lista->push_back(std::move(nodo));
    } else if (token == ")") {
      TestoLetto += ')';
      --Livello;
      NormalizzaSegni(*lista);
      return lista;
    } else if (token.size() == 1 && IsCarOperatore(token[0])) {
      auto nodo = std::make_unique<Nodo>();
      nodo->Operatore = token[0];
      lista->push_back(std::move(nodo));
      TestoLetto += token;
    } else {
      auto nodo = std::make_unique<Nodo>();
      if (!token.empty() && IsCarIdentificatore(token[0])) {
        ConVariabili = true;
        bool trovata = false;
        double valore = 0, alto = 0;
        if (OnIntervallo) {
          trovata = OnIntervallo(token, valore, alto);
        } else if (OnVariabile) {
          OnVariabile(token, valore, trovata);
          alto = valore;
        }
        if (trovata) {
          nodo->Valore = valore;
          nodo->Alto = alto;
        } else {
          Imposta(ErroreOperando);
        }
      } else {
        double valore = 0;
        if (LeggiReale(token, valore)) {
          nodo->Valore = nodo->Alto = valore;
        } else {
          Imposta(ErroreOperando);
        }
      }
      if (CodiceErrore != NessunErrore) token = "$ERROR$";
      TestoLetto += token;
      lista->push_back(std::move(nodo));
    }
  }
  NormalizzaSegni(*lista);
  return lista;
}

void TFormule::NormalizzaSegni(ListaNodi& lista) {
  if (CodiceErrore != NessunErrore) return;
  if (lista.empty()) {
    Imposta(ErroreOperando);
    return;
  }
  // The list is rebuilt in one walk, with the nodes that signs and implied
  // multiplications add.
  ListaNodi fatta;
  fatta.reserve(lista.size() + lista.size() / 2 + 1);
  char precedente = '+';  // a list begins as if an operator preceded it
  for (auto& p : lista) {
    Nodo& nodo = *p;
    if (nodo.Operatore != 0) {
      if (nodo.Operatore != '!' && precedente != 0) {
        if (nodo.Operatore == '-' || nodo.Operatore == '+') {
          // A sign reads as (+1 or -1) times what follows, through "~".
          double segno = nodo.Operatore == '-' ? -1.0 : 1.0;
          nodo.Operatore = '~';
          auto operando = std::make_unique<Nodo>();
          operando->Valore = operando->Alto = segno;
          fatta.push_back(std::move(operando));
        } else {
          Imposta(ErroreOperando);
          return;
        }
      }
    } else if (precedente == 0) {
      // Implied multiplication: 2(3), (1)(2).
      auto per = std::make_unique<Nodo>();
      per->Operatore = '*';
      fatta.push_back(std::move(per));
    }
    precedente = nodo.Operatore;
    fatta.push_back(std::move(p));
  }
  lista.swap(fatta);
  if (lista.back()->Operatore != 0) Imposta(ErroreOperando);
}

namespace {

// The operation of one node pair on plain values; the error code it sets
// (0 when none).
uint8_t Opera(char op, double sinistra, double destra, double& risultato) {
  risultato = 0;
  switch (op) {
    case '=': risultato = sinistra == destra; break;
    case TFormule::Diverso: risultato = sinistra != destra; break;
    case TFormule::MaggioreUguale: risultato = sinistra >= destra; break;
    case TFormule::MinoreUguale: risultato = sinistra <= destra; break;
    case '>': risultato = sinistra > destra; break;
    case '<': risultato = sinistra < destra; break;
    case '@': risultato = (sinistra != 0) || (destra != 0); break;
    case '&': risultato = (sinistra != 0) && (destra != 0); break;
    case '~': risultato = sinistra * destra; break;
    case '^': {
      bool intero = std::trunc(destra) == destra && destra <= 2147483647.0;
      if (!intero && !(sinistra > 0)) return TFormule::ErrorePotenza;
      if (sinistra == 0 && destra < 0) return TFormule::ErroreDivisione;  // 0 to a negative power divides by zero
      risultato = std::pow(sinistra, destra);
      if (!std::isfinite(risultato)) {
        risultato = 0;
        return TFormule::ErrorePotenza;
      }
      break;
    }
    case '/':
      if (destra == 0) return TFormule::ErroreDivisione;
      risultato = sinistra / destra;
      break;
    case '*': risultato = sinistra * destra; break;
    case '-': risultato = sinistra - destra; break;
    case '+': risultato = sinistra + destra; break;
  }
  return TFormule::NessunErrore;
}

}  // namespace

// A node's value as a plain number, or as the range of values it can take.
template <>
double TFormule::Foglia<double>(const Nodo& n) {
  return n.Valore;
}
template <>
TFormule::Intervallo TFormule::Foglia<TFormule::Intervallo>(const Nodo& n) {
  return {n.Valore, n.Alto};
}
void TFormule::Metti(Nodo& n, double v) { n.Valore = n.Alto = v; }
void TFormule::Metti(Nodo& n, const Intervallo& v) {
  n.Valore = v.basso;
  n.Alto = v.alto;
}

double TFormule::Applica(char op, double sinistra, double destra) {
  double r = 0;
  if (op == '!') return destra == 0 ? 1 : 0;
  if (uint8_t e = Opera(op, sinistra, destra, r)) Imposta(e);
  return r;
}

TFormule::Intervallo TFormule::Applica(char op, const Intervallo& a, const Intervallo& b) {
  const Intervallo vero{1, 1}, falso{0, 0}, forse{0, 1};
  auto certo = [](const Intervallo& x) { return x.basso == x.alto; };
  auto maiZero = [](const Intervallo& x) { return x.basso > 0 || x.alto < 0; };
  auto sempreZero = [](const Intervallo& x) { return x.basso == 0 && x.alto == 0; };
  auto ignoto = [this] {
    Incerto = true;
    return Intervallo{0, 0};
  };
  // Values known exactly are computed as the plain evaluation computes them.
  if (op == '!' ? certo(b) : certo(a) && certo(b)) {
    double r = 0;
    if (op == '!') return b.basso == 0 ? vero : falso;
    if (Opera(op, a.basso, b.basso, r) != NessunErrore) return ignoto();
    return {r, r};
  }
  auto estremi = [&](double x1, double x2, double x3, double x4) {
    Intervallo r{std::min({x1, x2, x3, x4}), std::max({x1, x2, x3, x4})};
    return std::isfinite(r.basso) && std::isfinite(r.alto) ? r : ignoto();
  };
  switch (op) {
    case '!': return sempreZero(b) ? vero : (maiZero(b) ? falso : forse);
    case '=': return (a.alto < b.basso || b.alto < a.basso) ? falso : forse;
    case Diverso: return (a.alto < b.basso || b.alto < a.basso) ? vero : forse;
    case MaggioreUguale: return a.basso >= b.alto ? vero : (a.alto < b.basso ? falso : forse);
    case MinoreUguale: return a.alto <= b.basso ? vero : (a.basso > b.alto ? falso : forse);
    case '>': return a.basso > b.alto ? vero : (a.alto <= b.basso ? falso : forse);
    case '<': return a.alto < b.basso ? vero : (a.basso >= b.alto ? falso : forse);
    case '@': return (maiZero(a) || maiZero(b)) ? vero : ((sempreZero(a) && sempreZero(b)) ? falso : forse);
    case '&': return (sempreZero(a) || sempreZero(b)) ? falso : ((maiZero(a) && maiZero(b)) ? vero : forse);
    case '~':
    case '*':
      return estremi(a.basso * b.basso, a.basso * b.alto, a.alto * b.basso, a.alto * b.alto);
    case '/':
      // A divisor that may be 0 may fail the evaluation.
      if (!maiZero(b)) return ignoto();
      return estremi(a.basso / b.basso, a.basso / b.alto, a.alto / b.basso, a.alto / b.alto);
    case '-': return estremi(a.basso - b.alto, a.alto - b.basso, a.basso - b.alto, a.alto - b.basso);
    case '+': return estremi(a.basso + b.basso, a.alto + b.alto, a.basso + b.basso, a.alto + b.alto);
    default:
      // A power of a range: not narrowed.
      return ignoto();
  }
}

template <class V>
V TFormule::ValutaNodo(std::unique_ptr<Nodo> nodo) {
  if (!nodo->SottoLista) return Foglia<V>(*nodo);
  ListaNodi lista = std::move(*nodo->SottoLista);
  // Fixed pass order: this is the precedence, tightest first: "!", then
  // arithmetic, then the comparisons, then "&", then "@" (a parametric
  // description compares sums: "%A+%B<>3" is "(%A+%B)<>3"). Each pass
  // takes its operators from the left, each with the operands beside it
  // (an operand already reduced by this pass included); one walk of the
  // list does it, keeping what it does not consume.
  static constexpr char passi[] = {'!', '~', '^', '/', '*', '-', '+', '=', Diverso, MaggioreUguale, MinoreUguale,
                                   '>', '<', '&', '@'};
  ListaNodi resto;
  for (char op : passi) {
    if (CodiceErrore != NessunErrore) break;
    if (std::none_of(lista.begin(), lista.end(), [op](const auto& n) { return n->Operatore == op; })) continue;
    resto.clear();
    resto.reserve(lista.size());
    for (size_t k = 0; k < lista.size() && CodiceErrore == NessunErrore; ++k) {
      std::unique_ptr<Nodo>& n = lista[k];
      if (n->Operatore != op) {
        resto.push_back(std::move(n));
        continue;
      }
      if (k + 1 >= lista.size() || (op != '!' && resto.empty())) {
        Imposta(ErroreOperando);  // cannot happen after normalisation; guards the indexes
        break;
      }
      // The right operand first, as the evaluation has always gone.
      V destra = ValutaNodo<V>(std::move(lista[++k]));
      V risultato{};
      if (op == '!') {
        risultato = Applica(op, V{}, destra);
      } else {
        V sinistra = ValutaNodo<V>(std::move(resto.back()));
        resto.pop_back();
        risultato = Applica(op, sinistra, destra);
      }
      n->Operatore = 0;
      Metti(*n, risultato);
      resto.push_back(std::move(n));
    }
    lista.swap(resto);
  }
  if (CodiceErrore != NessunErrore || lista.empty()) {
    if (lista.empty()) Imposta(ErroreOperando);
    return V{};
  }
  // A group left alone in its list, as in ((1)), is evaluated here.
  V v = ValutaNodo<V>(std::move(lista.front()));
  return CodiceErrore != NessunErrore ? V{} : v;
}

double ValutaFormula(std::string_view formula, std::string& pulita, uint8_t& errore, std::string& testoLetto,
                     bool& conVariabili, const RisolutoreVariabile& risolutore, bool& isEspressione) {
  TFormule f(formula);
  f.OnVariabile = risolutore;
  f.Calcola();
  pulita = f.Formula;
  errore = f.CodiceErrore;
  isEspressione = f.IsEspressione;
  conVariabili = f.ConVariabili;
  testoLetto = f.TestoLetto;
  return f.Valore;
}

double TFormule::Valuta(std::string_view formula, std::string& pulita, uint8_t& errore, bool& isEspressione) {
  std::string testoLetto;
  bool conVariabili = false;
  return ValutaFormula(formula, pulita, errore, testoLetto, conVariabili, nullptr, isEspressione);
}

namespace {
std::string SostituisciOgni(std::string_view testo, std::string_view cosa, std::string_view con) {
  std::string r;
  r.reserve(testo.size());
  size_t i = 0;
  for (size_t p; (p = testo.find(cosa, i)) != std::string_view::npos; i = p + cosa.size()) {
    r.append(testo.substr(i, p - i));
    r.append(con);
  }
  r.append(testo.substr(i));
  return r;
}

std::string RiscriviEspressione(std::string_view testo) {
  // In this order, as the interpreter has always rewritten them.
  std::string t = SostituisciOgni(testo, ">=", std::string_view(&TFormule::MaggioreUguale, 1));
  t = SostituisciOgni(t, "<=", std::string_view(&TFormule::MinoreUguale, 1));
  t = SostituisciOgni(t, "<>", std::string_view(&TFormule::Diverso, 1));
  t = SostituisciOgni(t, "E", "*10^");
  return SostituisciOgni(t, "e", "*10^");
}
}  // namespace

double CalcolaEspressione(std::string_view testo, uint8_t& errore) {
  const std::string t = RiscriviEspressione(testo);
  std::string pulita;
  bool isEspressione = false;
  return TFormule::Valuta(t, pulita, errore, isEspressione);
}

std::optional<TFormule::Intervallo> IntervalloEspressione(std::string_view testo,
                                                          const RisolutoreIntervallo& risolutore) {
  TFormule f(RiscriviEspressione(testo));
  f.OnIntervallo = risolutore;
  f.Calcola();
  if (f.CodiceErrore != TFormule::NessunErrore || f.Incerto || !std::isfinite(f.Valore) || !std::isfinite(f.Alto))
    return std::nullopt;
  return TFormule::Intervallo{f.Valore, f.Alto};
}

}  // namespace tarivox
