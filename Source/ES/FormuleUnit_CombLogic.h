// The expression evaluator of parametric items: numbers, fourteen operators
// and parentheses, with the precedence of parametric descriptions ("!", then
// arithmetic, with a sign tighter than a power, then comparisons, then "&",
// then "@") and its error codes. Variables and functions are substituted by the interpreter
// before a text reaches it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarivox {

// Resolver of identifiers: may change the name, sets the value and tells
// whether the identifier was found.
using RisolutoreVariabile = std::function<void(std::string& nome, double& valore, bool& trovata)>;
// Resolver of identifiers that stand for a range of values: sets its ends
// and tells whether the identifier was found.
using RisolutoreIntervallo = std::function<bool(const std::string& nome, double& basso, double& alto)>;

class TFormule {
 public:
  // Error codes.
  static constexpr uint8_t NessunErrore = 0;
  static constexpr uint8_t ErroreOperando = 1;     // bad operand or operator place, "()"
  static constexpr uint8_t ErroreParentesi = 2;    // parentheses do not balance, or nest too deep
  static constexpr uint8_t ErroreDivisione = 3;    // division by zero
  static constexpr uint8_t ErrorePotenza = 4;      // power of a base <= 0 by a non-whole exponent
  static constexpr uint8_t ErroreVuota = 255;      // nothing left after the character filter

  // Deepest nesting of parentheses read.
  static constexpr int32_t ProfonditaMassima = 256;

  // The three single bytes that stand for ">=", "<=" and "<>".
  static constexpr char MaggioreUguale = '\xF2';
  static constexpr char MinoreUguale = '\xF3';
  static constexpr char Diverso = '\xF4';

  explicit TFormule(std::string_view formula);
  ~TFormule();
  TFormule(const TFormule&) = delete;
  TFormule& operator=(const TFormule&) = delete;

  void Calcola();

  // ValutaFormula without a resolver; echo text and identifier flag discarded.
  static double Valuta(std::string_view formula, std::string& pulita, uint8_t& errore, bool& isEspressione);

  struct Nodo;
  using ListaNodi = std::vector<std::unique_ptr<Nodo>>;
  // The values an expression can take while some of its identifiers stand
  // for ranges: every value lies between the ends.
  struct Intervallo {
    double basso = 0, alto = 0;
  };

  std::string Formula;
  int32_t Livello = 0;
  std::unique_ptr<ListaNodi> Nodi;
  int32_t Posizione = 1;
  int32_t Lunghezza = 0;
  uint8_t CodiceErrore = 0;
  bool IsEspressione = false;
  double Valore = 0;
  RisolutoreVariabile OnVariabile;
  bool ConVariabili = false;
  std::string TestoLetto;
  // Ranges: with OnIntervallo set, identifiers are ranges and Valore..Alto
  // is the range of the result; Incerto when some value in the ranges
  // could fail the evaluation or the range cannot be narrowed (a power).
  RisolutoreIntervallo OnIntervallo;
  double Alto = 0;
  bool Incerto = false;

 private:
  std::string LeggiToken();
  std::unique_ptr<ListaNodi> Analizza();
  void NormalizzaSegni(ListaNodi& lista);
  template <class V>
  V ValutaNodo(std::unique_ptr<Nodo> nodo);
  template <class V>
  static V Foglia(const Nodo& n);
  static void Metti(Nodo& n, double v);
  static void Metti(Nodo& n, const Intervallo& v);
  double Applica(char op, double sinistra, double destra);
  Intervallo Applica(char op, const Intervallo& sinistra, const Intervallo& destra);
  void Imposta(uint8_t codice);
};

double ValutaFormula(std::string_view formula, std::string& pulita, uint8_t& errore, std::string& testoLetto,
                     bool& conVariabili, const RisolutoreVariabile& risolutore, bool& isEspressione);

// The browser's one door to the evaluator: ">=", "<=", "<>" become their single
// bytes and every "E" or "e" becomes "*10^" (so 2.5E-3 reads as 2.5*10^-3).
double CalcolaEspressione(std::string_view testo, uint8_t& errore);

// The range of values of an expression read as CalcolaEspressione reads it,
// whose identifiers the resolver gives as ranges; nothing when some value in
// them could fail the evaluation or give no finite number, or when the range
// is not narrowed.
std::optional<TFormule::Intervallo> IntervalloEspressione(std::string_view testo, const RisolutoreIntervallo& risolutore);

}  // namespace tarivox
