#include "ES/bc3memoria.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Platform/largepages.h"

namespace tarivox {

namespace {

std::atomic<size_t> gInUso{0}, gPicco{0};

size_t Arrotonda(size_t n) { return ArrotondaPaginaGrande(n); }

// The blocks kept by the RiusoMemoriaGrande of this thread. They still count
// as in use: their pages are still the process's.
struct Riserva {
  int livelli = 0;
  std::vector<std::pair<void*, size_t>> blocchi;  // start, rounded size
};
thread_local Riserva tRiserva;

void Restituisci(void* p, size_t dimensione) noexcept {
  RestituisciBlocco(p, dimensione);
  gInUso.fetch_sub(dimensione);
}

void ContaInUso(size_t aggiunti) {
  size_t uso = gInUso.fetch_add(aggiunti) + aggiunti;
  size_t picco = gPicco.load();
  while (uso > picco && !gPicco.compare_exchange_weak(picco, uso)) {
  }
}

// A fresh 2 MiB-aligned mapping of `dimensione` bytes (a multiple of 2 MiB),
// not yet counted.
void* Mappa(size_t dimensione) { return MappaBlocco(dimensione); }

// A block of `dimensione` bytes from the kept ones: the start of the
// smallest that is large enough (its rest stays kept); when none is, a fresh
// mapping into which the kept blocks, largest first, are moved (their pages
// change place, nothing is copied or zeroed), fresh pages only for the
// rest. Null when nothing is kept.
void* DallaRiserva(size_t dimensione) {
  auto& b = tRiserva.blocchi;
  if (b.empty()) return nullptr;
  size_t migliore = b.size();
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i].second >= dimensione && (migliore == b.size() || b[i].second < b[migliore].second)) migliore = i;
  if (migliore < b.size()) {
    auto [p, n] = b[migliore];
    if (n > dimensione) {
      // The rest stays kept, for the blocks asked for next.
      b[migliore] = {static_cast<char*>(p) + dimensione, n - dimensione};
    } else {
      b.erase(b.begin() + static_cast<std::ptrdiff_t>(migliore));
    }
    return p;
  }
  char* p = static_cast<char*>(Mappa(dimensione));
  std::sort(b.begin(), b.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
  size_t pieno = 0;
  while (!b.empty() && pieno < dimensione) {
    auto [q, n] = b.back();
    const size_t k = std::min(n, dimensione - pieno);
    if (!SpostaPagine(q, k, p + pieno)) break;
    b.pop_back();
    // The pages moved were counted as the kept block's; its rest stays kept.
    if (n > k) b.emplace_back(static_cast<char*>(q) + k, n - k);
    pieno += k;
  }
  ContaInUso(dimensione - pieno);
  return p;
}

}  // namespace

void* AllocaGrande(size_t n) {
  // A size that rounding and the extra page would carry past the end of the
  // address space cannot be had (it would wrap round to a tiny block).
  if (n > SIZE_MAX - 2 * kPaginaGrande) throw std::bad_alloc();
  const size_t dimensione = Arrotonda(n);
  if (tRiserva.livelli > 0)
    if (void* p = DallaRiserva(dimensione)) return p;
  void* p = Mappa(dimensione);
  ContaInUso(dimensione);
  return p;
}

void LiberaGrande(void* p, size_t n) noexcept {
  if (!p) return;
  const size_t dimensione = Arrotonda(n);
  if (tRiserva.livelli > 0) {
    try {
      tRiserva.blocchi.emplace_back(p, dimensione);
      return;
    } catch (...) {
      // No room to note it: it goes back at once.
    }
  }
  Restituisci(p, dimensione);
}

RiusoMemoriaGrande::RiusoMemoriaGrande() { ++tRiserva.livelli; }

RiusoMemoriaGrande::~RiusoMemoriaGrande() {
  if (--tRiserva.livelli > 0) return;
  for (auto [p, n] : tRiserva.blocchi) Restituisci(p, n);
  tRiserva.blocchi.clear();
  tRiserva.blocchi.shrink_to_fit();
}

size_t MemoriaGrandeInUso() { return gInUso.load(); }
size_t PiccoMemoriaGrande() { return gPicco.load(); }
void AzzeraPiccoMemoriaGrande() { gPicco.store(gInUso.load()); }

BufferGrande::BufferGrande(size_t n) : n_(n) {
  if (n == 0) return;
  p_ = static_cast<char*>(n >= kSogliaGrande ? AllocaGrande(n) : std::malloc(n));
  if (!p_) throw std::bad_alloc();
  // A buffer is filled whole as soon as it is taken (a file is read into
  // it): its pages are faulted in by one call rather than one fault at a
  // time where the system can; otherwise they come one fault at a time.
  if (n >= kSogliaGrande) PreparaPagineSeSiPuo(p_, n);
}

BufferGrande::~BufferGrande() {
  if (!p_) return;
  if (n_ >= kSogliaGrande) {
    LiberaGrande(p_, n_);
  } else {
    std::free(p_);
  }
}

}  // namespace tarivox
