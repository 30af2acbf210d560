// dBASE and Paradox tables on the small fixtures of data/ (made by
// make_fixtures.cpp): memos, deleted records, raw code-page bytes, types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

const std::string kData = std::string(TARIVOX_TEST_DATA) + "/data/";

std::string Lungo() {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "Riga " + std::to_string(i) + " del testo lungo; ";
  return s;
}

TEST(DbaseTable, ReadsDbase3WithMemoAndSkipsDeletedRecords) {
  auto t = OpenDbaseTable(kData + "venezia.dbf");
  EXPECT_EQ(t->Name(), "venezia.dbf");
  ASSERT_EQ(t->RecordCount(), 4);  // one of five is deleted
  ASSERT_EQ(t->ColumnCount(), 9);
  EXPECT_EQ(t->ColumnAt(0).name, "CODICE");
  EXPECT_EQ(t->ColumnAt(0).size, 10);
  EXPECT_EQ(t->ColumnAt(4).type, ColumnType::Real);
  EXPECT_EQ(t->ColumnAt(8).type, ColumnType::Memo);

  // Character fields lose their trailing blanks; blank numbers and dates are Null.
  EXPECT_EQ(t->AsText("CODICE"), "C01");
  EXPECT_EQ(t->AsText("TIPO_VOCE"), "capitolo");
  EXPECT_TRUE(t->IsNull("PREZZO_VE"));
  EXPECT_EQ(t->AsReal("PREZZO_VE"), 0);
  EXPECT_EQ(t->AsDate("DATA"), (DateTime{2001, 12, 31, 0, 0, 0}));
  EXPECT_TRUE(t->AsBoolean("ATTIVO"));
  EXPECT_EQ(t->AsText("NOTE"), "");
  t->Next();
  EXPECT_EQ(t->AsText("NOTE"), "Nota breve");
  EXPECT_FALSE(t->AsBoolean("ATTIVO"));
  t->Next();
  EXPECT_EQ(t->AsText("CODICE"), "V01a");
  EXPECT_EQ(t->AsText("UNITA_MISU"), "m\xFD");  // stored bytes, untranslated
  EXPECT_EQ(t->AsReal("PREZZO_VE"), 12.5);
  EXPECT_EQ(t->AsText("PREZZO_ME"), "11.75");
  EXPECT_TRUE(t->IsNull("ATTIVO"));
  EXPECT_EQ(t->AsText("NOTE"), Lungo());  // runs over more than one memo block
  t->Next();
  EXPECT_EQ(t->AsText("DESCRIZION"), "su pareti esterne, qualit\x85 alta");
  EXPECT_EQ(t->AsReal("PREZZO_VE"), -3.4);
  EXPECT_EQ(t->AsText("PREZZO_ME"), "1234567.89");
  t->Next();
  EXPECT_TRUE(t->Eof());
  // Field names are compared as stored by the caller when it needs exactness.
  EXPECT_TRUE(t->HasColumn("codice"));
  EXPECT_EQ(t->ColumnAt(t->FindColumn("codice")).name, "CODICE");
}

TEST(DbaseTable, ReadsDbase4MemosAndVisualFoxProTypes) {
  auto q = OpenDbaseTable(kData + "quattro.dbf");
  ASSERT_EQ(q->RecordCount(), 3);
  EXPECT_EQ(q->AsText("ESTESA"), "Prima descrizione estesa");
  EXPECT_EQ(q->AsInteger("QTA"), 7);
  EXPECT_EQ(q->ColumnAt(2).type, ColumnType::Integer);
  q->Next();
  EXPECT_EQ(q->AsText("ESTESA"), "");
  EXPECT_TRUE(q->IsNull("QTA"));
  q->Next();
  EXPECT_EQ(q->AsText("ESTESA"), std::string(700, 'x') + "fine");
  EXPECT_EQ(q->AsInteger("QTA"), -12);

  auto f = OpenDbaseTable(kData + "fox.dbf");
  ASSERT_EQ(f->RecordCount(), 2);
  EXPECT_EQ(f->AsInteger("QTA"), 42);
  EXPECT_EQ(f->ColumnAt(2).type, ColumnType::Currency);
  EXPECT_EQ(f->AsText("PREZZO"), "12.5");
  EXPECT_EQ(f->AsDate("QUANDO"), (DateTime{2002, 1, 15, 13, 45, 30}));
  EXPECT_EQ(f->AsText("NOTE"), "Testo FoxPro");
  f->Next();
  EXPECT_EQ(f->AsInteger("QTA"), -5);
  EXPECT_EQ(f->AsReal("PREZZO"), -0.75);
  EXPECT_TRUE(f->IsNull("QUANDO"));
  EXPECT_EQ(f->AsText("NOTE"), "");
}

TEST(DbaseTable, MissingMemoFileIsAnError) {
  try {
    OpenDbaseTable(kData + "orfano.dbf");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Manca il file dei testi lunghi della tabella \"" + kData + "orfano.dbf\" (orfano.dbt).");
  }
}

TEST(DbaseFolder, FindsTablesIgnoringCaseAndExtension) {
  const std::string dir = ::testing::TempDir() + "tables_dbf/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kData + "venezia.dbf", dir + "VENEZIA.DBF");
  std::filesystem::copy_file(kData + "venezia.dbt", dir + "Venezia.Dbt");
  std::filesystem::copy_file(kData + "quattro.dbf", dir + "quattro.dbf");
  std::filesystem::copy_file(kData + "quattro.dbt", dir + "quattro.dbt");
  auto src = OpenDbaseFolder(dir);
  EXPECT_EQ(src->TableNames(), (std::vector<std::string>{"quattro.dbf", "VENEZIA.DBF"}));
  EXPECT_EQ(src->OpenTable("venezia")->RecordCount(), 4);
  EXPECT_EQ(src->OpenTable("venezia.dbf")->RecordCount(), 4);
  EXPECT_THROW(src->OpenTable("prezzi"), TarivoxError);
  EXPECT_THROW(OpenDbaseFolder(dir + "manca/"), TarivoxError);
}

TEST(ParadoxTable, ReadsFieldsRawAcrossDataBlocks) {
  auto t = OpenParadoxTable(kData + "telecom.db");
  ASSERT_EQ(t->RecordCount(), 46);
  ASSERT_EQ(t->ColumnCount(), 7);
  EXPECT_EQ(t->ColumnAt(0).name, "CODICEPAD");
  EXPECT_EQ(t->ColumnAt(1).type, ColumnType::Integer);
  EXPECT_EQ(t->ColumnAt(5).type, ColumnType::Real);
  EXPECT_EQ(t->AsText("CODICEPAD"), "01");
  EXPECT_EQ(t->AsInteger("LIVELLO"), 1);
  EXPECT_TRUE(t->IsNull("PREZZO"));
  t->GotoRecNo(4);
  EXPECT_EQ(t->AsText("ESTESA"), "Tubazione in rame \x85 saldare");  // code page 850 byte as stored
  EXPECT_EQ(t->AsReal("PREZZO"), 12.5);
  EXPECT_EQ(t->AsText("UM"), "M");
  t->Next();
  EXPECT_EQ(t->AsText("SUCCINTA"), "");
  EXPECT_EQ(t->AsText("BREVE"), "Tubo breve");
  t->Last();
  EXPECT_EQ(t->AsText("CODICEPAD"), "02011039");
  EXPECT_EQ(t->AsText("PREZZO"), "39.25");
  // The walk back over the ancestors of a record, as the telephone list's reader does it.
  t->GotoRecNo(4);
  std::vector<std::string> up;
  for (long lev = t->AsInteger("LIVELLO"); !t->Bof(); t->Prior())
    if (t->AsInteger("LIVELLO") == lev) {
      up.push_back(t->AsText("SUCCINTA"));
      --lev;
    }
  EXPECT_EQ(up, (std::vector<std::string>{"Tubazione in rame", "Tubazioni in acciaio", "Impianti idrici", "Impianti"}));
}

TEST(ParadoxTable, ReadsDatesLogicalsAndLongsAndLocatesKeys) {
  auto src = OpenParadoxFolder(kData);
  EXPECT_EQ(src->TableNames(), (std::vector<std::string>{"memo.db", "telecom.db", "unita.db"}));
  auto u = src->OpenTable("UNITA");
  ASSERT_EQ(u->RecordCount(), 3);
  EXPECT_EQ(u->AsDate("VALIDA"), (DateTime{2000, 6, 30, 0, 0, 0}));
  EXPECT_TRUE(u->AsBoolean("ATTIVA"));
  EXPECT_EQ(u->AsInteger("DECIMALI"), 2);
  EXPECT_TRUE(u->Locate("CODICE", "N."));
  EXPECT_EQ(u->AsText("DESCR"), "N.");
  EXPECT_FALSE(u->AsBoolean("ATTIVA"));
  EXPECT_TRUE(u->IsNull("VALIDA"));
  EXPECT_FALSE(u->Locate("CODICE", "XX"));
  EXPECT_TRUE(u->Locate("CODICE", "MQ"));
  EXPECT_EQ(u->AsText("DESCR"), "m\xFD");
  EXPECT_TRUE(u->IsNull("DECIMALI"));
}

TEST(ParadoxTable, ReadsMemosFromTheRecordAndTheBlobFile) {
  auto t = OpenParadoxTable(kData + "memo.db");
  ASSERT_EQ(t->RecordCount(), 4);
  EXPECT_EQ(t->ColumnAt(1).type, ColumnType::Memo);
  EXPECT_EQ(t->AsText("ESTESA"), "Breve");
  t->Next();
  std::string lungo;
  for (int i = 0; i < 30; ++i) lungo += "Testo lungo \x85 riga " + std::to_string(i) + ". ";
  EXPECT_EQ(t->AsText("ESTESA"), lungo);
  t->Next();
  EXPECT_EQ(t->AsText("ESTESA"), "");
  t->Next();
  EXPECT_EQ(t->AsText("ESTESA"), std::string(5000, 'z'));
}

TEST(ParadoxTable, RefusesOtherFiles) {
  try {
    OpenParadoxTable(kData + "venezia.dbf");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file \"" + kData + "venezia.dbf\" non è una tabella Paradox.");
  }
  EXPECT_THROW(OpenParadoxTable(kData + "assente.db"), TarivoxError);
  try {
    OpenDbaseTable(kData + "telecom.db");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file \"" + kData + "telecom.db\" non è una tabella dBASE.");
  }
}

}  // namespace
}  // namespace tarivox
