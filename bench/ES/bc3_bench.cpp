// Loading FIEBDC-3 databases: generated ones of about 15 MB and 150 MB,
// real-shaped ones of the same sizes made of copies of a public database
// (or the file named by TARIVOX_BENCH_BC3), against a plain byte scan of the same
// file run beside every load (rapporto_scansione: load time / scan time,
// both summed over the same iterations), so that the figures hold on a busy
// machine; ms_per_MB shows whether the load stays
// linear. Peak memory is the peak of live heap bytes, large blocks included,
// during one load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ES/bc3loader.h"
#include "ES/bc3memoria.h"
#include "genera_bc3_reale.h"
#include "provabreve.h"

namespace {

std::atomic<long long> gVivi{0}, gPicco{0};

// Live heap bytes plus the large blocks the reader takes from the system.
long long InUso() { return gVivi.load(std::memory_order_relaxed) + static_cast<long long>(tarivox::MemoriaGrandeInUso()); }

void Conta(long long n) {
  gVivi.fetch_add(n, std::memory_order_relaxed);
  long long v = InUso();
  long long p = gPicco.load(std::memory_order_relaxed);
  while (v > p && !gPicco.compare_exchange_weak(p, v, std::memory_order_relaxed)) {
  }
}

}  // namespace

namespace {

// Every allocation carries its size in front, so that deletes can be counted.
void* Alloca(std::size_t n) noexcept {
  void* p = std::malloc(n + 16);
  if (!p) return nullptr;
  *static_cast<std::size_t*>(p) = n;
  Conta(static_cast<long long>(n));
  return static_cast<char*>(p) + 16;
}

// Kept out of line: inlined into a container's code, the free() of the
// block's true start looks to the compiler like a free() of a new'd pointer.
[[gnu::noinline]] void Libera(void* p) noexcept {
  if (!p) return;
  char* b = static_cast<char*>(p) - 16;
  Conta(-static_cast<long long>(*reinterpret_cast<std::size_t*>(b)));
  std::free(b);
}

}  // namespace

// Every form of the plain operators is replaced, the nothrow ones included:
// a block from any of them is freed by the delete below (a sanitizer would
// otherwise pair its own nothrow new with this delete).
void* operator new(std::size_t n) {
  void* p = Alloca(n);
  if (!p) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Alloca(n); }
void operator delete(void* p) noexcept { Libera(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Alloca(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

using namespace tarivox;

// A database of about n concepts: chapters of 100 items under one root, each
// item with a two-line text and a decomposition into two of 1 000 resources.
std::string Genera(int n) {
  std::string f = "/tmp/tarivox-bench-bc3-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".bc3";
  std::FILE* out = std::fopen(f.c_str(), "wb");
  auto w = [&](const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); };
  w("~V|Generador|FIEBDC-3/2020|bench||ANSI|\r\n~K|\\2\\3\\3\\2\\2\\2\\2\\EUR\\|\r\n");
  const int risorse = 500;
  const int voci = std::max(100, n - 2 * risorse);
  const int capitoli = voci / 100;
  std::string radice = "~D|OBRA##|";
  for (int c = 0; c < capitoli; ++c) radice += "C" + std::to_string(c) + "#\\1\\1\\";
  w("~C|OBRA##||Obra generada|0|010124|0|\r\n" + radice + "|\r\n");
  char buf[512];
  for (int c = 0; c < capitoli; ++c) {
    w("~C|C" + std::to_string(c) + "#||Cap\xEDtulo " + std::to_string(c) + "|0|010124|0|\r\n");
    std::string d = "~D|C" + std::to_string(c) + "#|";
    for (int j = 0; j < 100; ++j) {
      std::snprintf(buf, sizeof buf, "I%07d\\1\\1\\", c * 100 + j);
      d += buf;
    }
    w(d + "|\r\n");
  }
  for (int k = 0; k < capitoli * 100; ++k) {
    std::snprintf(buf, sizeof buf,
                  "~C|I%07d|m2|Partida n\xFAmero %d con descripci\xF3n|%d.%02d|010124|0|\r\n"
                  "~D|I%07d|MO%03d\\1\\0.25\\MT%03d\\1\\1.5\\|\r\n"
                  "~T|I%07d|Texto largo de la partida %d: ejecuci\xF3n seg\xFAn proyecto, incluso medios auxiliares.\r\n"
                  "Segunda l\xEDnea del texto con m\xE1s detalles t\xE9" "cnicos y normativa aplicable.|\r\n",
                  k, k, k % 1000, k % 100, k, k % risorse, k % risorse, k, k);
    w(buf);
  }
  for (int m = 0; m < risorse; ++m) {
    std::snprintf(buf, sizeof buf, "~C|MO%03d|h|Oficial %d|20.5|010124|1|\r\n~C|MT%03d|kg|Material %d|1.25|010124|3|\r\n",
                  m, m, m, m);
    w(buf);
  }
  std::fclose(out);
  return f;
}

// Reads the file and counts its lines: the floor for anything that reads it.
// The bytes go into one buffer kept from scan to scan: a scan that took and
// gave back a file's worth of fresh memory every time would measure the
// memory rather than the pass, and would leave the load measured after it
// to be served from the pages it has just given back.
size_t Scansione(const std::string& f) {
  static std::string b;
  const auto dimensione = static_cast<size_t>(std::filesystem::file_size(f));
  if (b.size() < dimensione) b.assign(dimensione, '\0');
  std::FILE* in = std::fopen(f.c_str(), "rb");
  if (!in) return 0;
  const size_t letti = std::fread(b.data(), 1, dimensione, in);
  std::fclose(in);
  return static_cast<size_t>(std::count(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(letti), '\n'));
}

double SecondiScansione(const std::string& f) {
  auto t0 = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(Scansione(f));
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

const char* FileDaAmbiente() {
  const char* e = std::getenv("TARIVOX_BENCH_BC3");
  return e && *e ? e : nullptr;
}

// Concepts of the generated databases: about 15 MB and 150 MB.
constexpr int kPiccolo = 51000, kGrande = 510000;

// The real-shaped databases: copies of a public one with its multi-line ~D
// and ~M records and its texts (see genera_bc3_reale.h), of 15 MB and 150 MB.
// Its codes run to 13 bytes, so that with the copy's number many share their
// first 16 bytes, as the codes of large real databases do.
constexpr const char* kSorgenteReale = TARIVOX_SHARED_FIXTURES "/bc3/pycost_test_file_05.bc3";

// Arguments of every benchmark: the size (concepts of a generated database,
// MB of a real-shaped one) and the shape (0 generated, 1 real-shaped). With
// TARIVOX_BENCH_BC3 set, one run on the named file.
void Dimensioni(benchmark::internal::Benchmark* b) {
  b->ArgNames({"dimensione", "reale"});
  if (FileDaAmbiente()) {
    b->Args({0, 0});
  } else if (tarivox::bench::ProvaBreve()) {
    b->Args({kPiccolo / 50, 0})->Args({1, 1});
  } else {
    b->Args({kPiccolo, 0})->Args({kGrande, 0})->Args({15, 1})->Args({150, 1});
  }
}

// The files made, each when first needed, removed when the run ends.
struct FileGenerati {
  std::map<std::pair<int, int>, std::string> file;
  ~FileGenerati() {
    for (const auto& [n, f] : file) std::filesystem::remove(f);
  }
};

std::string FileDi(const benchmark::State& state) {
  if (const char* e = FileDaAmbiente()) return e;
  static FileGenerati generati;
  const int n = static_cast<int>(state.range(0));
  const bool reale = state.range(1) != 0;
  auto it = generati.file.find({n, reale});
  if (it == generati.file.end()) {
    std::string f;
    if (reale) {
      f = "/tmp/tarivox-bench-bc3-" + std::to_string(::getpid()) + "-reale-" + std::to_string(n) + ".bc3";
      bench::GeneraBC3Reale(kSorgenteReale, f, static_cast<std::size_t>(n) * 1000000);
    } else {
      f = Genera(n);
    }
    it = generati.file.emplace(std::pair{n, reale}, f).first;
  }
  return it->second;
}

// Why a named file cannot be measured ("" when it can): only a regular file
// is read, so that a folder, a FIFO or a device neither aborts the run nor
// blocks it.
std::string FileNonMisurabile(const std::string& f) {
  struct stat st {};
  if (::stat(f.c_str(), &st) != 0) return "cannot read " + f;
  if (!S_ISREG(st.st_mode)) return f + " is not a regular file (a folder, a FIFO or a device)";
  return {};
}

// Processing a database from its file, the cache left aside: what a first
// opening costs.
void BM_CaricaBC3(benchmark::State& state) {
  const std::string f = FileDi(state);
  if (std::string e = FileNonMisurabile(f); !e.empty()) return state.SkipWithError(e.c_str());
  const double dimensione = static_cast<double>(std::filesystem::file_size(f));
  OpzioniCaricamentoBC3 o;
  o.usaCache = false;
  CaricatoreBC3 c(o);
  size_t concetti = 0, voci = 0, capitoli = 0;
  double totale = 0, scansione = 0, minimoCarica = 1e9, minimoScansione = 1e9;
  long long picco = 0;
  for (auto _ : state) {
    // A scan beside every load, out of the timing, so that both see the
    // same machine (a busy machine slows both alike).
    state.PauseTiming();
    const double s = SecondiScansione(f);
    scansione += s;
    minimoScansione = std::min(minimoScansione, s);
    state.ResumeTiming();
    long long base = InUso();
    gPicco.store(base);
    auto t0 = std::chrono::steady_clock::now();
    {
      DatabaseBC3 db = c.Carica(f);
      concetti = db.Concetti.size();
      voci = db.Cds_EP.size();
      capitoli = db.CDS_Capitoli.size();
      Conta(0);
      picco = std::max(picco, gPicco.load() - base);
    }
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    totale += t;
    minimoCarica = std::min(minimoCarica, t);
  }
  state.SetBytesProcessed(static_cast<int64_t>(dimensione) * state.iterations());
  state.counters["concetti"] = static_cast<double>(concetti);
  state.counters["voci"] = static_cast<double>(voci);
  state.counters["capitoli"] = static_cast<double>(capitoli);
  state.counters["MB_file"] = dimensione / 1e6;
  state.counters["picco_su_file"] = static_cast<double>(picco) / dimensione;
  state.counters["scansione_ms"] = scansione / static_cast<double>(state.iterations()) * 1e3;
  state.counters["rapporto_scansione"] = totale / scansione;
  // The best load against the best scan: the same comparison, on the
  // quietest moments of the run.
  state.counters["rapporto_minimi"] = minimoCarica / minimoScansione;
  state.counters["ms_per_MB"] = totale / static_cast<double>(state.iterations()) * 1e3 / (dimensione / 1e6);
}
BENCHMARK(BM_CaricaBC3)->Apply(Dimensioni)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(tarivox::bench::Tempi<1, 3>);

// The chapter table of a loaded database made again, both walks: the step
// of the load that reads the decompositions' texts once more, alone, so that
// its growth with the file shows apart from the rest of the load.
void BM_CapitoliBC3(benchmark::State& state) {
  const std::string f = FileDi(state);
  if (std::string e = FileNonMisurabile(f); !e.empty()) return state.SkipWithError(e.c_str());
  OpzioniCaricamentoBC3 o;
  o.usaCache = false;
  DatabaseBC3 db = CaricatoreBC3(o).Carica(f);
  for (auto _ : state) {
    db.CaricaCapitoli(ControlloCaricamento{});
    db.NumeraCapitoli();
    benchmark::DoNotOptimize(db.CDS_Capitoli.data());
  }
  state.counters["capitoli"] = static_cast<double>(db.CDS_Capitoli.size());
  state.counters["decomposizioni"] = static_cast<double>(db.RegD.size());
}
BENCHMARK(BM_CapitoliBC3)->Apply(Dimensioni)->Unit(benchmark::kMillisecond)->UseRealTime();

// The plain byte scan of the same file, for reference.
void BM_ScansioneByte(benchmark::State& state) {
  const std::string f = FileDi(state);
  if (std::string e = FileNonMisurabile(f); !e.empty()) return state.SkipWithError(e.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(Scansione(f));
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(f)) * state.iterations());
}
BENCHMARK(BM_ScansioneByte)->Apply(Dimensioni)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reopening an unchanged database: the processed result comes from the cache.
// Peak memory is measured as for the cold load, to be compared with it.
void BM_CaricaBC3DaCache(benchmark::State& state) {
  const std::string f = FileDi(state);
  if (std::string e = FileNonMisurabile(f); !e.empty()) return state.SkipWithError(e.c_str());
  const double dimensione = static_cast<double>(std::filesystem::file_size(f));
  const std::string cartella = "/tmp/tarivox-bench-bc3-cache-" + std::to_string(::getpid());
  OpzioniCaricamentoBC3 o;
  o.cartellaCache = cartella;
  CaricatoreBC3 c(o);
  c.Carica(f);  // writes the cache
  double totale = 0, scansione = 0;
  long long picco = 0;
  for (auto _ : state) {
    state.PauseTiming();
    scansione += SecondiScansione(f);
    state.ResumeTiming();
    long long base = InUso();
    gPicco.store(base);
    auto t0 = std::chrono::steady_clock::now();
    {
      DatabaseBC3 db = c.Carica(f);
      Conta(0);
      picco = std::max(picco, gPicco.load() - base);
    }
    totale += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!c.DaCache()) {
      state.SkipWithError("cache not used");
      break;
    }
  }
  state.counters["rapporto_scansione"] = totale / scansione;
  state.counters["picco_su_file"] = static_cast<double>(picco) / dimensione;
  std::filesystem::remove_all(cartella);
}
BENCHMARK(BM_CaricaBC3DaCache)->Apply(Dimensioni)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(tarivox::bench::Tempi<1, 3>);

}  // namespace
