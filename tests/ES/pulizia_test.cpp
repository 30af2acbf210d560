#include "ES/bc3pulizia.h"

#include <gtest/gtest.h>

#include "Platform/tarivoxerror.h"

using namespace tarivox;

namespace {
std::vector<std::string> Righe(std::initializer_list<const char*> r) { return {r.begin(), r.end()}; }
}  // namespace

TEST(PuliziaBC3, CommentRuleOfParametricLines) {
  struct Caso {
    const char* riga;
    const char* seguente;  // null: last line
    const char* atteso;
  };
  const Caso casi[] = {
      {"%A = 1   # scelta del tipo", "x", "%A = 1"},
      {"  # solo un commento", "x", ""},
      {"~P|ABC#|", "x", "~P|ABC#|"},                    // "#" of a code, before a "|"
      {"ABC#", "|resto", "ABC#"},                       // the code goes on in the next line
      {"ABC#", "resto", "ABC"},
      {"ABC#", nullptr, "ABC"},
      {"$T = \"n. # 3\" ", "x", "$T = \"n. # 3\""},    // inside quotes
      {"A|B # C", "x", "A|B # C"},                      // inside a field
      {"~P|A|B|#|", "x", "~P|A|B|#|"},
      {"x|##|y", "x", "x|##|y"},                        // a root code
      {"MAT#\\2", "x", "MAT#\\2"},
      {"  %B = 2  ", "x", "%B = 2"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    std::string_view seg = c.seguente ? c.seguente : "";
    EXPECT_EQ(TogliCommento(c.riga, c.seguente ? &seg : nullptr), c.atteso);
  }
}

TEST(PuliziaBC3, KeywordAndDecompositionLineTests) {
  struct Caso {
    const char* riga;
    bool chiave;
    bool scomposizione;
  };
  const Caso casi[] = {
      {"~C|A|m|", true, false},
      {"~c|A|", true, false},
      {"~Z|A|", false, false},
      {":: 12.5", true, false},
      {"%A(1,2)", true, false},
      {"% A = 1", true, false},
      {"$B = \"x\"", true, false},
      {"%AB = 1", false, false},
      {"\\COMENTARIO\\ Elija", true, false},
      {"\\ c \\ Elija", true, false},
      {"\\NOTA\\ x", false, false},
      {"texto normal", false, false},
      // Blanks count for nothing, however many; a long text before the sign is no keyword.
      {"  ~ C   |A|", true, false},
      {"\\ C O M E N T A R I O \\ x", true, false},
      {"\\COMENTARIOSOBRELAPARTIDA\\ x", false, false},
      {"\\CAP1.2_00001#\\\\1", false, false},
      {"texto con ~ y mucho texto antes | x", false, false},
      {"una f\xF3rmula larga de texto $A = 1", false, false},
      {"MAT001:2.5", false, true},
      {"MAT001 : 2*(%A+1)", false, true},
      {"MAT001:.5", false, true},
      {"MAT001:%A", false, true},
      {"MAT001:ABS(%A-2)", false, true},
      {"MAT001:round(%A,2)", false, true},
      // A function the program does not know: a row, whose quantity is
      // then an error naming it.
      {"MAT001:FOO(1)", false, true},
      {"MAT001:X", false, false},
      {"MAT001:PI", false, true},
      {"MAT001 : PI*2", false, true},
      {"MAT001:PIE", false, false},
      {"MAT001:!(%A=a)", false, true},
      {"MAT001:b", false, true},
      {"MAT001:b*2", false, true},
      {"Nota: ver plano", false, false},
      {"Nota: OK", false, false},
      {"Nota: ver (plano)", false, false},
      {"%:10", false, true},
      {"% : 10", false, true},
      // Auxiliary means per unit, as the standard writes them.
      {"%%:0.02", false, true},
      {"%% : 0.01*%A", false, true},
      {"%%%:1", false, false},
      {"$A:1", false, false},
      {"$A = 1", true, false},
      {"MAT:\"1\"", false, false},
      {"MAT:1\\", false, false},
      {"A:B:1", false, false},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMN:1", false, false},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLM:1", false, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    EXPECT_EQ(IniziaConParolaChiave(c.riga), c.chiave);
    EXPECT_EQ(IsRigoScomposizione(c.riga), c.scomposizione);
  }
}

TEST(PuliziaBC3, ParametricLinesAreCompacted) {
  struct Caso {
    const char* riga;
    const char* atteso;
  };
  const Caso casi[] = {
      {"%A = 1 + 2", "%A=1+2"},
      {"%A\t=\t1", "%A=1"},
      {"\\C\\ Elija el tipo \\", "\\C\\Elija el tipo\\"},
      {"$T = \"texto con espacios\" + 1", "$T=\"texto con espacios\"+1"},
      {"\\TEXTO\\ con \"comillas\" \\", "\\TEXTO\\con \"comillas\"\\"},
      {"~P| ABC$ | \\ A \\|", "~P|ABC$|\\A\\|"},
      // The last piece keeps its separator, so "b" and "c" stay apart.
      {"a \\ b \\ c", "a\\b\\c"},
      // After an unmatched quote the text stays as written.
      {"x = \"abc def", "x=\"abc def"},
      // Options are delimited by "\": a quote in one (an inch mark) is a
      // character of it, and every option keeps its inner blanks.
      {"\\RELACION\\ a \"b\" c \\uno  dos\\", "\\RELACION\\a \"b\" c\\uno  dos\\"},
      {"~P|TUB$|\\DIAMETRO\\1/2\" \\tres  cuartos\\", "~P|TUB$|\\DIAMETRO\\1/2\"\\tres  cuartos\\"},
      // A statement after the options keeps the blanks of its quoted text.
      {"~P|PC$|\\TIPO\\uno\\dos\\ $E = \"no  b\"", "~P|PC$|\\TIPO\\uno\\dos\\$E=\"no  b\""},
      {"\\TIPO\\uno\\dos\\ %A = 1", "\\TIPO\\uno\\dos\\%A=1"},
      {"\\T\\ \"Muro de \" $A \" cm\"", "\\T\\\"Muro de \"$A\" cm\""},
      // A last option left without its closing "\" keeps its blanks, with an
      // "=" or an inch mark in it too.
      {"\\CALIDAD\\fck = 25\\fck = 30", "\\CALIDAD\\fck = 25\\fck = 30"},
      {"\\DIAM\\Tubo de 1/2\"\\Tubo de 3/4\"", "\\DIAM\\Tubo de 1/2\"\\Tubo de 3/4\""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.riga);
    EXPECT_EQ(CompattaRigaP(c.riga), c.atteso);
  }
}

TEST(PuliziaBC3, ContinuationLinesAndComments) {
  struct Caso {
    const char* nome;
    const char* testo;
    std::vector<std::string> atteso;
  };
  const Caso casi[] = {
      {"a record split over two lines at a separator is glued",
       "~C|A|m|Uno dos\r\n|1.5|\r\n~C|B|m\r\n|Tre|2|\r\n",
       Righe({"~C|A|m|Uno dos|1.5|", "~C|B|m|Tre|2|"})},
      {"a summary over two lines keeps its break",
       "~C|A|m|Uno\r\ndos|1.5|\r\n~C|B|m|Tre|2|\r\n",
       Righe({"~C|A|m|Uno\r\ndos|1.5|", "~C|B|m|Tre|2|"})},
      {"a decomposition written over several lines is glued",
       "~D|OBRA##\n|01#\\\\1\n\\02#\\\\1\n\\|\n~C|X|\n",
       Righe({"~D|OBRA##|01#\\\\1\\02#\\\\1\\|", "~C|X|"})},
      {"the lines of a long text keep their breaks",
       "~T|A|Primera l\xEDnea\r\n  segunda: 25 mm\r\ntercera|\r\n~C|B|\r\n",
       Righe({"~T|A|Primera l\xEDnea\r\nsegunda: 25 mm\r\ntercera|", "~C|B|"})},
      {"a long text at the end of the file keeps its last line",
       "~C|A|\r\n~T|A|uno\r\ndos|",
       Righe({"~C|A|", "~T|A|uno\r\ndos|"})},
      {"\"#\" is text outside parametric records",
       "~C|A|m|Tubo # 3|1|\r\n~T|A|Ver # nota|\r\n~C|B|\r\n",
       Righe({"~C|A|m|Tubo # 3|1|", "~T|A|Ver # nota|", "~C|B|"})},
      {"blank lines disappear",
       "\r\n~C|A|\r\n   \r\n\t\r\n~C|B|\r\n",
       Righe({"~C|A|", "~C|B|"})},
      {"a summary holding \"name: 25\" is not an analysis row",
       "~C|A|m|Resistencia: 25 N\r\nmm2|1|\r\n~C|B|\r\n",
       Righe({"~C|A|m|Resistencia: 25 N\r\nmm2|1|", "~C|B|"})},
      {"parametric description: comments cut, decomposition lines marked, lines compacted",
       "~P|ABC$|\r\n%A = 1 # tipo\r\n# solo commento\r\nMAT01 : 2.5\r\nMAT02 : 2*(%A+1)\r\n"
       "MAT03:1\r\n\\C\\ Elija \\\r\n~C|X|\r\n",
       Righe({"~P|ABC$|", "%A=1", "[RIGO_ANALISI]MAT01:2.5", "[RIGO_ANALISI]MAT02:2*(%A+1)",
              "[RIGO_ANALISI]MAT03:1", "\\C\\Elija\\", "~C|X|"})},
      {"a line ending with an operator swallows the next",
       "~P|ABC$|\r\n%B = 1 +\r\n2\r\n\\C\\ x \\\r\n~C|X|\r\n",
       Righe({"~P|ABC$|", "%B=1+2", "\\C\\x\\", "~C|X|"})},
      {"records sharing a physical line are lines of their own",
       "~C|A|m|Uno|1|~C|B|m|Dos|2|~T|B|Texto|\r\n",
       Righe({"~C|A|m|Uno|1|", "~C|B|m|Dos|2|", "~T|B|Texto|"})},
      {"a lone CR ends a line, and a text keeps its breaks as CR LF",
       "~C|A|m|Uno|1|\r~T|A|uno\rdos|\r~C|B|\r",
       Righe({"~C|A|m|Uno|1|", "~T|A|uno\r\ndos|", "~C|B|"})},
      {"lines with blanks around them are glued, and the records after them stay whole",
       "~D|P\n  |A\\1\\1  \n\t\\B\\1\\1\n\\|\n~T|P|uno\ndos\n  tres|\n~C|P|m|Uno\n dos|1|\n~C|Q|\n",
       Righe({"~D|P|A\\1\\1\\B\\1\\1\\|", "~T|P|uno\r\ndos\r\ntres|", "~C|P|m|Uno\r\ndos|1|", "~C|Q|"})},
      {"empty lines inside a long text are kept, whatever the line ends",
       "~T|A|uno\r\n\r\ntres\r\n  \t\r\n\r\nseis|\r\n~T|B|uno\n\ntres\n|\n~T|C|uno\r\rtres|\r~C|D|\n",
       Righe({"~T|A|uno\r\n\r\ntres\r\n\r\n\r\nseis|", "~T|B|uno\r\n\r\ntres|", "~T|C|uno\r\n\r\ntres|", "~C|D|"})},
      {"line ends before the closing separator of a long text mean nothing",
       "~T|A|uno\r\n\r\n|\r\n~C|B|\r\n",
       Righe({"~T|A|uno|", "~C|B|"})},
      {"a \"~\" inside a text is text; one after a closed record opens the next",
       "~T|A|con ~ tilde y ~C sin cerrar\r\n~Xotra|\r\n~C|B|m|Uno|1|  ~C|C|m|Dos|2|\r\n",
       Righe({"~T|A|con ~ tilde y ~C sin cerrar", "~Xotra|", "~C|B|m|Uno|1|", "~C|C|m|Dos|2|"})},
      {"a \"~\" and no letter at the start of a line is text",
       "~T|A|uno\r\n~ dos\r\ntres|\r\n~C|B|\r\n",
       Righe({"~T|A|uno\r\n~ dos\r\ntres|", "~C|B|"})},
      {"keywords and analysis rows are text outside parametric records",
       "~C|M|u|Resumen partido\r\n:: segunda|5|\r\n~T|M|uno\r\n:: dos\r\n\\T\\ tres\r\n%C=1\r\nMAT01:2\r\nfin|\r\n~C|B|\r\n",
       Righe({"~C|M|u|Resumen partido\r\n:: segunda|5|", "~T|M|uno\r\n:: dos\r\n\\T\\ tres\r\n%C=1\r\nMAT01:2\r\nfin|", "~C|B|"})},
      {"a quote left open goes on over the next line, whose line end it keeps",
       "~P|ABC$|\\Tipo\\a\\\r\n$T = \"texto uno con una\r\n  segunda  linea\"\r\n\\TEXTO\\ $T \\\r\n~C|X|\r\n",
       Righe({"~P|ABC$|\\Tipo\\a\\", "$T=\"texto uno con una\nsegunda  linea\"", "\\TEXTO\\$T\\", "~C|X|"})},
      // A statement ends with its line unless it ends in an operator: a
      // line no rule reads stays as written, blanks and all, and never
      // takes the next one.
      {"a statement of a description ends with its line",
       "~P|ABC$|\\Tipo\\a\\\r\n%Y 3\r\nMAT01 : 1\r\nMAT01\r\n:2\r\nesto  no es nada\r\n%Z = 2 *\r\n3\r\nMAT02:1\r\n|\r\n~C|X|\r\n",
       Righe({"~P|ABC$|\\Tipo\\a\\", "%Y 3", "[RIGO_ANALISI]MAT01:1", "MAT01", "[RIGO_ANALISI]:2", "esto  no es nada",
              "%Z=2*3", "[RIGO_ANALISI]MAT02:1", "|", "~C|X|"})},
      {"continuation pieces of a parametric header are glued",
       "~P|ABC$|\\C\\ uno\r\n\\ dos \\|\r\n~C|X|\r\n",
       Righe({"~P|ABC$|\\C\\ uno\\ dos \\|", "~C|X|"})},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(PulisciTesto(c.testo), c.atteso);
  }
}

TEST(PuliziaBC3, CodePageFromBytesAndDeclaration) {
  struct Caso {
    const char* nome;
    std::string testo;
    CodificaBC3 codifica;
  };
  const Caso casi[] = {
      {"declared ANSI", "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xF3n|\r\n", CodificaBC3::Ansi},
      {"declared ansi", "~V|x|FIEBDC-3/2020|p||ansi|\r\n~C|A||Cami\xF3n|\r\n", CodificaBC3::Ansi},
      {"declared 850", "~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||Cami\xA2n|\r\n", CodificaBC3::Oem},
      {"declared 437", "~V|x|FIEBDC-3/2020|p||437|\r\n~C|A||Cami\xA2n|\r\n", CodificaBC3::Oem},
      {"nothing declared", "~C|A||Cami\xA2n|\r\n", CodificaBC3::Oem},
      {"charset field not closed", "~V|x|FIEBDC-3/2020|p||ANSI\r\n~C|A||Cami\xA2n|\r\n", CodificaBC3::Oem},
      {"UTF-8 declared ANSI", "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xC3\xB3n|\r\n", CodificaBC3::Utf8},
      {"UTF-8 declared 850", "\xEF\xBB\xBF~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||Cami\xC3\xB3n|\r\n", CodificaBC3::Utf8},
      {"a comment line before the declaration", "# x\r\n\r\n~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xF3n|\r\n",
       CodificaBC3::Ansi},
      {"the declaration on a line with other records", "~C|B||x|~V|x|FIEBDC-3/2020|p||ANSI|~C|A||Cami\xF3n|\r\n",
       CodificaBC3::Ansi},
      {"the declaration over two lines", "~V|x|FIEBDC-3/2020|p||AN\r\nSI|\r\n~C|A||Cami\xF3n|\r\n", CodificaBC3::Ansi},
      {"declared 1252", "~V|x|FIEBDC-3/2020|p||1252|\r\n~C|A||Cami\xF3n|\r\n", CodificaBC3::Ansi},
      {"declared cp1252", "~V|x|FIEBDC-3/2020|p||cp1252|\r\n~C|A||Cami\xF3n|\r\n", CodificaBC3::Ansi},
      {"declared WINDOWS-1252 among blanks", "~V|x|FIEBDC-3/2020|p|| WINDOWS-1252 |\r\n~C|A||Cami\xF3n|\r\n",
       CodificaBC3::Ansi},
      {"UTF-8 with a byte that is not", "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xC3\xB3n peque\xC3\xB1o|\r\n"
       "~C|B||25\xB0|\r\n",
       CodificaBC3::Utf8},
      {"as many bytes that are not UTF-8 as sequences",
       "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xC3\xB3n|\r\n~C|B||25\xB0|\r\n", CodificaBC3::Utf8},
      {"a byte-order mark before bytes that are not UTF-8", "\xEF\xBB\xBF~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xF3n|\r\n",
       CodificaBC3::Utf8},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    CodificaBC3 k = RilevaCodifica(c.testo);
    EXPECT_EQ(k, c.codifica);
    std::string ansi = ConvertiInAnsi(c.testo, k);
    EXPECT_NE(ansi.substr(0, 3), "\xEF\xBB\xBF");  // no byte-order mark left
    EXPECT_NE(ansi.find("Cami\xF3n"), std::string::npos);
  }
}

// The conversion where the text lies gives what detecting and converting in
// a copy gives, also when the text proves not to be UTF-8 only after many
// sequences were converted (those go back to their bytes first).
TEST(PuliziaBC3, ConversionInPlaceMatchesTheConversionInACopy) {
  const std::string lungo(100, 'x');
  const std::string casi[] = {
      "",
      "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||solo ASCII|\r\n",
      "~C|A||solo ASCII senza dichiarazione|\r\n",
      "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xC3\xB3n " + lungo + " \xE2\x82\xAC \xC5\x82 \xF0\x9F\x98\x80|\r\n",
      "\xEF\xBB\xBF~C|A||Cami\xC3\xB3n|\r\n",
      "\xEF\xBB\xBF~C|A||ASCII|\r\n",
      "\xEF\xBB\xBF~C|A||Cami\xA2n|\r\n",
      // UTF-8 for a long stretch, characters outside the code page among
      // them, then a byte that is not: that byte read in the declared page.
      "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xC3\xB3n \xC5\x82\xE2\x82\xAC\xC2\x81 " + lungo + "\xC3\xB3\xF3 fin|\r\n",
      "~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||Cami\xC3\xB3n \xC5\x82\xF0\x9F\x98\x80 " + lungo + "\xC3\xB3\xA2 fin|\r\n",
      "~C|A||" + lungo + "\xC3\xB3\xC3|",    // a sequence cut by the end
      "~C|A||\xC0\xAF overlong|\r\n",
      "~C|A||\xED\xA0\x80 surrogate|\r\n",
      "~C|A||\xF4\x90\x80\x80 past U+10FFFF|\r\n",
      // U+0093 and U+0094 (quotes read as Latin-1), then a byte that is not UTF-8.
      "~C|A||\xC2\x93" "cita\xC2\x94 " + lungo + "\xC3\xB3\xF3 fin|\r\n",
      // More bytes that are not UTF-8 than sequences, found at the end:
      // every byte back as it was, then the whole text in the declared page.
      "~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||\xC3\xB3\xA2 \xC5\x82 " + lungo + "\xF8\xF8 fin|\r\n",
      // As many: UTF-8.
      "~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||\xC3\xB3\xA2 \xC5\x82 " + lungo + "\xF8 fin|\r\n",
      // Bytes that are not UTF-8 clearly the majority after some sequences.
      "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||\xC5\x82 \xC3\xB3 " + lungo + "\xF3\xE1\xE9\xED\xF1\xFA\xB0\xB2\xF3 fin|\r\n",
      // Windows-1252 that happens to hold a well-formed sequence ("\xC3\xA9").
      "~V|x|FIEBDC-3/2020|p||ANSI|\r\n~C|A||Cami\xF3n se\xF1" "al \xC3\xA9 " + lungo + "\xE1ngulo|\r\n",
      // UTF-8 with bytes of the DOS page, with and without a byte-order mark.
      "~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||Cami\xC3\xB3n \xE2\x82\xAC " + lungo + "\xA2\xF8 \xC3\xB1|\r\n",
      "\xEF\xBB\xBF~V|x|FIEBDC-3/2020|p||850|\r\n~C|A||Cami\xA2n \xF8|\r\n",
  };
  for (const std::string& t : casi) {
    SCOPED_TRACE(t);
    std::string buffer = t;
    LetturaCodifica l;
    std::string_view r = ConvertiInPosto(buffer.data(), buffer.size(), &l);
    const CodificaBC3 k = l.codifica;
    EXPECT_EQ(k, RilevaCodifica(t));
    EXPECT_EQ(r, ConvertiInAnsi(t, RilevaCodifica(t)));
    EXPECT_EQ(r.data(), buffer.data() + (t.rfind("\xEF\xBB\xBF", 0) == 0 && k == CodificaBC3::Utf8 ? 3 : 0));
  }
}

// A text read in its declared page is counted to its end, also past where
// the reading gave up on UTF-8 and before it is converted: its sequences
// wherever they stand (across any block of bytes), and every other byte that
// is not ASCII, lead bytes of broken or overlong sequences included.
TEST(PuliziaBC3, ATextReadInItsDeclaredPageIsCountedToItsEnd) {
  for (const char* pagina : {"ANSI", "850"}) {
    SCOPED_TRACE(pagina);
    std::string t = "~V|x|FIEBDC-3/2020|p||" + std::string(pagina) +
                    "|\r\n~C|A||\xF3 \xF3 \xF3 \xF3 \xF3 \xF3 \xF3 \xF3 \xF3|\r\n~T|A|";
    const size_t prima = t.size();
    size_t sequenze = 0, spuri = 9;
    for (size_t k = 0; k < 40; ++k) {
      t += std::string(k % 17, 'x') + "\xC3\xA9\xE2\x82\xAC\xF1\xE0\x80" "A\xC0\xAF";
      sequenze += 2;
      spuri += 5;
      // A stretch in the code page alone.
      for (size_t j = 0; j < 8 + k % 9; ++j) t += "n\xF1";
      spuri += 8 + k % 9;
    }
    t += "|\r\n\xC3\xA9";  // a sequence as the last bytes
    ++sequenze;
    std::string buffer = t;
    LetturaCodifica l;
    ConvertiInPosto(buffer.data(), buffer.size(), &l);
    EXPECT_EQ(l.codifica, std::string(pagina) == "ANSI" ? CodificaBC3::Ansi : CodificaBC3::Oem);
    EXPECT_EQ(l.sequenze, sequenze);
    EXPECT_EQ(l.spuri, spuri);
    EXPECT_EQ(l.primaSequenza, prima);
  }
}

// A UTF-8 text's U+0093 and U+0094 are the code page's quotes.
TEST(PuliziaBC3, Utf8C1QuotesAreTheCodePagesQuotes) {
  const std::string t = "~C|A||\xC2\x93" "Cami\xC3\xB3n\xC2\x94 \xE2\x80\x9C" "dos\xE2\x80\x9D|\r\n";
  const std::string atteso = "~C|A||\x93" "Cami\xF3n\x94 \x93" "dos\x94|\r\n";
  std::string buffer = t;
  LetturaCodifica l;
  EXPECT_EQ(ConvertiInPosto(buffer.data(), buffer.size(), &l), atteso);
  EXPECT_EQ(l.codifica, CodificaBC3::Utf8);
  EXPECT_EQ(ConvertiInAnsi(t, CodificaBC3::Utf8), atteso);
}

TEST(PuliziaBC3, StopFlagEndsTheCleaning) {
  std::string testo;
  for (int i = 0; i < 1000; ++i) testo += "~C|A" + std::to_string(i) + "|m|x|1|\r\n";
  RigheBC3 r(testo);
  std::atomic<bool> stop{false};
  ControlloCaricamento c;
  c.interrompi = &stop;
  size_t chiamate = 0;
  c.progresso = [&](std::string_view fase, size_t fatto, size_t) {
    ++chiamate;
    if (fase == "Pulisci file" && fatto > 100) stop = true;
  };
  r.Inizializza(c);
  EXPECT_THROW(r.PulisciFile(c), OperazioneAnnullata);
  EXPECT_GT(chiamate, 2u);
}
