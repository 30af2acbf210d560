#include "ES/bc3cache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

namespace {

constexpr std::string_view kFirma = "TARIVOX-BC3-CACHE\n";
constexpr std::string_view kFine = "FINE";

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

// Buffered writer over an AtomicFile.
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
    if (!buf_.empty()) f_.Write(buf_);
    buf_.clear();
  }

 private:
  AtomicFile& f_;
  std::string buf_;
};

// Reads the cache from its bytes in memory; texts are views into them. Any
// read beyond the end marks the file broken.
class Lettore {
 public:
  explicit Lettore(std::string_view d) : d_(d) {}
  bool Rotto() const { return rotto_; }
  std::string_view Byte(size_t n) {
    if (rotto_ || d_.size() - pos_ < n) {
      rotto_ = true;
      return {};
    }
    std::string_view r = d_.substr(pos_, n);
    pos_ += n;
    return r;
  }
  uint8_t U8() {
    auto b = Byte(1);
    return b.empty() ? 0 : static_cast<uint8_t>(b[0]);
  }
  uint32_t U32() {
    auto b = Byte(4);
    uint32_t v = 0;
    for (size_t i = 0; i < b.size(); ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  uint64_t U64() {
    auto b = Byte(8);
    uint64_t v = 0;
    for (size_t i = 0; i < b.size(); ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(b[i])) << (8 * i);
    return v;
  }
  double F64() {
    uint64_t v = U64();
    double d;
    std::memcpy(&d, &v, 8);
    return d;
  }
  std::string_view Testo() { return Byte(U32()); }
  // A count of elements of at least `minimo` bytes each that the rest of the file can hold.
  size_t Conteggio(size_t minimo) {
    uint32_t n = U32();
    if (static_cast<uint64_t>(n) * minimo > Resto()) {
      rotto_ = true;
      return 0;
    }
    return n;
  }
  uint64_t Resto() const { return d_.size() - pos_; }

 private:
  std::string_view d_;
  size_t pos_ = 0;
  bool rotto_ = false;
};

}  // namespace

TestoBC3 LeggiFileBC3(const std::string& percorso) {
  std::FILE* f = std::fopen(percorso.c_str(), "rb");
  if (!f) throw TarivoxError("Impossibile aprire il file \"" + percorso + "\"", Didascalia::Errore, Luogo{percorso, {}, 0, {}});
  std::shared_ptr<BufferGrande> b;
  struct stat st {};
  bool ok = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
  if (ok) {
    b = std::make_shared<BufferGrande>(static_cast<size_t>(st.st_size));
    size_t letti = std::fread(b->data(), 1, b->size(), f);
    ok = letti == b->size() && !std::ferror(f);
  }
  std::fclose(f);
  if (!ok) throw TarivoxError("Errore di lettura del file \"" + percorso + "\"", Didascalia::Errore, Luogo{percorso, {}, 0, {}});
  std::string_view byte(b->data(), b->size());
  char* scrivibile = b->data();
  return TestoBC3{std::move(b), byte, scrivibile};
}

ImprontaBC3 CalcolaImpronta(std::string_view byte) {
  const auto* p = reinterpret_cast<const unsigned char*>(byte.data());
  const size_t n = byte.size();
  // Four independent lanes keep the multiplications from waiting on each other.
  uint64_t h[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  constexpr uint64_t k = 0x9FB21C651E98DF25ull;
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int l = 0; l < 4; ++l) h[l] = ((h[l] ^ Carica64(p + i + 8 * l)) * k) ^ (h[l] >> 31);
  uint64_t r = Mescola(h[0]) ^ (Mescola(h[1]) * 3) ^ (Mescola(h[2]) * 5) ^ (Mescola(h[3]) * 7);
  for (; i < n; ++i) r = (r ^ p[i]) * 0x100000001B3ull;
  return ImprontaBC3{n, Mescola(r ^ n)};
}

std::string NomeFileCache(const std::string& cartella, const std::string& percorsoBC3) {
  size_t s = percorsoBC3.find_last_of('/');
  std::string nome = s == std::string::npos ? percorsoBC3 : percorsoBC3.substr(s + 1);
  std::string c = cartella;
  if (!c.empty() && c.back() != '/') c += '/';
  return c + nome + "QX";
}

void SalvaCache(const std::string& file, const ImprontaBC3& impronta, const DatabaseBC3& db) {
  size_t barra = file.find_last_of('/');
  if (barra != std::string::npos) CreaCartelle(file.substr(0, barra));
  AtomicFile f(file);
  f.Open();
  Scrittore w(f);
  w.Byte(kFirma);
  w.U32(kVersioneCacheBC3);
  w.U64(impronta.dimensione);
  w.U64(impronta.hash);
  w.Testo(db.RegV);
  w.U32(static_cast<uint32_t>(db.RegK.size()));
  for (const auto& k : db.RegK) w.Testo(k);
  for (int i : db.IndiciPrezzi) w.I32(i);
  w.U32(static_cast<uint32_t>(db.Concetti.size()));
  for (const auto& c : db.Concetti) {
    w.Testo(c.Codice);
    w.Testo(c.Unita);
    w.Testo(c.Riassunto);
    w.Testo(c.Prezzo);
    w.Testo(c.Data);
    w.Testo(c.Tipo);
    w.Testo(c.Parametrica);
    w.I32(c.IndiceD);
    w.U32(static_cast<uint32_t>(c.Registri.size()));
    for (const auto& r : c.Registri) {
      w.U8(static_cast<uint8_t>(r.Tag));
      w.Testo(r.Testo);
    }
  }
  w.U32(static_cast<uint32_t>(db.RegD.size()));
  for (const auto& d : db.RegD) {
    w.Testo(d.Chiave);
    w.Testo(d.Testo);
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
  w.Byte(kFine);
  w.Svuota();
  f.Commit();
}

std::optional<DatabaseBC3> CaricaCache(const std::string& file, const ImprontaBC3& impronta) {
  if (!EsisteFile(file)) return std::nullopt;
  TestoBC3 dati;
  try {
    dati = LeggiFileBC3(file);
  } catch (const TarivoxError&) {
    return std::nullopt;
  }
  // A file cut short lacks its closing mark.
  if (dati.byte.size() < kFirma.size() + kFine.size() || dati.byte.substr(dati.byte.size() - kFine.size()) != kFine)
    return std::nullopt;
  Lettore r(dati.byte);
  if (r.Byte(kFirma.size()) != kFirma || r.U32() != kVersioneCacheBC3) return std::nullopt;
  ImprontaBC3 letta;
  letta.dimensione = r.U64();
  letta.hash = r.U64();
  if (r.Rotto() || !(letta == impronta)) return std::nullopt;

  DatabaseBC3 db;
  // The texts of the restored database are views into the cache's bytes.
  db.Memoria.push_back(std::move(dati.proprietario));
  db.RegV = std::string(r.Testo());
  db.RegK.resize(r.Conteggio(4));
  for (auto& k : db.RegK) k = std::string(r.Testo());
  for (int& i : db.IndiciPrezzi) i = r.I32();
  db.Concetti.resize(r.Conteggio(36));
  for (auto& c : db.Concetti) {
    c.Codice = r.Testo();
    c.Unita = r.Testo();
    c.Riassunto = r.Testo();
    c.Prezzo = r.Testo();
    c.Data = r.Testo();
    c.Tipo = r.Testo();
    c.Parametrica = r.Testo();
    c.IndiceD = r.I32();
    c.Registri.resize(r.Conteggio(5));
    for (auto& reg : c.Registri) {
      reg.Tag = static_cast<char>(r.U8());
      reg.Testo = r.Testo();
    }
    if (r.Rotto()) return std::nullopt;
  }
  db.RegD.resize(r.Conteggio(8));
  for (auto& d : db.RegD) {
    d.Chiave = r.Testo();
    d.Testo = r.Testo();
  }
  db.Cds_EP.resize(r.Conteggio(58));
  for (auto& v : db.Cds_EP) {
    uint32_t origine = r.U32();
    if (origine >= db.Concetti.size()) return std::nullopt;
    v.Origine = &db.Concetti[origine];
    v.IsPar = r.U8() != 0;
    for (double& p : v.Prezzo) p = r.F64();
    v.Data = std::string(r.Testo());
    bool conTipo = r.U8() != 0;
    int32_t tipo = r.I32();
    if (conTipo) v.Tipo = tipo;
    v.CodCap = std::string(r.Testo());
    if (r.Rotto()) return std::nullopt;
  }
  db.CDS_Capitoli.resize(r.Conteggio(16));
  for (auto& c : db.CDS_Capitoli) {
    c.ID = std::string(r.Testo());
    c.ID_Parent = std::string(r.Testo());
    c.Descrizione = std::string(r.Testo());
    c.IdxCap = r.I32();
  }
  if (r.Rotto() || r.Byte(kFine.size()) != kFine || r.Resto() != 0) return std::nullopt;
  for (const auto& c : db.Concetti)
    if (c.IndiceD >= static_cast<int32_t>(db.RegD.size())) return std::nullopt;
  db.Indicizza();
  db.LeggiDecimali();
  db.LeggiAmbiti();
  return db;
}

}  // namespace tarivox
