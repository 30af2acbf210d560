#include "lettoretest.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarivox::test {

std::string Dato(const std::string& nome) { return std::string(TARIVOX_TEST_DATA) + "/data/" + nome; }

std::string FileTemporaneo(const std::string& nome, const std::vector<std::string>& righe) {
  std::string path = CartellaTemporanea("src") + nome;
  std::ofstream f(path, std::ios::binary);
  for (const std::string& r : righe) f << r << "\r\n";
  return path;
}

std::vector<std::string> Traccia(const Lettore& leggi, const std::string& sorgente, const std::string& chiamata) {
  ProprietarioExportStandard proprietario;
  TExportTraccia exp(&proprietario);
  exp.ApriDocumento(0, 0);
  ContestoConversione ctx;
  leggi(sorgente, exp, ctx);
  return chiamata.empty() ? exp.Righe() : exp.Righe(chiamata);
}

}  // namespace tarivox::test
