// File-system helpers shared by the whole program.
#pragma once

#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarivox {

// Creates a folder and every missing parent; true when the folder exists afterwards.
bool CreaCartelle(const std::string& cartella);

bool EsisteFile(const std::string& path);

// Why a document cannot be written into the folder (Windows-1252 words of
// the program: "non si hanno i permessi per scriverci", ...); "" when it
// can. A missing folder is judged by the nearest folder that exists above
// it, in which the missing ones would be created. The test is a real
// write of a temporary file, removed at once, so that every folder the
// user can write to passes, whatever its name (dots, hidden, accents).
std::string MotivoCartellaNonScrivibile(const std::string& cartella);
bool EsisteCartella(const std::string& path);

// Reads a whole file as bytes; throws TarivoxError when it cannot be read
// or is not a regular file.
std::string LeggiFile(const std::string& path);

// A source is read only when it is a regular file: a folder, a FIFO (whose
// open waits for a writer for ever) or a device is refused before it is
// opened. Throws TarivoxError naming what the path is; a path that does not
// exist passes (the caller reports it in its own words).
void ControllaFileRegolare(const std::string& path);
// What the path is when it exists and is not a regular file ("\xE8 una
// cartella", "\xE8 una pipe", ...); nullptr otherwise.
const char* CosaNonFileRegolare(const std::string& path);

// Opens a regular file for reading, never blocking on a FIFO; the
// descriptor is the caller's to close. Throws TarivoxError.
int ApriFileInLettura(const std::string& path);

// Finds a name in a folder the way a case-insensitive file system would:
// the exact name first, else the first entry whose name equals it ignoring
// ASCII case. Returns the full path, or "" when there is none.
std::string TrovaIgnorandoMaiuscole(const std::string& cartella, const std::string& nome);

// Entries of a folder whose names match a mask like "*.DBF" ignoring case.
std::vector<std::string> ElencaFile(const std::string& cartella, const std::string& maschera);

// The lock file an Access database in use has beside it (".laccdb" for an
// ".accdb", ".ldb" for any other), found ignoring case; "" when there is none.
std::string FileDiBloccoAccess(const std::string& database);

// True when another open of the file (this process's own included) holds a
// lock on it; also true when the file cannot be opened at all.
bool FileBloccato(const std::string& path);

// Writes a file atomically: the bytes go to a temporary file in the target's
// folder, which replaces the target only when every write succeeded. On a
// failure or an Abort the target is untouched and the temporary is removed.
class AtomicFile {
 public:
  explicit AtomicFile(std::string target);
  ~AtomicFile();  // aborts when not committed
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Opens the temporary file; throws TarivoxError on failure.
  void Open();
  bool IsOpen() const { return f_ != nullptr; }
  // Throws TarivoxError when the bytes cannot be written.
  void Write(std::string_view bytes);
  // Flushes, syncs and renames over the target; throws TarivoxError on failure
  // (the target is then untouched).
  void Commit();
  void Abort();
  const std::string& Target() const { return target_; }

 private:
  // Throws the write error of the file, with the system's cause when there is one.
  [[noreturn]] void ErroreScrittura(int causa) const;
  std::string target_;
  std::string temp_;
  std::FILE* f_ = nullptr;
  // Bytes handed over so far, and how many of them the disk was already
  // asked to take (see Write).
  std::uint64_t scritti_ = 0;
  std::uint64_t avviati_ = 0;
};

// Writes a whole file atomically (see AtomicFile).
void ScriviFileAtomico(const std::string& path, std::string_view bytes);

// Test support: makes the N-th write of any AtomicFile from now on fail
// (1 = the first); 0 turns the failure off. Writes are counted per call
// of AtomicFile::Write and AtomicFile::Commit.
void ImpostaGuastoScrittura(long n);

}  // namespace tarivox
