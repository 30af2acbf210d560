#include "Platform/fileutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Platform/tarivoxerror.h"

using namespace tarivox;
namespace fs = std::filesystem;

namespace {
// On the build tree's disk, not in the temporary folder (which may be a
// memory file system): the atomic write is tried where fsync and rename
// really reach a disk.
fs::path FreshDir(const std::string& name) {
  fs::path d = fs::path(TARIVOX_TEST_TMP) / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
size_t CountEntries(const fs::path& d) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(d), fs::directory_iterator()));
}
}  // namespace

TEST(AtomicFile, FailureAtEveryWriteLeavesTheOldFileAndNoTemporary) {
  fs::path d = FreshDir("tarivox-atomic");
  std::string target = (d / "out.txt").string();
  ScriviFileAtomico(target, "old");
  for (long n = 1; n <= 4; ++n) {
    ImpostaGuastoScrittura(n);
    bool failed = false;
    try {
      AtomicFile f(target);
      f.Open();
      f.Write("new ");
      f.Write("content");
      f.Write("!");
      f.Commit();
    } catch (const TarivoxError&) {
      failed = true;
    }
    ImpostaGuastoScrittura(0);
    EXPECT_TRUE(failed) << n;
    EXPECT_EQ(LeggiFile(target), "old") << n;
    EXPECT_EQ(CountEntries(d), 1u) << n;
  }
  ScriviFileAtomico(target, "new");
  EXPECT_EQ(LeggiFile(target), "new");
  fs::remove_all(d);
}

TEST(AtomicFile, AbortAndUncommittedLeaveNothing) {
  fs::path d = FreshDir("tarivox-atomic2");
  {
    AtomicFile f((d / "x.qxe").string());
    f.Open();
    f.Write("partial");
  }
  EXPECT_EQ(CountEntries(d), 0u);
  EXPECT_THROW(ScriviFileAtomico((d / "missing" / "x").string(), "a"), TarivoxError);
  fs::remove_all(d);
}

TEST(FileUtil, NamesMatchIgnoringCase) {
  fs::path d = FreshDir("tarivox-names");
  std::ofstream((d / "Calcora.RSYS").string()) << "x";
  std::ofstream((d / "PREZZI.DBF").string()) << "x";
  std::ofstream((d / "notes.txt").string()) << "x";
  EXPECT_EQ(TrovaIgnorandoMaiuscole(d.string(), "calcora.rsys"), (d / "Calcora.RSYS").string());
  EXPECT_EQ(TrovaIgnorandoMaiuscole(d.string(), "other.rsys"), "");
  auto dbf = ElencaFile(d.string(), "*.dbf");
  ASSERT_EQ(dbf.size(), 1u);
  EXPECT_EQ(dbf[0], (d / "PREZZI.DBF").string());
  EXPECT_TRUE(CreaCartelle((d / "a" / "b" / "c").string()));
  EXPECT_TRUE(EsisteCartella((d / "a" / "b" / "c").string()));
  fs::remove_all(d);
}
