/*
 * Implements the reader-test helpers: fixture paths under the data folder, CR LF source files
 * written into a test folder, a run of any reader into an opened trace exporter, expected warnings
 * with the source path filled in, and a loop over error cases. VerificaErrori chains
 * FileTemporaneo into Traccia, so each error case is written and read the same way as an ordinary
 * source.
 */
#include "lettoretest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "Platform/tarivoxerror.h"

namespace tarivox::test {

// TARIVOX_TEST_DATA comes from the build; the path is only joined, so nothing here checks that the
// fixture exists.
std::string Dato(const std::string& nome) { return std::string(TARIVOX_TEST_DATA) + "/data/" + nome; }

std::string FileTemporaneo(const std::string& nome, const std::vector<std::string>& righe) {
  std::string path = CartellaTemporanea("src") + nome;
  // Binary mode keeps each "\r\n" exactly as written, so every platform gives the reader CR LF
  // endings; an empty `righe` gives an empty file.
  std::ofstream f(path, std::ios::binary);
  for (const std::string& r : righe) f << r << "\r\n";
  return path;
}

std::vector<std::string> Traccia(const Lettore& leggi, const std::string& sorgente, const std::string& chiamata,
                                 std::vector<std::string>* avvisi) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  // The exporter is opened before the reader runs, as the readers expect to find it.
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  // An exception thrown by the reader is not caught here; VerificaErrori depends on it reaching
  // its caller.
  leggi(sorgente, exp, ctx);
  if (avvisi) *avvisi = ctx.Avvisi();
  // An empty `chiamata` returns the whole trace; otherwise Righe is asked only for the lines of
  // that call.
  return chiamata.empty() ? exp.Righe() : exp.Righe(chiamata);
}

std::vector<std::string> ConIlFile(const std::vector<std::string>& avvisi, const std::string& file) {
  std::vector<std::string> attesi;
  for (std::string a : avvisi) {
    // Only the first "%F" is replaced, so "a %F b %F" keeps its second mark.
    if (const size_t f = a.find("%F"); f != std::string::npos) a.replace(f, 2, file);
    attesi.push_back(std::move(a));
  }
  return attesi;
}

void VerificaErrori(const Lettore& leggi, const std::string& nomeFile, const std::vector<CasoErrore>& casi) {
  for (const CasoErrore& c : casi) {
    // Each failure below is labelled with the case's name, and the loop goes on to the next case.
    SCOPED_TRACE(c.nome);
    try {
      Traccia(leggi, FileTemporaneo(nomeFile, c.sorgente));
      // Reached only when no exception was thrown; any exception that is not a TarivoxError passes
      // through and ends the test.
      ADD_FAILURE() << "the reading went through";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio(), c.messaggio);
      EXPECT_EQ(e.Dove().riga, c.riga);
    }
  }
}

}  // namespace tarivox::test
