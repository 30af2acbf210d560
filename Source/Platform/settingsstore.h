// The program's settings: what the program keeps under registry keys is kept
// in two INI files, one for the user and one for the machine scope, in the
// config folder (TARIVOX_CONFIG_DIR, else $XDG_CONFIG_HOME/Kavro, else
// ~/.config/Kavro). A key path such as "\SOFTWARE\Kavro\Tarivox" becomes a
// section, a value name a key; the key's default value is the key "@".
// Key paths and value names are compared ignoring case, as the registry does.
// Values are Windows-1252 bytes in the program and UTF-8 in the files.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tarivox {

class SettingsStore {
 public:
  enum class Scope { User, Machine };

  // The shared store of a scope, loaded from its file at first use.
  static SettingsStore& Get(Scope scope);

  // Folders for what the program writes for itself. Both end with "/".
  static std::string ConfigDir();
  static std::string CacheDir();

  bool KeyExists(const std::string& keyPath) const;
  bool ValueExists(const std::string& keyPath, const std::string& name) const;
  std::optional<std::string> ReadString(const std::string& keyPath, const std::string& name) const;
  std::optional<long long> ReadInteger(const std::string& keyPath, const std::string& name) const;
  // Creates the key when it is missing (as opening a registry key for writing does).
  void CreateKey(const std::string& keyPath);
  // Writes go to the file at once, atomically; a failure throws TarivoxError.
  void WriteString(const std::string& keyPath, const std::string& name, const std::string& value);
  void WriteInteger(const std::string& keyPath, const std::string& name, long long value);
  bool DeleteValue(const std::string& keyPath, const std::string& name);
  std::vector<std::string> ValueNames(const std::string& keyPath) const;

  // Forgets what was loaded and reads the file again (the config folder may
  // have changed, as it does between tests).
  void Reload();

  std::string FilePath() const;

 private:
  explicit SettingsStore(Scope scope);
  void LoadLocked();
  void SaveLocked();

  struct Section {
    std::string name;                                  // as first written
    std::vector<std::pair<std::string, std::string>> values;  // name, value (UTF-8), in order
  };
  Section* FindLocked(const std::string& keyPath);
  const Section* FindLocked(const std::string& keyPath) const;

  Scope scope_;
  mutable std::mutex mutex_;
  std::vector<Section> sections_;
  bool loaded_ = false;
};

}  // namespace tarivox
