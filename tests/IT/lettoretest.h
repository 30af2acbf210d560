// Helpers of the reader tests: small sources written on the fly, a run of a
// reader into the trace exporter, and a message sink that records.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/messagesink.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/traceexport.h"

namespace tarivox::test {

// A fixture of this folder's data/ subfolder.
std::string Dato(const std::string& nome);

// Writes `righe` joined by CR LF into a fresh file and returns its path.
std::string FileTemporaneo(const std::string& nome, const std::vector<std::string>& righe);

// A folder of its own for the outputs of one test.
std::string CartellaTemporanea(const std::string& nome);

// Runs a reader into an opened trace exporter and returns the trace.
using Lettore = std::function<void(const std::string&, TExportLivelli&, ContestoConversione&)>;
std::vector<std::string> Traccia(const Lettore& leggi, const std::string& sorgente,
                                 const std::string& chiamata = "");

// Records every message box and answers from a script (OK when it runs out).
class SinkRegistrato {
 public:
  struct Messaggio {
    std::string testo, titolo;
    unsigned flags;
  };
  explicit SinkRegistrato(std::vector<int> risposte = {});
  ~SinkRegistrato();
  const std::vector<Messaggio>& Messaggi() const { return messaggi_; }

 private:
  std::vector<Messaggio> messaggi_;
  std::vector<int> risposte_;
  MessageSink precedente_;
};

}  // namespace tarivox::test
