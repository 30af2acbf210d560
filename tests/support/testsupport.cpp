/*
 * Implements the shared test helpers: a message sink that records each box and answers it from a
 * script, a per-process temporary folder, fresh test folders inside it, fixture paths and a byte
 * digest. CartellaDiTest and CartellaDelProcesso both go through Radice, whose function-local
 * static creates the process folder on first call and removes it during exit-time destruction. The
 * sink installs itself when constructed and puts back the sink it displaced when destroyed.
 */
#include "support/testsupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <filesystem>

namespace tarivox::test {

namespace fs = std::filesystem;

SinkRegistrato::SinkRegistrato(std::vector<int> script, int altrimenti)
    : risposte(script.begin(), script.end()), risposta(altrimenti) {
  precedente_ = SetMessageSink([this](const std::string& testo, const std::string& titolo, unsigned flags) {
    messaggi.push_back({testo, titolo, flags});
    // Once the scripted answers run out, every further box gets `risposta`.
    if (risposte.empty()) return risposta;
    int r = risposte.front();
    risposte.pop_front();
    return r;
  });
}

SinkRegistrato::~SinkRegistrato() { SetMessageSink(precedente_); }

namespace {

// Removed at exit, after every test of the process: a test's output can be
// looked at while the process runs, and nothing stays behind afterwards.
class CartellaProcesso {
 public:
  CartellaProcesso() {
    // The pid keeps concurrent test processes apart; remove_all clears a folder left by an earlier
    // process with the same pid.
    percorso_ = fs::temp_directory_path() / ("tarivox-test-" + std::to_string(::getpid()));
    fs::remove_all(percorso_);
    fs::create_directories(percorso_);
  }
  ~CartellaProcesso() {
    // The error_code overload keeps the exit-time destructor from throwing.
    std::error_code ec;
    fs::remove_all(percorso_, ec);
  }
  const fs::path& Percorso() const { return percorso_; }

 private:
  fs::path percorso_;
};

const fs::path& Radice() {
  static CartellaProcesso cartella;
  return cartella.Percorso();
}

}  // namespace

std::string PercorsoFixtureCondivisa(const std::string& relativo) {
  const char* altrove = std::getenv("TARIVOX_SHARED_FIXTURES");
  return std::string(altrove && *altrove ? altrove : TARIVOX_SHARED_FIXTURES) + "/" + relativo;
}

std::string FixtureCondivisa(const std::string& relativo) {
  std::string p = PercorsoFixtureCondivisa(relativo);
  std::error_code ec;
  if (!fs::exists(p, ec)) throw std::runtime_error("fixture condivisa mancante: " + p);
  return p;
}

std::string CartellaDelProcesso() { return Radice().string() + "/"; }

std::string CartellaDiTest(const std::string& nome) {
  // The counter prefix gives repeated names distinct folders, e.g. "0-x" then "1-x".
  static std::atomic<int> n{0};
  fs::path p = Radice() / (std::to_string(n++) + "-" + nome);
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "/";
}

std::string Digest(std::string_view byte) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : byte) h = (h ^ c) * 1099511628211ull;
  char b[17];
  // Sixteen hex digits plus the terminator fill b exactly.
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

}  // namespace tarivox::test
