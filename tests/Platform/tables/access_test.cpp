// The Access backend on real databases written by Access: the public test
// databases (checked against what mdb-export prints) and the Italian price
// lists of the shared fixtures (checked against their .tsv exports).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const std::string kMdb = tarivox::test::PercorsoFixtureCondivisa("mdb/");
const std::string kAccess = tarivox::test::PercorsoFixtureCondivisa("access/");

std::vector<std::string> Split(const std::string& line, char sep = '\t') {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      out += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

DateTime ParseIso(const std::string& s) {
  DateTime d;
  d.year = std::stoi(s.substr(0, 4));
  d.month = std::stoi(s.substr(5, 2));
  d.day = std::stoi(s.substr(8, 2));
  if (s.size() >= 19) {
    d.hour = std::stoi(s.substr(11, 2));
    d.minute = std::stoi(s.substr(14, 2));
    d.second = std::stoi(s.substr(17, 2));
  }
  return d;
}

// Compares one value of ours with the text an export gives for it ("" or
// "\N" being no value).
void ExpectValue(const Table& t, int col, const std::string& expected, bool nullMarked, const std::string& where) {
  const Column& c = t.ColumnAt(col);
  const Value& v = t.ValueAt(col);
  SCOPED_TRACE(where + " " + Cp1252ToUtf8(c.name) + " = \"" + expected + "\"");
  if (nullMarked) {
    EXPECT_TRUE(v.IsNull() || (v.kind() == Value::Kind::Text && v.text().empty()));
    return;
  }
  switch (c.type) {
    case ColumnType::Binary: return;
    case ColumnType::Integer:
    case ColumnType::Real:
    case ColumnType::Currency: {
      if (expected.empty()) {
        EXPECT_TRUE(v.IsNull());
        return;
      }
      double want = std::stod(expected), got = 0;
      ASSERT_TRUE(v.TryReal(got));
      EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want)));
      return;
    }
    case ColumnType::Date:
      if (expected.empty()) {
        EXPECT_TRUE(v.IsNull());
        return;
      }
      EXPECT_EQ(v.date(), ParseIso(expected));
      return;
    case ColumnType::Boolean: EXPECT_EQ(v.AsBoolean(), expected == "1"); return;
    case ColumnType::Text:
    case ColumnType::Memo: EXPECT_EQ(Cp1252ToUtf8(v.AsText()), Unescape(expected)); return;
  }
}

TEST(AccessSource, NwindMatchesMdbExport) {
  auto db = OpenAccessDatabase(kMdb + "nwind.mdb");
  std::ifstream in(std::string(TARIVOX_TEST_DATA) + "/data/nwind_expected.tsv");
  ASSERT_TRUE(in);
  std::vector<std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] != '=') continue;
    auto head = Split(line.substr(1));
    const std::string name = Utf8ToCp1252(head[0]);
    names.push_back(name);
    std::string header, first;
    std::getline(in, header);
    std::getline(in, first);
    auto t = db->OpenTable(name);
    EXPECT_EQ(t->RecordCount(), std::stol(head[1])) << head[0];
    auto cols = Split(header), vals = Split(first);
    ASSERT_EQ(static_cast<int>(cols.size()), t->ColumnCount()) << head[0];
    for (size_t i = 0; i < cols.size(); ++i) {
      EXPECT_EQ(Cp1252ToUtf8(t->ColumnAt(static_cast<int>(i)).name), cols[i]);
      ExpectValue(*t, static_cast<int>(i), vals[i], false, head[0]);
    }
  }
  ASSERT_EQ(names.size(), 9u);
  // User tables only, in the order of their names; one name has a non-ASCII letter.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return CompareCollated(a, b) < 0; });
  EXPECT_EQ(db->TableNames(), names);
  EXPECT_NE(std::find(names.begin(), names.end(), "Ums\xE4tze"), names.end());
}

TEST(AccessSource, ReadsDatesBeyondTheCommonRangeAndMemos) {
  auto t = OpenAccessDatabase(kMdb + "DateTestDatabase.mdb")->OpenTable("DateTest");
  ASSERT_EQ(t->RecordCount(), 6);
  EXPECT_EQ(t->ColumnAt(1).type, ColumnType::Date);
  EXPECT_EQ(t->ColumnAt(4).type, ColumnType::Memo);
  EXPECT_EQ(t->AsDate("DateTimeCol"), (DateTime{2021, 12, 2, 0, 0, 0}));
  t->Next();
  EXPECT_EQ(t->AsText("LongTextCol"), "Year 9999");
  EXPECT_EQ(t->AsDate("DateCol").year, 9999);
  t->Next();
  EXPECT_EQ(t->AsText("LongTextCol"), "Pre-1900 years");
  EXPECT_LT(t->AsDate("DateTimeCol").year, 1900);
  EXPECT_LT(t->AsReal("DateTimeCol"), 0);  // before day 0 of the date numbers
  t->Last();
  EXPECT_EQ(t->AsText("LongTextCol"), "New line\r\nin field");
  EXPECT_EQ(t->AsText("SHORTTEXTCOL"), "No new line");
  t->Prior();
  EXPECT_EQ(t->AsText("LongTextCol"), "Escaped new line \\r\\n in field");
}

TEST(AccessSource, OpensAccdbAndListsItsTables) {
  auto db = OpenAccessDatabase(kMdb + "ASampleDatabase.accdb");
  auto names = db->TableNames();
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "Asset Items"), names.end());
  for (const auto& n : names) EXPECT_NE(n.rfind("MSys", 0), 0u) << n;
  auto t = db->OpenTable("asset items");
  EXPECT_EQ(t->RecordCount(), 65);
}

// Every table of every Italian sample database equals its .tsv export: row
// order, Nulls ("\N"), numbers, dates, memos and accented names.
TEST(AccessSource, ItalianPriceListsMatchTheirExports) {
  int tables = 0;
  for (const auto& dir : fs::directory_iterator(kAccess)) {
    if (!dir.is_directory()) continue;
    std::string mdb;
    for (const auto& f : fs::directory_iterator(dir.path()))
      if (f.path().extension() == ".mdb") mdb = f.path().string();
    ASSERT_FALSE(mdb.empty()) << dir.path();
    auto db = OpenAccessDatabase(mdb);
    for (const auto& f : fs::directory_iterator(dir.path())) {
      if (f.path().extension() != ".tsv") continue;
      const std::string name = f.path().stem().string();
      SCOPED_TRACE(mdb + " " + name);
      auto t = db->OpenTable(Utf8ToCp1252(name));
      std::ifstream in(f.path());
      std::string line;
      std::getline(in, line);
      auto header = Split(line);
      ASSERT_EQ(static_cast<int>(header.size()), t->ColumnCount());
      for (size_t i = 0; i < header.size(); ++i)
        EXPECT_EQ(Cp1252ToUtf8(t->ColumnAt(static_cast<int>(i)).name), header[i].substr(0, header[i].find(':')));
      long row = 0;
      t->First();
      while (std::getline(in, line)) {
        if (line.empty()) continue;
        ++row;
        ASSERT_FALSE(t->Eof()) << "row " << row;
        auto vals = Split(line);
        ASSERT_EQ(vals.size(), header.size());
        for (size_t i = 0; i < vals.size(); ++i)
          ExpectValue(*t, static_cast<int>(i), vals[i] == "\\N" ? "" : vals[i], vals[i] == "\\N", "row " + std::to_string(row));
        t->Next();
      }
      EXPECT_TRUE(t->Eof());
      EXPECT_EQ(t->RecordCount(), row);
      ++tables;
    }
  }
  EXPECT_GE(tables, 30);
}

// A real field that holds a NaN or an infinity is read as that value, not
// refused with the whole table: the reader that takes it as a price gives
// price 0 and says so (the database's own bytes patched here).
TEST(AccessSource, RealsThatAreNoNumberAreReadAsTheyStand) {
  std::ifstream in(kAccess + "liguria/PREZZARI_LIGURI.mdb", std::ios::binary);
  std::string byte((std::istreambuf_iterator<char>(in)), {});
  const auto bytesOf = [](double d) { return std::string(reinterpret_cast<const char*>(&d), sizeof d); };
  // Every 1.6 and 1.7 of the file, the first row's GE and IM among them.
  for (const auto& [vecchio, nuovo] : {std::pair{1.6, std::numeric_limits<double>::quiet_NaN()},
                                       std::pair{1.7, -std::numeric_limits<double>::infinity()}}) {
    size_t trovati = 0;
    for (size_t at = byte.find(bytesOf(vecchio)); at != std::string::npos; at = byte.find(bytesOf(vecchio), at + 8)) {
      byte.replace(at, 8, bytesOf(nuovo));
      ++trovati;
    }
    ASSERT_GT(trovati, 0u);
  }
  const std::string path = tarivox::test::CartellaDiTest("access-nan") + "liguria.mdb";
  std::ofstream(path, std::ios::binary) << byte;
  auto db = OpenAccessDatabase(path);
  auto t = db->OpenTable("Listino_Imperia");
  t->First();
  // Read as stored; like a stored infinity of any other table, it has no
  // reading as a number, which its reader tells.
  double d = 0;
  for (const char* campo : {"GE", "IM"}) {
    EXPECT_EQ(t->Field(campo).kind(), Value::Kind::Real) << campo;
    EXPECT_FALSE(t->Field(campo).TryReal(d)) << campo;
  }
  EXPECT_THROW(t->AsReal("GE"), TarivoxError);
  EXPECT_EQ(t->AsReal("SA"), 1.55);
}

TEST(AccessSource, ReportsMissingTablesAndNonAccessFiles) {
  auto db = OpenAccessDatabase(kAccess + "dei2005/dei.mdb");
  EXPECT_EQ(db->TableNames(), std::vector<std::string>{"Prezzi"});
  try {
    db->OpenTable("Listino");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Tabella \"Listino\" non trovata nel database \"" + kAccess + "dei2005/dei.mdb\".");
    EXPECT_EQ(e.Dove().tabella, "Listino");
  }
  EXPECT_THROW(db->OpenQuery("select * from Prezzi"), TarivoxError);
  try {
    OpenAccessDatabase(kAccess + "dei2005/Prezzi.tsv");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio().rfind("Formato di database non riconosciuto", 0), 0u) << e.Messaggio();
  }
  EXPECT_THROW(OpenAccessDatabase(kAccess + "dei2005/assente.mdb"), TarivoxError);
}

// A file whose header is an Access one is a database: what fails to read
// past the header is reported as a damaged database, naming the file, never
// as a file of another kind.
TEST(AccessSource, DamagedDatabaseIsNotCalledAnotherFormat) {
  const std::string dir = ::testing::TempDir() + "tables_damaged_" + std::to_string(getpid()) + "/";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string intero = LeggiFile(kAccess + "dei2005/dei.mdb");
  const size_t pagina = intero[0x14] == 0 ? 2048 : 4096;
  struct Caso {
    const char* nome;
    std::string byte;
  };
  std::string spazzatura(intero.substr(0, pagina));
  for (size_t i = 0; spazzatura.size() < 3 * pagina; ++i) spazzatura += static_cast<char>((i * 37 + 11) & 0xFF);
  std::string catalogoAzzerato = intero;
  std::fill(catalogoAzzerato.begin() + static_cast<std::ptrdiff_t>(pagina), catalogoAzzerato.end(), '\0');
  std::string testataRovinata = intero;
  std::fill(testataRovinata.begin() + 0x20, testataRovinata.begin() + static_cast<std::ptrdiff_t>(pagina), '\xFF');
  // A version number libmdb does not know: the file is refused past the
  // header check, when libmdb opens it.
  std::string versioneIgnota = intero;
  versioneIgnota.resize(3 * 4096);
  versioneIgnota[0x14] = '\x7F';
  for (const Caso& c : {Caso{"garbage after the header", spazzatura}, Caso{"catalog zeroed", catalogoAzzerato},
                        Caso{"header page damaged", testataRovinata}, Caso{"unknown version", versioneIgnota}}) {
    SCOPED_TRACE(c.nome);
    const std::string path = dir + "danneggiato.mdb";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.byte;
    try {
      auto db = OpenAccessDatabase(path);
      for (const std::string& t : db->TableNames()) db->OpenTable(t);
      FAIL() << "a damaged database was read";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().find("Formato di database non riconosciuto"), std::string::npos) << e.Messaggio();
      EXPECT_NE(e.Messaggio().find("\"" + path + "\""), std::string::npos) << e.Messaggio();
      EXPECT_EQ(e.Dove().file, path);
    }
  }
  fs::remove_all(dir);
}

class ExclusiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ::testing::TempDir() + "tables_exclusive_" + std::to_string(getpid()) + "/";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    db_ = dir_ + "Listino.MDB";
    fs::copy_file(kAccess + "dei2005/dei.mdb", db_);
  }
  std::string dir_, db_;
};

TEST_F(ExclusiveTest, FreeDatabasePasses) { EXPECT_NO_THROW(CheckAccessExclusive(db_)); }

TEST_F(ExclusiveTest, LockFileBesideItMeansInUse) {
  std::ofstream(dir_ + "listino.ldb") << "x";
  try {
    CheckAccessExclusive(db_);
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("gi\xE0 in uso"), std::string::npos) << e.Messaggio();
  }
}

TEST_F(ExclusiveTest, LockHeldByAnotherProcessMeansInUse) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int fd = open(db_.c_str(), O_RDWR);
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fcntl(fd, F_SETLK, &fl);
    char c = 1;
    if (write(ready[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  EXPECT_THROW(CheckAccessExclusive(db_), TarivoxError);
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_NO_THROW(CheckAccessExclusive(db_));
}

TEST_F(ExclusiveTest, NonAccessOrMissingFileFails) {
  std::ofstream(dir_ + "testo.mdb") << "non un database";
  EXPECT_THROW(CheckAccessExclusive(dir_ + "testo.mdb"), TarivoxError);
  EXPECT_THROW(CheckAccessExclusive(dir_ + "assente.mdb"), TarivoxError);
}

}  // namespace
}  // namespace tarivox

namespace tarivox {
namespace {

// Runs `fai` with the process's standard output going to a file, and gives
// what was written there.
std::string UscitaStandardDi(const std::function<void()>& fai) {
  const std::string file = (fs::temp_directory_path() / ("tarivox-stdout-" + std::to_string(::getpid()))).string();
  std::fflush(stdout);
  const int salvato = ::dup(1);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ::dup2(fd, 1);
  ::close(fd);
  try {
    fai();
  } catch (...) {
    std::fflush(stdout);
    ::dup2(salvato, 1);
    ::close(salvato);
    fs::remove(file);
    throw;
  }
  std::fflush(stdout);
  ::dup2(salvato, 1);
  ::close(salvato);
  std::string scritto = LeggiFile(file);
  fs::remove(file);
  return scritto;
}

// A real database cut at a page boundary (744 of its 1466 pages) sends libmdb
// allocating without end. The reading runs under a memory limit: past it,
// the database is reported as damaged, with the usual message. The limit is
// lowered here so that the child reaches it in a moment; the whole database
// still reads within it.
TEST(AccessSource, CutAtAPageBoundaryEndsAsDamagedWithinTheMemoryLimit) {
  ImpostaMemoriaLetturaAccess(size_t(64) << 20);
  struct Ripristino {
    ~Ripristino() { ImpostaMemoriaLetturaAccess(0); }
  } ripristino;
  {
    auto intero = OpenAccessDatabase(kMdb + "nwind.mdb");
    EXPECT_FALSE(intero->TableNames().empty());
    for (const auto& n : intero->TableNames()) EXPECT_NO_THROW(intero->OpenTable(n)) << n;
  }
  const std::string bytes = LeggiFile(kMdb + "nwind.mdb");
  ASSERT_EQ(bytes.size(), size_t(1466) * 2048);
  const fs::path dir = fs::temp_directory_path() / ("tarivox-access-cut-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "nwind.mdb").string();
  std::ofstream(path, std::ios::binary) << bytes.substr(0, size_t(744) * 2048);
  std::string errori;
  const std::string uscita = UscitaStandardDi([&] {
    try {
      auto db = OpenAccessDatabase(path);
      for (const auto& n : db->TableNames()) {
        try {
          db->OpenTable(n);
        } catch (const TarivoxError& e) {
          errori += e.Messaggio() + "\n";
        }
      }
    } catch (const TarivoxError& e) {
      errori += e.Messaggio() + "\n";
    }
  });
  fs::remove_all(dir);
  EXPECT_EQ(errori, "Il database \"" + path + "\" \xE8 danneggiato e non pu\xF2 essere letto.\n");
  EXPECT_EQ(uscita, "");
}

// libmdb dumps pages on the standard output when its debug options are set
// in the environment (MDBOPTS): none of that reaches the program's output.
TEST(AccessSource, LibraryDumpsNeverReachTheStandardOutput) {
  const char* prima = std::getenv("MDBOPTS");
  const std::string vecchio = prima ? prima : "";
  ::setenv("MDBOPTS", "debug_all", 1);
  const std::string uscita = UscitaStandardDi([] {
    auto db = OpenAccessDatabase(kMdb + "DateTestDatabase.mdb");
    for (const auto& n : db->TableNames()) db->OpenTable(n);
  });
  if (prima)
    ::setenv("MDBOPTS", vecchio.c_str(), 1);
  else
    ::unsetenv("MDBOPTS");
  EXPECT_EQ(uscita, "");
}

// A source that is not a regular file is refused before it is opened.
TEST(AccessSource, NonRegularFilesAreRefusedWithoutBlocking) {
  const fs::path dir = fs::temp_directory_path() / ("tarivox-access-fifo-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string fifo = (dir / "prezzi.mdb").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const auto& [path, cosa] : std::vector<std::pair<std::string, std::string>>{
           {fifo, "\xE8 una pipe"}, {dir.string(), "\xE8 una cartella"}}) {
    for (int prova = 0; prova < 2; ++prova) {
      try {
        if (prova == 0)
          OpenAccessDatabase(path);
        else
          CheckAccessExclusive(path);
        ADD_FAILURE() << path;
      } catch (const TarivoxError& e) {
        EXPECT_EQ(e.Messaggio(), "Il file \"" + path + "\" non pu\xF2 essere letto: " + cosa + ".");
      }
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tarivox
