#include "ES/FormuleUnit_CombLogic.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarivox;

namespace {

struct Caso {
  const char* testo;
  double valore;
  uint8_t errore;
};

void Verifica(const Caso& c, double valore, uint8_t errore) {
  SCOPED_TRACE(c.testo);
  EXPECT_EQ(errore, c.errore);
  EXPECT_NEAR(valore, c.valore, 1e-12);
}

}  // namespace

// The evaluator's own rules: a sign binds tighter than a power, each pass
// groups to the left.
TEST(TFormule, EvaluatesWithItsOwnPrecedenceAndErrorCodes) {
  const Caso casi[] = {
      {"", 0, 255},
      {"   ", 0, 255},
      {"%\\;", 0, 255},
      {"3,5", 3.5, 0},
      {"1 000", 1000, 0},
      {"-4", -4, 0},
      {"+4", 4, 0},
      {"--4", 4, 0},
      {"2*-3", -6, 0},
      {"2(3)", 6, 0},
      {"(2)(3)", 6, 0},
      {"1+2>2", 1, 0},
      {"(1+2)>2", 1, 0},
      {"3>2&2>1", 1, 0},
      {"0@1", 1, 0},
      {"0@0", 0, 0},
      {"2=2", 1, 0},
      {"3<2", 0, 0},
      {"!0", 1, 0},
      {"!5", 0, 0},
      {"1+!0", 2, 0},
      {"8/2/2", 2, 0},
      {"2^3^2", 64, 0},
      {"-2^2", 4, 0},
      {"2^-1", 0.5, 0},
      {"5+2-1", 6, 0},
      {"5-2+1-1", 3, 0},
      {"2+3*4", 14, 0},
      {"(2+3)*4", 20, 0},
      {"((1))", 1, 0},
      {"1E3+1", 1001, 0},
      {"1/0", 0, 3},
      {"1/(2-2)", 0, 3},
      {"(-8)^0.5", 0, 4},
      {"(-8)^2", 64, 0},
      {"0^0.5", 0, 4},
      {"0^-1", 0, 3},
      {"(1+2", 0, 2},
      {"1+2)", 0, 2},
      {"(1+", 0, 1},
      {"1+", 0, 1},
      {"*2", 0, 1},
      {"2**3", 0, 1},
      {"()", 0, 1},
      {"2x", 0, 1},
      {"1.2.3+1", 0, 1},
      {"a+1", 0, 1},
      // Past the range of a double: a malformed number, never an infinity.
      {"1E400", 0, 1},
      {"1e999", 0, 1},
      {"-1E400", 0, 1},
      {"1E400+1", 0, 1},
      {"1.7976931348623157E308", 1.7976931348623157e308, 0},
      {"1E-400", 0, 0},
  };
  for (const auto& c : casi) {
    std::string pulita;
    uint8_t errore = 99;
    bool isEspressione = false;
    double v = TFormule::Valuta(c.testo, pulita, errore, isEspressione);
    Verifica(c, v, errore);
  }
}

TEST(TFormule, PlainNumbersAreNotExpressionsAndTheFilterKeepsOnlyItsClasses) {
  std::string pulita;
  uint8_t errore = 0;
  bool isEspressione = true;
  EXPECT_EQ(TFormule::Valuta(" -1,5E2 ", pulita, errore, isEspressione), -150);
  EXPECT_FALSE(isEspressione);
  EXPECT_EQ(pulita, "-1.5E2");
  TFormule::Valuta("\"2\" + 3 \xC3\xA0", pulita, errore, isEspressione);
  EXPECT_TRUE(isEspressione);
  EXPECT_EQ(pulita, "2+3");
}

TEST(TFormule, EchoesTheTokensAndStopsAtTheFirstBadOperand) {
  std::string pulita, letto;
  uint8_t errore = 0;
  bool conVariabili = false, isEspressione = false;
  double v = ValutaFormula("a+1", pulita, errore, letto, conVariabili, nullptr, isEspressione);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(errore, 1);
  EXPECT_EQ(letto, "$ERROR$");
  EXPECT_TRUE(conVariabili);

  v = ValutaFormula("(1+2)*3", pulita, errore, letto, conVariabili, nullptr, isEspressione);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(letto, "(1+2)*3");
  EXPECT_FALSE(conVariabili);
}

TEST(TFormule, AResolverGivesIdentifiersTheirValue) {
  RisolutoreVariabile r = [](std::string& nome, double& valore, bool& trovata) {
    trovata = nome == "lato";
    valore = 3;
  };
  std::string pulita, letto;
  uint8_t errore = 0;
  bool conVariabili = false, isEspressione = false;
  EXPECT_EQ(ValutaFormula("lato^2+1", pulita, errore, letto, conVariabili, r, isEspressione), 10);
  EXPECT_EQ(errore, 0);
  EXPECT_TRUE(conVariabili);
  ValutaFormula("altro*2", pulita, errore, letto, conVariabili, r, isEspressione);
  EXPECT_EQ(errore, 1);
}

// The order of the operators of a parametric description: arithmetic
// ("+" "-" loosest, then "*" "/", then "^") binds tighter than the
// comparisons, which bind tighter than "&", and "&" tighter than "@"; "!"
// tightest of all. The standard's own example, with its options in place,
// and sums compared without parentheses.
TEST(CalcolaEspressione, ArithmeticBeforeComparisonsAndBeforeAndOr) {
  const Caso casi[] = {
      // %I = 323*(%A=a) + 345*(%A=b) + 1523*(%I=%A & %J=%B), A = a, I = 2, J = 3, B = c.
      {"323*(1=1)+345*(1=2)+1523*(2=2&3=3)", 1846, 0},
      {"323*(1=1)+345*(1=2)+1523*(2=2&3=2)", 323, 0},
      {"1+2<>3", 0, 0},
      {"2+2<>3", 1, 0},
      {"2*2+2>5", 1, 0},
      {"1*2+2>5", 0, 0},
      {"1+2>2", 1, 0},
      {"2-1<1", 0, 0},
      {"2^2=4", 1, 0},
      {"6/2>=3", 1, 0},
      {"1+1&0", 0, 0},
      {"1=1&2", 1, 0},
      // "&" before "@": 1@(0&0), (0&1)@1.
      {"1@0&0", 1, 0},
      {"0&1@1", 1, 0},
      {"(1=1)@(2=1)&(1=2)", 1, 0},
      {"!0+1", 2, 0},
      {"!(1+1=2)", 0, 0},
  };
  for (const auto& c : casi) {
    uint8_t errore = 99;
    double v = CalcolaEspressione(c.testo, errore);
    Verifica(c, v, errore);
  }
}

TEST(CalcolaEspressione, RewritesComparisonsAndExponents) {
  const Caso casi[] = {
      {"2>=2", 1, 0},  {"1>=2", 0, 0},  {"2<=1", 0, 0},    {"2<>2", 0, 0},          {"2<>3", 1, 0},
      {"1.5E3", 1500, 0}, {"1e2", 100, 0}, {"2.5E-3", 0.0025, 0}, {"(2>=1)+(3<=3)", 2, 0}, {"1/0", 0, 3},
  };
  for (const auto& c : casi) {
    uint8_t errore = 99;
    double v = CalcolaEspressione(c.testo, errore);
    Verifica(c, v, errore);
  }
}

TEST(TFormule, NestingDeeperThanAnyFormulaIsRefusedWithoutExhaustingTheStack) {
  auto annidata = [](size_t n) { return std::string(n, '(') + "2" + std::string(n, ')') + "+1"; };
  std::string pulita;
  uint8_t errore = 99;
  bool isEspressione = false;
  EXPECT_EQ(TFormule::Valuta(annidata(TFormule::ProfonditaMassima - 1), pulita, errore, isEspressione), 3);
  EXPECT_EQ(errore, 0);
  for (size_t n : {size_t{TFormule::ProfonditaMassima}, size_t{200000}}) {
    SCOPED_TRACE(n);
    errore = 99;
    EXPECT_EQ(TFormule::Valuta(annidata(n), pulita, errore, isEspressione), 0);
    EXPECT_EQ(errore, 2);
  }
}

// Identifiers standing for ranges: the result's range holds every value the
// plain evaluation can give for values in them, and nothing comes back when
// one of them could fail it.
TEST(CalcolaEspressione, RangesHoldEveryValueOrTellNothing) {
  // A in 1..26, B in 3..5.
  auto risolutore = [](const std::string& nome, double& basso, double& alto) {
    if (nome == "A") basso = 1, alto = 26;
    else if (nome == "B") basso = 3, alto = 5;
    else return false;
    return true;
  };
  const struct {
    const char* testo;
    bool noto;
    double basso, alto;
  } casi[] = {
      {"(A+B)<>40", true, 1, 1},     // 4..31 is never 40
      {"(A+B)<>31", true, 0, 1},
      {"A>0", true, 1, 1},
      {"A=0", true, 0, 0},
      {"(A<3)&(B>5)", true, 0, 0},
      {"(A<3)@(B>=3)", true, 1, 1},
      {"!(A>30)", true, 1, 1},
      {"-A*B", true, -130, -3},
      {"A-B", true, -4, 23},
      {"A/B", true, 0.2, 26.0 / 3},
      {"3<>3", true, 0, 0},         // exact values as the plain evaluation gives them
      {"1/(A-2)", false, 0, 0},      // a divisor that may be 0
      {"A^0.5", false, 0, 0},        // a power of a range is not narrowed
      {"1/0", false, 0, 0},
      {"C+1", false, 0, 0},          // an identifier the resolver does not know
      {"2A", false, 0, 0},           // one token, no range
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.testo);
    const auto r = IntervalloEspressione(c.testo, risolutore);
    ASSERT_EQ(r.has_value(), c.noto);
    if (!r) continue;
    EXPECT_NEAR(r->basso, c.basso, 1e-12);
    EXPECT_NEAR(r->alto, c.alto, 1e-12);
  }
}
