// Sources holding NUL bytes through the driver: Bologna (a NUL before the
// double blanks of a description) and Turin (a NUL in a block's title line)
// once looped for ever. Each run must answer within seconds, write its
// documents and leave nothing else in the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "driver_support.h"

namespace {

namespace fs = std::filesystem;
using namespace tarivox::test::driver;

// The driver under coreutils' timeout: a run that does not end is killed
// and the test fails on its exit code instead of hanging.
Uscita EseguiEntro(int secondi, const std::vector<std::string>& argomenti) {
  std::string comando = "timeout -s KILL " + std::to_string(secondi) + " " + std::string(TARIVOX_RUN);
  for (const std::string& a : argomenti) comando += " " + Virgolette(a);
  comando += " 2>&1";
  Uscita u;
  FILE* p = popen(comando.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) u.testo.append(buf, n);
  const int stato = pclose(p);
  u.codice = WIFEXITED(stato) ? WEXITSTATUS(stato) : -1;
  return u;
}

std::vector<std::string> File(const std::string& cartella) {
  std::vector<std::string> v;
  for (const fs::directory_entry& f : fs::directory_iterator(cartella)) v.push_back(f.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

TEST(SorgentiConNul, BolognaETorinoRispondono) {
  const struct {
    const char* caption;
    std::string sorgente;
    std::vector<std::string> scritti;
  } casi[] = {
      {"Prezzi informativi opere edili C.C.I.A.A. BOLOGNA", Dato("bologna_nul.txt"), {"nul.XQXE"}},
      {"Listini CITTA' di TORINO", Dato("torino/nul-prezzi.to"), {"nul-Mat.qxe", "nul.qxe"}},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.caption);
    const std::string out = Cartella("nul");
    const Uscita u =
        EseguiEntro(30, {"--caption", c.caption, "--source", c.sorgente, "--output-dir", out, "--output-name", "nul"});
    EXPECT_EQ(u.codice, 0) << u.testo;
    EXPECT_EQ(File(out), c.scritti);
    fs::remove_all(out);
  }
}

}  // namespace
