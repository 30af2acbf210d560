#include "ES/bc3cache.h"

#include "ES/bc3messaggi.h"
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

namespace {

constexpr std::string_view kFirma = "TARIVOX-BC3-CACHE\n";
constexpr std::string_view kFine = "FINE";
// The file's last bytes: the hash of the text block and the structure, then "FINE".
constexpr size_t kCoda = 8 + kFine.size();

uint64_t Carica64(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

uint64_t Mescola(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// The hash of ImprontaBC3, fed in pieces: either every piece but the last a
// whole number of 32-byte blocks (Blocchi, then Fine with the last piece), or
// pieces of any size (Aggiungi, then Fine()), whose bytes short of a whole
// block wait for the next piece. The value does not depend on how the bytes
// were split.
class Impronta {
 public:
  void Blocchi(const unsigned char* p, size_t n) {
    // Four independent lanes keep the multiplications from waiting on each
    // other; they stay in registers (the bytes could alias the members).
    constexpr uint64_t k = 0x9FB21C651E98DF25ull;
    uint64_t h[4] = {h_[0], h_[1], h_[2], h_[3]};
    for (size_t i = 0; i + 32 <= n; i += 32)
      for (int l = 0; l < 4; ++l) h[l] = ((h[l] ^ Carica64(p + i + 8 * l)) * k) ^ (h[l] >> 31);
    for (int l = 0; l < 4; ++l) h_[l] = h[l];
    n_ += n - n % 32;
  }
  // The last piece: its whole blocks, then its remaining bytes.
  ImprontaBC3 Fine(const unsigned char* p, size_t n) {
    Blocchi(p, n);
    uint64_t r = Mescola(h_[0]) ^ (Mescola(h_[1]) * 3) ^ (Mescola(h_[2]) * 5) ^ (Mescola(h_[3]) * 7);
    for (size_t i = n - n % 32; i < n; ++i) r = (r ^ p[i]) * 0x100000001B3ull;
    const uint64_t totale = n_ + n % 32;
    return ImprontaBC3{totale, Mescola(r ^ totale)};
  }
  void Aggiungi(const unsigned char* p, size_t n) {
    if (attesa_ > 0) {
      const size_t presi = std::min(n, sizeof coda_ - attesa_);
      std::memcpy(coda_ + attesa_, p, presi);
      attesa_ += presi;
      p += presi;
      n -= presi;
      if (attesa_ < sizeof coda_) return;
      Blocchi(coda_, sizeof coda_);
      attesa_ = 0;
    }
    const size_t interi = n - n % 32;
    Blocchi(p, interi);
    std::memcpy(coda_, p + interi, n - interi);
    attesa_ = n - interi;
  }
  void Aggiungi(std::string_view b) { Aggiungi(reinterpret_cast<const unsigned char*>(b.data()), b.size()); }
  ImprontaBC3 Fine() { return Fine(coda_, attesa_); }

 private:
  uint64_t h_[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  uint64_t n_ = 0;
  unsigned char coda_[32];
  size_t attesa_ = 0;
};

// Buffered writer over an AtomicFile; from Conta() on, what it writes feeds a hash.
class Scrittore {
 public:
  explicit Scrittore(AtomicFile& f) : f_(f) { buf_.reserve(1 << 20); }
  void Byte(std::string_view b) {
    buf_.append(b);
    if (buf_.size() >= (1 << 20)) Svuota();
  }
  void U8(uint8_t v) { Byte(std::string_view(reinterpret_cast<const char*>(&v), 1)); }
  void U32(uint32_t v) {
    char b[4];
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    Byte(std::string_view(b, 4));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  void U64(uint64_t v) {
    char b[8];
    for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((v >> (8 * i)) & 0xff);
    Byte(std::string_view(b, 8));
  }
  void F64(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    U64(v);
  }
  void Testo(std::string_view s) {
    U32(static_cast<uint32_t>(s.size()));
    Byte(s);
  }
  void Svuota() {
    if (!buf_.empty()) {
      if (conta_) conta_->Aggiungi(buf_);
      f_.Write(buf_);
    }
    buf_.clear();
  }
  // What is written next feeds `h`, until Conta(nullptr).
  void Conta(Impronta* h) {
    Svuota();
    conta_ = h;
  }

 private:
  AtomicFile& f_;
  std::string buf_;
  Impronta* conta_ = nullptr;
};

// The values of a cache's structure, little-endian, read through the
// derived reader's Byte(n) and Resto(). Any read beyond the end marks the
// file broken and gives zeros.
template <class Lettura>
class Valori {
 public:
  bool Rotto() const { return rotto_; }
  uint8_t U8() {
    auto b = Io().Byte(1);
    return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
  }
  uint32_t U32() { return Intero<uint32_t>(); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() { return Intero<uint64_t>(); }
  double F64() {
    uint64_t v = U64();
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  // A text stored in the structure itself (a view the caller copies or keeps).
  std::string_view Testo() { return Io().Byte(U32()); }
  // A count of elements of at least `minimo` bytes each that the rest of the file can hold.
  size_t Conteggio(size_t minimo) {
    uint32_t n = U32();
    if (static_cast<uint64_t>(n) * minimo > Io().Resto()) {
      rotto_ = true;
      return 0;
    }
    return n;
  }

 protected:
  bool rotto_ = false;

 private:
  Lettura& Io() { return static_cast<Lettura&>(*this); }
  template <class T>
  T Intero() {
    auto b = Io().Byte(sizeof(T));
    T v = 0;
    for (size_t i = 0; i < b.size(); ++i) v |= static_cast<T>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
};

// Reads the cache from its bytes in memory; texts are views into them.
class Lettore : public Valori<Lettore> {
 public:
  explicit Lettore(std::string_view d) : d_(d) {}
  std::string_view Byte(size_t n) {
    if (rotto_ || d_.size() - pos_ < n) {
      rotto_ = true;
      return {};
    }
    std::string_view r = d_.substr(pos_, n);
    pos_ += n;
    return r;
  }
  uint64_t Resto() const { return d_.size() - pos_; }

 private:
  std::string_view d_;
  size_t pos_ = 0;
};

}  // namespace

TestoBC3 LeggiFileBC3(const std::string& percorso) {
  // A FIFO, a device or a folder is refused before it is opened: opening a
  // FIFO would wait for a writer for ever.
  int fd = -1;
  const Luogo luogo{percorso, {}, 0, {}};
  // What the path is when it is no file: a FIFO would wait for a writer.
  auto nonFile = [&](mode_t modo) {
    const Messaggio& m = S_ISDIR(modo)                      ? msg::es::NonFileCartella
                         : S_ISFIFO(modo)                   ? msg::es::NonFilePipe
                         : S_ISCHR(modo) || S_ISBLK(modo)   ? msg::es::NonFileDispositivo
                         : S_ISSOCK(modo)                   ? msg::es::NonFileSocket
                                                            : msg::es::NonFile;
    return TarivoxError(TestoMessaggio(m, {percorso}), Didascalia::Errore, luogo).Proprio(mb::ICONERROR);
  };
  struct stat prima {};
  if (::stat(percorso.c_str(), &prima) == 0 && !S_ISREG(prima.st_mode)) throw nonFile(prima.st_mode);
  fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    const int e = errno;
    throw TarivoxError(TestoMessaggio(msg::es::FileNonApribileCausa, {percorso, std::strerror(e)}), Didascalia::Errore,
                       luogo)
        .Proprio(mb::ICONERROR);
  }
  // A FIFO put in place after the check above is refused here.
  struct stat aperto {};
  if (::fstat(fd, &aperto) != 0 || !S_ISREG(aperto.st_mode)) {
    ::close(fd);
    throw nonFile(aperto.st_mode);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    ::close(fd);
    throw TarivoxError(TestoMessaggio(msg::es::FileNonApribile, {percorso}), Didascalia::Errore, Luogo{percorso, {}, 0, {}})
        .Proprio(mb::ICONERROR);
  }
  std::shared_ptr<BufferGrande> b;
  struct stat st {};
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    b = std::make_shared<BufferGrande>(static_cast<size_t>(st.st_size));
    size_t letti = std::fread(b->data(), 1, b->size(), f);
    ok = letti == b->size() && !std::ferror(f);
  }
  std::fclose(f);
  if (!ok)
    throw TarivoxError(TestoMessaggio(msg::es::FileIlleggibile, {percorso}), Didascalia::Errore, Luogo{percorso, {}, 0, {}})
        .Proprio(mb::ICONERROR);
  std::string_view byte(b->data(), b->size());
  char* scrivibile = b->data();
  return TestoBC3{std::move(b), byte, scrivibile};
}

ImprontaBC3 CalcolaImpronta(std::string_view byte) {
  return Impronta().Fine(reinterpret_cast<const unsigned char*>(byte.data()), byte.size());
}

std::optional<ImprontaBC3> ImprontaFileBC3(const std::string& percorso,
                                           const std::function<void(uint64_t fatti, uint64_t totale)>& avanzamento) {
  const int fd = ::open(percorso.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // One small buffer, refilled: the file is never held whole.
  constexpr size_t kPezzo = size_t{1} << 20;
  std::unique_ptr<unsigned char[]> buf(new unsigned char[kPezzo]);
  Impronta h;
  const uint64_t totale = static_cast<uint64_t>(st.st_size);
  uint64_t fatti = 0;
  while (true) {
    size_t pieno = 0;
    while (pieno < kPezzo) {
      const ssize_t letti = ::read(fd, buf.get() + pieno, kPezzo - pieno);
      if (letti < 0 && errno == EINTR) continue;
      if (letti < 0) {
        ::close(fd);
        return std::nullopt;
      }
      if (letti == 0) break;
      pieno += static_cast<size_t>(letti);
    }
    fatti += pieno;
    if (pieno < kPezzo) {
      ::close(fd);
      const ImprontaBC3 impronta = h.Fine(buf.get(), pieno);
      if (avanzamento) avanzamento(fatti, totale);
      return impronta;
    }
    h.Blocchi(buf.get(), pieno);
    if (avanzamento) avanzamento(fatti, totale);
  }
}

std::optional<ImprontaBC3> ImprontaCache(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  char testa[kFirma.size() + 4 + 8 + 8];
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::pread(fd, testa, sizeof testa, 0) == sizeof testa;
  ::close(fd);
  if (!ok) return std::nullopt;
  Lettore r(std::string_view(testa, sizeof testa));
  if (r.Byte(kFirma.size()) != kFirma || r.U32() != kVersioneCacheBC3) return std::nullopt;
  ImprontaBC3 i;
  i.dimensione = r.U64();
  i.hash = r.U64();
  return i;
}

std::string NomeFileCache(const std::string& cartella, const std::string& percorsoBC3) {
  size_t s = percorsoBC3.find_last_of('/');
  std::string nome = s == std::string::npos ? percorsoBC3 : percorsoBC3.substr(s + 1);
  std::string c = cartella;
  if (!c.empty() && c.back() != '/') c += '/';
  return c + nome + "QX";
}

namespace {

// The texts of a database in the order the cache names them.
template <typename F>
void OgniTesto(const DatabaseBC3& db, F f) {
  for (const auto& c : db.Concetti) {
    for (std::string_view t : {c.Codice, c.Unita, c.Riassunto, c.Prezzo, c.Data, c.Tipo, c.Parametrica}) f(t);
    for (const auto& r : c.Registri) f(r.Testo);
  }
  for (const auto& d : db.RegD) {
    f(d.Chiave);
    f(d.Testo);
  }
}

// The cache is read a piece of this size at a time, each handed to the hash.
constexpr size_t kPezzoLettura = size_t{1} << 20;

// An Impronta fed with pieces in the order they are handed over, on a
// thread of its own when asked (the hash then overlaps with reading and
// decoding the file), else at once. A piece's bytes stay in place until
// Attendi() has seen it hashed.
class ImprontaAccanto {
 public:
  explicit ImprontaAccanto(bool filo) {
    if (!filo) return;
    try {
      filo_ = std::thread([this] { Lavora(); });
    } catch (const std::system_error&) {
      // No thread to be had: the pieces are hashed at once.
    }
  }
  ~ImprontaAccanto() { Ferma(); }
  ImprontaAccanto(const ImprontaAccanto&) = delete;
  ImprontaAccanto& operator=(const ImprontaAccanto&) = delete;

  // Hands a piece over and gives its number, counting from 1.
  uint64_t Aggiungi(const char* p, size_t n) {
    if (!filo_.joinable()) {
      h_.Aggiungi(reinterpret_cast<const unsigned char*>(p), n);
      return ++dati_;
    }
    {
      std::lock_guard<std::mutex> l(m_);
      coda_.push_back({p, n});
    }
    dato_.notify_one();
    return ++dati_;
  }
  // Waits until the pieces up to number `numero` are hashed.
  void Attendi(uint64_t numero) {
    if (!filo_.joinable()) return;
    std::unique_lock<std::mutex> l(m_);
    fatto_.wait(l, [&] { return fatti_ >= numero; });
  }
  // The value of all the pieces handed over.
  ImprontaBC3 Fine() {
    Attendi(dati_);
    Ferma();
    return h_.Fine();
  }

 private:
  void Lavora() {
    std::unique_lock<std::mutex> l(m_);
    while (true) {
      dato_.wait(l, [&] { return fermo_ || !coda_.empty(); });
      if (fermo_) return;
      const auto [p, n] = coda_.front();
      coda_.pop_front();
      l.unlock();
      h_.Aggiungi(reinterpret_cast<const unsigned char*>(p), n);
      l.lock();
      ++fatti_;
      fatto_.notify_all();
    }
  }
  // Pieces not hashed yet are dropped.
  void Ferma() {
    if (!filo_.joinable()) return;
    {
      std::lock_guard<std::mutex> l(m_);
      fermo_ = true;
    }
    dato_.notify_one();
    filo_.join();
  }

  // The thread's state apart from the caller's, on lines of its own.
  alignas(64) Impronta h_;
  alignas(64) uint64_t dati_ = 0;  // read and written by the caller's thread alone
  std::mutex m_;
  std::condition_variable dato_, fatto_;
  std::deque<std::pair<const char*, size_t>> coda_;
  uint64_t fatti_ = 0;
  bool fermo_ = false;
  std::thread filo_;
};

// Reads the structure of a cache from its file a piece at a time, after the
// text block; texts of the text block are handed out in order. Every byte
// read from the file, the text block's first, feeds Contenuto().
class LettoreFlusso : public Valori<LettoreFlusso> {
 public:
  LettoreFlusso(int fd, uint64_t inizio, uint64_t fine, std::string_view blocco, bool filo)
      : fd_(fd), posizione_(inizio), fine_(fine), blocco_(blocco), contenuto_(filo) {}
  ImprontaAccanto& Contenuto() { return contenuto_; }
  // n bytes, valid until the next read.
  std::string_view Byte(size_t n) {
    if (rotto_ || Resto() < n) {
      rotto_ = true;
      return {};
    }
    if (fine_buf_ - inizio_buf_ < n) Riempi(n);
    if (rotto_) return {};
    std::string_view r(dati_ + inizio_buf_, n);
    inizio_buf_ += n;
    return r;
  }
  // The next text of the text block.
  std::string_view DalBlocco() {
    const uint32_t n = U32();
    if (rotto_ || blocco_.size() - usati_ < n) {
      rotto_ = true;
      return {};
    }
    std::string_view r = blocco_.substr(usati_, n);
    usati_ += n;
    return r;
  }
  bool BloccoUsato() const { return usati_ == blocco_.size(); }
  // Bytes of the structure not read yet.
  uint64_t Resto() const { return fine_ - posizione_ + (fine_buf_ - inizio_buf_); }

 private:
  // Reads into the other buffer, the bytes not used yet copied there first:
  // the hash may still be reading this one. Kept out of Byte(), which is
  // called for every value.
  [[gnu::noinline]] void Riempi(size_t n) {
    const int altro = 1 - attivo_;
    std::vector<char>& nuovo = buf_[altro];
    contenuto_.Attendi(ultimo_[altro]);
    const size_t misura = std::max(n, static_cast<size_t>(std::min<uint64_t>(kPezzoLettura, Resto())));
    if (nuovo.size() < misura) nuovo.resize(misura);
    const size_t resto = fine_buf_ - inizio_buf_;
    if (resto > 0) std::memcpy(nuovo.data(), dati_ + inizio_buf_, resto);
    attivo_ = altro;
    dati_ = nuovo.data();
    inizio_buf_ = 0;
    fine_buf_ = resto;
    while (fine_buf_ < n) {
      const size_t voglio = static_cast<size_t>(std::min<uint64_t>(nuovo.size() - fine_buf_, fine_ - posizione_));
      const ssize_t letti = ::pread(fd_, nuovo.data() + fine_buf_, voglio, static_cast<off_t>(posizione_));
      if (letti < 0 && errno == EINTR) continue;
      if (letti <= 0) {
        rotto_ = true;
        return;
      }
      ultimo_[altro] = contenuto_.Aggiungi(nuovo.data() + fine_buf_, static_cast<size_t>(letti));
      fine_buf_ += static_cast<size_t>(letti);
      posizione_ += static_cast<uint64_t>(letti);
    }
  }

  int fd_;
  uint64_t posizione_, fine_;
  std::string_view blocco_;
  size_t usati_ = 0;
  // Two buffers taken in turn; the last piece of each handed to the hash.
  std::vector<char> buf_[2];
  uint64_t ultimo_[2] = {0, 0};
  int attivo_ = 0;
  const char* dati_ = nullptr;  // the data of buf_[attivo_]
  size_t inizio_buf_ = 0, fine_buf_ = 0;
  // Declared after the buffers, so that its thread stops before they go.
  ImprontaAccanto contenuto_;
};

}  // namespace

// Shares of writing a cache, measured on a 15 MB real-shaped database
// (32-34 ms): the texts 28%, the tables 12%, the file put in place (flushed
// to the disk and renamed) the rest.
constexpr double kQuotaTesti = 0.28, kQuotaTabelle = 0.40;
constexpr uint64_t kPassoAvanzamento = 1 << 20;
// A cache file from this size on is hashed on a second thread as it is read.
constexpr uint64_t kCacheGrande = 1 << 20;

void SalvaCache(const std::string& file, const ImprontaBC3& impronta, const DatabaseBC3& db,
                const std::function<void(double quota)>& avanzamento) {
  auto segnala = [&](double q) {
    if (avanzamento) avanzamento(q);
  };
  size_t barra = file.find_last_of('/');
  if (barra != std::string::npos) CreaCartelle(file.substr(0, barra));
  AtomicFile f(file);
  f.Open();
  Scrittore w(f);
  w.Byte(kFirma);
  w.U32(kVersioneCacheBC3);
  w.U64(impronta.dimensione);
  w.U64(impronta.hash);
  uint64_t blocco = 0;
  OgniTesto(db, [&](std::string_view t) { blocco += t.size(); });
  w.U64(blocco);
  Impronta contenuto;
  w.Conta(&contenuto);
  // The texts are most of the file: their share is told every megabyte.
  uint64_t scritti = 0, prossimo = kPassoAvanzamento;
  OgniTesto(db, [&](std::string_view t) {
    w.Byte(t);
    scritti += t.size();
    if (scritti >= prossimo) {
      segnala(kQuotaTesti * static_cast<double>(scritti) / static_cast<double>(blocco));
      prossimo = scritti + kPassoAvanzamento;
    }
  });
  segnala(kQuotaTesti);
  w.Testo(db.RegV);
  w.U32(static_cast<uint32_t>(db.RegK.size()));
  for (const auto& k : db.RegK) w.Testo(k);
  for (int i : db.IndiciPrezzi) w.I32(i);
  w.I32(db.PrezziPerConcetto);
  w.U32(static_cast<uint32_t>(db.Concetti.size()));
  for (const auto& c : db.Concetti) {
    for (std::string_view t : {c.Codice, c.Unita, c.Riassunto, c.Prezzo, c.Data, c.Tipo, c.Parametrica})
      w.U32(static_cast<uint32_t>(t.size()));
    w.I32(c.IndiceD);
    w.U32(static_cast<uint32_t>(c.Registri.size()));
    for (const auto& r : c.Registri) {
      w.U8(static_cast<uint8_t>(r.Tag));
      w.U32(static_cast<uint32_t>(r.Testo.size()));
    }
  }
  w.U32(static_cast<uint32_t>(db.RegD.size()));
  for (const auto& d : db.RegD) {
    w.U32(static_cast<uint32_t>(d.Chiave.size()));
    w.U32(static_cast<uint32_t>(d.Testo.size()));
  }
  w.U32(static_cast<uint32_t>(db.Cds_EP.size()));
  for (const auto& v : db.Cds_EP) {
    w.U32(static_cast<uint32_t>(v.Origine - db.Concetti.data()));
    w.U8(v.IsPar ? 1 : 0);
    for (double p : v.Prezzo) w.F64(p);
    w.Testo(v.Data);
    w.U8(v.Tipo ? 1 : 0);
    w.I32(v.Tipo.value_or(0));
    w.Testo(v.CodCap);
  }
  w.U32(static_cast<uint32_t>(db.CDS_Capitoli.size()));
  for (const auto& c : db.CDS_Capitoli) {
    w.Testo(c.ID);
    w.Testo(c.ID_Parent);
    w.Testo(c.Descrizione);
    w.I32(c.IdxCap);
  }
  w.U32(static_cast<uint32_t>(db.Avvisi.size()));
  for (const auto& a : db.Avvisi) w.Testo(a);
  w.U32(static_cast<uint32_t>(db.AvvisiRecord));
  w.U32(static_cast<uint32_t>(db.Sinonimi.size()));
  for (const auto& [sinonimo, codice] : db.Sinonimi) {
    w.Testo(sinonimo);
    w.Testo(codice);
  }
  w.Conta(nullptr);
  w.U64(contenuto.Fine().hash);
  w.Byte(kFine);
  w.Svuota();
  segnala(kQuotaTabelle);
  f.Commit();
  segnala(1.0);
}

std::optional<DatabaseBC3> CaricaCache(const std::string& file, const ImprontaBC3& impronta,
                                       const std::function<void(double quota)>& avanzamento) {
  auto segnala = [&](double q) {
    if (avanzamento) avanzamento(q);
  };
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct Chiudi {
    int fd;
    ~Chiudi() { ::close(fd); }
  } chiudi{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const uint64_t dimensione = static_cast<uint64_t>(st.st_size);
  constexpr size_t kTesta = kFirma.size() + 4 + 8 + 8 + 8;
  char testa[kTesta];
  char coda[kCoda];
  // A file cut short lacks its closing mark.
  if (dimensione < kTesta + kCoda || ::pread(fd, testa, kTesta, 0) != static_cast<ssize_t>(kTesta) ||
      ::pread(fd, coda, kCoda, static_cast<off_t>(dimensione - kCoda)) != static_cast<ssize_t>(kCoda) ||
      std::string_view(coda + 8, kFine.size()) != kFine)
    return std::nullopt;
  const uint64_t hashContenuto = Lettore(std::string_view(coda, 8)).U64();
  Lettore t(std::string_view(testa, kTesta));
  if (t.Byte(kFirma.size()) != kFirma || t.U32() != kVersioneCacheBC3) return std::nullopt;
  ImprontaBC3 letta;
  letta.dimensione = t.U64();
  letta.hash = t.U64();
  const uint64_t blocco = t.U64();
  if (t.Rotto() || !(letta == impronta) || blocco > dimensione - kTesta - kCoda) return std::nullopt;

  DatabaseBC3 db;
  // The texts of the restored database are views into the text block, the
  // one part of the file kept in memory.
  auto testi = std::make_shared<BufferGrande>(static_cast<size_t>(blocco));
  // The bytes after the header are hashed as they are read, the text block
  // first, and must give the hash the writer stored. A large file is hashed
  // on a second thread, a piece of the text block once it is read.
  LettoreFlusso r(fd, kTesta + blocco, dimensione - kCoda, std::string_view(testi->data(), testi->size()),
                  dimensione >= kCacheGrande);
  for (size_t letti = 0; letti < blocco;) {
    const size_t voglio = std::min<size_t>(kPezzoLettura, static_cast<size_t>(blocco) - letti);
    const ssize_t n = ::pread(fd, testi->data() + letti, voglio, static_cast<off_t>(kTesta + letti));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    r.Contenuto().Aggiungi(testi->data() + letti, static_cast<size_t>(n));
    letti += static_cast<size_t>(n);
  }
  segnala(0.2);
  db.Memoria.push_back(std::move(testi));
  db.RegV = std::string(r.Testo());
  db.RegK.resize(r.Conteggio(4));
  for (auto& k : db.RegK) k = std::string(r.Testo());
  for (int& i : db.IndiciPrezzi) i = r.I32();
  db.PrezziPerConcetto = std::max(1, r.I32());
  db.Concetti.resize(r.Conteggio(36));
  // How many records each concept has: their places are known once all are read.
  VettoreBC3<uint32_t> quantiRegistri(db.Concetti.size());
  size_t j = 0;
  // The concepts and the items are most of the file: their shares move a
  // few hundred times across them.
  const size_t ogniConcetti = std::max<size_t>(1, db.Concetti.size() / 200);
  for (auto& c : db.Concetti) {
    if (j % ogniConcetti == 0) segnala(0.2 + 0.4 * static_cast<double>(j) / static_cast<double>(db.Concetti.size()));
    c.Codice = r.DalBlocco();
    c.Unita = r.DalBlocco();
    c.Riassunto = r.DalBlocco();
    c.Prezzo = r.DalBlocco();
    c.Data = r.DalBlocco();
    c.Tipo = r.DalBlocco();
    c.Parametrica = r.DalBlocco();
    c.IndiceD = r.I32();
    const size_t quanti = r.Conteggio(5);
    quantiRegistri[j++] = static_cast<uint32_t>(quanti);
    for (size_t k = 0; k < quanti && !r.Rotto(); ++k) {
      RegistroBC3& reg = db.RegistriConcetti.emplace_back();
      reg.Tag = static_cast<char>(r.U8());
      reg.Testo = r.DalBlocco();
    }
    if (r.Rotto()) return std::nullopt;
  }
  size_t posto = 0;
  for (size_t k = 0; k < db.Concetti.size(); ++k) {
    db.Concetti[k].Registri = std::span<const RegistroBC3>(db.RegistriConcetti.data() + posto, quantiRegistri[k]);
    posto += quantiRegistri[k];
  }
  db.RegD.resize(r.Conteggio(8));
  for (auto& d : db.RegD) {
    d.Chiave = r.DalBlocco();
    d.Testo = r.DalBlocco();
  }
  segnala(0.6);
  db.Cds_EP.resize(r.Conteggio(58));
  const size_t ogniVoci = std::max<size_t>(1, db.Cds_EP.size() / 100);
  size_t voce = 0;
  for (auto& v : db.Cds_EP) {
    if (voce++ % ogniVoci == 0)
      segnala(0.6 + 0.2 * static_cast<double>(voce) / static_cast<double>(db.Cds_EP.size()));
    uint32_t origine = r.U32();
    if (origine >= db.Concetti.size()) return std::nullopt;
    v.Origine = &db.Concetti[origine];
    v.IsPar = r.U8() != 0;
    for (double& p : v.Prezzo) p = r.F64();
    std::optional<DataVoce> data = DataVoce::Da(r.Testo());
    if (!data) return std::nullopt;
    v.Data = *data;
    bool conTipo = r.U8() != 0;
    int32_t tipo = r.I32();
    if (conTipo) v.Tipo = tipo;
    // A chapter code of a row is never written but empty.
    if (!r.Testo().empty()) return std::nullopt;
    if (r.Rotto()) return std::nullopt;
  }
  db.CDS_Capitoli.resize(r.Conteggio(16));
  for (auto& c : db.CDS_Capitoli) {
    c.ID = std::string(r.Testo());
    c.ID_Parent = std::string(r.Testo());
    c.Descrizione = std::string(r.Testo());
    c.IdxCap = r.I32();
  }
  db.Avvisi.resize(r.Conteggio(4));
  for (auto& a : db.Avvisi) a = std::string(r.Testo());
  db.AvvisiRecord = std::min<size_t>(r.U32(), db.Avvisi.size());
  std::vector<std::pair<std::string, std::string>> sinonimi(r.Conteggio(8));
  for (auto& [sinonimo, codice] : sinonimi) {
    sinonimo = std::string(r.Testo());
    codice = std::string(r.Testo());
  }
  db.ImpostaSinonimi(std::move(sinonimi));
  if (r.Rotto() || r.Resto() != 0 || !r.BloccoUsato() || r.Contenuto().Fine().hash != hashContenuto)
    return std::nullopt;
  for (const auto& c : db.Concetti)
    if (c.IndiceD >= static_cast<int32_t>(db.RegD.size())) return std::nullopt;
  segnala(0.85);
  db.Indicizza();
  db.LeggiDecimali();
  db.LeggiAmbiti();
  segnala(1.0);
  return db;
}

}  // namespace tarivox
