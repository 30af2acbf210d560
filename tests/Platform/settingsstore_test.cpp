/*
 * Points the settings stores at a fresh per-process folder through TARIVOX_CONFIG_DIR, reloading
 * the User and Machine stores so they read from it, then restores the old setting and reloads
 * again. Each test writes values, calls Reload to read them back from the file, and checks that
 * key paths and value names match ignoring case, that the two scopes stay apart, and that awkward
 * characters in values come back unchanged.
 */
#include "Platform/settingsstore.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Platform/fileutil.h"

using namespace tarivox;

namespace {
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("tarivox-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    old_ = std::getenv("TARIVOX_CONFIG_DIR") ? std::getenv("TARIVOX_CONFIG_DIR") : "";
    ::setenv("TARIVOX_CONFIG_DIR", dir_.c_str(), 1);
    // Reloading after the switch makes each store drop what it read from the previous folder and
    // read from the new one.
    SettingsStore::Get(SettingsStore::Scope::User).Reload();
    SettingsStore::Get(SettingsStore::Scope::Machine).Reload();
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ::setenv("TARIVOX_CONFIG_DIR", old_.c_str(), 1);
    SettingsStore::Get(SettingsStore::Scope::User).Reload();
    SettingsStore::Get(SettingsStore::Scope::Machine).Reload();
  }
  std::filesystem::path dir_;
  std::string old_;
};
}  // namespace

TEST_F(SettingsStoreTest, ValuesPersistAndKeysIgnoreCase) {
  auto& user = SettingsStore::Get(SettingsStore::Scope::User);
  EXPECT_FALSE(user.KeyExists("\\SOFTWARE\\Kavro\\Tarivox"));
  user.WriteString("\\SOFTWARE\\Kavro\\Tarivox", "VersioneRegistry", "1.0");
  user.WriteString("\\SOFTWARE\\Kavro\\Tarivox\\1.0", "", "Tarivox 1.0");
  user.WriteString("\\SOFTWARE\\Kavro\\Tarivox\\1.0", "DirProgramma", "/opt/t\xE0/");
  user.WriteInteger("\\Software\\Kavro\\euro", "CambioLiraEuro", 1936);

  user.Reload();  // read back from the file
  // A lower-case path with no leading backslash and a trailing one still names the key written
  // above.
  EXPECT_TRUE(user.KeyExists("software\\kavro\\TARIVOX\\"));
  EXPECT_EQ(user.ReadString("\\SOFTWARE\\Kavro\\Tarivox", "versioneregistry").value_or("?"), "1.0");
  EXPECT_EQ(user.ReadString("\\SOFTWARE\\Kavro\\Tarivox\\1.0", "").value_or("?"), "Tarivox 1.0");
  EXPECT_EQ(user.ReadString("\\SOFTWARE\\Kavro\\Tarivox\\1.0", "DirProgramma").value_or("?"), "/opt/t\xE0/");
  EXPECT_EQ(user.ReadInteger("\\SOFTWARE\\Kavro\\euro", "CambioLiraEuro").value_or(0), 1936);
  EXPECT_FALSE(user.ReadString("\\SOFTWARE\\Kavro\\Tarivox", "Missing").has_value());
  // Values written in the User scope are not seen from the Machine scope.
  EXPECT_FALSE(SettingsStore::Get(SettingsStore::Scope::Machine).KeyExists("\\SOFTWARE\\Kavro\\Tarivox"));
}

TEST_F(SettingsStoreTest, LineBreaksInValuesSurviveTheFile) {
  auto& m = SettingsStore::Get(SettingsStore::Scope::Machine);
  // The value holds a CR LF pair, a backslash and an equals sign, and all of them must come back
  // unchanged after the reload.
  m.WriteString("A\\B", "x", "one\r\ntwo\\three=four");
  m.Reload();
  EXPECT_EQ(m.ReadString("A\\B", "x").value_or("?"), "one\r\ntwo\\three=four");
  // Deletion finds the key and the value name ignoring case and returns true because the value
  // existed.
  EXPECT_TRUE(m.DeleteValue("a\\b", "X"));
  EXPECT_FALSE(m.ValueExists("A\\B", "x"));
}
