#include "Shared/core/xmltext.h"

#include <gtest/gtest.h>

#include <limits>

#include "Platform/tarivoxerror.h"
#include "Shared/core/dateserial.h"

using namespace tarivox;

namespace {

struct Element {
  bool found;
  long inizio, fine, inizioAttr, fineAttr, inizioCont, fineCont;
  bool operator==(const Element&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Element& e) {
  return os << e.found << " [" << e.inizio << "," << e.fine << "] attr [" << e.inizioAttr << "," << e.fineAttr
            << "] cont [" << e.inizioCont << "," << e.fineCont << "]";
}

Element Trova(std::string_view nome, std::string_view testo, long da = 1, long a = -1) {
  if (a < 0) a = static_cast<long>(testo.size());
  Element e{};
  e.found = TrovaElementoXML(nome, testo, da, a, e.inizio, e.fine, e.inizioAttr, e.fineAttr, e.inizioCont, e.fineCont);
  return e;
}

// The message of the error the call throws, or "" when it throws none.
template <typename F>
std::string ErrorOf(F f) {
  try {
    f();
  } catch (const TarivoxError& e) {
    return e.Messaggio();
  }
  return "";
}

std::string ElementError(long pos, const char* nome) {
  return "Errore: Carattere " + std::to_string(pos) + ". L'elemento XML \"" + nome + "\" non \xE8 ben formato!";
}
std::string AttributeError(long pos, const char* nome) {
  return "Errore: Carattere " + std::to_string(pos) + ". L'attributo XML \"" + nome + "\" non \xE8 ben formato!";
}

std::string Contenuto(std::string_view nome, std::string_view testo, const char* def = "<default>") {
  long i = -1, f = -1;
  std::string v;
  LeggiElementoXML(nome, testo, def, 1, static_cast<long>(testo.size()), i, f, v);
  return v;
}

}  // namespace

TEST(ValoriXML, LineBreaksNumbersAndDates) {
  EXPECT_EQ(TestoXMLConCRLF("a\nb\rc"), "a\r\nb\r\nc");
  EXPECT_EQ(TestoXMLConCRLF("a\r\nb"), "a\r\nb");
  EXPECT_EQ(TestoXMLConCRLF("a\n\rb"), "a\r\n\r\nb");
  EXPECT_EQ(TestoXMLConCRLF("\r\r\n\n"), "\r\n\r\n\r\n");
  EXPECT_EQ(TestoXMLConCRLF(""), "");

  EXPECT_EQ(IntToStrXML(0), "0");
  EXPECT_EQ(IntToStrXML(-42), "-42");
  EXPECT_EQ(IntToStrXML(INT64_MIN), "-9223372036854775808");

  struct Case {
    double x;
    const char* text;
  } reals[] = {{0.1, "0.1"},           {2.5, "2.5"},       {100, "100"},      {1.0 / 3, "0.333333333333333"},
               {0.00001, "1E-5"},      {1.5e20, "1.5E20"}, {-0.5, "-0.5"},    {1234567.125, "1234567.125"},
               {0, "0"},               {12.30, "12.3"}};
  for (const Case& c : reals) EXPECT_EQ(FloatToStrXML(c.x), c.text) << c.x;

  double d = 0;
  ASSERT_TRUE(DateToSerial(2013, 5, 2, d));
  EXPECT_EQ(DataXML(d), "02/05/2013");
  EXPECT_EQ(DataXML(d + 0.75), "02/05/2013");  // the time of day is dropped
  EXPECT_EQ(DataXML(0), "30/12/1899");
  EXPECT_EQ(DataXML(-1.5), "29/12/1899");  // a negative serial's fraction is a time of that day
  ASSERT_TRUE(DateToSerial(999, 1, 9, d));
  EXPECT_EQ(DataXML(d), "09/01/0999");
  EXPECT_THROW(DataXML(1e12), TarivoxError);
  EXPECT_THROW(DataXML(std::numeric_limits<double>::quiet_NaN()), TarivoxError);
}

TEST(EscapeXML, FiveEntitiesAndControlBytesDropped) {
  EXPECT_EQ(EscapeXML("a<b & 'c'"), "a&lt;b &amp; &apos;c&apos;");
  EXPECT_EQ(EscapeXML("\"x\" > y"), "&quot;x&quot; &gt; y");
  EXPECT_EQ(EscapeXML("&amp;"), "&amp;amp;");
  // A NUL is dropped like the other control bytes; what follows it stays.
  EXPECT_EQ(EscapeXML(std::string("ab\0<cd", 6)), "ab&lt;cd");
  EXPECT_EQ(EscapeXML("Citt\xE0"), "Citt\xE0");
  // Control bytes XML cannot hold are dropped; TAB, LF and CR stay.
  EXPECT_EQ(EscapeXML("a\x01\x07\x0B\x1B\x1F b\tc\nd\re\x7F"), "a b\tc\nd\re\x7F");
}

TEST(UnescapeXML, FiveEntitiesOnly) {
  EXPECT_EQ(UnescapeXML("&apos;&quot;&gt;&lt;&amp;"), "'\"><&");
  EXPECT_EQ(UnescapeXML("&amp;lt;b&amp;gt;"), "&lt;b&gt;");
  EXPECT_EQ(UnescapeXML("a &#x2013; &nbsp; & &amp"), "a &#x2013; &nbsp; & &amp");
  EXPECT_EQ(UnescapeXML("&&lt;;"), "&<;");
  EXPECT_EQ(UnescapeXML(EscapeXML("<a href='x'>\"&\"</a>")), "<a href='x'>\"&\"</a>");
}

TEST(TrovaElementoXML, PositionsOfTheSixParts) {
  struct Case {
    const char* nome;
    const char* testo;
    long da, a;  // a < 0: the whole text
    Element expected;
  } cases[] = {
      {"a", "<a x='1'>t</a>", 1, -1, {true, 1, 14, 3, 8, 10, 10}},
      // "<ab" is not the element "a".
      {"a", "<ab>1</ab><a>2</a>", 1, -1, {true, 11, 18, 0, 0, 14, 14}},
      {"a", "<a/>", 1, -1, {true, 1, 4, 0, 0, 0, 0}},
      {"a", "<a x='1'/>", 1, -1, {true, 1, 10, 3, 8, 0, 0}},
      {"a", "<a></a>", 1, -1, {true, 1, 7, 0, 0, 0, 0}},
      {"a", "<a >x</a >", 1, -1, {true, 1, 10, 0, 0, 5, 5}},
      // A name followed by a line break or a TAB does not match.
      {"a", "<a\nx='1'>t</a>", 1, -1, {false, 0, 0, 0, 0, 0, 0}},
      {"a", "<a\tx='1'>t</a>", 1, -1, {false, 0, 0, 0, 0, 0, 0}},
      // The first end tag with the name closes the element; "</ab>" does not.
      {"a", "<a><ab></ab><a>x</a></a>", 1, -1, {true, 1, 20, 0, 0, 4, 16}},
      // Case-sensitive.
      {"A", "<a>x</a>", 1, -1, {false, 0, 0, 0, 0, 0, 0}},
      // The search starts at Da.
      {"v", "<v>1</v><v>2</v>", 2, -1, {true, 9, 16, 0, 0, 12, 12}},
      // A start tag beyond A is not found.
      {"v", "<r/><v>1</v>", 1, 4, {false, 0, 0, 0, 0, 0, 0}},
      // A window shorter than the name finds nothing.
      {"voce", "<voce/>", 1, 4, {false, 0, 0, 0, 0, 0, 0}},
      {"a", "", 1, -1, {false, 0, 0, 0, 0, 0, 0}},
      {"a", "text <", 1, -1, {false, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Trova(c.nome, c.testo, c.da, c.a), c.expected) << c.testo;
}

TEST(TrovaElementoXML, MalformedElementsRaiseTheElementError) {
  struct Case {
    const char* nome;
    const char* testo;
    long a;  // < 0: the whole text
    std::string error;
  } cases[] = {
      // No end tag: at the start tag's ">".
      {"a", "<a>x", -1, ElementError(3, "a")},
      {"a", "<a>x</ab>", -1, ElementError(3, "a")},
      // The start tag never closes.
      {"a", "<a x='1'", -1, ElementError(4, "a")},
      // A "<" inside the start tag.
      {"a", "<a x<y>t</a>", -1, ElementError(5, "a")},
      // The start tag's ">" lies beyond A.
      {"a", "<a x='1'>t</a>", 5, ElementError(5, "a")},
      // The end tag lies beyond A.
      {"a", "<a>xyz</a>", 6, ElementError(3, "a")},
      // The end tag's ">" is missing.
      {"a", "<a>x</a ", -1, ElementError(8, "a")},
      // The end tag's ">" lies beyond A.
      {"a", "<a>x</a    >", 9, ElementError(12, "a")},
      // A "<" inside the end tag.
      {"a", "<a>x</a <b>", -1, ElementError(9, "a")},
  };
  for (const Case& c : cases) {
    const std::string_view t = c.testo;
    const long a = c.a < 0 ? static_cast<long>(t.size()) : c.a;
    EXPECT_EQ(ErrorOf([&] { Trova(c.nome, t, 1, a); }), c.error) << c.testo;
  }
}

TEST(ValoreAttributoXML, FindsAttributesOutsideQuotedValues) {
  struct Case {
    const char* nome;
    const char* testo;
    long da, a;  // a < 0: the whole text
    bool found;
    const char* valore;
  } cases[] = {
      {"x", "<a x='1'>t</a>", 3, 8, true, "1"},
      {"y", " x=\"1\" y = '2'", 1, -1, true, "2"},
      {"x", " x=\"\"", 1, -1, true, ""},
      {"xy", " x='1' xy='2'", 1, -1, true, "2"},
      {"x", " xy='2'", 1, -1, false, ""},
      // A name inside a quoted value is not an attribute.
      {"b", " a='c b=1' b='2'", 1, -1, true, "2"},
      {"b", " a=\"c b=1\"", 1, -1, false, ""},
      // An apostrophe inside a double-quoted value hides what follows.
      {"b", " a=\"l'x\" b='2'", 1, -1, false, ""},
      // Only a blank separates attributes.
      {"b", " a='1'\tb='2'", 1, -1, false, ""},
      {"b", " a='1'\nb='2'", 1, -1, false, ""},
      // Case-sensitive; beyond A not found.
      {"X", " x='1'", 1, -1, false, ""},
      {"b", " a='1' b='2'", 1, 6, false, ""},
      {"a", "", 1, 0, false, ""},
      // Values are unescaped and converted from UTF-8.
      {"d", " d='Citt\xC3\xA0 &amp; &quot;co&quot;'", 1, -1, true, "Citt\xE0 & \"co\""},
  };
  for (const Case& c : cases) {
    const std::string_view t = c.testo;
    const long a = c.a < 0 ? static_cast<long>(t.size()) : c.a;
    std::string v = "stale";
    EXPECT_EQ(ValoreAttributoXML(c.nome, t, c.da, a, v), c.found) << c.testo;
    EXPECT_EQ(v, c.valore) << c.testo;
  }
}

TEST(ValoreAttributoXML, MalformedAttributesRaiseTheAttributeError) {
  struct Case {
    const char* nome;
    const char* testo;
    long a;
    std::string error;
  } cases[] = {
      // No quote: at the character before the value.
      {"x", "<a x=1>", 7, AttributeError(5, "x")},
      // No "=".
      {"x", " x '1'", -1, AttributeError(3, "x")},
      // The closing quote is missing, or beyond A: at the opening quote.
      {"x", " x='1", -1, AttributeError(4, "x")},
      {"x", " x='1'", 5, AttributeError(4, "x")},
      // The opening quote beyond A: at the name.
      {"x", " x = '1'", 4, AttributeError(2, "x")},
  };
  for (const Case& c : cases) {
    const std::string_view t = c.testo;
    const long a = c.a < 0 ? static_cast<long>(t.size()) : c.a;
    std::string v;
    EXPECT_EQ(ErrorOf([&] { ValoreAttributoXML(c.nome, t, 1, a, v); }), c.error) << c.testo;
  }
}

TEST(LeggiElementoXML, ContentConvertedOrDefault) {
  EXPECT_EQ(Contenuto("a", "<a/>"), "<default>");
  EXPECT_EQ(Contenuto("a", "<a></a>"), "<default>");
  EXPECT_EQ(Contenuto("a", "<b>x</b>"), "<default>");
  EXPECT_EQ(Contenuto("a", "<a>&amp;lt;b&amp;gt;</a>"), "&lt;b&gt;");
  EXPECT_EQ(Contenuto("a", "<a>Citt\xC3\xA0</a>"), "Citt\xE0");
  EXPECT_EQ(Contenuto("a", "<a>\xE2\x82\xAC 5</a>"), "\x80 5");  // the euro sign
  EXPECT_EQ(Contenuto("a", "<a>\xE2\x80\x93</a>"), "\x96");      // en dash
  EXPECT_EQ(Contenuto("a", "<a>\xE4\xB8\xAD</a>"), "?");         // beyond the code page
  // Content stands as it is: blanks, line breaks and child markup kept.
  EXPECT_EQ(Contenuto("a", "<a> x\r\n<b>y</b> </a>"), " x\r\n<b>y</b> ");
  EXPECT_EQ(Contenuto("a", "<a><![CDATA[x]]></a>"), "<![CDATA[x]]>");

  // Invalid UTF-8 empties the whole value.
  EXPECT_EQ(Contenuto("a", "<a>x\xE0y</a>"), "");
  EXPECT_EQ(Contenuto("a", "<a>\xE0</a>"), "");
  EXPECT_EQ(Contenuto("a", "<a>\x80</a>"), "");
  EXPECT_EQ(Contenuto("a", "<a>\xC3</a>"), "");
  EXPECT_EQ(Contenuto("a", "<a>\xF8\x80\x80\x80\x80</a>"), "");
  EXPECT_EQ(Contenuto("a", "<a>\xF0\x9F\x98</a>"), "");
  // A four-byte character is one "?", the rest of the value stays.
  EXPECT_EQ(Contenuto("a", "<a>ok \xF0\x9F\x98\x80 ok</a>"), "ok ? ok");

  // TestoElementoXML keeps the old value when there is no content, and
  // gives the element's positions.
  std::string v = "old";
  long i = -1, f = -1;
  EXPECT_FALSE(TestoElementoXML("a", "<a/>", 1, 4, i, f, v));
  EXPECT_EQ(v, "old");
  EXPECT_EQ(i, 1);
  EXPECT_EQ(f, 4);
  EXPECT_FALSE(TestoElementoXML("b", "<a/>", 1, 4, i, f, v));
  EXPECT_EQ(i, 0);
  EXPECT_EQ(f, 0);
  EXPECT_TRUE(TestoElementoXML("a", "<a>1</a>", 1, 8, i, f, v));
  EXPECT_EQ(v, "1");
}

TEST(LeggiAttributoXML, ValueDefaultBoolAndInt64) {
  const std::string t = " s='x' e='' b1='TRUE' b2='false' b3='0' b4='2.5' b5='s\xC3\xAC' n='-7' big='8589934597' "
                        "bad='12a' f='1.0'";
  const long a = static_cast<long>(t.size());
  std::string v;
  LeggiAttributoXML("s", t, "def", 1, a, v);
  EXPECT_EQ(v, "x");
  LeggiAttributoXML("e", t, "def", 1, a, v);
  EXPECT_EQ(v, "");
  LeggiAttributoXML("m", t, "def", 1, a, v);
  EXPECT_EQ(v, "def");

  EXPECT_TRUE(LeggiAttributoXMLBool("b1", t, false, 1, a));
  EXPECT_FALSE(LeggiAttributoXMLBool("b2", t, true, 1, a));
  EXPECT_FALSE(LeggiAttributoXMLBool("b3", t, true, 1, a));
  EXPECT_TRUE(LeggiAttributoXMLBool("b4", t, false, 1, a));
  EXPECT_TRUE(LeggiAttributoXMLBool("missing", t, true, 1, a));
  EXPECT_FALSE(LeggiAttributoXMLBool("missing", t, false, 1, a));
  EXPECT_EQ(ErrorOf([&] { LeggiAttributoXMLBool("b5", t, false, 1, a); }),
            "Il valore \"s\xEC\" dell'attributo XML \"b5\" non \xE8 un valore logico (true, false o un numero).");

  EXPECT_EQ(LeggiAttributoXMLInt64("n", t, 0, 1, a), -7);
  // The whole 64-bit value, not its low 32 bits.
  EXPECT_EQ(LeggiAttributoXMLInt64("big", t, 0, 1, a), 8589934597LL);
  EXPECT_EQ(LeggiAttributoXMLInt64("missing", t, 99, 1, a), 99);
  EXPECT_EQ(ErrorOf([&] { LeggiAttributoXMLInt64("bad", t, 0, 1, a); }),
            "Il valore \"12a\" dell'attributo XML \"bad\" non \xE8 un numero intero.");
  EXPECT_THROW(LeggiAttributoXMLInt64("f", t, 0, 1, a), TarivoxError);
  EXPECT_THROW(LeggiAttributoXMLInt64("e", t, 0, 1, a), TarivoxError);
}

TEST(ScannerXML, WalksASourceElementByElement) {
  // How the readers walk a price book: each item's window starts at the end
  // of the previous one, attributes are read inside the start tag.
  const std::string t =
      "<?xml version=\"1.0\"?>\n<Libro>\n"
      " <Voce codice=\"A.1\" prezzo='12.5'><Des>Scavo</Des></Voce>\n"
      " <Voce codice=\"A.2\"/>\n"
      " <Voce codice=\"A.3\" prezzo=\"0\"><Des>Rinterro &amp; costipamento</Des></Voce>\n"
      "</Libro>";
  long ie, fe, ia, fa, ic, fc;
  ASSERT_TRUE(TrovaElementoXML("Libro", t, 1, static_cast<long>(t.size()), ie, fe, ia, fa, ic, fc));
  const long fineLibro = fe;
  std::vector<std::string> lette;
  long da = ic;
  while (TrovaElementoXML("Voce", t, da, fineLibro, ie, fe, ia, fa, ic, fc)) {
    std::string codice, prezzo, des;
    LeggiAttributoXML("codice", t, "", ia, fa, codice);
    LeggiAttributoXML("prezzo", t, "-", ia, fa, prezzo);
    long i2, f2;
    LeggiElementoXML("Des", t, "", ie, fe, i2, f2, des);
    lette.push_back(codice + "|" + prezzo + "|" + des);
    da = fe;
  }
  EXPECT_EQ(lette, (std::vector<std::string>{"A.1|12.5|Scavo", "A.2|-|", "A.3|0|Rinterro & costipamento"}));
}
