#include "ES/FormuleUnit_CombLogic.h"

#include <cmath>

#include "Shared/controls/realtext.h"

namespace tarivox {

struct TFormule::Nodo {
  char Operatore = 0;  // 0 for an operand
  double Valore = 0;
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
    Valore = v;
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
  Valore = ValutaNodo(std::move(radice));
  if (CodiceErrore != NessunErrore) Valore = 0;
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
        double valore = 0;
        if (OnVariabile) OnVariabile(token, valore, trovata);
        if (trovata) {
          nodo->Valore = valore;
        } else {
          Imposta(ErroreOperando);
        }
      } else {
        double valore = 0;
        if (LeggiReale(token, valore)) {
          nodo->Valore = valore;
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
  char precedente = '+';  // a list begins as if an operator preceded it
  for (size_t i = 0; i < lista.size(); ++i) {
    Nodo& nodo = *lista[i];
    if (nodo.Operatore != 0) {
      if (nodo.Operatore != '!' && precedente != 0) {
        if (nodo.Operatore == '-' || nodo.Operatore == '+') {
          // A sign reads as (+1 or -1) times what follows, through "~".
          double segno = nodo.Operatore == '-' ? -1.0 : 1.0;
          nodo.Operatore = '~';
          auto operando = std::make_unique<Nodo>();
          operando->Valore = segno;
          lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(i), std::move(operando));
          ++i;  // back on the "~" node, now preceded by an operand
        } else {
          Imposta(ErroreOperando);
          return;
        }
      }
    } else if (precedente == 0) {
      // Implied multiplication: 2(3), (1)(2).
      auto per = std::make_unique<Nodo>();
      per->Operatore = '*';
      lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(i), std::move(per));
      ++i;
    }
    precedente = lista[i]->Operatore;
  }
  if (lista.back()->Operatore != 0) Imposta(ErroreOperando);
}

double TFormule::ValutaNodo(std::unique_ptr<Nodo> nodo) {
  if (!nodo->SottoLista) return nodo->Valore;
  ListaNodi& lista = *nodo->SottoLista;
  // Fixed pass order: this is the precedence, tightest first.
  static constexpr char passi[] = {'!', '=', Diverso, MaggioreUguale, MinoreUguale, '>', '<', '@', '&',
                                   '~', '^', '/', '*', '-', '+'};
  for (char op : passi) {
    while (CodiceErrore == NessunErrore) {
      size_t k = 0;
      while (k < lista.size() && lista[k]->Operatore != op) ++k;
      if (k == lista.size()) break;
      if (k + 1 >= lista.size() || (op != '!' && k == 0)) {
        Imposta(ErroreOperando);  // cannot happen after normalisation; guards the indexes
        break;
      }
      double destra = ValutaNodo(std::move(lista[k + 1]));
      lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(k) + 1);
      double risultato = 0;
      if (op == '!') {
        risultato = destra == 0 ? 1 : 0;
      } else {
        double sinistra = ValutaNodo(std::move(lista[k - 1]));
        lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(k) - 1);
        --k;
        switch (op) {
          case '=': risultato = sinistra == destra; break;
          case Diverso: risultato = sinistra != destra; break;
          case MaggioreUguale: risultato = sinistra >= destra; break;
          case MinoreUguale: risultato = sinistra <= destra; break;
          case '>': risultato = sinistra > destra; break;
          case '<': risultato = sinistra < destra; break;
          case '@': risultato = (sinistra != 0) || (destra != 0); break;
          case '&': risultato = (sinistra != 0) && (destra != 0); break;
          case '~': risultato = sinistra * destra; break;
          case '^': {
            bool intero = std::trunc(destra) == destra && destra <= 2147483647.0;
            if (!intero && !(sinistra > 0)) {
              Imposta(ErrorePotenza);
            } else if (sinistra == 0 && destra < 0) {
              Imposta(ErroreDivisione);  // 0 to a negative power divides by zero
            } else {
              risultato = std::pow(sinistra, destra);
              if (!std::isfinite(risultato)) Imposta(ErrorePotenza);
            }
            break;
          }
          case '/':
            if (destra == 0) {
              Imposta(ErroreDivisione);
            } else {
              risultato = sinistra / destra;
            }
            break;
          case '*': risultato = sinistra * destra; break;
          case '-': risultato = sinistra - destra; break;
          case '+': risultato = sinistra + destra; break;
        }
      }
      lista[k]->Operatore = 0;
      lista[k]->Valore = risultato;
    }
  }
  if (CodiceErrore != NessunErrore || lista.empty()) {
    if (lista.empty()) Imposta(ErroreOperando);
    return 0;
  }
  // A group left alone in its list, as in ((1)), is evaluated here.
  double v = ValutaNodo(std::move(lista.front()));
  return CodiceErrore != NessunErrore ? 0 : v;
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
}  // namespace

double CalcolaEspressione(std::string_view testo, uint8_t& errore) {
  // In this order, as the interpreter has always rewritten them.
  std::string t = SostituisciOgni(testo, ">=", std::string_view(&TFormule::MaggioreUguale, 1));
  t = SostituisciOgni(t, "<=", std::string_view(&TFormule::MinoreUguale, 1));
  t = SostituisciOgni(t, "<>", std::string_view(&TFormule::Diverso, 1));
  t = SostituisciOgni(t, "E", "*10^");
  t = SostituisciOgni(t, "e", "*10^");
  std::string pulita;
  bool isEspressione = false;
  return TFormule::Valuta(t, pulita, errore, isEspressione);
}

}  // namespace tarivox
