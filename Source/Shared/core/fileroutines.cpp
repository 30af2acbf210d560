// File, folder and program-location routines of routines.h.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/routines.h"

namespace tarivox {
namespace {

// Compares the end of name with ext, folding only the name's ASCII capitals to lower case, so ext
// must be given in lower case: "A.MDB" matches ".mdb", but ".MDB" would never match anything with
// a lower-case letter.
bool HasExtension(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  std::string_view tail = name.substr(name.size() - ext.size());
  for (size_t i = 0; i < ext.size(); ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != ext[i]) return false;
  }
  return true;
}

// True when a descriptor of this process refers to the file (dev, ino).
bool HeldOpenByThisProcess(dev_t dev, ino_t ino) {
  // If the descriptor list cannot be opened, the file counts as not held.
  DIR* d = ::opendir("/proc/self/fd");
  if (!d) return false;
  const int own = ::dirfd(d);
  bool held = false;
  while (dirent* e = ::readdir(d)) {
    char* end = nullptr;
    const long fd = std::strtol(e->d_name, &end, 10);
    // Entries that are not whole numbers (".", "..") are skipped by the end check, and so is the
    // descriptor of this directory stream.
    if (end == e->d_name || *end != '\0' || fd == own) continue;
    struct stat st {};
    if (::fstat(static_cast<int>(fd), &st) == 0 && st.st_dev == dev && st.st_ino == ino) {
      held = true;
      break;
    }
  }
  ::closedir(d);
  return held;
}

}  // namespace

bool FileInUso(const std::string& NomeFile) {
  struct stat st {};
  // An empty name, a path that cannot be read, or anything that is not a regular file all count as
  // in use, so callers never go on to write them.
  if (NomeFile.empty() || ::stat(NomeFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;
  if (HeldOpenByThisProcess(st.st_dev, st.st_ino)) return true;
  if (FileBloccato(NomeFile)) return true;
  // An Access database in use has its lock file beside it.
  return (HasExtension(NomeFile, ".mdb") || HasExtension(NomeFile, ".accdb")) &&
         !FileDiBloccoAccess(NomeFile).empty();
}

// Trims spaces and control characters at both ends and every trailing slash, then adds exactly
// one: "  /tmp//  " gives "/tmp/", and "" or "/" give "/".
std::string CartellaConBarra(std::string_view S) {
  size_t first = 0, last = S.size();
  while (first < last && static_cast<unsigned char>(S[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(S[last - 1]) <= ' ') --last;
  while (last > first && S[last - 1] == '/') --last;
  std::string r(S.substr(first, last - first));
  r += '/';
  return r;
}

std::string EstraiCartella(std::string_view NomeFile) {
  const size_t slash = NomeFile.rfind('/');
  if (slash == std::string_view::npos) return std::string();
  // A file at the root keeps "/" as its folder: the empty text would mean
  // "no folder".
  if (slash == 0) return "/";
  return std::string(NomeFile.substr(0, slash));
}

bool ConfermaSovrascrittura(const std::string& Cartella, const std::string& NomeFile) {
  // Cartella must end with a slash, since the path is built by plain concatenation; a new folder
  // gets no question.
  if (!EsisteCartella(Cartella)) {
    // One level only; a failure shows up when the writer creates its file.
    ::mkdir(Cartella.c_str(), 0777);
    return true;
  }
  const std::string path = Cartella + NomeFile;
  if (!EsisteFile(path)) return true;
  return MostraMessaggio("Il File \"" + path + "\" gia esiste \r\ncancello e riscrivo?",
                         TestoDidascalia(Didascalia::Attenzione), mb::ICONINFORMATION | mb::OKCANCEL) == id::OK;
}

std::string NomeEseguibile() {
  // readlink does not add a terminator, so the buffer is cut to the n bytes it wrote.
  std::string buf(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0) return std::string();
  buf.resize(static_cast<size_t>(n));
  return buf;
}

void CartellaENomeProgramma(std::string& Cartella, std::string& NomeExe) {
  const std::string exe = NomeEseguibile();
  const size_t slash = exe.rfind('/');
  // With no slash the whole name is NomeExe and the folder is empty; only ASCII letters are raised
  // to capitals.
  Cartella = slash == std::string::npos ? std::string() : exe.substr(0, slash);
  NomeExe = exe.substr(slash == std::string::npos ? 0 : slash + 1);
  for (char& c : NomeExe) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
}

int ContaRighe(const std::string& NomeFile) {
  // Any exception while opening or reading gives 0, the same as a file with no filled lines.
  try {
    TextFileReader f(NomeFile);
    return static_cast<int>(f.ContaRighePiene());
  } catch (...) {
    return 0;
  }
}

}  // namespace tarivox
