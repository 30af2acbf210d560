/*
 * Keeps program settings in two INI files, one for the user scope and one for the machine scope,
 * each owned by a single SettingsStore. A store reads its file lazily on first access, caches the
 * sections in memory, and rewrites the whole file atomically after every change. Section and value
 * names match case-insensitively for ASCII letters. Text is Windows-1252 at the interface and
 * UTF-8 on disk. Every public call takes the mutex, and the Locked helpers assume it is already
 * held. Reload drops the cache so that the next call reads the file again.
 */
#include "settingsstore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "codepage.h"
#include "fileutil.h"
#include "tarivoxerror.h"

namespace tarivox {
namespace {

// Only ASCII letters are lowered, so accented letters still compare case-sensitively.
std::string Lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// "\SOFTWARE\Kavro\" and "SOFTWARE\Kavro" name the same key.
std::string NormaliseKey(const std::string& k) {
  // Only leading and trailing separators are stripped: "\SOFTWARE\Kavro\" becomes
  // "SOFTWARE\Kavro", and "a/b" becomes "a\b".
  size_t a = 0, b = k.size();
  while (a < b && (k[a] == '\\' || k[a] == '/')) ++a;
  while (b > a && (k[b - 1] == '\\' || k[b - 1] == '/')) --b;
  std::string s = k.substr(a, b - a);
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// The unnamed value is stored under "@", so a value actually named "@" is the same entry.
std::string ValueKey(const std::string& name) { return name.empty() ? "@" : name; }

// Each value must stay on one line. For example, a newline becomes the two characters backslash
// and n, and a backslash is doubled so it reads back unchanged.
std::string Escape(const std::string& v) {
  std::string out;
  for (char c : v) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// An unknown escape keeps the character after the backslash, and a trailing lone backslash is kept
// as it is.
std::string Unescape(const std::string& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) {
      char n = v[++i];
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
    } else {
      out += v[i];
    }
  }
  return out;
}

std::string WithSlash(std::string d) {
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

std::string HomeDir() {
  const char* h = std::getenv("HOME");
  return h && *h ? h : "/tmp";
}

}  // namespace

// One store per scope for the whole program, each created on first use.
SettingsStore& SettingsStore::Get(Scope scope) {
  static SettingsStore user(Scope::User);
  static SettingsStore machine(Scope::Machine);
  return scope == Scope::User ? user : machine;
}

// TARIVOX_CONFIG_DIR takes precedence, then XDG_CONFIG_HOME plus Kavro/, then ~/.config/Kavro/.
// The result always ends in a slash.
std::string SettingsStore::ConfigDir() {
  if (const char* d = std::getenv("TARIVOX_CONFIG_DIR"); d && *d) return WithSlash(d);
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return WithSlash(x) + "Kavro/";
  return HomeDir() + "/.config/Kavro/";
}

std::string SettingsStore::CacheDir() {
  if (const char* d = std::getenv("TARIVOX_CONFIG_DIR"); d && *d) return WithSlash(d) + "cache/";
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return WithSlash(x) + "Kavro/";
  return HomeDir() + "/.cache/Kavro/";
}

SettingsStore::SettingsStore(Scope scope) : scope_(scope) {}

// The environment is read on every call, so changing it points later loads and saves at another
// file.
std::string SettingsStore::FilePath() const {
  return ConfigDir() + (scope_ == Scope::User ? "user.ini" : "machine.ini");
}

void SettingsStore::Reload() {
  std::lock_guard<std::mutex> lock(mutex_);
  sections_.clear();
  loaded_ = false;
}

void SettingsStore::LoadLocked() {
  if (loaded_) return;
  // The store is marked loaded before the read, so a missing or unreadable file counts as empty
  // and is not retried until Reload.
  loaded_ = true;
  sections_.clear();
  std::ifstream in(FilePath(), std::ios::binary);
  if (!in) return;
  std::string line;
  Section* cur = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    // Headers repeated in the file, in any letter case, are merged into the first section with
    // that name.
    if (line.front() == '[' && line.back() == ']') {
      std::string name = Utf8ToCp1252(line.substr(1, line.size() - 2));
      cur = FindLocked(name);
      if (!cur) {
        sections_.push_back({NormaliseKey(name), {}});
        cur = &sections_.back();
      }
      continue;
    }
    auto eq = line.find('=');
    // Lines before any header or without "=" are skipped, so the next save drops them. Keys and
    // values stay in UTF-8 in memory.
    if (!cur || eq == std::string::npos) continue;
    cur->values.emplace_back(line.substr(0, eq), Unescape(line.substr(eq + 1)));
  }
}

// Comment lines and dropped lines are not written back, and each section is followed by a blank
// line.
void SettingsStore::SaveLocked() {
  std::ostringstream out;
  for (const auto& s : sections_) {
    out << '[' << Cp1252ToUtf8(s.name) << "]\n";
    for (const auto& [k, v] : s.values) out << k << '=' << Escape(v) << '\n';
    out << '\n';
  }
  std::string dir = ConfigDir();
  CreaCartelle(dir);
  ScriviFileAtomico(FilePath(), out.str());
}

SettingsStore::Section* SettingsStore::FindLocked(const std::string& keyPath) {
  std::string k = Lower(NormaliseKey(keyPath));
  for (auto& s : sections_)
    if (Lower(s.name) == k) return &s;
  return nullptr;
}

const SettingsStore::Section* SettingsStore::FindLocked(const std::string& keyPath) const {
  // Searching does not change the cache, so the const overload reuses the non-const one.
  return const_cast<SettingsStore*>(this)->FindLocked(keyPath);
}

bool SettingsStore::KeyExists(const std::string& keyPath) const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The first read fills the cache even through a const method.
  const_cast<SettingsStore*>(this)->LoadLocked();
  return FindLocked(keyPath) != nullptr;
}

bool SettingsStore::ValueExists(const std::string& keyPath, const std::string& name) const {
  return ReadString(keyPath, name).has_value();
}

std::optional<std::string> SettingsStore::ReadString(const std::string& keyPath, const std::string& name) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const_cast<SettingsStore*>(this)->LoadLocked();
  const Section* s = FindLocked(keyPath);
  if (!s) return std::nullopt;
  // The name is converted to UTF-8 because keys are cached as they appear on disk.
  std::string key = Lower(Cp1252ToUtf8(ValueKey(name)));
  for (const auto& [k, v] : s->values)
    if (Lower(k) == key) return Utf8ToCp1252(v);
  return std::nullopt;
}

std::optional<long long> SettingsStore::ReadInteger(const std::string& keyPath, const std::string& name) const {
  auto s = ReadString(keyPath, name);
  if (!s) return std::nullopt;
  long long v = 0;
  // The whole text must be a decimal integer: "12abc", a leading "+", blanks or an overflow all
  // give nullopt.
  auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), v);
  if (ec != std::errc() || p != s->data() + s->size()) return std::nullopt;
  return v;
}

void SettingsStore::CreateKey(const std::string& keyPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadLocked();
  if (FindLocked(keyPath)) return;
  sections_.push_back({NormaliseKey(keyPath), {}});
  // The file is rewritten even when the new section is empty.
  SaveLocked();
}

void SettingsStore::WriteString(const std::string& keyPath, const std::string& name, const std::string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadLocked();
  Section* s = FindLocked(keyPath);
  if (!s) {
    sections_.push_back({NormaliseKey(keyPath), {}});
    s = &sections_.back();
  }
  std::string key = Cp1252ToUtf8(ValueKey(name));
  std::string v = Cp1252ToUtf8(value);
  bool found = false;
  for (auto& [k, old] : s->values) {
    // The first case-insensitive match keeps its spelling and gets the new value; otherwise the
    // key is appended.
    if (Lower(k) == Lower(key)) {
      old = v;
      found = true;
      break;
    }
  }
  if (!found) s->values.emplace_back(key, v);
  SaveLocked();
}

void SettingsStore::WriteInteger(const std::string& keyPath, const std::string& name, long long value) {
  WriteString(keyPath, name, std::to_string(value));
}

bool SettingsStore::DeleteValue(const std::string& keyPath, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoadLocked();
  Section* s = FindLocked(keyPath);
  if (!s) return false;
  std::string key = Lower(Cp1252ToUtf8(ValueKey(name)));
  // Only the first matching entry is removed.
  auto it = std::find_if(s->values.begin(), s->values.end(), [&](const auto& kv) { return Lower(kv.first) == key; });
  if (it == s->values.end()) return false;
  s->values.erase(it);
  SaveLocked();
  return true;
}

std::vector<std::string> SettingsStore::ValueNames(const std::string& keyPath) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const_cast<SettingsStore*>(this)->LoadLocked();
  std::vector<std::string> names;
  if (const Section* s = FindLocked(keyPath))
    for (const auto& kv : s->values) names.push_back(Utf8ToCp1252(kv.first));
  return names;
}

}  // namespace tarivox
