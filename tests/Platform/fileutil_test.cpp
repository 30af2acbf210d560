#include "Platform/fileutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A disk that refuses bytes part-way (here a limit on the file's size): at
// every limit around the points where the writer flushes its buffer, the
// save fails, saying why, and leaves the old file; never a shorter document
// put in place.
TEST(AtomicFile, ADiskThatRefusesBytesNeverGivesAShortDocument) {
  fs::path d = FreshDir("tarivox-atomic-limit");
  const std::string target = (d / "out.xqxe").string();
  const std::string pezzo(1000, 'x');
  const long pezzi = 4500;  // past the 4 MB point where a large file is flushed on its way
  for (rlim_t limite : {rlim_t(4000), rlim_t(4096 * 3 + 17), rlim_t(4u << 20) - 1, rlim_t(4u << 20) + 100,
                        rlim_t(4u << 20) + 4096, rlim_t(4499000), rlim_t(4499999)}) {
    SCOPED_TRACE(limite);
    ScriviFileAtomico(target, "old");
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      struct rlimit r{limite, limite};
      ::setrlimit(RLIMIT_FSIZE, &r);
      try {
        AtomicFile f(target);
        f.Open();
        for (long i = 0; i < pezzi; ++i) f.Write(pezzo);
        f.Commit();
      } catch (const TarivoxError& e) {
        // The message says why: the system's reason for the refusal.
        ::_exit(e.Messaggio().find(std::strerror(EFBIG)) != std::string::npos ? 3 : 4);
      }
      ::_exit(0);
    }
    int stato = 0;
    ::waitpid(figlio, &stato, 0);
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 3);
    EXPECT_EQ(LeggiFile(target), "old");
    EXPECT_EQ(CountEntries(d), 1u);
  }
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
