// The public sample databases: each loads whole, with the accents of its
// code page right.
#include <gtest/gtest.h>

#include <filesystem>

#include "ES/bc3loader.h"
#include "Platform/fileutil.h"
#include "support/testsupport.h"

using namespace tarivox;

namespace {

// Prefixes "bc3/" so every name is looked up in the bc3 folder of the shared fixtures.
std::string Fixture(const char* nome) { return tarivox::test::FixtureCondivisa(std::string("bc3/") + nome); }

DatabaseBC3 Carica(const char* nome) {
  OpzioniCaricamentoBC3 o;
  // The cache option is switched off before the loader is built from these options.
  o.usaCache = false;
  CaricatoreBC3 c(o);
  return c.Carica(Fixture(nome));
}

// Counts the lines that begin with `tag`, so a record whose text runs over several lines counts
// once, because its continuation lines do not start with "~".
size_t RecordConTag(const char* nome, std::string_view tag) {
  std::string t = LeggiFile(Fixture(nome));
  size_t n = 0;
  // `i` jumps to the character after the next newline; a last line without a newline would make
  // find return npos, and npos + 1 wraps to 0.
  for (size_t i = 0; i < t.size(); i = t.find('\n', i) + 1) {
    if (std::string_view(t).substr(i, 2) == tag) ++n;
    // This break stops that wrap from restarting the scan at 0 and looping forever.
    if (t.find('\n', i) == std::string::npos) break;
  }
  return n;
}

// Linear search returning the first item with this code; the pointer is valid only while `db` is
// alive and unchanged.
const VoceEP* Voce(const DatabaseBC3& db, std::string_view tariffa) {
  for (const auto& v : db.Cds_EP)
    if (v.Tariffa() == tariffa) return &v;
  return nullptr;
}

const CapitoloBC3* Capitolo(const DatabaseBC3& db, std::string_view id) {
  for (const auto& c : db.CDS_Capitoli)
    if (c.ID == id) return &c;
  return nullptr;
}

// True as soon as one item's extended description holds `s`, for example an accented phrase.
bool QualcheTestoContiene(const DatabaseBC3& db, std::string_view s) {
  for (const auto& v : db.Cds_EP)
    if (v.DesEstesa().find(s) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(FixtureBC3, EveryDatabaseLoadsWithItsConceptsItemsChaptersAndTexts) {
  struct Caso {
    const char* file;
    size_t concetti, voci, capitoli;
  };
  // pycost_pp.bc3 expects 0 concepts, 0 items and 0 chapters, because it holds only measurement
  // records.
  const Caso casi[] = {
      {"disid_testfull.bc3", 306, 149, 157},      // ANSI, LF only, multi-line texts
      {"pycost_pp.bc3", 0, 0, 0},                 // measurement records only
      {"pycost_puebla-oc.bc3", 340, 299, 41},     // codes with synonyms, LF only
      {"pycost_test_file_05.bc3", 341, 323, 18},  // UTF-8 declared ANSI, CR LF
      {"pycost_test_file_06.bc3", 15, 11, 4},     // UTF-8, LF only
      {"pycost_test_file_11.bc3", 34, 33, 1},     // DOS code page 850; its root has no decomposition
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.file);
    DatabaseBC3 db = Carica(c.file);
    EXPECT_EQ(db.Concetti.size(), c.concetti);
    EXPECT_EQ(db.Cds_EP.size(), c.voci);
    EXPECT_EQ(db.CDS_Capitoli.size(), c.capitoli);
    // Every long text reaches its concept, and every decomposition is kept.
    size_t conTesto = 0;
    // Concepts that carry a 'T' record, compared with the count of "~T" lines in the raw file.
    for (const auto& k : db.Concetti) conTesto += k.Registro('T') != nullptr;
    EXPECT_EQ(conTesto, RecordConTag(c.file, "~T"));
    EXPECT_EQ(db.RegD.size(), RecordConTag(c.file, "~D"));
    // Looking up each concept's own code must give back that same element.
    for (const auto& k : db.Concetti) EXPECT_EQ(db.CercaConcetto(k.Codice), &k);
  }
}

TEST(FixtureBC3, AnsiDatabaseWithMultiLineTexts) {
  DatabaseBC3 db = Carica("disid_testfull.bc3");
  EXPECT_EQ(db.DecimaliPrezzo, 2);
  ASSERT_NE(Capitolo(db, "OBRA##"), nullptr);
  EXPECT_EQ(Capitolo(db, "OBRA##")->ID_Parent, "-1");
  // The expected texts use single-byte escapes, so the accented letters are checked in that
  // single-byte form.
  EXPECT_EQ(Capitolo(db, "CV508#")->Descrizione, "[CV508#] CV-508, de Corbera a Polinya de X\xFAquer");
  const VoceEP* v = Voce(db, "030110");
  ASSERT_NE(v, nullptr);
  // A multi-line "~T" keeps its CR LF breaks inside the text.
  EXPECT_EQ(v->DesEstesa(),
            "Casco seguridad, clase N que cumpla los requisitos de la\r\n"
            "norma BC/CEN/03/88 sobre dispositivos de protecci\xF3n\r\nde la cabeza.");
  const VoceEP* chaleco = Voce(db, "030101");
  // Exact equality of doubles; this assumes the loader parses "18.81" to the same value as the
  // literal.
  EXPECT_EQ(chaleco->Prezzo[0], 18.81);
  EXPECT_EQ(chaleco->Data, "29/07/13");
}

TEST(FixtureBC3, Utf8DatabasesDeclaredAnsi) {
  DatabaseBC3 db = Carica("pycost_test_file_05.bc3");
  EXPECT_EQ(Capitolo(db, "CAPITULO1#")->Descrizione, "[CAPITULO1#] URBANIZACI\xD3N DE LA PLAZA");
  EXPECT_EQ(Capitolo(db, "URBANIZACION_CIUDAD_DE_LA_JUSTICIA##")->IdxCap, 1);

  // `db` is reassigned, so the pointers taken from the first database must not be used after this
  // line.
  db = Carica("pycost_test_file_06.bc3");
  const VoceEP* v = Voce(db, "mo047");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->DesRidotta(), "Oficial 1\xAA montador de estructura met\xE1lica.");
  EXPECT_EQ(v->Prezzo[0], 20.74);
}

TEST(FixtureBC3, DosCodePageAndSynonymCodes) {
  DatabaseBC3 db = Carica("pycost_test_file_11.bc3");
  EXPECT_TRUE(QualcheTestoContiene(db, "seg\xFAn NTE/ADD-18"));
  EXPECT_EQ(db.DecimaliPrezzo, 2);

  db = Carica("pycost_puebla-oc.bc3");
  ASSERT_NE(Capitolo(db, "01##"), nullptr);
  EXPECT_EQ(Capitolo(db, "01##")->Descrizione, "[01##] OBRA CIVIL CIUDAD REAL");
  EXPECT_EQ(Capitolo(db, "01.01#")->ID_Parent, "01##");
}
