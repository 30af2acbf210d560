#include "Shared/core/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {
namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr char kCtrlZ = 26;

// The first line end or Ctrl-Z in [c, last), else last.
inline const char* FineRiga(const char* c, const char* const last) {
#if defined(__SSE2__)
  // Sixteen bytes at a time: most of a line is text.
  for (; last - c >= 16; c += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    const __m128i fini = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8(kCtrlZ)));
    if (const int segni = _mm_movemask_epi8(fini)) return c + __builtin_ctz(static_cast<unsigned>(segni));
  }
#endif
  while (c != last && *c != '\n' && *c != '\r' && *c != kCtrlZ) ++c;
  return c;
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
  vuotePendenti_ = 0;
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
    if (::lseek(fd_, 0, SEEK_SET) < 0)
      throw TarivoxError("Errore di lettura del file \"" + path_ + "\".", Didascalia::Errore, Luogo{path_, "", 0, ""})
          .Proprio(mb::ICONERROR);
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
  vuotePendenti_ = 0;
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
                       Didascalia::Errore, Luogo{path_, "", 0, ""})
        .Proprio(mb::ICONERROR);
  }
  pos_ = 0;
  len_ = static_cast<size_t>(n);
  if (n == 0) eof_ = true;
  return n > 0;
}

bool TextFileReader::AtEnd() {
  if (vuotePendenti_ > 0) return false;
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

void TextFileReader::DopoCr() {
  // The CR at hand is consumed. A LF right after it, or after a run of CRs,
  // belongs to the same line end ("CR LF", and "CR CR LF" as some programs
  // write it); otherwise the CR ended the line by itself (files with CR
  // line ends), and each further CR of the run is an empty line.
  long altri = 0;
  while (Fill() && buf_[pos_] == '\r') {
    ++pos_;
    ++consumed_;
    ++altri;
  }
  if (Fill() && buf_[pos_] == '\n') {
    ++pos_;
    ++consumed_;
    return;
  }
  vuotePendenti_ = altri;
}

bool TextFileReader::ReadRawLine(std::string& line) {
  line.clear();
  if (vuotePendenti_ > 0) {
    --vuotePendenti_;
    return true;
  }
  if (AtEnd()) return false;
  while (Fill()) {
    const char* first = buf_.data() + pos_;
    const char* const last = buf_.data() + len_;
    const char* const c = FineRiga(first, last);
    line.append(first, c);
    const size_t used = static_cast<size_t>(c - first) + (c != last ? 1 : 0);
    pos_ += used;
    consumed_ += used;
    if (c == last) continue;
    if (*c == kCtrlZ) {
      pos_ = len_;
      eof_ = true;
    } else if (*c == '\r') {
      DopoCr();
    }
    return true;
  }
  return true;  // a last line without a line end
}

long TextFileReader::ContaRighePiene() {
  // A line is empty when it holds nothing but its line end: every run of
  // bytes between CRs, LFs and the end that holds another byte is a line.
  long n = 0;
  vuotePendenti_ = 0;
  bool piena = false;  // the line under way has a byte
  while (Fill()) {
    const char* p = buf_.data() + pos_;
    const char* const e = buf_.data() + len_;
    const char* c = p;
    bool fine = false;
    for (; c != e; ++c) {
#if defined(__SSE2__)
      // Sixteen bytes at a time: those before a line end or the end of the
      // file are the bulk of a line.
      if (e - c >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
        const __m128i fini = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\n')),
                                                       _mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))),
                                          _mm_cmpeq_epi8(v, _mm_set1_epi8(kCtrlZ)));
        const int segni = _mm_movemask_epi8(fini);
        if (segni == 0) {
          piena = true;
          c += 15;
          continue;
        }
        // The bytes before the first of them.
        if (const int k = __builtin_ctz(static_cast<unsigned>(segni)); k > 0) {
          piena = true;
          c += k;
        }
      }
#endif
      const char b = *c;
      if (b == '\n' || b == '\r') {
        n += piena;
        piena = false;
      } else if (b == kCtrlZ) {
        fine = true;
        break;
      } else {
        piena = true;
      }
    }
    consumed_ += static_cast<uint64_t>(c - p) + (fine ? 1 : 0);
    pos_ = len_;
    if (fine) {
      eof_ = true;
      break;
    }
  }
  return n + piena;
}

}  // namespace tarivox
