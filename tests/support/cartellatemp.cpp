// Built into every test program: its temporary folder is one under the build
// tree, so that whatever a test, a library or a child process puts in "the"
// temporary folder (std::filesystem, Qt, mkstemp through $TMPDIR) never stays
// behind in /tmp. Set before main(), ahead of the first use.
#include <sys/stat.h>

#include <cstdlib>

namespace {

const bool kCartellaTemporaneaImpostata = [] {
  ::mkdir(TARIVOX_TEST_TMP, 0755);
  return ::setenv("TMPDIR", TARIVOX_TEST_TMP, 1) == 0;
}();

}  // namespace
