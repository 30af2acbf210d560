// Large blocks of memory straight from the system, for the few places that
// build hundreds of megabytes (the FIEBDC-3 load, the XQXE document): blocks
// aligned on a huge page and marked for huge pages, pages made ready in one
// call rather than one fault at a time, and pages moved from one block to
// another without a copy. Where the system lacks one of these, the plain
// way is taken: slower, never wrong.
#pragma once

#include <cstddef>

namespace tarivox {

// The size of a huge page: the unit of the blocks below.
inline constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;

// `n` rounded up to a whole number of huge pages.
inline std::size_t ArrotondaPaginaGrande(std::size_t n) { return (n + kPaginaGrande - 1) & ~(kPaginaGrande - 1); }

// A fresh zeroed block of `dimensione` bytes (a multiple of kPaginaGrande),
// aligned on a huge page. Throws std::bad_alloc when the system has none.
void* MappaBlocco(std::size_t dimensione);

// Gives a block of MappaBlocco back to the system.
void RestituisciBlocco(void* p, std::size_t dimensione) noexcept;

// Makes every page of the block ready for writing now, in one call where the
// system can, else by touching each page.
void PreparaPagine(void* p, std::size_t dimensione) noexcept;

// The same, only where the system can do it in one call: true when it did.
bool PreparaPagineSeSiPuo(void* p, std::size_t dimensione) noexcept;

// Moves the pages of [da, da + n) to `a` (both on page boundaries; `a` in a
// block of MappaBlocco), without copying: the range at `da` is gone after.
// False when the system cannot move pages; nothing changed then.
bool SpostaPagine(void* da, std::size_t n, void* a) noexcept;

}  // namespace tarivox
