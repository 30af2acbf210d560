// Cut-short and damaged table files: every reader gives a TarivoxError or
// the same data as the whole file, never a crash, a hang or partial data.
// Run under AddressSanitizer and UndefinedBehaviorSanitizer in CI.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const std::string kData = std::string(TARIVOX_TEST_DATA) + "/data/";
const std::string kAccess = tarivox::test::PercorsoFixtureCondivisa("access/");

std::string Dump(Table& t) {
  std::string s = t.Name() + "\n";
  for (int i = 0; i < t.ColumnCount(); ++i) s += t.ColumnAt(i).name + "\t";
  s += "\n";
  for (t.First(); !t.Eof(); t.Next()) {
    for (int i = 0; i < t.ColumnCount(); ++i) s += std::to_string(static_cast<int>(t.ValueAt(i).kind())) + t.ValueAt(i).AsText() + "\t";
    s += "\n";
  }
  return s;
}

std::string DumpSource(TableSource& src) {
  std::string s;
  for (const auto& n : src.TableNames()) s += Dump(*src.OpenTable(n));
  return s;
}

class Scratch {
 public:
  // Thousands of small files are written: a memory file system when there is one.
  explicit Scratch(const std::string& name)
      : dir_((fs::is_directory("/dev/shm") ? std::string("/dev/shm/") : ::testing::TempDir()) + "tables_robust_" +
             std::to_string(::getpid()) + "_" + name + "/") {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  ~Scratch() { fs::remove_all(dir_); }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream f(dir_ + name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return dir_ + name;
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// Reads through `read`; a TarivoxError is a right answer, and so is the
// reference data; anything else (another exception, different data) fails.
void ExpectErrorOrWhole(const std::function<std::string()>& read, const std::string& whole, const std::string& what) {
  try {
    std::string got = read();
    EXPECT_EQ(got, whole) << what << ": read without an error but with other data than the whole file";
  } catch (const TarivoxError& e) {
    EXPECT_FALSE(e.Messaggio().empty()) << what;
  }
}

void ExpectNoCrash(const std::function<std::string()>& read) {
  try {
    read();
  } catch (const TarivoxError&) {
  }
}

std::string Mutate(std::string bytes, std::mt19937& rng, int flips, size_t limit) {
  std::uniform_int_distribution<size_t> at(0, std::min(limit, bytes.size()) - 1);
  std::uniform_int_distribution<int> value(0, 255);
  for (int i = 0; i < flips; ++i) bytes[at(rng)] = static_cast<char>(value(rng));
  return bytes;
}

TEST(Robustness, AccessPrefixes) {
  const std::string file = kAccess + "archcuneo/prezzario.mdb";
  const std::string bytes = LeggiFile(file);
  const std::string whole = DumpSource(*OpenAccessDatabase(file));
  Scratch s("mdb");
  // Every whole page, and a dense sample of cuts inside pages.
  for (size_t n = 0; n < bytes.size(); n += 512) {
    const std::string path = s.Put("p.mdb", bytes.substr(0, n));
    ExpectErrorOrWhole([&] { return DumpSource(*OpenAccessDatabase(path)); }, whole, "prefix " + std::to_string(n));
  }
  for (size_t n : {size_t(0), size_t(1), size_t(20), size_t(0x20), size_t(4095), size_t(4097)}) {
    const std::string path = s.Put("q.mdb", bytes.substr(0, n));
    EXPECT_THROW(OpenAccessDatabase(path), TarivoxError) << n;
    EXPECT_THROW(CheckAccessExclusive(path), TarivoxError) << n;
  }
}

TEST(Robustness, AccessGarbage) {
  Scratch s("mdbgarbage");
  std::mt19937 rng(20261214);
  std::string noise(16384, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  EXPECT_THROW(OpenAccessDatabase(s.Put("noise.mdb", noise)), TarivoxError);
  // A right header over noise pages.
  const std::string bytes = LeggiFile(kAccess + "dei2005/dei.mdb");
  std::string fake = bytes.substr(0, 4096) + noise;
  ExpectNoCrash([&] { return DumpSource(*OpenAccessDatabase(s.Put("fake.mdb", fake))); });
  // Damaged bytes in the catalog and data pages of a real file.
  // Each reading forks a child, slow under the sanitizers: a few dozen cases.
  for (int i = 0; i < 24; ++i) {
    const std::string path = s.Put("m.mdb", Mutate(bytes, rng, 1 + i % 8, bytes.size()));
    ExpectNoCrash([&] { return DumpSource(*OpenAccessDatabase(path)); });
  }
}

// One byte in the usage map of the table "Prezzi" sends libmdb through a wild
// pointer; the reading runs apart from the program and ends in an error.
TEST(Robustness, AccessLibraryCrashBecomesAnError) {
  Scratch s("mdbcrash");
  std::string bytes = LeggiFile(kAccess + "dei2005/dei.mdb");
  bytes[98359] = 0x0A;
  auto db = OpenAccessDatabase(s.Put("dei.mdb", bytes));
  try {
    db->OpenTable("Prezzi");
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "La tabella \"Prezzi\" del database \"" + s.dir() + "dei.mdb\" \xE8 danneggiata.");
    EXPECT_EQ(e.Dove().tabella, "Prezzi");
  }
}

int OpenDescriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Each reading of an Access table runs in a child process: good and
// crashing readings alike leave neither a child (a zombie) nor a descriptor.
TEST(Robustness, AccessReadingsLeaveNoChildAndNoDescriptor) {
  Scratch s("mdbchildren");
  std::string bytes = LeggiFile(kAccess + "dei2005/dei.mdb");
  const std::string good = s.Put("good.mdb", bytes);
  bytes[98359] = 0x0A;
  const std::string bad = s.Put("bad.mdb", bytes);
  const int before = OpenDescriptors();
  for (int i = 0; i < 5; ++i) {
    auto db = OpenAccessDatabase(good);
    for (const auto& n : db->TableNames()) db->OpenTable(n);
    EXPECT_THROW(OpenAccessDatabase(bad)->OpenTable("Prezzi"), TarivoxError);
  }
  EXPECT_EQ(OpenDescriptors(), before);
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST(Robustness, DbasePrefixes) {
  for (const char* name : {"venezia", "quattro", "fox"}) {
    const std::string base = kData + name;
    const bool fox = std::string(name) == "fox";
    const std::string memoExt = fox ? ".fpt" : ".dbt";
    const std::string dbf = LeggiFile(base + ".dbf"), memo = LeggiFile(base + memoExt);
    const std::string whole = Dump(*OpenDbaseTable(base + ".dbf"));
    const std::string expected = "t.dbf" + whole.substr(whole.find('\n'));
    Scratch s(std::string("dbf_") + name);
    s.Put("t" + memoExt, memo);
    for (size_t n = 0; n < dbf.size(); ++n) {
      const std::string path = s.Put("t.dbf", dbf.substr(0, n));
      // Only the end-of-file byte may go without loss.
      ExpectErrorOrWhole([&] { return Dump(*OpenDbaseTable(path)); }, expected, std::string(name) + " dbf prefix " + std::to_string(n));
    }
    s.Put("t.dbf", dbf);
    for (size_t n = 0; n < memo.size(); ++n) {
      s.Put("t" + memoExt, memo.substr(0, n));
      ExpectErrorOrWhole([&] { return Dump(*OpenDbaseTable(s.dir() + "t.dbf")); }, expected, std::string(name) + " memo prefix " + std::to_string(n));
    }
  }
}

TEST(Robustness, DbaseGarbage) {
  Scratch s("dbfgarbage");
  std::mt19937 rng(7);
  const std::string dbf = LeggiFile(kData + "venezia.dbf");
  const std::string memo = LeggiFile(kData + "venezia.dbt");
  s.Put("t.dbt", memo);
  for (int i = 0; i < 400; ++i) {
    // Header and field descriptors first, then anywhere.
    s.Put("t.dbf", Mutate(dbf, rng, 1 + i % 4, i % 2 ? 32 * 11 : dbf.size()));
    ExpectNoCrash([&] { return Dump(*OpenDbaseTable(s.dir() + "t.dbf")); });
  }
  s.Put("t.dbf", dbf);
  for (int i = 0; i < 200; ++i) {
    s.Put("t.dbt", Mutate(memo, rng, 1 + i % 4, memo.size()));
    ExpectNoCrash([&] { return Dump(*OpenDbaseTable(s.dir() + "t.dbf")); });
  }
}

TEST(Robustness, ParadoxPrefixes) {
  const std::string bytes = LeggiFile(kData + "telecom.db");
  Scratch s("px");
  const std::string whole = Dump(*OpenParadoxTable(kData + "telecom.db"));
  const std::string expected = "t.db" + whole.substr(whole.find('\n'));
  for (size_t n = 0; n < bytes.size(); n += (n < 2304 ? 1 : 7)) {
    const std::string path = s.Put("t.db", bytes.substr(0, n));
    ExpectErrorOrWhole([&] { return Dump(*OpenParadoxTable(path)); }, expected, "prefix " + std::to_string(n));
  }
}

TEST(Robustness, ParadoxMemoPrefixes) {
  Scratch s("pxmemo");
  const std::string whole = Dump(*OpenParadoxTable(kData + "memo.db"));
  const std::string expected = "t.db" + whole.substr(whole.find('\n'));
  const std::string mb = LeggiFile(kData + "memo.mb");
  s.Put("t.db", LeggiFile(kData + "memo.db"));
  for (size_t n = 0; n < mb.size(); n += 3) {
    s.Put("t.mb", mb.substr(0, n));
    ExpectErrorOrWhole([&] { return Dump(*OpenParadoxTable(s.dir() + "t.db")); }, expected, "memo prefix " + std::to_string(n));
  }
  std::mt19937 rng(5);
  for (int i = 0; i < 300; ++i) {
    s.Put("t.mb", Mutate(mb, rng, 1 + i % 4, mb.size()));
    ExpectNoCrash([&] { return Dump(*OpenParadoxTable(s.dir() + "t.db")); });
  }
  // Damaged pointers in the records.
  const std::string db = LeggiFile(kData + "memo.db");
  s.Put("t.mb", mb);
  for (int i = 0; i < 300; ++i) {
    std::string bad = db;
    std::uniform_int_distribution<size_t> at(0x800, 0x880);
    for (int k = 0; k < 1 + i % 3; ++k) bad[at(rng)] = static_cast<char>(rng());
    s.Put("t.db", bad);
    ExpectNoCrash([&] { return Dump(*OpenParadoxTable(s.dir() + "t.db")); });
  }
}

TEST(Robustness, ParadoxGarbage) {
  Scratch s("pxgarbage");
  std::mt19937 rng(99);
  const std::string bytes = LeggiFile(kData + "telecom.db");
  for (int i = 0; i < 400; ++i) {
    const std::string path = s.Put("t.db", Mutate(bytes, rng, 1 + i % 4, i % 2 ? 0x200 : bytes.size()));
    ExpectNoCrash([&] { return Dump(*OpenParadoxTable(path)); });
  }
  std::string noise(4096, '\0');
  for (char& c : noise) c = static_cast<char>(rng());
  EXPECT_THROW(OpenParadoxTable(s.Put("n.db", noise)), TarivoxError);
}

}  // namespace
}  // namespace tarivox
