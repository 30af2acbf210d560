#include "fileutil.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <vector>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "messagesink.h"
#include "tarivoxerror.h"

namespace tarivox {
namespace {

std::atomic<long> g_guastoAl{0};
std::atomic<long> g_scritture{0};

// True when the injected failure falls on this write.
bool GuastoSimulato() {
  long n = g_guastoAl.load();
  if (n <= 0) return false;
  return ++g_scritture == n;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool UgualeIgnorandoMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

// Glob match with "*" and "?", ignoring ASCII case.
bool Corrisponde(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0, star = std::string_view::npos, back = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
      ++m; ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      back = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++back;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

std::string ConBarra(std::string d) {
  if (!d.empty() && d.back() != '/') d += '/';
  return d;
}

}  // namespace

void ImpostaGuastoScrittura(long n) {
  g_scritture = 0;
  g_guastoAl = n;
}

bool CreaCartelle(const std::string& cartella) {
  if (cartella.empty()) return false;
  std::string path;
  size_t i = 0;
  while (i <= cartella.size()) {
    size_t j = cartella.find('/', i);
    if (j == std::string::npos) j = cartella.size();
    path = cartella.substr(0, j);
    if (!path.empty()) {
      if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    i = j + 1;
  }
  return EsisteCartella(cartella);
}

bool EsisteFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string MotivoCartellaNonScrivibile(const std::string& cartella) {
  std::string dir = cartella.empty() ? std::string(".") : cartella;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  struct stat st;
  while (::stat(dir.c_str(), &st) != 0) {
    if (errno == ENOTDIR) return "un elemento del percorso non \xE8 una cartella";
    if (errno != ENOENT) return std::strerror(errno);
    const size_t barra = dir.find_last_of('/');
    if (barra == std::string::npos) {
      dir = ".";
    } else {
      dir.resize(barra == 0 ? 1 : barra);
    }
  }
  if (!S_ISDIR(st.st_mode)) return "un elemento del percorso non \xE8 una cartella";
  std::string modello = (dir == "/" ? std::string("/") : dir + "/") + ".tarivox-prova-XXXXXX";
  std::vector<char> nome(modello.begin(), modello.end());
  nome.push_back('\0');
  const int fd = ::mkostemp(nome.data(), O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(nome.data());
    return {};
  }
  switch (errno) {
    case EACCES:
    case EPERM: return "non si hanno i permessi per scriverci";
    case EROFS: return "\xE8 su un disco di sola lettura";
    case ENOSPC:
    case EDQUOT: return "il disco \xE8 pieno";
    default: return std::strerror(errno);
  }
}

bool EsisteCartella(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
const char* CosaNonFile(mode_t modo) {
  if (S_ISREG(modo)) return nullptr;
  if (S_ISDIR(modo)) return "\xE8 una cartella";
  if (S_ISFIFO(modo)) return "\xE8 una pipe";
  if (S_ISCHR(modo) || S_ISBLK(modo)) return "\xE8 un dispositivo";
  if (S_ISSOCK(modo)) return "\xE8 un socket";
  return "non \xE8 un file";
}

[[noreturn]] void ThrowNonFile(const std::string& path, const char* cosa) {
  throw TarivoxError("Il file \"" + path + "\" non pu\xF2 essere letto: " + cosa + ".", Didascalia::Errore,
                     Luogo{path, {}, 0, {}})
      .Proprio(mb::ICONERROR);
}
}  // namespace

const char* CosaNonFileRegolare(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return nullptr;
  return CosaNonFile(st.st_mode);
}

void ControllaFileRegolare(const std::string& path) {
  if (const char* cosa = CosaNonFileRegolare(path)) ThrowNonFile(path, cosa);
}

int ApriFileInLettura(const std::string& path) {
  ControllaFileRegolare(path);
  // Non-blocking: a FIFO put in place after the check above must not hang
  // the open; the descriptor is checked again before it is used.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    throw TarivoxError("Impossibile aprire il file \"" + path + "\": " + std::strerror(e), Didascalia::Errore,
                       Luogo{path, {}, 0, {}})
        .Proprio(mb::ICONERROR);
  }
  struct stat st;
  const char* cosa = ::fstat(fd, &st) != 0 ? "non \xE8 un file" : CosaNonFile(st.st_mode);
  if (cosa) {
    ::close(fd);
    ThrowNonFile(path, cosa);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string LeggiFile(const std::string& path) {
  std::FILE* f = nullptr;
  {
    int fd = ApriFileInLettura(path);
    f = ::fdopen(fd, "rb");
    if (!f) {
      ::close(fd);
      throw TarivoxError("Impossibile aprire il file \"" + path + "\"", Didascalia::Errore, Luogo{path, {}, 0, {}})
          .Proprio(mb::ICONERROR);
    }
  }
  // One buffer of the file's size, filled in place: no second copy of a large source.
  std::string out;
  struct stat st;
  if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool errore = std::ferror(f) != 0;
  std::fclose(f);
  if (errore)
    throw TarivoxError("Errore di lettura del file \"" + path + "\"", Didascalia::Errore, Luogo{path, {}, 0, {}})
        .Proprio(mb::ICONERROR);
  return out;
}

std::string TrovaIgnorandoMaiuscole(const std::string& cartella, const std::string& nome) {
  std::string dir = cartella.empty() ? std::string("./") : ConBarra(cartella);
  if (EsisteFile(dir + nome) || EsisteCartella(dir + nome)) return dir + nome;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (UgualeIgnorandoMaiuscole(e->d_name, nome)) {
      found = dir + e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

std::vector<std::string> ElencaFile(const std::string& cartella, const std::string& maschera) {
  std::vector<std::string> out;
  std::string dir = cartella.empty() ? std::string("./") : ConBarra(cartella);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return out;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (Corrisponde(maschera, n) && EsisteFile(dir + n)) out.push_back(dir + n);
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

std::string FileDiBloccoAccess(const std::string& database) {
  const size_t slash = database.rfind('/');
  const std::string cartella = slash == std::string::npos ? std::string() : database.substr(0, slash + 1);
  const std::string nome = database.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t punto = nome.find_last_of('.');
  const std::string base = punto == std::string::npos ? nome : nome.substr(0, punto);
  const std::string ext = punto == std::string::npos ? std::string() : nome.substr(punto);
  bool accdb = ext.size() == 6;
  for (size_t i = 0; accdb && i < 6; ++i) accdb = LowerAscii(ext[i]) == ".accdb"[i];
  return TrovaIgnorandoMaiuscole(cartella, base + (accdb ? ".laccdb" : ".ldb"));
}

bool FileBloccato(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  // Open-file-description locks also see the locks of this very process.
  const bool bloccato = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
  ::close(fd);
  return bloccato;
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { Abort(); }

void AtomicFile::Open() {
  Abort();
  scritti_ = avviati_ = 0;
  std::string dir, base = target_;
  if (auto p = target_.rfind('/'); p != std::string::npos) {
    dir = target_.substr(0, p + 1);
    base = target_.substr(p + 1);
  }
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  int fd = ::mkstemp(buf.data());
  if (fd < 0)
    throw TarivoxError("Impossibile creare il file \"" + target_ + "\": " + std::strerror(errno), Didascalia::Errore,
                       Luogo{target_, {}, 0, {}});
  ::fchmod(fd, 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }());
  temp_ = buf.data();
  f_ = ::fdopen(fd, "wb");
  if (!f_) {
    ::close(fd);
    ::unlink(temp_.c_str());
    temp_.clear();
    throw TarivoxError("Impossibile creare il file \"" + target_ + "\"", Didascalia::Errore, Luogo{target_, {}, 0, {}});
  }
  // Every writer hands over large blocks of its own: they go to the file as
  // they are, in one call each, not cut at the stream's small buffer.
  std::setvbuf(f_, nullptr, _IONBF, 0);
}

void AtomicFile::Write(std::string_view bytes) {
  if (!f_) throw TarivoxError("Il file \"" + target_ + "\" non e' aperto", Didascalia::Errore, Luogo{target_, {}, 0, {}});
  errno = 0;
  const bool guasto = GuastoSimulato();
  if (guasto || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size())) {
    const int causa = guasto ? EIO : errno;
    Abort();
    ErroreScrittura(causa);
  }
  scritti_ += bytes.size();
  // A large file is sent on its way to the disk while the rest of it is
  // still being made, a few megabytes at a time, so that the sync at the
  // end waits only for the last stretch. Only a start: the sync in Commit
  // still tells whether the whole file got there.
  constexpr std::uint64_t kTratto = std::uint64_t{4} << 20;
  if (scritti_ - avviati_ >= kTratto) {
    // The bytes the buffer held must reach the file: a failed flush here
    // is a failed write, not something for the sync at the end to find.
    if (std::fflush(f_) != 0) {
      const int causa = errno;
      Abort();
      ErroreScrittura(causa);
    }
#ifdef SYNC_FILE_RANGE_WRITE
    ::sync_file_range(::fileno(f_), static_cast<off_t>(avviati_), static_cast<off_t>(scritti_ - avviati_),
                      SYNC_FILE_RANGE_WRITE);
#endif
    avviati_ = scritti_;
  }
}

void AtomicFile::Commit() {
  if (!f_) throw TarivoxError("Il file \"" + target_ + "\" non e' aperto", Didascalia::Errore, Luogo{target_, {}, 0, {}});
  // The stream's error state too: a write that failed on the way (a flush
  // of the buffer) leaves it set even when the last flush has nothing left.
  // The cause of the first step that fails is what the message tells.
  int causa = 0;
  auto passo = [&](bool riuscito) {
    if (!riuscito && !causa) causa = errno ? errno : EIO;
    return riuscito;
  };
  errno = 0;
  bool ok = passo(!GuastoSimulato()) && passo(std::fflush(f_) == 0) && passo(std::ferror(f_) == 0) &&
            passo(::fsync(::fileno(f_)) == 0);
  ok = passo(std::fclose(f_) == 0) && ok;
  f_ = nullptr;
  if (!ok || !passo(::rename(temp_.c_str(), target_.c_str()) == 0)) {
    ::unlink(temp_.c_str());
    temp_.clear();
    ErroreScrittura(causa);
  }
  temp_.clear();
}

void AtomicFile::ErroreScrittura(int causa) const {
  // The system's reason (a full disk, a quota, a file too large) tells the
  // user what to do about it.
  throw TarivoxError("Errore di scrittura del file \"" + target_ + "\"" + (causa ? std::string(": ") + std::strerror(causa) : ""),
                     Didascalia::Errore, Luogo{target_, {}, 0, {}});
}

void AtomicFile::Abort() {
  if (f_) {
    std::fclose(f_);
    f_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

void ScriviFileAtomico(const std::string& path, std::string_view bytes) {
  AtomicFile f(path);
  f.Open();
  f.Write(bytes);
  f.Commit();
}

}  // namespace tarivox
