// The table cursor, values, sort, locate and lookup, and the SQLite backend
// that converter tests use for Access-shaped sources.
#include <gtest/gtest.h>

#include <limits>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

std::string Data(const std::string& name) { return std::string(TARIVOX_TEST_DATA) + "/data/" + name; }

std::unique_ptr<TableSource> EdilWin() { return OpenSqliteScript(LeggiFile(Data("edilwin.sql"))); }

std::vector<std::string> Column(Table& t, const char* name) {
  std::vector<std::string> out;
  for (t.First(); !t.Eof(); t.Next()) out.push_back(t.AsText(name));
  return out;
}

// Reals read from a table show as the program writes numbers everywhere.
TEST(Value, RealsReadAsTheProgramNumberForm) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},           {12.5, "12.5"},      {-3.4, "-3.4"},           {1234567.89, "1234567.89"},
      {0.1, "0.1"},       {0.0001, "0.0001"},  {0.00001, "1E-5"},        {1.5e20, "1.5E20"},
      {1e15, "1E15"},     {999999999999999.0, "999999999999999"},        {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},          {13.75, "13.75"},         {100, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(Value::FromReal(c.value).AsText(), c.text) << c.value;
}

TEST(DateTimeSerial, RoundTripsAcrossTheEpoch) {
  const struct {
    DateTime date;
    double serial;
    const char* text;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0, "30/12/1899"},
      {{1900, 1, 1, 0, 0, 0}, 2, "01/01/1900"},
      {{2007, 1, 15, 8, 30, 0}, 39097.3541666667, "15/01/2007 08:30:00"},
      {{1899, 12, 29, 6, 0, 0}, -1.25, "29/12/1899 06:00:00"},
      {{9999, 12, 31, 0, 0, 0}, 2958465, "31/12/9999"},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.date.ToSerial(), c.serial, 1e-9) << c.text;
    EXPECT_EQ(DateTime::FromSerial(c.serial), c.date) << c.text;
    EXPECT_EQ(c.date.ToText(), c.text);
  }
}

TEST(Value, ReadsTextAsNumbersOnlyWhenItIsOne) {
  std::int64_t i = 0;
  double d = 0;
  EXPECT_TRUE(Value::FromText(" 42 ").TryInteger(i));
  EXPECT_EQ(i, 42);
  EXPECT_TRUE(Value::FromText("12.5").TryReal(d));
  EXPECT_EQ(d, 12.5);
  // The process decimal separator is "."; a comma is not read as one.
  EXPECT_FALSE(Value::FromText("12,5").TryReal(d));
  EXPECT_FALSE(Value::FromText("abc").TryInteger(i));
  EXPECT_FALSE(Value::FromText("12.5").TryInteger(i));
  EXPECT_FALSE(Value::FromText("inf").TryReal(d));
  EXPECT_TRUE(Value().TryReal(d));
  EXPECT_EQ(d, 0);
  EXPECT_EQ(Value().AsText(), "");
  EXPECT_EQ(Value::FromBoolean(true).AsText(), "True");
  EXPECT_EQ(Value::FromReal(40).AsText(), "40");
}

TEST(Collation, SortsTextsAsAccessDoes) {
  // Case and accents are folded, ties go by bytes; punctuation sorts before
  // digits before letters; "æ" sorts as "ae".
  std::vector<std::string> in = {"b", "\xC9lite", "Elite", "elite", "a", "_x", "1", "\xE6on", "aeon", "\xE0 fine", "A", "Z"};
  std::sort(in.begin(), in.end(), [](const std::string& a, const std::string& b) { return CompareCollated(a, b) < 0; });
  std::vector<std::string> want = {"_x", "1", "A", "a", "\xE0 fine", "aeon", "\xE6on", "b", "Elite", "elite", "\xC9lite", "Z"};
  EXPECT_EQ(in, want);
}

TEST(SqliteSource, ListsAndReadsAccessShapedTables) {
  auto db = EdilWin();
  EXPECT_EQ(db->TableNames(), (std::vector<std::string>{"PrezzoVoceFin", "UdM", "VoceFinita"}));
  auto t = db->OpenTable("vocefinita");  // names ignore case, as Access does
  EXPECT_EQ(t->Name(), "VoceFinita");
  ASSERT_EQ(t->RecordCount(), 6);
  EXPECT_EQ(t->ColumnAt(3).type, ColumnType::Memo);
  EXPECT_EQ(t->ColumnAt(5).type, ColumnType::Date);
  EXPECT_EQ(t->ColumnAt(6).type, ColumnType::Boolean);
  t->GotoRecNo(3);
  // UTF-8 in the database, Windows-1252 for the program.
  EXPECT_EQ(t->AsText("SDESESTESA"), "Scavo in terra di qualsiasi natura, \xE8 compreso il trasporto");
  EXPECT_TRUE(t->IsNull("dData"));
  EXPECT_EQ(t->AsDate("dData"), DateTime());
  EXPECT_FALSE(t->AsBoolean("bAttiva"));
  t->GotoRecNo(2);
  EXPECT_EQ(t->AsDate("dData"), (DateTime{2007, 1, 15, 8, 30, 0}));
  EXPECT_EQ(t->AsText("dData"), "15/01/2007 08:30:00");
  EXPECT_EQ(t->AsInteger("lIDUdM"), 1);
  EXPECT_TRUE(t->HasColumn("LIDUDM"));
  EXPECT_FALSE(t->HasColumn("lIDUdM2"));

  auto prezzi = db->OpenTable("PrezzoVoceFin");
  EXPECT_EQ(prezzi->ColumnAt(2).type, ColumnType::Currency);
  EXPECT_EQ(Column(*prezzi, "cPrezzo"), (std::vector<std::string>{"12.5", "13.75", "40", "0.001"}));
}

TEST(SqliteSource, RunsQueriesAndReportsBadOnes) {
  auto db = EdilWin();
  auto q = db->OpenQuery("select sSigla, count(*) as n from UdM group by sSigla order by sSigla");
  ASSERT_EQ(q->RecordCount(), 3);
  EXPECT_TRUE(q->IsNull("sSigla"));
  EXPECT_EQ(q->AsInteger("n"), 1);
  q->Last();
  EXPECT_EQ(q->AsText("sSigla"), "m\xB2");

  try {
    db->OpenQuery("select * from Mancante");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("no such table: Mancante"), std::string::npos) << e.Messaggio();
  }
  EXPECT_THROW(db->OpenTable("Mancante"), TarivoxError);
  EXPECT_THROW(OpenSqliteScript("create table x(a); insert into y values(1);"), TarivoxError);
}

TEST(SqliteSource, OpensFilesReadOnlyAndRefusesOthers) {
  const std::string dir = ::testing::TempDir() + "tables_sqlite_" + std::to_string(getpid()) + "/";
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "garbage.db", std::ios::binary);
    f << std::string(4096, 'x');
  }
  try {
    OpenSqliteDatabase(dir + "garbage.db");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio().rfind("Impossibile aprire il database", 0), 0u) << e.Messaggio();
    EXPECT_EQ(e.Dove().file, dir + "garbage.db");
  }
  EXPECT_THROW(OpenSqliteDatabase(dir + "assente.db"), TarivoxError);
}

TEST(TableCursor, MovesAsTheConvertersExpect) {
  auto t = EdilWin()->OpenTable("UdM");
  // A fresh table stands on its first row.
  EXPECT_TRUE(t->Bof());
  EXPECT_FALSE(t->Eof());
  EXPECT_EQ(t->RecNo(), 1);
  t->Next();
  t->Next();
  EXPECT_EQ(t->RecNo(), 3);
  EXPECT_FALSE(t->Eof());
  // Past the last row: Eof, still on the last row.
  t->Next();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->RecNo(), 3);
  EXPECT_EQ(t->AsText("sDes"), "senza sigla");
  // Back from the end moves to the row before the last.
  t->Prior();
  EXPECT_FALSE(t->Eof());
  EXPECT_EQ(t->RecNo(), 2);
  t->Prior();
  EXPECT_FALSE(t->Bof());
  t->Prior();
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->RecNo(), 1);
  t->Last();
  EXPECT_TRUE(t->Eof());
  EXPECT_EQ(t->RecNo(), 3);
  t->GotoRecNo(2);
  EXPECT_EQ(t->AsText("sSigla"), "m\xB2");
  EXPECT_THROW(t->GotoRecNo(4), TarivoxError);

  // A walk with `while not Eof` visits every row once and ends.
  EXPECT_EQ(Column(*t, "lIDUdM"), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(TableCursor, EmptyTableIsAtBothEndsWithNullValues) {
  auto t = OpenSqliteScript("create table T (a text, b integer);")->OpenTable("T");
  EXPECT_TRUE(t->IsEmpty());
  EXPECT_TRUE(t->Eof());
  EXPECT_TRUE(t->Bof());
  EXPECT_EQ(t->RecNo(), 0);
  EXPECT_EQ(t->RecordCount(), 0);
  EXPECT_EQ(t->AsText("a"), "");
  EXPECT_EQ(t->AsInteger("b"), 0);
  t->Next();
  t->Prior();
  EXPECT_TRUE(t->Eof() && t->Bof());
  EXPECT_FALSE(t->Locate("a", "x"));
  EXPECT_THROW(t->AsText("c"), TarivoxError);
}

TEST(TableErrors, NameTheTableRowAndField) {
  auto t = EdilWin()->OpenTable("VoceFinita");
  t->GotoRecNo(2);
  try {
    t->AsText("sCodice");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Campo \"sCodice\" non trovato nella tabella \"VoceFinita\".");
    EXPECT_EQ(e.Caption(), Didascalia::Errore);
    EXPECT_EQ(e.Dove().file, ":memory:");
    EXPECT_EQ(e.Dove().tabella, "VoceFinita");
    EXPECT_EQ(e.Dove().riga, 2);
    EXPECT_EQ(e.Dove().campo, "sCodice");
  }
  try {
    t->AsInteger("sSiglaTot");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "\"A001     01\" non \xE8 un numero intero valido.");
    EXPECT_EQ(e.Dove().campo, "sSiglaTot");
  }
  EXPECT_THROW(t->AsReal("sDesRidotta"), TarivoxError);
  EXPECT_THROW(t->AsDate("sDesRidotta"), TarivoxError);
}

// What a source holds or lacks is the user's to mend: a message of the
// program's own, with the error icon. A table asked for a row or a column
// number it does not have is a fault of the program: shown as a failure.
TEST(TableErrors, SourceFaultsAreTheUsersMessagesMisusesAreFailures) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tarivox-errori-tabelle-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string cartella = dir.string() + "/";
  const std::string spazzatura = cartella + "spazzatura.dbf";
  std::ofstream(spazzatura, std::ios::binary) << std::string(600, 'x');
  auto t = EdilWin()->OpenTable("VoceFinita");
  const struct {
    const char* nome;
    std::function<void()> fa;
    Forma resa;
  } casi[] = {
      {"missing field", [&] { t->AsText("sCodice"); }, Forma::Proprio},
      {"text in a number field", [&] { t->AsInteger("sSiglaTot"); }, Forma::Proprio},
      {"missing table", [] { EdilWin()->OpenTable("Nessuna"); }, Forma::Proprio},
      {"missing file", [&] { OpenDbaseTable(cartella + "manca.dbf"); }, Forma::Proprio},
      {"not a dBASE table", [&] { OpenDbaseTable(spazzatura); }, Forma::Proprio},
      {"missing folder", [&] { OpenDbaseFolder(cartella + "manca/"); }, Forma::Proprio},
      {"unreadable file", [&] { LeggiFile(cartella + "manca.txt"); }, Forma::Proprio},
      {"row out of range", [&] { t->GotoRecNo(t->RecordCount() + 1); }, Forma::Imprevisto},
      {"column number out of range", [&] { t->ValueAt(t->ColumnCount()); }, Forma::Imprevisto},
      {"the program's own script", [] { OpenSqliteScript("create table"); }, Forma::Imprevisto},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    try {
      c.fa();
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Resa(), c.resa) << e.Messaggio();
      if (c.resa == Forma::Proprio) EXPECT_EQ(e.Flags(), mb::ICONERROR);
    }
  }
  std::filesystem::remove_all(dir);
}

// A number column holding an infinity or a NaN (a double of any backend), or
// a text too large for a double, has no reading as a number: AsReal refuses
// it naming the row and field, as it refuses a text.
TEST(TableErrors, NonFiniteNumbersAreRefused) {
  double d = 0;
  EXPECT_FALSE(Value::FromReal(std::numeric_limits<double>::infinity()).TryReal(d));
  EXPECT_FALSE(Value::FromReal(std::numeric_limits<double>::quiet_NaN()).TryReal(d));
  EXPECT_FALSE(Value::FromText("1e400").TryReal(d));
  EXPECT_FALSE(Value::FromText("nan").TryReal(d));
  auto t = OpenSqliteScript(
               "create table P (c text, p real);"
               "insert into P values ('a', 12.5), ('b', 9e999), ('c', -9e999), ('d', '1e400');")
               ->OpenTable("P");
  EXPECT_EQ(t->AsReal("p"), 12.5);
  for (int riga = 2; riga <= 4; ++riga) {
    t->GotoRecNo(riga);
    try {
      t->AsReal("p");
      ADD_FAILURE() << "riga " << riga;
    } catch (const TarivoxError& e) {
      EXPECT_NE(e.Messaggio().find("non \xE8 un numero valido"), std::string::npos) << e.Messaggio();
      EXPECT_EQ(e.Dove().riga, riga);
      EXPECT_EQ(e.Dove().campo, "p");
    }
  }
}

TEST(TableSort, OrdersTextAsAccessWithNullsFirstAndKeepsTies) {
  auto t = EdilWin()->OpenTable("VoceFinita");
  t->Next();
  t->Sort("sSiglaTot");
  EXPECT_EQ(t->RecNo(), 1);  // the cursor goes back to the first row
  // "a001..." and "A001..." sort together ignoring case; "É002" with "E002",
  // after it by its bytes.
  EXPECT_EQ(Column(*t, "lIDVoce"), (std::vector<std::string>{"1", "2", "3", "4", "6", "5"}));

  // Several columns; Null first; rows with equal keys keep the order they
  // had (6 before 5 from the sort above).
  t->Sort("lIDUdM; dData");
  EXPECT_EQ(Column(*t, "lIDVoce"), (std::vector<std::string>{"6", "5", "1", "2", "3", "4"}));
  t->Sort("bAttiva;dData");
  EXPECT_EQ(Column(*t, "lIDVoce"), (std::vector<std::string>{"3", "4", "6", "5", "1", "2"}));

  // An unknown column is an error and leaves the order alone.
  t->Sort("sSiglaTot");
  EXPECT_THROW(t->Sort("sSiglaTot;Capitolo"), TarivoxError);
  EXPECT_EQ(Column(*t, "lIDVoce"), (std::vector<std::string>{"1", "2", "3", "4", "6", "5"}));
}

TEST(TableLocate, FindsTheFirstExactMatch) {
  auto db = EdilWin();
  auto udm = db->OpenTable("UdM");
  auto prezzi = db->OpenTable("PrezzoVoceFin");
  // A number column found by a number or by its text.
  EXPECT_TRUE(udm->Locate("lIDUdM", Value::FromInteger(2)));
  EXPECT_EQ(udm->AsText("sSigla"), "m\xB2");
  EXPECT_TRUE(udm->Locate("lIDUdM", "1"));
  EXPECT_EQ(udm->RecNo(), 1);
  EXPECT_TRUE(prezzi->Locate("lIDVoce", Value::FromReal(3)));
  EXPECT_EQ(prezzi->AsText("cPrezzo"), "12.5");  // the first of two rows
  EXPECT_TRUE(prezzi->Locate("cPrezzo", "0.001"));
  EXPECT_EQ(prezzi->AsInteger("lIDVoce"), 6);

  // Texts match exactly: case and blanks count. A miss does not move.
  auto voci = db->OpenTable("VoceFinita");
  voci->GotoRecNo(5);
  EXPECT_FALSE(voci->Locate("sSiglaTot", "a001"));
  EXPECT_FALSE(voci->Locate("sSiglaTot", "A001 "));
  EXPECT_FALSE(voci->Locate("sDesRidotta", "scavi"));
  EXPECT_EQ(voci->RecNo(), 5);
  EXPECT_TRUE(voci->Locate("sSiglaTot", "a001     01 02"));
  EXPECT_EQ(voci->RecNo(), 4);
  EXPECT_FALSE(voci->Eof());
  // A Null never matches; a key that is no number does not find a number.
  EXPECT_FALSE(udm->Locate("sSigla", Value()));
  EXPECT_FALSE(udm->Locate("lIDUdM", "uno"));
  EXPECT_THROW(udm->Locate("Sigla", "m3"), TarivoxError);

  // After a sort, the first match in the new order.
  prezzi->Sort("cPrezzo");
  EXPECT_TRUE(prezzi->Locate("lIDVoce", "3"));
  EXPECT_EQ(prezzi->AsText("cPrezzo"), "12.5");
  prezzi->Last();
  EXPECT_TRUE(prezzi->Eof());
  EXPECT_TRUE(prezzi->Locate("lIDListino", "2"));
  EXPECT_EQ(prezzi->AsText("cPrezzo"), "0.001");
  EXPECT_FALSE(prezzi->Eof());
}

TEST(TableLookup, ReadsOneColumnByTwoOthersWithoutMoving) {
  auto prezzi = EdilWin()->OpenTable("PrezzoVoceFin");
  prezzi->GotoRecNo(4);
  EXPECT_EQ(prezzi->Lookup("lIDVoce", Value::FromInteger(3), "lIDListino", Value::FromInteger(2), "cPrezzo").AsText(), "13.75");
  EXPECT_EQ(prezzi->Lookup("LIDVOCE", Value::FromText("4"), "lIDListino", Value::FromText("1"), "cPrezzo").AsText(), "40");
  EXPECT_TRUE(prezzi->Lookup("lIDVoce", Value::FromInteger(4), "lIDListino", Value::FromInteger(2), "cPrezzo").IsNull());
  EXPECT_EQ(prezzi->RecNo(), 4);
  EXPECT_THROW(prezzi->Lookup("lIDVoce", Value::FromInteger(3), "Listino", Value::FromInteger(2), "cPrezzo"), TarivoxError);
}

}  // namespace
}  // namespace tarivox
