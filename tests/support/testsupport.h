// What every test may need, in one place: a message sink that records each
// message box and answers from a script, and temporary folders of the test's
// own that are removed when the test process ends.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/messagesink.h"

namespace tarivox::test {

// Records every message box shown while it lives and answers it: from the
// script `risposte` while it lasts, then with `risposta` (OK unless said
// otherwise). Both may be changed while it lives.
class SinkRegistrato {
 public:
  struct Messaggio {
    std::string testo, titolo;
    unsigned flags;
  };
  explicit SinkRegistrato(std::vector<int> script = {}, int altrimenti = id::OK);
  ~SinkRegistrato();
  SinkRegistrato(const SinkRegistrato&) = delete;
  SinkRegistrato& operator=(const SinkRegistrato&) = delete;

  const std::vector<Messaggio>& Messaggi() const { return messaggi; }
  std::vector<Messaggio> messaggi;
  std::deque<int> risposte;
  int risposta;

 private:
  MessageSink precedente_;
};

// A fresh, empty folder (its path ends with "/") inside the folder of this
// test process, which is removed with everything in it when the process ends.
// The process folder lives in the system's temporary folder ($TMPDIR, which
// ctest points into the build tree).
std::string CartellaDiTest(const std::string& nome);

// The folder of this test process itself (ends with "/").
std::string CartellaDelProcesso();

// The path of a public sample file (or folder) of the shared fixtures,
// `relativo` to their folder; TARIVOX_SHARED_FIXTURES in the environment
// names another folder. When it is missing the test fails naming it (an
// exception, which the test framework reports as the test's failure), so a
// checkout without the fixtures never crashes on an empty result.
std::string FixtureCondivisa(const std::string& relativo);
// The same path, not checked: for constants set before any test runs.
std::string PercorsoFixtureCondivisa(const std::string& relativo);

// A digest of bytes (64-bit FNV-1a) as sixteen hex digits: a test that
// pins a large output compares this with the value committed beside it.
std::string Digest(std::string_view byte);

}  // namespace tarivox::test
