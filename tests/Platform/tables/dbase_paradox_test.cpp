// dBASE and Paradox tables on the small fixtures of data/ (made by
// make_fixtures.cpp): memos, deleted records, raw code-page bytes, types.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

#include <unistd.h>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

// The trailing slash lets fixture names be appended directly.
const std::string kData = std::string(TARIVOX_TEST_DATA) + "/data/";

// Builds the expected memo text of venezia.dbf: 40 numbered sentences, which is long enough to run
// over more than one memo block.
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
  // A blank numeric field is Null, and AsReal then gives 0 rather than failing.
  EXPECT_TRUE(t->IsNull("PREZZO_VE"));
  EXPECT_EQ(t->AsReal("PREZZO_VE"), 0);
  EXPECT_EQ(t->AsDate("DATA"), (DateTime{2001, 12, 31, 0, 0, 0}));
  EXPECT_TRUE(t->AsBoolean("ATTIVO"));
  // An empty memo reads as an empty string.
  EXPECT_EQ(t->AsText("NOTE"), "");
  t->Next();
  EXPECT_EQ(t->AsText("NOTE"), "Nota breve");
  EXPECT_FALSE(t->AsBoolean("ATTIVO"));
  t->Next();
  EXPECT_EQ(t->AsText("CODICE"), "V01a");
  EXPECT_EQ(t->AsText("UNITA_MISU"), "m\xFD");  // stored bytes, untranslated
  EXPECT_EQ(t->AsReal("PREZZO_VE"), 12.5);
  // A numeric column read as text gives its decimal form without padding.
  EXPECT_EQ(t->AsText("PREZZO_ME"), "11.75");
  EXPECT_TRUE(t->IsNull("ATTIVO"));
  EXPECT_EQ(t->AsText("NOTE"), Lungo());  // runs over more than one memo block
  t->Next();
  EXPECT_EQ(t->AsText("DESCRIZION"), "su pareti esterne, qualit\x85 alta");
  EXPECT_EQ(t->AsReal("PREZZO_VE"), -3.4);
  EXPECT_EQ(t->AsText("PREZZO_ME"), "1234567.89");
  t->Next();
  // Eof comes after the fourth live record because the deleted one is skipped.
  EXPECT_TRUE(t->Eof());
  // Field names are compared as stored by the caller when it needs exactness.
  EXPECT_TRUE(t->HasColumn("codice"));
  // FindColumn matches ignoring case but the column keeps its stored name.
  EXPECT_EQ(t->ColumnAt(t->FindColumn("codice")).name, "CODICE");
}

// quattro.dbf covers dBASE IV memos and numbers, and fox.dbf covers Visual FoxPro integer,
// currency and date-time fields.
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
  // This memo is 704 bytes: 700 'x' followed by "fine".
  EXPECT_EQ(q->AsText("ESTESA"), std::string(700, 'x') + "fine");
  EXPECT_EQ(q->AsInteger("QTA"), -12);

  auto f = OpenDbaseTable(kData + "fox.dbf");
  ASSERT_EQ(f->RecordCount(), 2);
  EXPECT_EQ(f->AsInteger("QTA"), 42);
  EXPECT_EQ(f->ColumnAt(2).type, ColumnType::Currency);
  // A currency value read as text drops trailing zeros.
  EXPECT_EQ(f->AsText("PREZZO"), "12.5");
  // A FoxPro date-time carries its time of day down to the second.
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
    // The memo file's name comes from the table's stem (orfano.dbf gives orfano.dbt), and the
    // message names both.
    EXPECT_EQ(e.Messaggio(), "Manca il file dei testi lunghi della tabella \"" + kData + "orfano.dbf\" (orfano.dbt).");
  }
}

// The memo file looked for beside a table is refused, like the table, when it
// is not a regular file: a FIFO named like it would make the open wait for
// ever. The table itself goes the same way.
TEST(DbaseTable, NonRegularTableOrMemoFileIsRefusedWithoutBlocking) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tarivox-dbf-fifo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string tabella = (dir / "venezia.dbf").string();
  // The real table is copied, but the memo file beside it is a FIFO, so the first case fails on
  // the memo and its message names the .dbt path.
  fs::copy_file(kData + "venezia.dbf", tabella);
  ASSERT_EQ(::mkfifo((dir / "venezia.dbt").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "solo.dbf").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((dir / "memo.db").c_str(), 0600), 0);
  // Each case pairs an opening call with the exact message it must raise.
  struct {
    std::function<void()> apri;
    std::string messaggio;
  } casi[] = {
      {[&] { OpenDbaseTable(tabella); },
       "Il file \"" + (dir / "venezia.dbt").string() + "\" non pu\xF2 essere letto: \xE8 una pipe."},
      {[&] { OpenDbaseTable((dir / "solo.dbf").string()); },
       "Il file \"" + (dir / "solo.dbf").string() + "\" non pu\xF2 essere letto: \xE8 una pipe."},
      {[&] { OpenParadoxTable((dir / "memo.db").string()); },
       "Il file \"" + (dir / "memo.db").string() + "\" non pu\xF2 essere letto: \xE8 una pipe."},
  };
  for (const auto& c : casi) {
    try {
      c.apri();
      // ADD_FAILURE rather than FAIL keeps the loop going, so every case runs and the folder is
      // still removed.
      ADD_FAILURE() << c.messaggio;
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.messaggio);
    }
  }
  fs::remove_all(dir);
}

// A FoxPro date and time (day number, milliseconds) outside any calendar is
// a damaged value, reported where it stands.
TEST(DbaseTable, DamagedFoxProDateTimeIsAnError) {
  const std::string dir = ::testing::TempDir() + "dbf_when_" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  // The memo file is copied as t.fpt so that the patched t.dbf finds its memo.
  std::filesystem::copy_file(kData + "fox.fpt", dir + "t.fpt", std::filesystem::copy_options::overwrite_existing);
  const std::string dbf = LeggiFile(kData + "fox.dbf");
  const size_t when = 456 + 21;  // first record, field QUANDO
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"lowest day number", std::string("\x00\x00\x00\x80\x00\x00\x00\x00", 8)},
      {"highest day number", std::string("\xFF\xFF\xFF\x7F\x00\x00\x00\x00", 8)},
      {"time past midnight", dbf.substr(when, 4) + std::string("\x00\x5C\x26\x05", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case patches a fresh copy of the original, so only one value is damaged at a time.
    std::string bad = dbf;
    bad.replace(when, 8, c.bytes);
    {
      // The stream is closed at the end of the block, so the file is complete before it is opened.
      std::ofstream f(dir + "t.dbf", std::ios::binary | std::ios::trunc);
      f << bad;
    }
    try {
      OpenDbaseTable(dir + "t.dbf");
      ADD_FAILURE();
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), "Data non valida nella tabella \"" + dir + "t.dbf\".");
      // Rows are counted from 1, so 1 is the first record.
      EXPECT_EQ(e.Dove().riga, 1);
      EXPECT_EQ(e.Dove().campo, "QUANDO");
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(DbaseFolder, FindsTablesIgnoringCaseAndExtension) {
  const std::string dir = ::testing::TempDir() + "tables_dbf_" + std::to_string(getpid()) + "/";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(kData + "venezia.dbf", dir + "VENEZIA.DBF");
  // The memo file's name differs in case from the table's, yet the table opens, so the memo is
  // found ignoring case.
  std::filesystem::copy_file(kData + "venezia.dbt", dir + "Venezia.Dbt");
  std::filesystem::copy_file(kData + "quattro.dbf", dir + "quattro.dbf");
  std::filesystem::copy_file(kData + "quattro.dbt", dir + "quattro.dbt");
  auto src = OpenDbaseFolder(dir);
  // Names come back as they are on disk and are ordered ignoring case: "quattro" precedes
  // "VENEZIA" even though 'V' sorts before 'q' by byte value.
  EXPECT_EQ(src->TableNames(), (std::vector<std::string>{"quattro.dbf", "VENEZIA.DBF"}));
  // Lookup ignores case, and the extension may be left out.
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
  // The walk starts at record 4's own level and moves backwards. Each record at the sought level
  // is taken and the level drops by one, so the four names run from the record itself up to level
  // 1, ending when Prior passes the first record.
  for (long lev = t->AsInteger("LIVELLO"); !t->Bof(); t->Prior())
    if (t->AsInteger("LIVELLO") == lev) {
      up.push_back(t->AsText("SUCCINTA"));
      --lev;
    }
  EXPECT_EQ(up, (std::vector<std::string>{"Tubazione in rame", "Tubazioni in acciaio", "Impianti idrici", "Impianti"}));
}

// The records of telecom.db laid out again in 2 KiB blocks, 12 to a block,
// whose chain runs through the file as 1, 3, 2, 4.
std::string InShuffledBlocks(const std::string& db) {
  // Reads a little-endian 16-bit word of the original file.
  auto get16 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(db[at]) | (static_cast<unsigned char>(db[at + 1]) << 8)); };
  auto put16 = [](std::string& s, size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
  };
  // Record and header sizes come from the original's first two words. With 46 records at 12 per
  // block, the blocks hold 12, 12, 12 and 10.
  const size_t recordSize = get16(0), headerSize = get16(2), count = 46, perBlock = 12, blockSize = 2048;
  std::string out = db.substr(0, headerSize);
  out[5] = 2;            // block size in KiB
  put16(out, 0x0C, 4);   // blocks in the file
  put16(out, 0x0E, 1);   // first block
  put16(out, 0x10, 4);   // last block
  out.resize(headerSize + 4 * blockSize, '\0');
  // Chunk l goes to file block where[l]. next and prev link the chain (0 ends it), so it runs
  // 1→3→2→4 and back 4→2→3→1.
  const unsigned where[4] = {1, 3, 2, 4}, next[4] = {3, 2, 4, 0}, prev[4] = {0, 1, 3, 2};
  for (size_t l = 0; l < 4; ++l) {
    const size_t first = l * perBlock, n = std::min(perBlock, count - first);
    const size_t at = headerSize + (where[l] - 1) * blockSize;
    put16(out, at, next[l]);
    put16(out, at + 2, prev[l]);
    // The third word is the offset of the last record, so 9 × recordSize for the final block of
    // 10.
    put16(out, at + 4, static_cast<unsigned>((n - 1) * recordSize));
    // Takes the original's records as one run starting 6 bytes past its header.
    out.replace(at + 6, n * recordSize, db, headerSize + 6 + first * recordSize, n * recordSize);
  }
  return out;
}

// Records are read in the order of the block chain, not of the file.
TEST(ParadoxTable, FollowsTheChainOfDataBlocks) {
  auto whole = OpenParadoxTable(kData + "telecom.db");
  const std::string dir = ::testing::TempDir() + "px_chain_" + std::to_string(::getpid()) + "/";
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "t.db", std::ios::binary);
    f << InShuffledBlocks(LeggiFile(kData + "telecom.db"));
  }
  auto t = OpenParadoxTable(dir + "t.db");
  std::filesystem::remove_all(dir);
  ASSERT_EQ(t->RecordCount(), whole->RecordCount());
  // Both tables are walked in step, and every column is compared as text.
  for (whole->First(), t->First(); !whole->Eof(); whole->Next(), t->Next()) {
    SCOPED_TRACE(whole->RecNo());
    for (int c = 0; c < whole->ColumnCount(); ++c) EXPECT_EQ(t->ValueAt(c).AsText(), whole->ValueAt(c).AsText());
  }
  EXPECT_TRUE(t->Eof());
}

TEST(ParadoxTable, ReadsDatesLogicalsAndLongsAndLocatesKeys) {
  auto src = OpenParadoxFolder(kData);
  // The folder lists its .db tables in name order.
  EXPECT_EQ(src->TableNames(), (std::vector<std::string>{"memo.db", "telecom.db", "unita.db"}));
  // The table is named without its extension and in another case.
  auto u = src->OpenTable("UNITA");
  ASSERT_EQ(u->RecordCount(), 3);
  EXPECT_EQ(u->AsDate("VALIDA"), (DateTime{2000, 6, 30, 0, 0, 0}));
  EXPECT_TRUE(u->AsBoolean("ATTIVA"));
  EXPECT_EQ(u->AsInteger("DECIMALI"), 2);
  // Locate moves to the first record whose column equals the text and returns true.
  EXPECT_TRUE(u->Locate("CODICE", "N."));
  EXPECT_EQ(u->AsText("DESCR"), "N.");
  EXPECT_FALSE(u->AsBoolean("ATTIVA"));
  EXPECT_TRUE(u->IsNull("VALIDA"));
  // A failed Locate does not stop a later one from finding its record.
  EXPECT_FALSE(u->Locate("CODICE", "XX"));
  EXPECT_TRUE(u->Locate("CODICE", "MQ"));
  EXPECT_EQ(u->AsText("DESCR"), "m\xFD");
  EXPECT_TRUE(u->IsNull("DECIMALI"));
}

// Covers short memos held in the record itself and long ones read from the blob file.
TEST(ParadoxTable, ReadsMemosFromTheRecordAndTheBlobFile) {
  auto t = OpenParadoxTable(kData + "memo.db");
  ASSERT_EQ(t->RecordCount(), 4);
  EXPECT_EQ(t->ColumnAt(1).type, ColumnType::Memo);
  EXPECT_EQ(t->AsText("ESTESA"), "Breve");
  t->Next();
  std::string lungo;
  // The expected text is 30 numbered lines, each with a code-page byte kept as stored.
  for (int i = 0; i < 30; ++i) lungo += "Testo lungo \x85 riga " + std::to_string(i) + ". ";
  EXPECT_EQ(t->AsText("ESTESA"), lungo);
  t->Next();
  EXPECT_EQ(t->AsText("ESTESA"), "");
  t->Next();
  EXPECT_EQ(t->AsText("ESTESA"), std::string(5000, 'z'));
}

// Each reader refuses the other's file with a message naming the kind of table it expected, and a
// missing file is an error too.
TEST(ParadoxTable, RefusesOtherFiles) {
  try {
    OpenParadoxTable(kData + "venezia.dbf");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file \"" + kData + "venezia.dbf\" non \xE8 una tabella Paradox.");
  }
  EXPECT_THROW(OpenParadoxTable(kData + "assente.db"), TarivoxError);
  try {
    OpenDbaseTable(kData + "telecom.db");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file \"" + kData + "telecom.db\" non \xE8 una tabella dBASE.");
  }
}

}  // namespace
}  // namespace tarivox
