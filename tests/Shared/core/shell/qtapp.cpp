/*
 * Sets up the process-wide state that the shell tests share. A global gtest environment gives the
 * run its own settings folder and instance message before any test starts. CartellaProgramma
 * points the program path, the program folder, the start-up argument and the language singleton at
 * a fresh temporary folder. It empties the settings on construction, and on destruction removes
 * the folder and frees the language singleton again.
 */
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
#include "support/qtapp.h"

namespace tarivox::test {

namespace {
class AmbienteQt : public ::testing::Environment {
 public:
  void SetUp() override {
    // The windows of these tests are never on a screen, and their settings
    // are their own: each test empties them, and ctest runs tests in parallel.
    configurazione_ = CartellaDiTest("config");
    // The last argument 1 replaces any value inherited from the caller; the variable is set before
    // App() creates the application object.
    setenv("TARIVOX_CONFIG_DIR", configurazione_.c_str(), 1);
    App();
    // The handshake of these tests never reaches a running program.
    ImpostaMessaggioIstanza("MSG_Tarivox_test_" + std::to_string(getpid()));
  }
  void TearDown() override { std::filesystem::remove_all(configurazione_); }

 private:
  std::string configurazione_;
};

// gtest takes ownership of the environment and runs its SetUp before the first test. The constant
// exists only so that registration happens during static initialization.
[[maybe_unused]] ::testing::Environment* const kAmbiente = ::testing::AddGlobalTestEnvironment(new AmbienteQt);

// Removes the settings folder, then reloads both scopes so the in-memory stores drop values read
// from the removed files.
void SvuotaImpostazioni() {
  std::filesystem::remove_all(SettingsStore::ConfigDir());
  SettingsStore::Get(SettingsStore::Scope::User).Reload();
  SettingsStore::Get(SettingsStore::Scope::Machine).Reload();
}
}  // namespace

std::string Risorse() { return TARIVOX_RESOURCES; }

CartellaProgramma::CartellaProgramma(bool conRisorse) {
  cartella_ = CartellaDiTest("programma");
  // The symlink makes the repository's Resources appear beside the program file without copying
  // them.
  if (conRisorse) std::filesystem::create_directory_symlink(Risorse(), cartella_ + "Resources");
  ImpostaPercorsoProgramma(cartella_ + "tarivox");
  AzzeraValoriAvvio();
  ImpostaArgomentoAvvio("");
  // The program path is set first because the program folder is derived from it. The language
  // singleton is then freed so its next use reads this folder's files.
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
  // Writes the edition in CRLF lines, then frees and re-initializes the language singleton so it
  // reads that file. The version values are derived from the code the singleton ends up with.
  Scrivi("Calcora.RSYS", "[LANGUAGE]\r\nCurLang=" + codice + "\r\n");
  LiberaKVL10n();
  KVL10n().Inizializza();
  ImpostaVersioni(KVL10n().Codice);
}

}  // namespace tarivox::test
