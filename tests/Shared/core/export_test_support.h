// Helpers shared by the exporter tests: a scripted message sink, a scratch
// folder, golden-file comparison and the owner form the exporters ask.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"

namespace tarivox::test {

struct Messaggio {
  std::string testo;
  std::string titolo;
  unsigned flags;
};

// Records every message box and answers from a script (OK when it runs out).
class SinkScriptato {
 public:
  SinkScriptato() {
    previous_ = SetMessageSink([this](const std::string& t, const std::string& c, unsigned f) {
      messaggi.push_back({t, c, f});
      if (risposte.empty()) return id::OK;
      int r = risposte.front();
      risposte.pop_front();
      return r;
    });
  }
  ~SinkScriptato() { SetMessageSink(previous_); }
  std::vector<Messaggio> messaggi;
  std::deque<int> risposte;

 private:
  MessageSink previous_;
};

// A scratch folder removed with everything in it at the end of the test.
class CartellaTemporanea {
 public:
  CartellaTemporanea() {
    char tmpl[] = "/tmp/tarivox-export-XXXXXX";
    char* p = ::mkdtemp(tmpl);
    if (!p) throw std::runtime_error("mkdtemp");
    path_ = std::string(p) + "/";
  }
  ~CartellaTemporanea() { std::system(("rm -rf '" + path_ + "'").c_str()); }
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
