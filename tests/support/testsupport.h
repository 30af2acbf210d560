// What every test may need, in one place: a message sink that records each
// message box and answers from a script, and temporary folders of the test's
// own that are removed when the test process ends.
#pragma once

#include <string>
#include <vector>

#include "Platform/messagesink.h"

namespace tarivox::test {

// Records every message box shown while it lives; answers from the script,
// then `altrimenti` (OK unless said otherwise).
class SinkRegistrato {
 public:
  struct Messaggio {
    std::string testo, titolo;
    unsigned flags;
  };
  explicit SinkRegistrato(std::vector<int> risposte = {}, int altrimenti = id::OK);
  ~SinkRegistrato();
  SinkRegistrato(const SinkRegistrato&) = delete;
  SinkRegistrato& operator=(const SinkRegistrato&) = delete;

  const std::vector<Messaggio>& Messaggi() const { return messaggi; }
  std::vector<Messaggio> messaggi;

 private:
  std::vector<int> risposte_;
  int altrimenti_;
  MessageSink precedente_;
};

// A fresh, empty folder (its path ends with "/") inside the folder of this
// test process, which is removed with everything in it when the process ends.
// The process folder lives in the system's temporary folder ($TMPDIR, which
// ctest points into the build tree).
std::string CartellaTemporanea(const std::string& nome);

// The folder of this test process itself (ends with "/").
std::string CartellaDelProcesso();

}  // namespace tarivox::test
