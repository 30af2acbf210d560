/*
 * Checks the per-edition procedure tables and the clipboard format name table against fixed
 * expectations. A helper collects the indices of an edition's group nodes. The tests then check,
 * for each edition: the table size, where the groups sit, the single conversion-request node, node
 * levels, unique captions, and which forms the nodes open. Further tests check exact caption
 * lookup through TrovaProcedura and exact parsing of edition codes. The last test checks the
 * two-way mapping between clipboard format indices 99 to 161 and their names.
 */
#include <gtest/gtest.h>

#include <set>

#include "Shared/core/ClpbrdFormatNames.h"
#include "Shared/core/TabellaProcedure.h"

namespace tarivox {
namespace {

using A = AzioneProcedura;

// Walks edition e's table front to back and keeps each index whose action is Generale. The result
// is therefore ascending and can be compared directly with a sorted vector literal.
std::vector<int> Generali(Edizione e) {
  std::vector<int> r;
  const auto& t = TabellaProcedure(e);
  for (int i = 0; i < static_cast<int>(t.size()); ++i)
    if (t[i].azione == A::Generale) r.push_back(i);
  return r;
}

// For each edition the table size must match. The groups must sit at exactly the listed indices,
// each at level 0. The node whose form is kPaginaRichiestaConversione must be a level-0 PaginaWeb
// at the listed index. No caption may appear twice.
TEST(TabellaProcedure, EveryEditionHasItsNodesGroupsAndRequestNode) {
  struct Caso {
    Edizione e;
    std::size_t nodi;
    std::vector<int> generali;
    int richiesta;  // -1: none
  };
  // EN is the only edition listed without a request node, so its expected index is -1.
  const Caso casi[] = {
      {Edizione::IT, 63, {0, 1, 7, 30, 46, 58}, 62},
      {Edizione::FR, 4, {0, 1}, 3},
      {Edizione::EN, 3, {0, 1}, -1},
      {Edizione::ES, 4, {0, 1}, 3},
      {Edizione::PTB, 9, {0, 1, 6}, 8},
  };
  for (const Caso& c : casi) {
    // One test body loops over all five editions, so each failure is tagged with the edition code.
    SCOPED_TRACE(CodiceEdizione(c.e));
    const auto& t = TabellaProcedure(c.e);
    ASSERT_EQ(t.size(), c.nodi);
    EXPECT_EQ(Generali(c.e), c.generali);
    for (int g : c.generali) EXPECT_EQ(t[g].livello, 0);
    // Starts at -1, so an edition with no request node matches the -1 of its case.
    int richiesta = -1;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
      if (t[i].form == kPaginaRichiestaConversione) {
        EXPECT_EQ(t[i].azione, A::PaginaWeb);
        EXPECT_EQ(t[i].livello, 0);
        richiesta = i;
      }
      // Every procedure hangs under a group.
      if (t[i].livello == 1) EXPECT_GT(i, 0);
    }
    EXPECT_EQ(richiesta, c.richiesta);
    std::set<std::string> didascalie;
    // insert(...).second is false for a caption already seen, and the streamed caption names the
    // duplicate.
    for (const Procedura& p : t) EXPECT_TRUE(didascalie.insert(p.caption).second) << p.caption;
  }
}

// Each listed Italian index must be a Convertitore node opening the named form. Several indices
// may share one form: for example, four nodes open TWinCCIAABergamo95.
TEST(TabellaProcedure, ItalianNodesOpenTheirForms) {
  const auto& t = TabellaProcedure(Edizione::IT);
  const std::pair<std::vector<int>, const char*> casi[] = {
      {{17, 18, 19, 33}, "TWinCCIAABergamo95"},
      {{11, 12}, "TWinPavia99"},
      {{20, 23, 45, 55, 59, 60}, "TWinSTRLin32SoftXML"},
      {{26, 51}, "TWinArchCuneo2000"},
      {{2}, "TWinPiemonte2001"},
      {{10}, "TWinCCIAACuneo"},
      {{13}, "TWinPavia"},
      {{14}, "TWinPavia2013_2"},
      {{54}, "TWinDei2000"},
      {{56}, "TWinDEI2005"},
      {{61}, "TWinEdilWin"},
  };
  for (const auto& [indici, form] : casi) {
    for (int i : indici) {
      EXPECT_EQ(t[i].azione, A::Convertitore) << i;
      EXPECT_EQ(t[i].form, form) << i;
    }
  }
  // Every other Italian procedure opens a form too, each under a class name.
  for (const Procedura& p : t) {
    // Level-1 nodes are procedures. rfind("TWin", 0) returns 0 only when the form name begins with
    // that prefix; a match anywhere else, or npos, fails.
    if (p.livello == 1) {
      EXPECT_EQ(p.azione, A::Convertitore) << p.caption;
      EXPECT_EQ(p.form.rfind("TWin", 0), 0u) << p.caption;
    }
  }
}

// TrovaProcedura matches captions character for character. The Italian caption with two spaces
// before the city is found, but the same text with one space gives nullptr. Non-ASCII letters are
// written as single-byte escapes, so the tables must hold them in that same encoding.
TEST(TabellaProcedure, CaptionsKeepTheirExactSpacingAndAccents) {
  const std::pair<Edizione, const char*> casi[] = {
      {Edizione::IT, "Prezzario opere edili ed impiantistiche C.C.I.A.A.  CUNEO"},
      {Edizione::IT, "Prezzi informativi opere edili C.C.I.A.A.  FORLI' - CESENA"},
      {Edizione::IT, "Analisi e Prezzi in Edilizia - Il Sole 24 ORE - "},
      {Edizione::IT, "Prezzario TELECOM  R15"},
      {Edizione::FR, "INFORMATIONS G\xC9N\xC9RALES"},
      {Edizione::FR, "Editori privati"},
      {Edizione::ES, "ESPA\xD1" "A"},
      {Edizione::PTB, "INFORMA\xC7\xC3O GERAL"},
      {Edizione::PTB, "Banco de Dados - PREFEITURA de S\xE3o Paulo"},
  };
  for (const auto& [e, caption] : casi) EXPECT_NE(TrovaProcedura(e, caption), nullptr) << caption;
  EXPECT_EQ(TrovaProcedura(Edizione::IT, "Prezzario opere edili ed impiantistiche C.C.I.A.A. CUNEO"), nullptr);
}

// Spot checks of the smaller tables: FR and EN forms, the EN group at index 1, an ES node whose
// action is BrowserBC3, and four PTB nodes that all open the page kPaginaBancheDati.
TEST(TabellaProcedure, ForeignNodesOpenFormsPagesOrTheBrowser) {
  const auto& fr = TabellaProcedure(Edizione::FR);
  EXPECT_EQ(fr[2].caption, "Batiprix");
  EXPECT_EQ(fr[2].form, "TWinFR_Batiprix");
  const auto& en = TabellaProcedure(Edizione::EN);
  EXPECT_EQ(en[1].caption, "SPON");
  EXPECT_EQ(en[1].azione, A::Generale);
  EXPECT_EQ(en[2].caption, "SPONS A&B PRICE LIBRARY (xml)");
  EXPECT_EQ(en[2].form, "TWinEN_Spon");
  const auto& es = TabellaProcedure(Edizione::ES);
  EXPECT_EQ(es[2].caption, "Bases de precios Formato Est\xE1ndar BC3");
  EXPECT_EQ(es[2].azione, A::BrowserBC3);
  const auto& ptb = TabellaProcedure(Edizione::PTB);
  for (int i : {2, 3, 4, 5}) {
    EXPECT_EQ(ptb[i].azione, A::PaginaWeb);
    EXPECT_EQ(ptb[i].form, kPaginaBancheDati);
  }
  EXPECT_EQ(ptb[7].caption, "Banco de Dados - Volare SQL v. 13 (release 46)");
  EXPECT_EQ(ptb[7].form, "TWinPTB_Volare");
}

// Only the exact code is accepted. Lowercase, a longer or shorter code, the empty string and a
// trailing space are all rejected.
TEST(TabellaProcedure, EditionCodesAreComparedExactly) {
  Edizione e;
  EXPECT_TRUE(EdizioneDaCodice("PTB", e));
  EXPECT_EQ(e, Edizione::PTB);
  for (const char* altro : {"fr", "ITA", "PT", "", "IT "}) EXPECT_FALSE(EdizioneDaCodice(altro, e)) << altro;
}

// Names exist for indices 99 to 161 inclusive, and nullptr is returned just outside that range, at
// 98 and 162. The loop checks that each name is distinct and that IndiceFormatoAppunti inverts
// NomeFormatoAppunti. The lowercase lookup returning -1 shows that name matching is
// case-sensitive.
TEST(FormatiAppunti, TableHoldsTheNamesSharedWithTheEstimatingProduct) {
  EXPECT_STREQ(NomeFormatoAppunti(99), "CF_TEXT");
  EXPECT_STREQ(NomeFormatoAppunti(106), "XMLQxe_EP");
  EXPECT_STREQ(NomeFormatoAppunti(109), "KavroDragDrop Voci EP");
  EXPECT_STREQ(NomeFormatoAppunti(116), "XMLSuperCapitoli");
  EXPECT_STREQ(NomeFormatoAppunti(117), "XMLCapitoli");
  EXPECT_STREQ(NomeFormatoAppunti(118), "XMLSubCapitoli");
  EXPECT_STREQ(NomeFormatoAppunti(161), "XMLRZMFinestraAN");
  EXPECT_EQ(NomeFormatoAppunti(98), nullptr);
  EXPECT_EQ(NomeFormatoAppunti(162), nullptr);
  std::set<std::string> nomi;
  for (int i = 99; i <= 161; ++i) {
    ASSERT_NE(NomeFormatoAppunti(i), nullptr);
    EXPECT_TRUE(nomi.insert(NomeFormatoAppunti(i)).second) << i;
    EXPECT_EQ(IndiceFormatoAppunti(NomeFormatoAppunti(i)), i);
  }
  EXPECT_EQ(IndiceFormatoAppunti("xmlqxe_ep"), -1);
}

}  // namespace
}  // namespace tarivox
