#include "lettoretest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace tarivox::test {

namespace fs = std::filesystem;

std::string Dato(const std::string& nome) { return std::string(TARIVOX_TEST_DATA) + "/data/" + nome; }

std::string CartellaTemporanea(const std::string& nome) {
  static std::atomic<int> n{0};
  fs::path p = fs::temp_directory_path() /
               ("tarivox-it-" + std::to_string(::getpid()) + "-" + std::to_string(n++) + "-" + nome);
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "/";
}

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

SinkRegistrato::SinkRegistrato(std::vector<int> risposte) : risposte_(std::move(risposte)) {
  precedente_ = SetMessageSink([this](const std::string& testo, const std::string& titolo, unsigned flags) {
    messaggi_.push_back({testo, titolo, flags});
    if (risposte_.empty()) return id::OK;
    int r = risposte_.front();
    risposte_.erase(risposte_.begin());
    return r;
  });
}

SinkRegistrato::~SinkRegistrato() { SetMessageSink(precedente_); }

}  // namespace tarivox::test
