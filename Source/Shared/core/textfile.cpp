#include "Shared/core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr char kCtrlZ = 26;

// Appends [first, last) to line without its CR bytes.
void AppendWithoutCr(std::string& line, const char* first, const char* last) {
  while (first < last) {
    const char* cr = static_cast<const char*>(std::memchr(first, '\r', static_cast<size_t>(last - first)));
    if (!cr) {
      line.append(first, last);
      return;
    }
    line.append(first, cr);
    first = cr + 1;
  }
}

}  // namespace

TextFileReader::TextFileReader(const std::string& path) { Open(path); }

TextFileReader::~TextFileReader() { Close(); }

void TextFileReader::Open(const std::string& path) {
  Close();
  // A folder, a FIFO or a device is refused before anything waits on it.
  int fd = ApriFileInLettura(path);
  struct stat st {};
  ::fstat(fd, &st);
  fd_ = fd;
  path_ = path;
  size_ = static_cast<uint64_t>(st.st_size);
  buf_.resize(kBufferSize);
  pos_ = len_ = 0;
  consumed_ = 0;
  eof_ = false;
  utf8_ = false;
  // A byte-order mark says the text is UTF-8 (as editors save it): the mark
  // is not part of the first field, and the lines are handed over in the
  // Windows code page like those of every other source.
  static const char kBom[] = "\xEF\xBB\xBF";
  std::string inizio;
  while (inizio.size() < 3 && Fill()) {
    const size_t n = std::min(3 - inizio.size(), len_ - pos_);
    if (std::memcmp(buf_.data() + pos_, kBom + inizio.size(), n) != 0) break;
    inizio.append(buf_.data() + pos_, n);
    pos_ += n;
    consumed_ += n;
  }
  if (inizio.size() == 3) {
    utf8_ = true;
  } else if (!inizio.empty()) {
    // A partial mark at a buffer edge is read again as text.
    if (::lseek(fd_, 0, SEEK_SET) < 0) throw TarivoxError("Errore di lettura del file \"" + path_ + "\".");
    pos_ = len_ = 0;
    consumed_ = 0;
    eof_ = false;
  }
}

void TextFileReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = len_ = 0;
  eof_ = true;
}

bool TextFileReader::Fill() {
  if (pos_ < len_) return true;
  if (fd_ < 0) {
    // Reading a file that is not open is a fault of the caller, never an
    // empty file.
    throw TarivoxError(path_.empty() ? std::string("Errore di lettura: nessun file di testo aperto.")
                                     : "Errore di lettura del file \"" + path_ + "\": il file non \xE8 aperto.",
                       Didascalia::Errore, Luogo{path_, "", 0, ""});
  }
  if (eof_) return false;
  ssize_t n;
  do {
    n = ::read(fd_, buf_.data(), buf_.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    throw TarivoxError("Errore di lettura del file \"" + path_ + "\": " + std::strerror(errno),
                       Didascalia::Errore, Luogo{path_, "", 0, ""});
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  if (n == 0) eof_ = true;
  return n > 0;
}

bool TextFileReader::AtEnd() {
  if (!Fill()) return true;
  if (buf_[pos_] == kCtrlZ) {
    eof_ = true;
    pos_ = len_;
    return true;
  }
  return false;
}

bool TextFileReader::ReadLine(std::string& line) {
  if (!ReadRawLine(line)) return false;
  if (utf8_) line = Utf8ToCp1252(line);
  return true;
}

bool TextFileReader::ReadRawLine(std::string& line) {
  line.clear();
  if (AtEnd()) return false;
  while (Fill()) {
    const char* first = buf_.data() + pos_;
    const size_t avail = len_ - pos_;
    const char* nl = static_cast<const char*>(std::memchr(first, '\n', avail));
    const char* stop = nl ? nl : first + avail;
    const char* z = static_cast<const char*>(std::memchr(first, kCtrlZ, static_cast<size_t>(stop - first)));
    if (z) {
      AppendWithoutCr(line, first, z);
      consumed_ += static_cast<uint64_t>(z - first) + 1;
      pos_ = len_;
      eof_ = true;
      return true;
    }
    AppendWithoutCr(line, first, stop);
    const size_t used = static_cast<size_t>(stop - first) + (nl ? 1 : 0);
    pos_ += used;
    consumed_ += used;
    if (nl) return true;
  }
  return true;  // a last line without a line end
}

long TextFileReader::ContaRighePiene() {
  // A line read is empty only when it holds nothing but CRs: the UTF-8
  // conversion gives a character for every byte or sequence.
  long n = 0;
  bool piena = false;  // the line under way has a byte other than CR
  while (!AtEnd()) {
    while (Fill()) {
      const char* p = buf_.data() + pos_;
      const char* const e = buf_.data() + len_;
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(e - p)));
      const char* stop = nl ? nl : e;
      const char* z = static_cast<const char*>(std::memchr(p, kCtrlZ, static_cast<size_t>(stop - p)));
      if (z) stop = z;
      for (const char* c = p; !piena && c != stop; ++c) piena = *c != '\r';
      const size_t usati = static_cast<size_t>(stop - p) + (nl || z ? 1 : 0);
      pos_ += usati;
      consumed_ += usati;
      if (z) {
        pos_ = len_;
        eof_ = true;
      }
      if (nl || z) break;
    }
    n += piena;
    piena = false;
  }
  return n;
}

}  // namespace tarivox
