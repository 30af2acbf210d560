// The parametric interpreter, rule by rule, on texts and small families.
#include "ES/bc3interprete.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "ES/bc3frammenti.h"
#include "ES/bc3loader.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"

using namespace tarivox;

namespace {

const char* const kV = "~V|Prueba|FIEBDC-3/2020|test||ANSI|\r\n";

DatabaseBC3 Elabora(const std::string& testo) { return ElaboraBC3(std::string(kV) + testo, {}, ControlloCaricamento{}); }

// A family of two parameters whose combination (b, a) is excluded, with a
// text variable, both sections and an analysis.
const char* const kFamiglia =
    "~C|ABCDEF$|m2|Muro|\r\n"
    "~P|ABCDEF$|\\Espesor\\1/2 pie\\1 pie\\\\Tipo\\macizo\\hueco\\\r\n"
    "$T=\"hueco\"*(%B=2)+\"macizo\"*(%B=1)\r\n"
    "\\RESUMEN\\\"Ladrillo \"+$B+\" de barro\"\\\r\n"
    "\\TEXTO\\$T\\\r\n"
    "%E=(%A=2)&(%B=1)\r\n"
    "MAT01:%A*2\r\n"
    "MAT02:1.5\r\n"
    "|\r\n"
    "~C|MAT01|kg|Cemento|10|\r\n"
    "~C|MAT02|h|Oficial|4|\r\n";

struct Silenzio {
  Silenzio() {
    SetMessageSink([this](const std::string& t, const std::string& c, unsigned) {
      messaggi.push_back(c + ": " + t);
      return 1;
    });
  }
  ~Silenzio() { SetMessageSink({}); }
  std::vector<std::string> messaggi;
};

}  // namespace

TEST(ParametriBC3, LettersNextToOperatorsBecomeNumbers) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"%E=b", "%E=2"},
      {"%L=b*2", "%L=2*2"},
      {"a+b", "a+b"},          // no "=", "<" or ">": unchanged
      {"c>=z", "3>=26"},
      {"(a<>b)", "(1<>2)"},
      {"Abc=1", "Ab3=1"},      // lower case only; a letter before "=" too
      // A quoted text is a text, whatever it holds.
      {"$P=\"x<>y\"", "$P=\"x<>y\""},
      {"($A=\"a=b\")&(a=b)", "($A=\"a=b\")&(1=2)"},
  };
  for (const auto& c : casi) EXPECT_EQ(InterpreteBC3::LettereInNumeri(c.testo), c.atteso) << c.testo;
  EXPECT_EQ(InterpreteBC3::LettereInElenco("ba"), "2,1,");
  EXPECT_EQ(InterpreteBC3::LettereInElenco("z"), "26,");
}

TEST(ParametriBC3, ParameterLinesTitlesAndOptions) {
  std::vector<std::string> righe = {"F$", "u", "r", "\\Espesor\\1/2 pie\\ 1 pie \\", "\\Tipo\\", "\\Nada\\x\\", "%A=1"};
  ParametriBC3 p = InterpreteBC3::CaricaParametri(righe);
  EXPECT_EQ(p.Titoli[0], "Espesor");
  EXPECT_EQ(p.Opzioni[0], (std::vector<std::string>{"1/2 pie", "1 pie"}));
  EXPECT_EQ(p.Titoli[1], "Tipo");
  EXPECT_TRUE(p.Opzioni[1].empty());  // a title without options
  EXPECT_EQ(p.Opzioni[2], (std::vector<std::string>{"x"}));
  EXPECT_EQ(p.Numero(), 1);
  // A parameter after another statement is a parameter all the same; the
  // records after the description end it.
  EXPECT_EQ(InterpreteBC3::CaricaParametri({"F$", "u", "r", "%A=1", "\\X\\a\\"}).Numero(), 1);
  EXPECT_EQ(InterpreteBC3::CaricaParametri({"F$", "u", "r", "%A=1", "~T|F$|Texto", "\\X\\a\\|"}).Numero(), 0);
  // The record's closing "|" ends the description: what follows is its next field.
  EXPECT_EQ(InterpreteBC3::CaricaParametri({"F$", "u", "r", "\\X\\a\\", "MAT01:%A|", "\\Y\\b\\|"}).Numero(), 1);
  EXPECT_EQ(InterpreteBC3::CaricaParametri({"F$", "u", "r", "\\X\\a\\", "\\Y\\b\\|"}).Numero(), 2);
  EXPECT_EQ(InterpreteBC3::CaricaParametri({"F$", "u", "r", "\\X\\a\\b\\|LIB.DLL|"}).Opzioni[0],
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(InterpreteBC3::LeggiEsclusione({"%E=1", "x", "%E=(%A=2)"}), "%E=(%A=2)");
  EXPECT_EQ(InterpreteBC3::LeggiEsclusione({"x"}), "0");
}

TEST(ParametriBC3, ExclusionShapesTheTree) {
  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  ASSERT_EQ(in.Radici().size(), 2u);
  EXPECT_EQ(in.Radici()[0]->Testo, "a - [Espesor] 1/2 pie");
  EXPECT_EQ(in.Radici()[1]->Testo, "b - [Espesor] 1 pie");
  // The first allowed complete combination is selected.
  EXPECT_EQ(in.LettereSelezione(), "aa");
  EXPECT_EQ(in.SelezioneParametri(), "1/2 pie|macizo");
  ASSERT_EQ(in.Radici()[0]->Figli.size(), 2u);
  // Under option b of A only option b of B is left.
  in.Seleziona(in.Radici()[1].get());
  ASSERT_EQ(in.Radici()[1]->Figli.size(), 1u);
  EXPECT_EQ(in.Radici()[1]->Figli[0]->Testo, "b - [Tipo] hueco");
  EXPECT_FALSE(in.SelezionaLettere("ba"));
  EXPECT_TRUE(in.SelezionaLettere("bb"));
  EXPECT_EQ(in.LettereSelezione(), "bb");
}

TEST(ParametriBC3, TreesOfFamiliesWithoutChoices) {
  // No "%E": every option. All completions of A=a excluded: A=a is not shown.
  // Nothing allowed at all: an empty tree, nothing selected.
  struct Caso {
    const char* esclusione;
    std::vector<std::string> radici;
  } casi[] = {
      {"", {"a - [A] x", "b - [A] y"}},
      {"%E=(%A=1)\r\n", {"b - [A] y"}},
      {"%E=1\r\n", {}},
  };
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora(std::string("~C|ABCDEF$|u|F|\r\n~P|ABCDEF$|\\A\\x\\y\\\\B\\p\\q\\\r\n") + c.esclusione +
                             "X:1\r\n|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("ABCDEF$");
    std::vector<std::string> radici;
    for (const auto& r : in.Radici()) radici.push_back(r->Testo);
    EXPECT_EQ(radici, c.radici) << c.esclusione;
    if (c.radici.empty()) {
      EXPECT_EQ(in.Selezionato(), nullptr);
      EXPECT_EQ(in.LettereSelezione(), "");
    } else {
      EXPECT_EQ(in.LettereSelezione().size(), 2u);
    }
  }
  // A family without parameters (line 3 is no parameter line).
  DatabaseBC3 db = Elabora("~C|ABCDEF$|u|F|\r\n~P|ABCDEF$|\r\n%A=1\r\nX:1\r\n|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  EXPECT_TRUE(in.Radici().empty());
}

TEST(VariabiliBC3, PlaceholdersFromLettersAndSelection) {
  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  std::vector<std::string> righe = {"ABCDEF$", "m2", "Muro", "\\Espesor\\1/2 pie\\1 pie\\", "\\Tipo\\macizo\\hueco\\"};
  EXPECT_EQ(in.SostituisciLettere("%A*2", "ba"), "b*2");
  EXPECT_EQ(in.SostituisciLettere("%P(%A,1)", "ba"), "%P(2,1)");
  EXPECT_EQ(InterpreteBC3::LettereInNumeri("%L=" + in.SostituisciLettere("%A*2", "ba")), "%L=2*2");
  EXPECT_EQ(in.SostituisciParametriTesto("\"Ladrillo \"+$B+\" de barro\"", "ab", &righe), "\"Ladrillo hueco de barro\"");
  EXPECT_EQ(in.SostituisciParametriTesto("%a+%B", "ba", &righe), "2+1");
  EXPECT_EQ(in.SostituisciParametriTesto("%A", "", &righe), "%A");  // no letters: unchanged
  EXPECT_EQ(InterpreteBC3::SostituisciLettereCodice("ABC%A", "b"), "ABCb");
  EXPECT_EQ(InterpreteBC3::SostituisciLettereCodice("X%A(%B)%b", "ab"), "Xa(%B)b");
  EXPECT_EQ(InterpreteBC3::NumeriDaLettere("%A+%B", "cb"), "3+2");
  // Without a selection nothing changes; with one, numbers and option texts.
  EXPECT_EQ(in.SostituisciParametriScelti("%A $B"), "%A $B");
  in.CostruisciAlberoParametri("ABCDEF$");
  in.SelezionaLettere("ab");
  EXPECT_EQ(in.SostituisciParametriScelti("%A/%b $A-$b"), "1/2 1/2 pie-hueco");
}

TEST(VariabiliBC3, VariablesVectorsAndConditions) {
  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  std::vector<std::string> righe = {"F$", "u", "r", "%P(2,3)=1,2,3,4,5,6", "%L=%M*10", "%M=2+1", "$T(1)=\"uno\",\"dos\"",
                                    "%Q(2,2,2)=1,2,3,4,5,6,7,8", "%S=%S+1", "%U=%Z*2"};
  struct Caso {
    const char* testo;
    bool valuta;
    const char* atteso;
  } casi[] = {
      {"%P(2,1)", true, "4"},
      {"%P(1,3)", true, "3"},
      {"%Q(2,1,2)", true, "6"},
      {"%L", true, "30"},
      {"%L+%M", false, "33"},
      {"$T(2)", false, "dos"},
      {"   ", false, "0"},
      {"% de 5", false, "% de 5"},   // a "%" before a blank is a percent sign
      {"%U", false, "%U"},           // refers to an undefined name: ends
      {"%Z+1", false, "%Z+1"},       // undefined: stays as text
  };
  for (const auto& c : casi) {
    std::string r = in.RisolviVariabili(righe, c.testo, c.valuta, "");
    if (std::string(c.atteso) == "%U")
      EXPECT_NE(r.find('%'), std::string::npos) << c.testo << " -> " << r;
    else
      EXPECT_EQ(r, c.atteso) << c.testo;
  }
  // A definition that refers to itself never reduces: an error naming it.
  try {
    in.RisolviVariabili(righe, "%S", true, "");
    ADD_FAILURE() << "%S resolved";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "La definizione di \"%S\" rimanda a se stessa: la voce parametrica non si pu\xF2 risolvere.");
  }
  EXPECT_EQ(in.LeggiVettore("%P(2,3)=1,2,3,4,5,6", "2,1"), "4");
  // Option letters index as their numbers; an index past the end is an error.
  EXPECT_EQ(in.LeggiVettore("%P(2,3)=1,2,3,4,5,6", "b,c"), "6");
  for (const auto& [def, indici] : std::vector<std::pair<std::string, std::string>>{
           {"%P(2,3)=1,2,3,4,5,6", "2,9"}, {"%P(2,3)=1,2,3,4,5,6", "3,1"}, {"%P(2,3)=1,2,3,4", "2,3"},
           {"%V(3)=1,2,3", "4"}, {"$T(2)=\"uno\",\"dos\"", "c"}}) {
    try {
      in.LeggiVettore(def, indici);
      ADD_FAILURE() << def << " [" << indici << "] read";
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.Messaggio().find("del vettore \"" + def.substr(0, 2) + "\" va oltre"), std::string::npos) << e.Messaggio();
    }
  }
  EXPECT_EQ(in.LeggiVettore("$T(1)=\"uno\",\"dos\"", "2"), "\"dos\"");
  EXPECT_EQ(in.LeggiVettore("%K=2*3", "1"), "6");
  {
    Silenzio s;
    EXPECT_EQ(in.LeggiVettore("Pxx", "1"), "");
    EXPECT_EQ(in.LeggiVettore("Pxx", "2"), "");
    ASSERT_EQ(s.messaggi.size(), 1u);  // the warning once
    EXPECT_EQ(s.messaggi[0],
              "ATTENZIONE!!!: La \"stringa\" passata come \"vettore\", non ha le caratteristiche attese");
  }
  struct Scelta {
    const char* testo;
    const char* atteso;
  } scelte[] = {
      {"$X=\"testo\"*(1=1)", "testo"},
      {"$X=\"testo\"*(1=2)", "$X=\"testo\"*(1=2)"},
      {"$T=\"hueco\"*(1=2)+\"macizo\"*(2=2)", "macizo"},
      {"$T=(1=1)*\"hueco\"+(2=1)*\"macizo\"", "hueco\""},
      {"sin estrella", "sin estrella"},
  };
  for (const auto& c : scelte) EXPECT_EQ(InterpreteBC3::SceltaCondizionale(c.testo), c.atteso) << c.testo;
}

TEST(VariabiliBC3, Functions) {
  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"ROUND(2.345,2)", "2.35"}, {"INT(-2.7)", "-2"},      {"ABS(-3)", "3"},
      {"SQRT(9)", "3"},           {"FTOA(12)", "12"},       {"ATOF(7.5)", "7.5"},
      {"2*SQRT(16)+1", "9"},      {"ROUND(SQRT(2),3)", "1.414"},
      {"SIN(30)", "0.5"},         {"ATAN2(1,1)", "45"},
      {"ASIN(2)", "ASIN(2)"},     // out of its domain: the call stays, the work ends
      {"ABS(", "ABS("},
      // The value of an expression, whatever stands around the call or in it.
      {"ABS(1-3)", "2"},          {"ABS(1-3)+1", "3"},      {"1+ABS(1-3)", "3"},
      {"ABS(INT(1.5-3))", "1"},   {"INT(ABS(1.5-3))", "1"}, {"INT(1.5-3)", "-1"},
      {"SQRT(20-4)", "4"},        {"ROUND(ABS(1-3)/3,2)", "0.67"},
      // Brackets and calls in a trigonometric function's arguments.
      {"ATAN2(1,(2-1))", "45"},   {"ATAN2((2-1),SQRT(3)+0)", "60"}, {"SIN((10+20))", "0.5"},
      {"COS(ROUND(59.6,0))", "0.5"},
      // A call in the argument of ROUND or ATOF is made first.
      {"ROUND(ROUND(1/3,2)+1,1)", "1.3"}, {"ROUND((1+1)/3,(4-2))", "0.67"}, {"ATOF(FTOA(12))", "12"},
  };
  for (const auto& c : casi) EXPECT_EQ(in.RisolviFunzioni({}, c.testo, false, ""), c.atteso) << c.testo;
  // The same in a family's quantities and price, with option c of A.
  const struct {
    const char* enunciato;
    const char* prezzo;
  } famiglia[] = {
      {"MAT01:ABS(1-%A)", "20.00"},        {"MAT01:ABS(1-%A)+1", "30.00"},     {"MAT01:1+ABS(1-%A)", "30.00"},
      {"MAT01:ABS(1-%A)*2", "40.00"},      {"MAT01:ABS(%V(%A))", "30.00"},     {"MAT01:ABS(%X)+1", "30.00"},
      {"MAT01:ABS(-%X)", "20.00"},         {"MAT01:INT(ABS(1.5-%A))", "10.00"}, {"MAT01:INT(1.5-%A)", "-10.00"},
      {"MAT01:SQRT(%A*%A+7)", "40.00"},    {"MAT01:ROUND(ABS(1-%A)/3,2)", "6.70"},
      {"::ABS(1-%A)*10", "20.00"},
      // A variable whose formula calls a function stands for its value as a
      // whole wherever it is used, as one in brackets would.
      {"%Y=ABS(1-%A)+1\r\nMAT01:2*%Y", "60.00"},   {"%Y=ABS(%X)+1\r\nMAT01:%Y*%Y", "90.00"},
      {"%Y=SQRT(%A*%A+7)-1\r\nMAT01:%Y/3", "10.00"}, {"%Y=1+INT(1.5-%A)\r\nMAT01:10-%Y", "100.00"},
      {"%Y=ABS(1-%A)+1\r\n%Z=%Y*2\r\nMAT01:%Z", "60.00"},
      {"%Y=ABS(-1)+0\r\nMAT01:ATAN2(1,%Y)", "450.00"}, {"%Y=SQRT(3)+0\r\nMAT01:ATAN2(1,%Y)", "600.00"},
      {"%Y=ROUND(%A/3,2)+1\r\nMAT01:ROUND(%Y,1)", "20.00"},
      // So does an element of a vector.
      {"%W(2)=1+1,2+1\r\nMAT01:2*%W(1)", "40.00"}, {"%W(2)=ABS(-1)+1,INT(2.5)+1\r\nMAT01:2*%W(2)", "60.00"},
      // An index that holds brackets: another vector's element, a call.
      {"%U(3)=10,20,30\r\n%W(2)=1+1,2+1\r\nMAT01:%U(%W(1))/10", "20.00"},
      {"%U(3)=10,20,30\r\nMAT01:%U(INT(%A/2)+1)/10", "20.00"},
      {"%U(3)=10,20,30\r\n%M(2,2)=1,2,3,4\r\nMAT01:%U(%M(INT(%A/2)+1,1))/10", "30.00"},
      {"%U(3)=10,20,30\r\nMAT01:%U(ROUND(%A/1.5,0))/10", "20.00"},
      // An element that holds a call with a comma is one element.
      {"%W(3)=ROUND(%A/3,0)+5,20,30\r\nMAT01:%W(1)", "60.00"},
      {"%W(3)=ROUND(%A/3,0)+5,20,30\r\nMAT01:%W(3)/10", "30.00"},
      // A name that is a scalar and a vector or a table: each reference
      // reads its own, in either order.
      {"%M=100\r\n%M(3)=1,2,3\r\nMAT01:%M+%M(%A)", "1030.00"},
      {"%M(3)=1,2,3\r\n%M=100\r\nMAT01:%M(%A)+%M", "1030.00"},
      {"%M=100\r\n%M(2,2)=1,2,3,4\r\n%Q=%M+%M(1,2)\r\nMAT01:%Q", "1020.00"},
      // An element that names the options, in a price.
      {"%F(3)=1,%A+1,3\r\n::%F(2)*10", "40.00"},
  };
  for (const auto& c : famiglia) {
    SCOPED_TRACE(c.enunciato);
    DatabaseBC3 d = Elabora(std::string("~C|MAT01|kg|Cemento|10|\r\n~C|F$|u|F|\r\n~P|F$|\\TIPO\\uno\\dos\\tres\\\r\n"
                                        "%X=1-%A\r\n%V(3)=1,-2,-3\r\n") +
                            c.enunciato + "\r\n|\r\n");
    InterpreteBC3 f(d);
    f.CaricaFamiglia("F$");
    ASSERT_TRUE(f.SelezionaCombinazione("c"));
    const VoceParametrica v = f.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, c.prezzo);
  }
  // ATOF reads the number a text begins with, written as the file writes
  // numbers ("." before the decimals, no thousands separator); what follows
  // it after a blank or a letter is a unit. Anything else is no number.
  const struct {
    const char* testo;
    std::optional<double> valore;
  } atof[] = {
      {"2.5", 2.5},      {"\"1.5\"", 1.5}, {" 10 ", 10}, {"12 cm", 12}, {"12cm", 12}, {"-0.5", -0.5},
      {"2,5", {}},       {"1.000,5", {}},  {"abc", {}}, {"", {}},      {"cm 12", {}}, {"2.5.1", {}},
  };
  for (const auto& c : atof) EXPECT_EQ(InterpreteBC3::ValoreATOF(c.testo), c.valore) << c.testo;
  EXPECT_EQ(InterpreteBC3::EstraiChiamata(0, "X(1)"), "X(1)");
  EXPECT_EQ(InterpreteBC3::EstraiChiamata(1, "ROUND((1+2),2)+3"), "((1+2),2)");
}

TEST(TestiBC3, ConditionalTextsAndSections) {
  struct Caso {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"\"hueco\"*(2=1)+\"macizo\"*(2=2)", "\"macizo\""},
      {"\"hueco\"*(3=1)+\"macizo\"*(3=2)", ""},
      {"(1=1)*\"uno\"+(1=2)*\"dos\"", "uno"},
      // A condition holds when it is not zero.
      {"\"hueco\"*(2)+\"macizo\"*(0)", "\"hueco\""},
      {"\"solo\"", "\"solo\""},
  };
  for (const auto& c : casi) EXPECT_EQ(InterpreteBC3::ValutaTestoCondizionale(c.testo), c.atteso) << c.testo;

  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  const auto& righe = in.RigheFamiglia();
  EXPECT_EQ(in.EspandiTesto("ab", righe, "\"Ladrillo \"+$B+\" de barro\""), "Ladrillo hueco de barro");
  EXPECT_EQ(in.EspandiTesto("aa", righe, "\"Ladrillo \"+$B"), "Ladrillo macizo");
  EXPECT_EQ(in.EspandiTesto("ab", righe, "$T"), "hueco");
  EXPECT_EQ(in.EspandiTesto("aa", righe, "$T"), "macizo");
  EXPECT_EQ(in.EspandiTesto("ac", righe, "$T"), "");   // option 3: neither text
  EXPECT_THROW(in.EspandiTesto("aa", righe, "$Q y $T"), TarivoxError);  // undefined: an error naming it
}

// A call joined to quoted texts gives its value among them and the texts
// stay; a text that only holds a function's name is a text.
TEST(TestiBC3, ATextJoinedToACallKeepsItsWords) {
  DatabaseBC3 db = Elabora(
      "~C|MAT01|kg|Cemento|1|\r\n~C|F$|u|Fam $T|\r\n~P|F$|\\TIPO\\uno\\dos\\\r\n"
      "$T=\"ancho \"+FTOA(%A*10)+\" cm\"\r\n$U=FTOA(%A*10)+\" cm\"\r\n$V=\"ancho \"+FTOA(%A*10)\r\n"
      "$W=FTOA(%A*10)\r\n$X=\"de \"+FTOA(%A)+\" a \"+FTOA(%A*2)\r\n$P=\"PINTURA (roja)\"\r\nMAT01:1\r\n|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("F$");
  ASSERT_TRUE(in.SelezionaCombinazione("b"));
  const auto& righe = in.RigheFamiglia();
  const struct {
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"$T", "ancho 20 cm"}, {"$U", "20 cm"}, {"$V", "ancho 20"}, {"$W", "20"}, {"$X", "de 2 a 4"},
      {"$P", "PINTURA (roja)"},
  };
  for (const auto& c : casi) EXPECT_EQ(in.EspandiTesto("b", righe, c.testo), c.atteso) << c.testo;
  EXPECT_EQ(in.MostraVoceParametrica().Riassunto, "Fam ancho 20 cm");
}

// A text definition that is a call gives the value of that call, the calls
// and variables it holds computed, whatever names they hold inside them
// ("ATAN2" holds "TAN"); a condition of a text reads the variables and calls
// it names.
TEST(TestiBC3, ATextDefinitionComputesWhatItHolds) {
  DatabaseBC3 db = Elabora(
      "~C|MAT01|kg|Cemento|1|\r\n~C|F$|u|Fam $T|\r\n~P|F$|\\TIPO\\uno\\dos\\tres\\cuatro\\\r\n"
      "%J=%A+1\r\n%K=ABS(%A-3)\r\n"
      "$T=FTOA(ATAN2(1,1))\r\n$U=FTOA(ROUND(2/3,2))\r\n$V=FTOA(ROUND(%A/3,2))\r\n$W=\"ancho \"+FTOA(ATAN2(1,1))\r\n"
      "$G=\"grande\"*(%J>2)+\"normal\"*(%J<=2)\r\n$H=\"lejos\"*(ABS(%A-3)>1)+\"cerca\"*(ABS(%A-3)<=1)\r\n"
      "$K=\"lejos\"*(%K>1)+\"cerca\"*(%K<=1)\r\n"
      // A variable left of "=" (a letter or a number beside it), the
      // condition first, a division by zero, a call that gives no number.
      "$L=\"x\"*(%J=c)+\"-\"\r\n$M=\"x\"*(%J=3)+\"-\"\r\n$N=(%J>2)*\"g\"+\"-\"\r\n"
      "$O=\"a\"*(ATOF(\"x1\")=0)+\"b\"\r\n$Q=\"a\"*(1/(%A-1)>0)+\"b\"\r\n$R=FTOA(1/(%A-1))\r\n"
      // Texts and calls joined, each term with or without its condition;
      // quoted texts that hold brackets, "*" or a function's name.
      "$S=\"ancho \"+FTOA(%A)+\" m\"*(%A>1)\r\n$X=\"(a)\"*(%A=1)+\"2*3\"*(%A>1)\r\n$Y=\"SIN(30)\"\r\n"
      "$Z=FTOA(2)+FTOA(3)\r\n$F=SIN(ABS(-30))*2\r\n"
      // Text references among the terms: an option's text, a text vector's element.
      "$I(4)=\"p\",\"q\",\"r\",\"s\"\r\n$J=$I(%A)*(%A>1)+\"-\"\r\n$P=\"a\"+$A+\"b\"*(%A>1)\r\nMAT01:1\r\n|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("F$");
  const auto& righe = in.RigheFamiglia();
  const struct {
    const char* lettere;
    const char* testo;
    const char* atteso;
  } casi[] = {
      {"b", "$T", "45"},       {"b", "$U", "0.67"},     {"b", "$V", "0.67"},     {"d", "$V", "1.33"},
      {"b", "$W", "ancho 45"}, {"a", "$G", "normal"},   {"b", "$G", "grande"},   {"a", "$H", "lejos"},
      {"b", "$H", "cerca"},    {"d", "$H", "cerca"},    {"a", "$K", "lejos"},    {"c", "$K", "cerca"},
      {"a", "$L", "-"},        {"b", "$L", "x-"},       {"a", "$M", "-"},        {"b", "$M", "x-"},
      {"a", "$N", "-"},        {"b", "$N", "g-"},       {"b", "$Q", "ab"},       {"c", "$R", "0.5"},
      {"a", "$S", "ancho 1"},  {"c", "$S", "ancho 3 m"}, {"a", "$X", "(a)"},     {"b", "$X", "2*3"},
      {"a", "$Y", "SIN(30)"},  {"a", "$Z", "23"},       {"a", "$F", "1"},
      {"a", "$J", "-"},        {"b", "$J", "q-"},       {"a", "$P", "auno"},     {"b", "$P", "adosb"},
  };
  for (const auto& c : casi) {
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    EXPECT_EQ(in.EspandiTesto(c.lettere, righe, c.testo), c.atteso) << c.testo << " " << c.lettere;
  }
  // What gives no number is an error naming it, not a text left out.
  const struct {
    const char* lettere;
    const char* testo;
    const char* nomina;
  } errori[] = {{"a", "$O", "ATOF"}, {"a", "$Q", "1/(1-1)>0"}, {"a", "$R", "FTOA(1/(1-1))"}};
  for (const auto& c : errori) {
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    try {
      in.EspandiTesto(c.lettere, righe, c.testo);
      ADD_FAILURE() << c.testo << ": no error";
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.Messaggio().find(c.nomina), std::string::npos) << c.testo << ": " << e.Messaggio();
    }
  }
  ASSERT_TRUE(in.SelezionaCombinazione("b"));
  EXPECT_EQ(in.MostraVoceParametrica().Riassunto, "Fam 45");
  // A condition over a variable that cannot be computed is an error naming
  // it, not a text left out; so is the letter of such a variable.
  DatabaseBC3 db2 = Elabora(
      "~C|MAT01|kg|Cemento|1|\r\n~C|F$|u|Fam $T|\r\n~P|F$|\\TIPO\\uno\\dos\\\r\n"
      "%S=SQRT(1-%A)+5\r\n$T=\"grande\"*(%S>2)+\"normal\"*(%S<=2)\r\n$U=\"s\"*(%A)+FTOA(%A)\r\nMAT01:1\r\n|\r\n");
  InterpreteBC3 in2(db2);
  in2.CostruisciAlberoParametri("F$");
  EXPECT_EQ(in2.EspandiTesto("a", in2.RigheFamiglia(), "$T"), "grande");
  ASSERT_TRUE(in2.SelezionaCombinazione("b"));
  EXPECT_EQ(in2.EspandiTesto("b", in2.RigheFamiglia(), "$U"), "s2");  // a condition of 2 holds
  for (const char* testo : {"$T", "Fam %S"}) {
    try {
      in2.EspandiTesto("b", in2.RigheFamiglia(), testo);
      ADD_FAILURE() << testo << ": no error";
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.Messaggio().find("SQRT(-1)"), std::string::npos) << testo << ": " << e.Messaggio();
    }
  }
}

TEST(TestiBC3, InstantiatedCodes) {
  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  std::vector<std::string> righe = {"ABCDEF$", "m2", "F", "\\A\\x\\y\\z\\", "%N=%A+1", "$C=\"K\"*(%A=2)+\"J\"*(%A=1)",
                                    "%V(3)=3,1,2", "$S=FTOA(%A)+\"0\"*(%A>5)", "$U=\"1\"", "$H(4)=\"p\",\"q\",\"r\",\"s\"",
                                    "%Q(2)=%A+1,ROUND(%A/2,0)+1"};
  struct Caso {
    const char* testo;
    const char* lettere;
    const char* atteso;
  } casi[] = {
      {"ABC%A", "b", "ABCb"},
      {"MAT01", "b", "MAT01"},    // no "$" nor "%"
      {"%", "b", "%"},
      {"XYZABC$", "b", "XYZABC$"},  // a family code
      {"ABC%N", "a", "ABCb"},      // a variable's value as a letter
      {"ABC%V(%A)", "a", "ABCc"},  // a vector element
      {"ABC$C", "b", "ABCK"},
      {"ABC%W", "a", "ABC%W"},     // undefined: stays
      {"MAT0$S", "b", "MAT02"},    // a text read as the summary reads it
      {"X$S$U", "b", "X21"},       // two texts one after the other
      {"MAT$H(INT(%A/2)+1)", "b", "MATq"},  // an index with brackets of its own
      // Two references: each number stands for its letter.
      {"MAT%N%V(%A)", "b", "MATca"},
      {"MAT%V(%A)%N", "b", "MATac"},
      // An element's index computed as a quantity's is, and an element
      // that names the options or calls a function.
      {"MAT%V(4-%A)", "a", "MATb"},     {"MAT%V(%N-1)%N", "b", "MATac"}, {"MAT%V(%V(1))", "a", "MATb"},
      {"MAT%Q(1)", "b", "MATc"},        {"MAT%Q(2)", "b", "MATb"},
  };
  for (const auto& c : casi) EXPECT_EQ(in.IstanziaCodice(c.testo, c.lettere, righe), c.atteso) << c.testo;
  // Terms whose quoted texts hold "+", "*" or brackets, and several
  // conditions on one term.
  righe.insert(righe.end(), {"$Q=(%A>1)*\"(p)*(q)\"+\".\"", "$R=\"+\"+\"a\"", "$W=\"x\"*(%A>1)*(%A<3)+FTOA(%A)",
                             // A condition that is a variable's value; text vector
                             // elements that join texts or carry a condition.
                             "%J=%A-1", "$X=\"x\"*(%J)+\".\"", "$Y(2)=\"p\"+\"r\",\"q\"", "$Z(2)=\"p\"*(%A>1),\"q\"",
                             "$I(2)=$Y(2)+\"-\",\"q\"",
                             // Groups of terms in brackets, with or without conditions.
                             "$K=(\"x\"*(%A>1))+\".\"", "$L=(%A>1)*(\"x\"+\"y\")+\".\"", "$M=\"a\"+(\"x\"+\"y\"*(%A>1))",
                             // A name defined as a table and as a text: each
                             // reference reads the one with its number of indexes.
                             "$T(2,2)=\"1\",\"2\",\"3\",\"4\"", "$T=\"4\"", "$D=\"Muro %N\"",
                             // A text vector whose elements are references and joins.
                             "$G(3)=$U,\"x\",\"y\"+$U", "%F(3)=1,%A+1,3"});
  const struct {
    const char* testo;
    const char* lettere;
    const char* atteso;
  } testi[] = {{"$Q", "aa", "."},  {"$Q", "bb", "(p)*(q)."}, {"$R", "aa", "+a"},    {"$W", "aa", "1"},
               {"$W", "bb", "x2"}, {"$X", "aa", "."},         {"$X", "bb", "x."},    {"$Y(1)", "aa", "pr"},
               {"$Z(1)", "aa", ""}, {"$Z(1)", "bb", "p"},         {"$I(1)", "aa", "q-"},
               {"$H(INT(%A/2)+1)", "bb", "q"}, {"$K", "aa", "."},          {"$K", "bb", "x."},    {"$L", "aa", "."},
               {"$L", "bb", "xy."},             {"$M", "aa", "ax"},         {"$M", "bb", "axy"},
               {"MAT0$T(1,%A)", "bb", "MAT02"}, {"MAT0$T", "bb", "MAT04"}, {"$T / $T(1,%A) / $T", "bb", "4 / 2 / 4"},
               // In words a variable or an option is a letter after "=", "(" or
               // ",", too.
               {"Muro k=%N", "aa", "Muro k=b"}, {"Muro (%N)", "aa", "Muro (b)"}, {"Muro,%V(%A)", "bb", "Muro,a"},
               {"Muro (%A)", "bb", "Muro (b)"},
               // A section's body written as an expression of texts is read as
               // a definition is; words that only begin with a bracket or hold
               // quotes stay as they are.
               {"\"Muro\"+\" grande\"*(%A>1)", "aa", "Muro"}, {"\"Muro\"+\" grande\"*(%A>1)", "bb", "Muro grande"},
               {"(%A>1)*\"alto\"+(%A<2)*\"bajo\"", "aa", "bajo"}, {"\"Muro \"+$X", "bb", "Muro x."},
               {"(Incluye) Muro de \"ladrillo\"", "aa", "(Incluye) Muro de \"ladrillo\""},
               // Quoted words are words: a variable or an option in them is its
               // letter, after "(" too where the body reads as no expression.
               {"\"Muro %N\"", "aa", "Muro b"}, {"\"Muro %N\"+\" x\"*(%A>1)", "bb", "Muro c x"},
               {"\"Muro %A\"+\" x\"*(%A>1)", "bb", "Muro b x"}, {"(%N) Muro", "aa", "(b) Muro"},
               {"(%A) Muro", "bb", "(b) Muro"}, {"Muro \"a\"*(2) b", "aa", "Muro \"a\"*(2) b"},
               {"\"Muro\"+\" x\" y", "aa", "\"Muro\"+\" x\" y"},
               // A number joined to texts is its number.
               {"\"Muro \"+%N", "aa", "Muro 2"}, {"\"Muro \"+%V(%A)+\" x\"", "bb", "Muro 1 x"},
               {"\"Muro \"+%A", "bb", "Muro 2"}, {"Muro %Q(1) %Q(2)", "bb", "Muro c b"},
               // Quoted words are words whatever stands before a variable, in a
               // body and in a definition; a formula of numbers joined to texts
               // is its value, a body of numbers alone words.
               {"\"Muro (%N)\"", "aa", "Muro (b)"}, {"\"Muro-%A\"", "bb", "Muro-b"}, {"$D", "aa", "Muro b"},
               {"\"Muro \"+%N*2", "aa", "Muro 4"}, {"%N+\" Muro\"", "aa", "2 Muro"}, {"(%N)", "aa", "(b)"},
               {"$G(1)/$G(2)/$G(3)", "aa", "1/x/y1"},
               {"\"Muro\"+\" x\"*(%F(2)>2)", "aa", "Muro"}, {"\"Muro\"+\" x\"*(%F(2)>2)", "bb", "Muro x"}};
  in.CostruisciAlberoParametri("ABCDEF$");
  for (const auto& c : testi) {
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    EXPECT_EQ(in.EspandiTesto(c.lettere, righe, c.testo), c.atteso) << c.testo << " " << c.lettere;
  }
}

TEST(TestiBC3, ParametricItemPanel) {
  DatabaseBC3 db = Elabora(kFamiglia);
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  in.SelezionaLettere("ab");
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Codice, "ABCDEFab");
  EXPECT_EQ(v.Riassunto, "Ladrillo hueco de barro");
  EXPECT_EQ(v.Testo, "hueco");
  EXPECT_EQ(v.UnMisura, "m2");
  EXPECT_EQ(v.Prezzo, "26.00");  // 2 x 10 + 1.5 x 4
  ASSERT_EQ(v.Analisi.Righe.size(), 2u);
  EXPECT_EQ(v.Analisi.Righe[0].Tariffa, "MAT01");
  EXPECT_EQ(v.Analisi.Righe[0].Quantita, 2);
  in.SelezionaLettere("bb");
  v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Prezzo, "46.00");  // 4 x 10 + 1.5 x 4

  // Only a summary: it fills both; neither section: line 2 of the concept.
  struct Caso {
    const char* sezioni;
    const char* riassunto;
    const char* testo;
  } casi[] = {
      {"\\RESUMEN\\\"Solo\"\\\r\n", "Solo", "Solo"},
      {"", "Fam", "Fam"},
      {"\\TEXTO\\\"Largo\"\\\r\n", "Largo", "Largo"},
  };
  for (const auto& c : casi) {
    DatabaseBC3 d2 = Elabora(std::string("~C|ABCDEF$|u|Fam|\r\n~P|ABCDEF$|\\A\\x\\y\\\r\n%Z=1\r\n") + c.sezioni +
                             "X:1\r\n|\r\n~C|X|u|x|3|\r\n");
    InterpreteBC3 i2(d2);
    i2.CostruisciAlberoParametri("ABCDEF$");
    VoceParametrica w = i2.MostraVoceParametrica();
    EXPECT_EQ(w.Riassunto, c.riassunto) << c.sezioni;
    EXPECT_EQ(w.Testo, c.testo) << c.sezioni;
    EXPECT_EQ(w.Prezzo, "3.00");
  }
}

// "§" is a character of the texts like any other: summary, text and the
// fragment of the combination keep it, whether it stands in a section, in a
// conditional text or in a text variable.
TEST(TestiBC3, TheSectionSignStaysInTexts) {
  DatabaseBC3 db = Elabora(
      "~C|ABCDEF$|m2|Muro|\r\n"
      "~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n"
      "$T=\"segun art. \xA7 5\"*(%A=1)+\"segun art. \xA7 6\"*(%A=2)\r\n"
      "\\RESUMEN\\\"Muro \"+$A+\" segun art. \xA7 5\"\\\r\n"
      "\\TEXTO\\$T\\\r\n"
      "MAT01:2\r\n"
      "|\r\n"
      "~C|MAT01|kg|Cemento|10|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  EXPECT_EQ(InterpreteBC3::ValutaTestoCondizionale("\"art. \xA7 5\"*(1=1)+\"art. \xA7 6\"*(1=2)"), "\"art. \xA7 5\"");
  in.SelezionaLettere("a");
  VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Riassunto, "Muro macizo segun art. \xA7 5");
  EXPECT_EQ(v.Testo, "segun art. \xA7 5");
  FrammentiBC3 f(db, in);
  const std::string fr = f.FrammentoVoce(f.PannelloParametrico());
  EXPECT_NE(fr.find("<DesRidotta>Muro macizo segun art. \xA7 5</DesRidotta><DesEstesa>segun art. \xA7 5</DesEstesa>"),
            std::string::npos)
      << fr;
}

// A section line right after the parameter lines is a section: the standard
// reserves its words. Without another statement between them, the family
// still has its one parameter and both texts.
TEST(ParametriBC3, SectionsRightAfterTheParametersAreNoParameters) {
  for (const char* rotulo : {"RESUMEN", "R"}) {
    SCOPED_TRACE(rotulo);
    DatabaseBC3 db = Elabora(std::string("~C|ABCDEF$|m2|Muro|\r\n~P|ABCDEF$|\\Tipo\\macizo\\hueco\\\r\n\\") + rotulo +
                             "\\\"Muro \"+$A+\"\"\\\r\n\\TEXTO\\\"Muro de ladrillo \"+$A+\"\"\\\r\nMAT01:2\r\n|\r\n"
                             "~C|MAT01|kg|Cemento|10|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("ABCDEF$");
    EXPECT_EQ(in.Parametri().Numero(), 1);
    ASSERT_EQ(in.Radici().size(), 2u);
    ASSERT_TRUE(in.SelezionaLettere("b"));
    VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Riassunto, "Muro hueco");
    EXPECT_EQ(v.Testo, "Muro de ladrillo hueco");
    EXPECT_EQ(v.Prezzo, "20.00");
  }
}

// Options are named by the letters "a" to "z": a parameter with more is
// refused with a message, not cut at its 26th option.
TEST(ParametriBC3, MoreThanTwentySixOptionsAreRefused) {
  std::string opzioni = "\\Diametro\\";
  for (int i = 1; i <= 27; ++i) opzioni += "D" + std::to_string(i) + "\\";
  DatabaseBC3 db = Elabora("~C|ABCDEF$|m|Tubo|\r\n~P|ABCDEF$|" + opzioni + "\r\nMAT01:1\r\n|\r\n~C|MAT01|m|Tubo|3|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ABCDEF$");
  const std::string messaggio =
      "Il parametro A (\"Diametro\") ha 27 opzioni: una famiglia ne pu\xF2 avere al massimo 26, una per lettera da "
      "\"a\" a \"z\".";
  EXPECT_TRUE(in.Radici().empty());
  EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, messaggio);
  FrammentiBC3 f(db, in);
  try {
    f.PannelloParametrico();
    ADD_FAILURE() << "a fragment was built";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), messaggio);
  }
}

// Two options of one parameter with one character in codes ("!b be" and
// "ce", whose place letter is "b"): the code names either, so the family is
// refused as one with too many options is, naming the parameter and both.
TEST(ParametriBC3, TwoOptionsWithOneCodeCharacterAreRefused) {
  const struct {
    const char* parametro;
    const char* messaggio;  // empty: offered
  } casi[] = {
      {"\\TIPO\\!b be\\ce\\",
       "Il parametro A (\"TIPO\") ha due opzioni con il carattere \"b\" nei codici: \"be\" e \"ce\"."},
      {"\\TIPO\\!x equis\\!x otra\\",
       "Il parametro A (\"TIPO\") ha due opzioni con il carattere \"x\" nei codici: \"equis\" e \"otra\"."},
      {"\\TIPO\\!b be\\!a a\\", ""},
      {"\\TIPO\\!c ce\\be\\", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.parametro);
    DatabaseBC3 db = Elabora(std::string("~C|COLI01$|u|Familia|\r\n~P|COLI01$|") + c.parametro +
                             "\r\nLAD%A:1\r\n|\r\n~C|LADa|u|L|1|\r\n~C|LADb|u|L|2|\r\n~C|LADc|u|L|3|\r\n");
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("COLI01$");
    EXPECT_EQ(in.Parametri().Errore, c.messaggio);
    EXPECT_EQ(in.Radici().empty(), *c.messaggio != 0);
    if (*c.messaggio) EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, c.messaggio);
  }
}

// A family names at most ten parameters (A to K without E): an eleventh
// parameter line is refused with a message, not dropped.
TEST(ParametriBC3, AnEleventhParameterIsRefused) {
  std::string parametri;
  for (int i = 0; i < 11; ++i) parametri += "\\P" + std::to_string(i) + "\\x\\y\\";
  DatabaseBC3 db = Elabora("~C|ONCEP1$|u|x|\r\n~P|ONCEP1$|" + parametri + "\r\nMO001:%A\r\n|\r\n~C|MO001|h|O|20|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("ONCEP1$");
  const std::string messaggio = "Il parametro \"P10\" \xE8 l'undicesimo: una famiglia ne pu\xF2 avere al massimo 10.";
  EXPECT_EQ(in.Parametri().Errore, messaggio);
  EXPECT_TRUE(in.Radici().empty());
  EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, messaggio);
}

namespace {

// A family of six parameters (A, B, C, D, F, G) of 26 options each, with
// these lines after the parameters: 26^6 combinations, more than any search
// that tries them one by one could go through.
std::string FamigliaDiSei(const std::string& dopo) {
  std::string p;
  for (char X : std::string("ABCDFG")) {
    p += std::string("\\Param") + X + "\\";
    for (char o = 'a'; o <= 'z'; ++o) p += std::string("op") + o + "\\";
    p += "\r\n";
  }
  return "~C|ABCDEF$|u|Familia|\r\n~P|ABCDEF$|" + p + dopo + "MAT01:1\r\n|\r\n~C|MAT01|u|Material|2|\r\n";
}

}  // namespace

// The sum of the six option numbers is 156 only for "zzzzzz": the one
// admitted combination of the first family, none of the second's.
TEST(ParametriBC3, ChosenOptionsAreTriedBeforeAnySearch) {
  DatabaseBC3 db = Elabora(FamigliaDiSei("%E=((%A+%B+%C+%D+%F+%G)<>156)\r\n"));
  InterpreteBC3 in(db);
  in.CaricaFamiglia("ABCDEF$");
  ASSERT_EQ(in.Parametri().Numero(), 6);
  struct Caso {
    const char* lettere;
    bool ammessa;
  } casi[] = {{"zzzzzz", true}, {"zzzzzy", false}, {"aaaaaa", false}, {"zzzzz", false}, {"zzzzz{", false}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.lettere);
    const size_t prima = in.CombinazioniProvate();
    EXPECT_EQ(in.SelezionaCombinazione(c.lettere), c.ammessa);
    // One test of the condition at most, whatever the family's size.
    EXPECT_LE(in.CombinazioniProvate() - prima, 1u);
  }
  ASSERT_TRUE(in.SelezionaCombinazione("zzzzzz"));
  EXPECT_EQ(in.LettereSelezione(), "zzzzzz");
  EXPECT_EQ(in.SelezioneParametri(), "opz|opz|opz|opz|opz|opz");
  const VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Codice, "ABCDEFzzzzzz");
  EXPECT_TRUE(v.Analisi.Completa()) << v.Analisi.Errore;
  EXPECT_EQ(v.Prezzo, "2.00");
}

TEST(ParametriBC3, TheSearchOverManyCombinationsIsBounded) {
  struct Caso {
    const char* righe;
    const char* selezione;  // the first admitted combination; empty when none is
    bool errore;            // the search passes its limit
  } casi[] = {
      // The free parameters' ranges settle each choice: the search goes straight to the answer.
      {"%E=((%A+%B+%C+%D+%F+%G)<>156)\r\n", "zzzzzz", false},
      {"%E=((%A+%B+%C+%D+%F+%G)<>157)\r\n", "", false},
      {"%E=(%A<>%B)@(%B<>%C)@(%C<>%D)@(%D<>%F)@(%F<>%G)\r\n", "aaaaaa", false},
      {"%E=(%G<14)@(%A>%B)\r\n", "aaaaan", false},
      // A variable hides the parameters from the ranges: one by one, up to the limit.
      {"%S=%A+%B+%C+%D+%F+%G\r\n%E=((%S)<>156)\r\n", "", true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.righe);
    DatabaseBC3 db = Elabora(FamigliaDiSei(c.righe));
    InterpreteBC3 in(db);
    in.CostruisciAlberoParametri("ABCDEF$");
    EXPECT_EQ(in.LettereSelezione(), c.selezione);
    EXPECT_LE(in.CombinazioniProvate(), InterpreteBC3::kProveMassime + 1);
    if (c.errore) {
      EXPECT_TRUE(in.Radici().empty());
      EXPECT_EQ(in.Parametri().Errore, "La ricerca di una combinazione ammessa della famiglia \"ABCDEF$\" supera " +
                                           std::to_string(InterpreteBC3::kProveMassime) +
                                           " prove della condizione di esclusione: la ricerca \xE8 interrotta.");
      EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, in.Parametri().Errore);
    } else {
      EXPECT_EQ(in.Parametri().Errore, "");
      EXPECT_LT(in.CombinazioniProvate(), 2000u);
    }
  }
}

// The window's stop reaches a search under way: it ends as a stopped
// operation, with no tree left half built.
TEST(ParametriBC3, AStoppedSearchEndsAsStopped) {
  DatabaseBC3 db = Elabora(FamigliaDiSei("%S=%A+%B+%C+%D+%F+%G\r\n%E=((%S)<>156)\r\n"));
  InterpreteBC3 in(db);
  std::atomic<bool> stop{false};
  int attese = 0;
  in.ImpostaInterrompi(&stop);
  in.ImpostaAttesa([&] {
    if (++attese == 3) stop = true;  // the user stops while the search waits
  });
  EXPECT_THROW(in.CostruisciAlberoParametri("ABCDEF$"), OperazioneAnnullata);
  EXPECT_EQ(attese, 3);
  EXPECT_LT(in.CombinazioniProvate(), 64u * 4);
  EXPECT_TRUE(in.Radici().empty());
  EXPECT_EQ(in.Selezionato(), nullptr);
}

// Substitution texts: "%%" is a "%" of its own; a parameter's "%A" is its
// option's letter, or the character an option written "!p ..." names, which
// also builds the item's code and is no part of the option's text.
TEST(TestiBC3, PercentSignsAndOptionCharactersInTexts) {
  struct Caso {
    const char* famiglia;
    const char* lettere;
    const char* codice;
    const char* riassunto;
    const char* testo;
  } casi[] = {
      {"~P|TXTB01$|\\ALTO\\bajo\\alto\\\r\n"
       "\\RESUMEN\\Cal al 10%%Ca y $A\\\r\n"
       "\\TEXTO\\Literal 10%%A y valor %A fin\\\r\n",
       "b", "TXTB01b", "Cal al 10%Ca y alto", "Literal 10%A y valor b fin"},
      {"~P|TXTA01$|\\ALTO\\bajo\\alto\\\r\n"
       "\\RESUMEN\\Mortero al 10%% de cal\\\r\n",
       "a", "TXTA01a", "Mortero al 10% de cal", "Mortero al 10% de cal"},
      {"~P|HORMIG$|\\CONSISTENCIA\\!p pl\xE1stica\\!f fluida\\\\RESISTENCIA\\ !2 H-125 \\ !5 H-150 \\\r\n"
       "\\RESUMEN\\M3 Hormig\xF3n $B $A\\\r\n"
       "\\TEXTO\\Tipo %A%B\\\r\n",
       "ab", "HORMIGp5", "M3 Hormig\xF3n H-150 pl\xE1stica", "Tipo p5"},
      // Only the options that carry "!" change: the others keep their letter.
      {"~P|MEZCLA$|\\CLASE\\uno\\!x dos\\tres\\\r\n"
       "\\RESUMEN\\Clase $A tipo %A\\\r\n",
       "c", "MEZCLAc", "Clase tres tipo c", "Clase tres tipo c"},
  };
  for (const auto& c : casi) {
    const std::string famiglia = c.famiglia;
    const std::string codice = famiglia.substr(3, famiglia.find('|', 3) - 3);
    DatabaseBC3 db = Elabora("~C|" + codice + "|u|Familia|\r\n" + famiglia + "MO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia(codice);
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere)) << codice;
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Codice, c.codice) << codice;
    EXPECT_EQ(v.Riassunto, c.riassunto) << codice;
    EXPECT_EQ(v.Testo, c.testo) << codice;
    EXPECT_EQ(v.Prezzo, "20.00") << codice;
  }
  // The tree shows an option's text without its character.
  DatabaseBC3 db = Elabora(
      "~C|HORMIG$|m3|Hormigon|\r\n~P|HORMIG$|\\CONSISTENCIA\\!p pl\xE1stica\\!f fluida\\\r\nMO001:1\r\n|\r\n"
      "~C|MO001|h|Oficial|20|\r\n");
  InterpreteBC3 in(db);
  in.CostruisciAlberoParametri("HORMIG$");
  ASSERT_EQ(in.Radici().size(), 2u);
  EXPECT_EQ(in.Radici()[1]->Testo, "b - [CONSISTENCIA] fluida");
  EXPECT_EQ(in.Parametri().Caratteri[0], "pf");
}

// An excluded combination is told with the family's own error text when it
// sets one.
TEST(ParametriBC3, TheFamilysErrorTextForAnExcludedCombination) {
  struct Caso {
    const char* righe;
    const char* atteso;
  } casi[] = {
      {"$E=\"La clase tres no existe\"\r\n%E=(%A=3)\r\n", "La clase tres no existe"},
      {"%E=(%A=3)\r\n", ""},
      // Each condition follows its own text: the last condition is the one tested.
      {"$E=\"Primero\"\r\n%E=(%A=9)\r\n$E = \"Segundo\"\r\n%E=(%A=3)\r\n", "Segundo"},
      {"$E=\"Sin la clase \"+$A\r\n%E=(%A=3)\r\n", "Sin la clase tres"},
  };
  for (const auto& c : casi) {
    DatabaseBC3 db = Elabora(std::string("~C|CONDIC$|u|Familia|\r\n~P|CONDIC$|\\CLASE\\uno\\dos\\tres\\\r\n") + c.righe +
                             "MO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("CONDIC$");
    EXPECT_FALSE(in.SelezionaCombinazione("c")) << c.righe;
    EXPECT_EQ(in.TestoEsclusione("c"), c.atteso) << c.righe;
    EXPECT_TRUE(in.SelezionaCombinazione("a")) << c.righe;
  }
}

// Several exclusion conditions are evaluated one after the other: the first
// that holds excludes the combination, and the error text shown is the one
// written before that condition. The tree offers only what passes them all.
TEST(ParametriBC3, EveryExclusionConditionIsTestedInTurn) {
  const std::string condizioni =
      "$E=\"Sin la clase tres\"\r\n%E=(%A=3)\r\n"
      "$E=\"Uno y dos no van juntos\"\r\n%E=(%A=1)&(%B=2)\r\n"
      "$E=\"Nunca\"\r\n%E=(%A=3)&(%B=1)\r\n";
  for (const std::string& variabile :
       {std::string(), std::string("%S=%A*10+%B\r\n"), std::string("%S=ABS(-%A*10-%B)\r\n")}) {
    // The same conditions written over a variable, also one whose formula
    // calls a function: no range search then.
    std::string righe = condizioni;
    if (!variabile.empty()) {
      righe = "$E=\"Sin la clase tres\"\r\n%E=(%S>30)\r\n"
              "$E=\"Uno y dos no van juntos\"\r\n%E=(%S=12)\r\n"
              "$E=\"Nunca\"\r\n%E=(%S=31)\r\n";
    }
    SCOPED_TRACE(righe);
    DatabaseBC3 db = Elabora("~C|CONDIC$|u|Familia|\r\n~P|CONDIC$|\\CLASE\\uno\\dos\\tres\\\r\n\\TIPO\\x\\y\\\r\n" +
                             variabile + righe + "MO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("CONDIC$");
    struct Caso {
      const char* lettere;
      const char* testo;  // empty: admitted
    } casi[] = {
        {"aa", ""}, {"ab", "Uno y dos no van juntos"}, {"ba", ""}, {"bb", ""},
        // Both the first and the last condition hold: the first one speaks.
        {"ca", "Sin la clase tres"}, {"cb", "Sin la clase tres"},
    };
    for (const auto& c : casi) {
      EXPECT_EQ(in.SelezionaCombinazione(c.lettere), *c.testo == 0) << c.lettere;
      EXPECT_EQ(in.TestoEsclusione(c.lettere), c.testo) << c.lettere;
    }
    in.CostruisciAlberoParametri("CONDIC$");
    ASSERT_EQ(in.Radici().size(), 2u);  // no option c of CLASE
    EXPECT_EQ(in.Radici()[0]->Figli.size(), 1u);  // under a, only x
    EXPECT_EQ(in.LettereSelezione(), "aa");
  }
}

// A condition of exclusion that cannot be computed for a combination says
// nothing of it: choosing that combination, adding the options below it or
// searching through it is an error naming the statement, never the
// combination let through and priced. The others are chosen as before.
TEST(ParametriBC3, AConditionThatCannotBeComputedIsAnError) {
  struct Caso {
    const char* righe;
    const char* fallisce;               // the combination whose test fails
    std::vector<std::string> parole;    // the error names these
    const char* ammessa;                // a combination admitted, or ""
  } casi[] = {
      {"%E=ATOF(\"abc\")=1", "a", {"%E=ATOF(\"abc\")=1", "ATOF(\"abc\")"}, ""},
      // 1/0 for the first option; 1 > 0.7 excludes the second, 0.5 admits the third.
      {"%E=1/(%A-1)>0.7", "a", {"%E=1/(%A-1)>0.7", "\"a\"", "\"1/(1-1)>0.7\""}, "c"},
      // The first option is excluded, the second admitted, the third names no element.
      {"%T(2)=1,2\r\n%E=%T(%A)=1", "c", {"%E=%T(%A)=1", "(3)", "%T"}, "b"},
      // A variable that no line defines.
      {"%E=%Z>1", "a", {"%E=%Z>1"}, ""},
      // A variable whose formula cannot be computed for an option (the root
      // of -1 for the second): never read as 0, which would admit it.
      {"%S=SQRT(1-%A)+5\r\n%E=(%S>9)", "b", {"%E=(%S>9)", "SQRT(-1)"}, "a"},
      // An option's text computed with: "uno" is no number.
      {"%E=$A*1", "a", {"%E=$A*1", "\"uno\""}, ""},
      // A parenthesis left open; one whose line ends in "=" takes the next
      // line into itself.
      {"%E=(%A=1", "a", {"%E=(%A=1", "parentesi"}, ""},
      {"%E=(%A=\r\nMAT01:1", "a", {"%E=(%A=", "parentesi"}, ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.righe);
    DatabaseBC3 db = Elabora(std::string("~C|EXCL01$|u|Familia|\r\n~P|EXCL01$|\\CLASE\\uno\\dos\\tres\\\r\n"
                                         "$E=\"excluida\"\r\n") +
                             c.righe + "\r\nMO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Material|3|\r\n");
    auto nomina = [&](const std::string& errore) {
      for (const std::string& p : c.parole) EXPECT_NE(errore.find(p), std::string::npos) << p << ": " << errore;
    };
    // The chosen options.
    InterpreteBC3 in(db);
    in.CaricaFamiglia("EXCL01$");
    EXPECT_FALSE(in.SelezionaCombinazione(c.fallisce));
    nomina(in.Parametri().Errore);
    EXPECT_EQ(in.MostraVoceParametrica().Analisi.Errore, in.Parametri().Errore);
    EXPECT_THROW(in.TestoEsclusione(c.fallisce), TarivoxError);
    // The tree, which tests every option of its first level.
    InterpreteBC3 albero(db);
    albero.CostruisciAlberoParametri("EXCL01$");
    EXPECT_TRUE(albero.Radici().empty());
    EXPECT_EQ(albero.Selezionato(), nullptr);
    nomina(albero.Parametri().Errore);
    const VoceParametrica v = albero.MostraVoceParametrica();
    EXPECT_FALSE(v.Analisi.Completa());
    EXPECT_EQ(v.Prezzo, "");
    // A combination whose test gives a number is chosen and priced.
    if (*c.ammessa) {
      InterpreteBC3 scelta(db);
      scelta.CaricaFamiglia("EXCL01$");
      ASSERT_TRUE(scelta.SelezionaCombinazione(c.ammessa)) << scelta.Parametri().Errore;
      EXPECT_EQ(scelta.MostraVoceParametrica().Prezzo, "20.00");
    }
  }
}

// The options below a node are added when it is chosen: one whose test
// fails leaves that node without options and the family's error, while the
// options found before stay in the tree.
TEST(ParametriBC3, OptionsBelowANodeWhoseConditionCannotBeComputed) {
  DatabaseBC3 db = Elabora(
      "~C|EXCL02$|u|Familia|\r\n~P|EXCL02$|\\CLASE\\uno\\dos\\\r\n\\TIPO\\x\\y\\z\\\r\n"
      "%T(4)=0,0,0,0\r\n%E=%T(%A+%B)=1\r\nMO001:%A\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
  InterpreteBC3 in(db);
  // Under "uno" every option of B names an element; under "dos", B = z
  // names the fifth, but the search stops at x, which is admitted.
  in.CostruisciAlberoParametri("EXCL02$");
  ASSERT_EQ(in.Parametri().Errore, "");
  ASSERT_EQ(in.Radici().size(), 2u);
  EXPECT_EQ(in.LettereSelezione(), "aa");
  NodoParametro* dos = in.Radici()[1].get();
  in.Seleziona(dos);
  EXPECT_TRUE(dos->Figli.empty());
  EXPECT_NE(in.Parametri().Errore.find("%E=%T(%A+%B)=1"), std::string::npos) << in.Parametri().Errore;
  EXPECT_NE(in.Parametri().Errore.find("(5)"), std::string::npos) << in.Parametri().Errore;
  EXPECT_EQ(in.Radici().size(), 2u);
  EXPECT_FALSE(in.SelezionaLettere("ba"));
}

// A condition may compare texts: an option's text ("$A") or a text
// variable with a quoted text, as the standard's own example does
// ("1523*($I=$A & $J=$B)").
TEST(ParametriBC3, AConditionComparesTexts) {
  struct Caso {
    const char* condizione;
    const char* escluse;  // the excluded combinations, " "-separated
  } casi[] = {
      {"%E=($A=\"dos\")", "ba bb"},
      {"%E=($A=\"dos\"&$B=\"y\")", "bb"},
      {"%E=($A<>\"dos\")", "aa ab"},
      {"$I=\"uno\"\r\n%E=($I=$A)@(%B=2)", "aa ab bb"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.condizione);
    DatabaseBC3 db = Elabora(std::string("~C|TCMP01$|u|Familia|\r\n~P|TCMP01$|\\CLASE\\uno\\dos\\\r\n\\TIPO\\x\\y\\\r\n"
                                         "$E=\"excluida\"\r\n") +
                             c.condizione + "\r\nMO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("TCMP01$");
    for (const char* l : {"aa", "ab", "ba", "bb"}) {
      const bool esclusa = std::string(c.escluse).find(l) != std::string::npos;
      EXPECT_EQ(in.SelezionaCombinazione(l), !esclusa) << l;
      EXPECT_EQ(in.TestoEsclusione(l), esclusa ? "excluida" : "") << l;
    }
  }
}

// A text assignment's condition may compare texts, the option's among
// them, whatever the option's text holds: the part whose condition holds is
// kept ("Muro alto" for "h=10", never a summary cut to "Muro ").
TEST(TestiBC3, ATextsConditionComparesTexts) {
  struct Caso {
    const char* righe;
    const char* lettera;
    const char* riassunto;
  } casi[] = {
      {"$T=\"alto\"*($A=\"h=10\")+\"bajo\"*($A<>\"h=10\")", "a", "Muro bajo"},
      {"$T=\"alto\"*($A=\"h=10\")+\"bajo\"*($A<>\"h=10\")", "b", "Muro alto"},
      {"$T=\"alto\"*($A=\"dos\")+\"bajo\"*($A<>\"dos\")", "c", "Muro alto"},
      // A text variable, and a comparison beside an option number.
      {"$Y=\"a-b\"\r\n$T=\"igual\"*($A=$Y)", "a", "Muro igual"},
      {"$Y=\"a-b\"\r\n$T=\"igual\"*($A=$Y&%A=1)+\"otro\"*($A<>$Y)", "b", "Muro otro"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.righe) + " " + c.lettera);
    DatabaseBC3 db = Elabora(std::string("~C|TXTC01$|u|Familia|\r\n~P|TXTC01$|\\CLASE\\a-b\\h=10\\dos\\\r\n") +
                             c.righe + "\r\n\\RESUMEN\\Muro $T\\\r\nMO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("TXTC01$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettera)) << in.Parametri().Errore;
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Riassunto, c.riassunto);
  }
}

// A quoted text holding a comparison ("x<>y", "a=b") is a constant text: in
// an assignment, in a condition and in a quantity it is compared whole,
// never evaluated.
TEST(TestiBC3, QuotedTextsHoldingComparisonsAreTexts) {
  DatabaseBC3 db = Elabora(
      "~C|QUOT05$|u|Familia|\r\n~P|QUOT05$|\\CLASE\\uno\\dos\\\r\n"
      "$P=\"x<>y\"\r\n$Q=\"x=y\"\r\n$R=\"x<y\"\r\n$S=\"x>=y\"\r\n$T=\"a&b\"\r\n"
      "\\RESUMEN\\P $P Q $Q R $R S $S T $T\\\r\nMO001:1\r\n|\r\n"
      "~C|QUOT06$|u|Familia|\r\n~P|QUOT06$|\\CLASE\\a=b\\cd\\\r\n$E=\"excluida a=b\"\r\n%E=($A=\"a=b\")\r\n"
      "MO001:1\r\n|\r\n"
      "~C|QUOT04$|u|Familia|\r\n~P|QUOT04$|\\CLASE\\uno\\dos\\\r\n$Y=\"x<>y\"\r\n$Z=\"x+y\"\r\n"
      "MO001:1\r\nMAT01:($Y=\"x<>y\")+2*($Z=\"x+y\")+4*($Y<>$Z)\r\n|\r\n"
      "~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Material|3|\r\n");
  InterpreteBC3 in(db);
  in.CaricaFamiglia("QUOT05$");
  ASSERT_TRUE(in.SelezionaCombinazione("a"));
  EXPECT_EQ(in.MostraVoceParametrica().Riassunto, "P x<>y Q x=y R x<y S x>=y T a&b");
  in.CaricaFamiglia("QUOT06$");
  EXPECT_FALSE(in.SelezionaCombinazione("a"));
  EXPECT_EQ(in.TestoEsclusione("a"), "excluida a=b");
  EXPECT_TRUE(in.SelezionaCombinazione("b"));
  in.CaricaFamiglia("QUOT04$");
  ASSERT_TRUE(in.SelezionaCombinazione("a"));
  const VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Analisi.Errore, "");
  EXPECT_EQ(v.Prezzo, "41.00");  // 20 + (1 + 2 + 4) x 3
}

// In a substitution text a numeric variable of the family's own stands for
// the letter of its value (1 is "a" ... 26 is "z"), as a parameter does;
// inside an expression it keeps its number. Row codes alike.
TEST(TestiBC3, NumericVariablesInTextsAreTheLettersOfTheirValues) {
  DatabaseBC3 db = Elabora(
      "~C|VART01$|u|Familia|\r\n~P|VART01$|\\CLASE\\uno\\dos\\\r\n"
      "%Y=5\r\n%Z=%A+1\r\n%W(2)=3,4\r\n%T=%A*10\r\n$Y=\"texto \"+\"extra\"*(%A=b)\r\n"
      "\\RESUMEN\\Y %Y Z %Z W %W(%A) codigo MO%Y\\\r\n"
      "\\TEXTO\\Valor $Y con %T\\\r\n"
      "MO%Y:%Z\r\n|\r\n"
      "~C|MOe|h|Oficial|20|\r\n");
  InterpreteBC3 in(db);
  in.CaricaFamiglia("VART01$");
  ASSERT_TRUE(in.SelezionaCombinazione("b"));
  const VoceParametrica v = in.MostraVoceParametrica();
  EXPECT_EQ(v.Riassunto, "Y e Z c W d codigo MOe");
  EXPECT_EQ(v.Testo, "Valor texto extra con t");
  EXPECT_EQ(v.Analisi.Errore, "");
  EXPECT_EQ(v.Prezzo, "60.00");  // MOe x 3
}

// A numeric variable whose value is no whole number from 1 to 26 has no
// letter: in a text or in a row's code it is an error naming the
// statement, never its digits nor the letter of its value rounded.
TEST(TestiBC3, ANumericVariableWithNoLetterIsAnError) {
  const struct {
    const char* descrizione;
    const char* lettere;
    const char* riassunto;            // admitted: the summary and the price
    const char* prezzo;
    std::vector<std::string> parole;  // else the error names these
  } casi[] = {
      {"%Z=%A/2+0.5\r\n\\RESUMEN\\Z %Z\\\r\nMO00%Z:1\r\n", "a", "Z a", "20.00", {}},
      {"%Z=%A+1\r\n\\RESUMEN\\Z %Z\\\r\nMO00%Z:1\r\n", "a", "Z b", "30.00", {}},
      {"%Z=%A/2+0.5\r\nMO00%Z:1\r\n", "b", nullptr, nullptr, {"MO00%Z:1", "1.5"}},
      {"%Z=26+%A\r\nMO00%Z:1\r\n", "a", nullptr, nullptr, {"MO00%Z:1", "27"}},
      {"%Z=%A-1\r\nMO00%Z:1\r\n", "a", nullptr, nullptr, {"MO00%Z:1", "0"}},
      {"%Z=2.5\r\n\\RESUMEN\\Z %Z\\\r\nMO001:1\r\n", "a", nullptr, nullptr, {"\\RESUMEN\\Z %Z\\", "2.5"}},
      {"%Y=26+%A\r\n\\RESUMEN\\Y %Y\\\r\nMO001:1\r\n", "a", nullptr, nullptr, {"\\RESUMEN\\Y %Y\\", "27"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.descrizione) + c.lettere);
    DatabaseBC3 db = Elabora(std::string("~C|NUMT03$|u|Familia|\r\n~P|NUMT03$|\\CLASE\\uno\\dos\\\r\n") +
                             c.descrizione + "|\r\n~C|MO001|h|Oficial|20|\r\n~C|MO00a|h|Oficial a|20|\r\n"
                             "~C|MO00b|h|Oficial b|30|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("NUMT03$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const VoceParametrica v = in.MostraVoceParametrica();
    if (c.riassunto) {
      EXPECT_EQ(v.Analisi.Errore, "");
      EXPECT_EQ(v.Riassunto, c.riassunto);
      EXPECT_EQ(v.Prezzo, c.prezzo);
      continue;
    }
    EXPECT_FALSE(v.Analisi.Completa()) << v.Riassunto << " " << v.Prezzo;
    for (const auto& p : c.parole) EXPECT_NE(v.Analisi.Errore.find(p), std::string::npos) << p << ": " << v.Analisi.Errore;
  }
}

// "$" or "%" followed by a capital letter is a variable: in a text, one
// that the family neither defines nor has as a parameter is an error naming
// the statement and the name, never left in the text as written.
TEST(TestiBC3, AnUndefinedVariableInATextIsAnError) {
  const struct {
    const char* descrizione;
    const char* riassunto;            // admitted: the summary
    std::vector<std::string> parole;  // else the error names these
  } casi[] = {
      {"\\RESUMEN\\Clase $A y $B\\\r\n", nullptr, {"\\RESUMEN\\Clase $A y $B\\", "\"$B\""}},
      {"\\RESUMEN\\Valor $Y\\\r\n", nullptr, {"\\RESUMEN\\Valor $Y\\", "\"$Y\""}},
      {"\\RESUMEN\\Valor %Y\\\r\n", nullptr, {"\\RESUMEN\\Valor %Y\\", "\"%Y\""}},
      {"$Y=\"ye\"\r\n\\RESUMEN\\Clase $A, $Y, 10 % y 100%% US$\\\r\n", "Clase uno, ye, 10 % y 100% US$", {}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|SINB03$|u|Familia|\r\n~P|SINB03$|\\CLASE\\uno\\dos\\\r\n") +
                             c.descrizione + "MO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("SINB03$");
    ASSERT_TRUE(in.SelezionaCombinazione("a"));
    const VoceParametrica v = in.MostraVoceParametrica();
    if (c.riassunto) {
      EXPECT_EQ(v.Analisi.Errore, "");
      EXPECT_EQ(v.Riassunto, c.riassunto);
      continue;
    }
    EXPECT_FALSE(v.Analisi.Completa()) << v.Riassunto;
    for (const auto& p : c.parole) EXPECT_NE(v.Analisi.Errore.find(p), std::string::npos) << p << ": " << v.Analisi.Errore;
  }
}

// An index past the end of a text vector in a section is an error that
// names the section's statement, as one in a row names the row.
TEST(TestiBC3, AnIndexPastATextVectorsEndNamesTheStatement) {
  DatabaseBC3 db = Elabora(
      "~C|IDXT01$|u|Familia|\r\n~P|IDXT01$|\\CLASE\\uno\\dos\\tres\\\r\n$T(2)=\"x\",\"y\"\r\n"
      "\\RESUMEN\\Valor $T(%A)\\\r\nMO001:1\r\n|\r\n~C|MO001|h|Oficial|20|\r\n");
  InterpreteBC3 in(db);
  in.CaricaFamiglia("IDXT01$");
  ASSERT_TRUE(in.SelezionaCombinazione("b"));
  EXPECT_EQ(in.MostraVoceParametrica().Riassunto, "Valor y");
  ASSERT_TRUE(in.SelezionaCombinazione("c"));
  const VoceParametrica v = in.MostraVoceParametrica();
  for (const char* parola : {"\\RESUMEN\\Valor $T(%A)\\", "$T", "(3)"})
    EXPECT_NE(v.Analisi.Errore.find(parola), std::string::npos) << parola << ": " << v.Analisi.Errore;
  EXPECT_EQ(v.Prezzo, "");
}

// A family has one price statement at most, and one auxiliary means
// statement ("%:" or "%%:"): a second is an error naming it and the first,
// for the item and for a row naming the instance, never one of them taken.
TEST(ParametriBC3, ASecondPriceOrAuxiliaryMeansStatementIsAnError) {
  struct Caso {
    const char* descrizione;
    const char* seconda;
    const char* prima;
  } casi[] = {
      {"::10\r\n::20\r\n", "::20", "::10"},
      {"MAT01:1\r\n::10\r\nMAT01:2\r\n::%A*5\r\n", "::%A*5", "::10"},
      {"MAT01:1\r\n%:10\r\n%:20\r\n", "%:20", "%:10"},
      {"%%:0.1\r\nMAT01:1\r\n%:10\r\n", "%:10", "%%:0.1"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MAT01|u|Ladrillo|10|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|\\TIPO\\uno\\dos\\\r\n") +
                             c.descrizione + "|\r\n~C|Z|u|Usa|\r\n~D|Z|FAMa\\1\\1\\|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    ASSERT_TRUE(in.SelezionaCombinazione("a"));
    const VoceParametrica v = in.MostraVoceParametrica();
    const AnalisiBC3 a = in.CaricaRighiAnalisi("Z", RigheConcetto(db, *db.CercaCodice("Z")));
    for (const std::string& errore : {v.Analisi.Errore, a.Errore})
      for (const std::string& parola : {std::string("\"") + c.seconda + "\"", std::string("\"") + c.prima + "\""})
        EXPECT_NE(errore.find(parola), std::string::npos) << parola << ": " << errore;
  }
}

// Every parameter statement of a description is a parameter, in the order
// written, wherever a comment, summary or text section stands among them;
// and a statement written on the description's own line after the
// parameter is read as any other. A section is a statement whose first
// label is the section's, in any case: an option named like one ("\\SECCION\\C\\R\\")
// is an option, and the item's summary and text (also as the description
// of a row naming the instance) stay the family's own or its section's.
TEST(ParametriBC3, ParametersAreReadWhereverTheyStand) {
  struct Caso {
    const char* descrizione;
    const char* lettere;
    int parametri;
    const char* prezzo;
    const char* riassunto;
    const char* testo = nullptr;  // the summary where not given
  } casi[] = {
      // 2 x 3 + 20 each, but the last: 4 x 3 + 20; 2 x 3.
      {"\\COMENTARIO\\Elija el tipo\\\r\n\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\nMO001:1\r\n", "b", 1, "26.00", "Fam"},
      {"\\C\\Elija\\\r\n\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\nMO001:1\r\n", "b", 1, "26.00", "Fam"},
      {"\\RESUMEN\\Resumen $A\\\r\n\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\nMO001:1\r\n", "b", 1, "26.00", "Resumen dos"},
      {"\\TIPO\\uno\\dos\\\r\n\\C\\Comentario\\\r\n\\ANCHO\\uno\\dos\\\r\nMAT01:%A+%B\r\nMO001:1\r\n", "bb", 2, "32.00",
       "Fam"},
      {"\\T1\\uno\\dos\\MAT01:%A", "b", 1, "6.00", "Fam"},
      {"\\SECCION\\C\\R\\\r\nMAT01:%A\r\n\\RESUMEN\\Seccion $A\\\r\n", "a", 1, "3.00", "Seccion C"},
      {"\\PERFIL\\L\\T\\U\\\r\nMAT01:%A\r\n\\RESUMEN\\Perfil $A\\\r\n", "b", 1, "6.00", "Perfil T"},
      {"\\TIPO\\uno\\dos\\RESUMEN\\R $A\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "Fam"},
      {"\\TIPO\\uno\\dos\\R\\x\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "Fam"},
      {"\\TIPO\\uno\\dos\\TEXTO\\x\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "Fam"},
      {"\\TIPO\\uno\\dos\\T\\x\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "Fam"},
      {"\\TIPO\\RESUMEN\\uno\\dos\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "Fam"},
      {"\\TIPO\\uno\\RESUMEN\\\\ANCHO\\x\\y\\\r\nMAT01:%A+%B\r\n", "bb", 2, "12.00", "Fam"},
      {"\\TIPO\\uno\\dos\\\r\n\\TEXTO\\Largo $A\\\r\n\\ANCHO\\x\\R\\\r\nMAT01:%A+%B\r\n", "bb", 2,
       "12.00", "Largo dos"},
      {"\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\Corto $A\\\r\n\\TEXTO\\Largo $A\\\r\n\\ANCHO\\T\\R\\\r\nMAT01:%A+%B\r\n",
       "bb", 2, "12.00", "Corto dos", "Largo dos"},
      // A parameter after a row or an assignment: 2 x 3 + 2 x 20; 2 x 3.
      {"\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n\\ANCHO\\x\\y\\\r\nMO001:%B\r\n", "bb", 2, "46.00", "Fam"},
      {"MAT01:%A\r\n\\TIPO\\uno\\dos\\\r\n", "b", 1, "6.00", "Fam"},
      {"$N=\"n\"\r\n\\TIPO\\uno\\dos\\\r\nMAT01:%A\r\n\\RESUMEN\\R $N $A\\\r\n", "b", 1, "6.00", "R n dos"},
      // A section's label in any case.
      {"\\TIPO\\uno\\dos\\\r\n\\resumen\\R $A\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "R dos"},
      {"\\TIPO\\uno\\dos\\\r\n\\Texto\\T $A\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "T dos"},
      {"\\TIPO\\uno\\dos\\\r\n\\r\\Corto $A\\\r\n\\t\\Largo $A\\\r\nMAT01:%A\r\n", "b", 1, "6.00", "Corto dos",
       "Largo dos"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.descrizione);
    DatabaseBC3 db = Elabora(std::string("~C|MO001|h|Oficial|20|\r\n~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") +
                             c.descrizione + "|\r\n~C|Z|u|Usa|\r\n~D|Z|FAM" + c.lettere + "\\1\\1\\|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    EXPECT_EQ(in.Parametri().Numero(), c.parametri);
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const VoceParametrica v = in.MostraVoceParametrica();
    const char* testo = c.testo ? c.testo : c.riassunto;
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Prezzo, c.prezzo);
    EXPECT_EQ(v.Riassunto, c.riassunto);
    EXPECT_EQ(v.Testo, testo);
    const AnalisiBC3 a = in.CaricaRighiAnalisi("Z", RigheConcetto(db, *db.CercaCodice("Z")));
    ASSERT_EQ(a.Righe.size(), 1u);
    EXPECT_EQ(a.Righe[0].Descrizione, testo);
  }
}

// A family's own summary and text records hold variables as its sections
// do (the standard's own example, "Hormigon $B $A"): the item of a
// combination, and an instance named by a row, show them expanded.
TEST(TestiBC3, TheFamilysSummaryAndTextRecordsTakeTheOptions) {
  DatabaseBC3 db = Elabora(
      "~C|MAT01|u|Ladrillo|3|\r\n"
      "~C|PBPO.2$|M3|Hormig\xF3n $B $A|\r\n"
      "~P|PBPO.2$|\\ CONSISTENCIA \\ !p pl\xE1stica \\ !f fluida \\ !b blanda \\\r\n"
      "\\ RESISTENCIA \\ !2 H-125 \\ !5 H-150 \\ !7 H-175 \\ !0 H-200 \\\r\nMAT01:%A+%B\r\n|\r\n"
      "~C|PBPO.4$|M3|Hormig\xF3n $B $A|\r\n~T|PBPO.4$|Hormig\xF3n de resistencia $B y consistencia $A.|\r\n"
      "~P|PBPO.4$|\\ CONSISTENCIA \\ pl\xE1stica \\ fluida \\ blanda \\\r\n"
      "\\ RESISTENCIA \\ H-125 \\ H-150 \\ H-175 \\ H-200 \\\r\nMAT01:%A+%B\r\n|\r\n"
      // A summary and a text over several lines keep their lines.
      "~C|PBPO.5$|M3|Hormig\xF3n $B\r\n$A|\r\n~T|PBPO.5$|Hormig\xF3n de resistencia $B\r\ny consistencia\r\n$A.|\r\n"
      "~P|PBPO.5$|\\ CONSISTENCIA \\ pl\xE1stica \\ fluida \\ blanda \\\r\n"
      "\\ RESISTENCIA \\ H-125 \\ H-150 \\ H-175 \\ H-200 \\\r\nMAT01:%A+%B\r\n|\r\n"
      "~C|Z1|u|Usa|\r\n~D|Z1|PBPO.2p2\\\\1\\PBPO.4bc\\\\1\\|\r\n");
  struct Caso {
    const char* famiglia;
    const char* lettere;
    const char* riassunto;
    const char* testo;
  } casi[] = {
      {"PBPO.2$", "aa", "Hormig\xF3n H-125 pl\xE1stica", "Hormig\xF3n H-125 pl\xE1stica"},
      {"PBPO.4$", "bc", "Hormig\xF3n H-175 fluida", "Hormig\xF3n de resistencia H-175 y consistencia fluida."},
      {"PBPO.5$", "bc", "Hormig\xF3n H-175\r\nfluida", "Hormig\xF3n de resistencia H-175\r\ny consistencia\r\nfluida."},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.famiglia);
    InterpreteBC3 in(db);
    in.CaricaFamiglia(c.famiglia);
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Riassunto, c.riassunto);
    EXPECT_EQ(v.Testo, c.testo);
  }
  // The same instances as rows: 2 x 3 and (2 + 3) x 3.
  InterpreteBC3 in(db);
  const AnalisiBC3 a = in.CaricaRighiAnalisi("Z1", RigheConcetto(db, *db.CercaCodice("Z1")));
  EXPECT_EQ(a.Errore, "");
  EXPECT_EQ(a.Prezzo, "21.00");
  ASSERT_EQ(a.Righe.size(), 2u);
  EXPECT_EQ(a.Righe[0].Descrizione, "Hormig\xF3n H-125 pl\xE1stica");
  EXPECT_EQ(a.Righe[1].Descrizione, "Hormig\xF3n de resistencia H-175 y consistencia fluida.");
}

// An option's text is put in a text as written, once: its quotes (inch
// marks), its blanks, and a "$B" or "%B" it holds stay; a quote written in
// a section that is no expression of quoted texts stays too, also where
// the section begins with it.
TEST(TestiBC3, OptionAndSectionTextsKeepWhatTheyHold) {
  struct Caso {
    const char* descrizione;
    const char* lettere;
    const char* riassunto;
  } casi[] = {
      {"\\RELACION\\a \"b\" c\\uno  dos\\\r\n\\RESUMEN\\Mezcla $A fin\\\r\n", "a", "Mezcla a \"b\" c fin"},
      {"\\RELACION\\a \"b\" c\\uno  dos\\\r\n\\RESUMEN\\Mezcla $A fin\\\r\n", "b", "Mezcla uno  dos fin"},
      {"\\DIAMETRO\\1/2\"\\3/4\"\\1\"\\\r\n\\RESUMEN\\Tubo de $A de acero\\\r\n", "a", "Tubo de 1/2\" de acero"},
      {"\\DIAMETRO\\1/2\"\\3/4\"\\1\"\\\r\n\\RESUMEN\\Tubo de $A de acero\\\r\n", "c", "Tubo de 1\" de acero"},
      {"\\DIAMETRO\\1/2\"\\3/4\"\\\r\n\\RESUMEN\\\"Tubo de \"+$A+\" de acero\"\\\r\n", "b", "Tubo de 3/4\" de acero"},
      {"\\DIAMETRO\\1/2\"\\3/4\"\\\r\n$T=\"Tubo de \"+$A+\" de acero\"\r\n\\RESUMEN\\$T\\\r\n", "b",
       "Tubo de 3/4\" de acero"},
      {"\\DIAMETRO\\medio\\tres cuartos\\\r\n\\RESUMEN\\Tubo de 1/2\" $A\\\r\n", "b", "Tubo de 1/2\" tres cuartos"},
      {"\\RELACION\\uno\\\r\n\\RESUMEN\\Al 50% mas \"cita\"  dos blancos\\\r\n", "a", "Al 50% mas \"cita\"  dos blancos"},
      {"\\TIPO\\con $B dentro\\otro\\\r\n\\ANCHO\\ancho1\\ancho2\\\r\n\\RESUMEN\\Texto $A fin\\\r\n", "ab",
       "Texto con $B dentro fin"},
      {"\\TIPO\\con %B dentro\\otro\\\r\n\\ANCHO\\ancho1\\ancho2\\\r\n\\RESUMEN\\Texto $A fin\\\r\n", "ab",
       "Texto con %B dentro fin"},
      // A text that begins with a quoted word is a text as written, over
      // one line or several; a whole text in quotes is one quoted text.
      {"\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\\"Cita\" $A\\\r\n", "b", "\"Cita\" dos"},
      {"\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\\"Cita $A\r\nsigue\" y\r\n\"otra\\\r\n", "b", "\"Cita dos\nsigue\" y\n\"otra"},
      {"\\TIPO\\uno\\dos\\\r\n\\RESUMEN\\\"Cita $A\"\\\r\n", "b", "Cita dos"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(std::string(c.descrizione) + c.lettere);
    DatabaseBC3 db = Elabora(std::string("~C|MAT01|u|Ladrillo|3|\r\n~C|FAM$|u|Fam|\r\n~P|FAM$|") + c.descrizione +
                             "MAT01:1\r\n|\r\n");
    InterpreteBC3 in(db);
    in.CaricaFamiglia("FAM$");
    ASSERT_TRUE(in.SelezionaCombinazione(c.lettere));
    const VoceParametrica v = in.MostraVoceParametrica();
    EXPECT_EQ(v.Analisi.Errore, "");
    EXPECT_EQ(v.Riassunto, c.riassunto);
    EXPECT_EQ(v.Prezzo, "3.00");
  }
}
