// Helpers of the reader tests: small sources written on the fly and a run of
// a reader into the trace exporter; the recording message sink and the
// temporary folders are the shared test support's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Shared/core/contestoconversione.h"
#include "Shared/core/traceexport.h"
#include "support/testsupport.h"

namespace tarivox::test {

// A fixture of this folder's data/ subfolder.
std::string Dato(const std::string& nome);

// Writes `righe` joined by CR LF into a fresh file and returns its path.
std::string FileTemporaneo(const std::string& nome, const std::vector<std::string>& righe);

// A fresh folder of its own for one test, removed when the process ends.
inline std::string CartellaTemporanea(const std::string& nome) { return CartellaDiTest(nome); }

// Runs a reader into an opened trace exporter and returns the trace; the
// run's warnings go to `avvisi` when given.
using Lettore = std::function<void(const std::string&, TExportLivelli&, ContestoConversione&)>;
std::vector<std::string> Traccia(const Lettore& leggi, const std::string& sorgente,
                                 const std::string& chiamata = "", std::vector<std::string>* avvisi = nullptr);

// Warnings as a test writes them, with "%F" standing for the source's path.
std::vector<std::string> ConIlFile(const std::vector<std::string>& avvisi, const std::string& file);

// A source that must stop the reading: its message and the line at fault.
struct CasoErrore {
  const char* nome;
  std::vector<std::string> sorgente;
  std::string messaggio;
  long riga;
};

// Writes each case's lines to a file named `nomeFile`, reads it, and checks
// that the reading stops with the case's message at the case's line.
void VerificaErrori(const Lettore& leggi, const std::string& nomeFile, const std::vector<CasoErrore>& casi);

}  // namespace tarivox::test
