// Built into every test program: its temporary folder is one of the test
// run's own, so that whatever a test, a library or a child process puts in
// "the" temporary folder (std::filesystem, Qt, mkstemp through $TMPDIR)
// never stays behind in /tmp. Set before main(), ahead of the first use.
//
// The tests write, flush and remove thousands of small documents; on a disk
// each atomic save waits for its fsync. So the folder lives on a memory file
// system (/dev/shm) when the machine has one, under a name taken from the
// build tree's own folder so that two build trees never share it. Setting
// TARIVOX_TEST_DISCO=1 keeps it on disk, in the build tree, as before; the
// tests that must see a real disk ask for TARIVOX_TEST_TMP directly.
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

constexpr long kTmpfsMagic = 0x01021994;

bool SuMemoria(const char* cartella) {
  struct statfs s{};
  return ::statfs(cartella, &s) == 0 && static_cast<long>(s.f_type) == kTmpfsMagic &&
         ::access(cartella, W_OK | X_OK) == 0;
}

std::string CartellaTemporaneaDellaProva() {
  const char* disco = std::getenv("TARIVOX_TEST_DISCO");
  if ((disco && *disco && std::string(disco) != "0") || !SuMemoria("/dev/shm")) return TARIVOX_TEST_TMP;
  // The build tree's path, folded into one folder name.
  std::string nome = "tarivox-test-" + std::to_string(::getuid());
  for (const char* c = TARIVOX_TEST_TMP; *c; ++c) nome += (*c == '/') ? '_' : *c;
  return "/dev/shm/" + nome;
}

const bool kCartellaTemporaneaImpostata = [] {
  ::mkdir(TARIVOX_TEST_TMP, 0755);
  const std::string cartella = CartellaTemporaneaDellaProva();
  ::mkdir(cartella.c_str(), 0700);
  return ::setenv("TMPDIR", cartella.c_str(), 1) == 0;
}();

}  // namespace
