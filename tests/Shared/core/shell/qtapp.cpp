#include "qtapp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Platform/settingsstore.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/startup.h"

namespace tarivox::test {

namespace {
class AmbienteQt : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char nome[] = "shell_tests";
    static char* argv[] = {nome, nullptr};
    // The windows of these tests are never on a screen, and their settings
    // are their own: each test empties them, and ctest runs tests in parallel.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char modello[] = "/tmp/tarivox-shell-config-XXXXXX";
    configurazione_ = mkdtemp(modello);
    setenv("TARIVOX_CONFIG_DIR", configurazione_.c_str(), 1);
    app_ = new QApplication(argc, argv);
    // The handshake of these tests never reaches a running program.
    ImpostaMessaggioIstanza("MSG_Tarivox_test_" + std::to_string(getpid()));
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
    std::filesystem::remove_all(configurazione_);
  }

 private:
  QApplication* app_ = nullptr;
  std::string configurazione_;
};

[[maybe_unused]] ::testing::Environment* const kAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

void SvuotaImpostazioni() {
  std::filesystem::remove_all(SettingsStore::ConfigDir());
  SettingsStore::Get(SettingsStore::Scope::User).Reload();
  SettingsStore::Get(SettingsStore::Scope::Machine).Reload();
}
}  // namespace

SinkRegistrato::SinkRegistrato(int risposta) : risposta_(risposta) {
  vecchio_ = SetMessageSink([this](const std::string& t, const std::string& c, unsigned f) {
    messaggi.push_back({t, c, f});
    return risposta_;
  });
}

SinkRegistrato::~SinkRegistrato() { SetMessageSink(vecchio_); }

std::string Risorse() { return TARIVOX_RESOURCES; }

CartellaProgramma::CartellaProgramma(bool conRisorse) {
  char modello[] = "/tmp/tarivox-shell-XXXXXX";
  cartella_ = std::string(mkdtemp(modello)) + "/";
  if (conRisorse) std::filesystem::create_directory_symlink(Risorse(), cartella_ + "Resources");
  ImpostaPercorsoProgramma(cartella_ + "tarivox");
  AzzeraValoriAvvio();
  ImpostaArgomentoAvvio("");
  ImpostaDirProgramma();
  LiberaKVL10n();
  SvuotaImpostazioni();
}

CartellaProgramma::~CartellaProgramma() {
  std::filesystem::remove_all(cartella_);
  LiberaKVL10n();
  ImpostaArgomentoAvvio("");
}

void CartellaProgramma::Scrivi(const std::string& nome, const std::string& contenuto) const {
  std::filesystem::create_directories(std::filesystem::path(cartella_ + nome).parent_path());
  std::ofstream(cartella_ + nome, std::ios::binary) << contenuto;
}

void CartellaProgramma::Edizione(const std::string& codice) const {
  Scrivi("Calcora.RSYS", "[LANGUAGE]\r\nCurLang=" + codice + "\r\n");
  LiberaKVL10n();
  KVL10n().Inizializza();
  ImpostaVersioni(KVL10n().Codice);
}

}  // namespace tarivox::test
