// Helpers shared by the exporter tests: the scripted message sink, a scratch
// folder, golden-file comparison and the owner form the exporters ask.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/fileutil.h"
#include "support/testsupport.h"

namespace tarivox::test {

using Messaggio = SinkRegistrato::Messaggio;
// Records every message box and answers from the script `risposte` (OK when
// it runs out).
using SinkScriptato = SinkRegistrato;

// A scratch folder removed with everything in it at the end of the test.
class CartellaTemporanea {
 public:
  CartellaTemporanea() : path_(CartellaDiTest("export")) {}
  ~CartellaTemporanea() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // With a trailing "/".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The names in a folder, "." and ".." left out, sorted.
inline std::vector<std::string> ElencoCartella(const std::string& cartella) {
  std::vector<std::string> nomi;
  if (DIR* d = ::opendir(cartella.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") nomi.push_back(n);
    }
    ::closedir(d);
  }
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

inline void ScriviFile(const std::string& path, const std::string& byte) {
  std::ofstream(path, std::ios::binary) << byte;
}

// Compares bytes with tests/Shared/core/golden/<nome>; UPDATE_GOLDEN=1
// rewrites the golden file instead (review the diff before committing).
inline void ConfrontaGolden(const std::string& nome, const std::string& byte) {
  const std::string path = std::string(TARIVOX_TEST_DATA) + "/golden/" + nome;
  const char* agg = std::getenv("UPDATE_GOLDEN");
  if (agg && std::string(agg) == "1") {
    ScriviFile(path, byte);
    return;
  }
  ASSERT_TRUE(EsisteFile(path)) << "golden file missing: " << path << " (run with UPDATE_GOLDEN=1)";
  EXPECT_EQ(LeggiFile(path), byte) << "differs from " << path;
}

// Turns the write-failure injection off at the end of a test whatever happens.
struct GuastoScrittura {
  explicit GuastoScrittura(long n) { ImpostaGuastoScrittura(n); }
  ~GuastoScrittura() { ImpostaGuastoScrittura(0); }
};

}  // namespace tarivox::test
