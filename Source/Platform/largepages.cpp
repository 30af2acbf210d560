#include "Platform/largepages.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace tarivox {

void* MappaBlocco(std::size_t dimensione) {
  // One huge page more, so that an aligned block can be cut out of the mapping.
  const std::size_t mappa = dimensione + kPaginaGrande;
  void* m = ::mmap(nullptr, mappa, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto inizio = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t allineato = (inizio + kPaginaGrande - 1) & ~(std::uintptr_t{kPaginaGrande} - 1);
  if (allineato > inizio) ::munmap(m, allineato - inizio);
  const std::uintptr_t fine = inizio + mappa, fineBlocco = allineato + dimensione;
  if (fine > fineBlocco) ::munmap(reinterpret_cast<void*>(fineBlocco), fine - fineBlocco);
  void* p = reinterpret_cast<void*>(allineato);
#ifdef MADV_HUGEPAGE
  ::madvise(p, dimensione, MADV_HUGEPAGE);  // a hint; without huge pages the block works the same
#endif
  return p;
}

void RestituisciBlocco(void* p, std::size_t dimensione) noexcept { ::munmap(p, dimensione); }

bool PreparaPagineSeSiPuo([[maybe_unused]] void* p, [[maybe_unused]] std::size_t dimensione) noexcept {
#ifdef MADV_POPULATE_WRITE
  // On a virtual machine one call costs far less than a fault per page. A
  // kernel without this advice refuses it.
  return ::madvise(p, dimensione, MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

void PreparaPagine(void* p, std::size_t dimensione) noexcept {
  if (PreparaPagineSeSiPuo(p, dimensione)) return;
  for (std::size_t i = 0; i < dimensione; i += 4096) static_cast<volatile char*>(p)[i] = 0;
}

bool SpostaPagine([[maybe_unused]] void* da, [[maybe_unused]] std::size_t n, [[maybe_unused]] void* a) noexcept {
#if defined(MREMAP_MAYMOVE) && defined(MREMAP_FIXED)
  return ::mremap(da, n, n, MREMAP_MAYMOVE | MREMAP_FIXED, a) != MAP_FAILED;
#else
  return false;
#endif
}

}  // namespace tarivox
