// Large blocks of a load: usable whether or not the system grants huge
// pages, and all given back, whichever way the load ends.
#include "ES/bc3memoria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ES/bc3loader.h"
#include "Platform/tarivoxerror.h"

using namespace tarivox;
namespace fs = std::filesystem;

TEST(MemoriaBC3, LargeBlocksAreAlignedWholeAndGivenBack) {
  const size_t prima = MemoriaGrandeInUso();
  for (size_t n : {kSogliaGrande, kSogliaGrande + 1, size_t{3} * kSogliaGrande + 12345}) {
    SCOPED_TRACE(n);
    auto* p = static_cast<unsigned char*>(AllocaGrande(n));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (size_t{2} << 20), 0u);
    EXPECT_GE(MemoriaGrandeInUso() - prima, n);
    // Every byte can be written and read back (huge pages are only a hint).
    std::memset(p, 0x5A, n);
    EXPECT_EQ(p[0], 0x5A);
    EXPECT_EQ(p[n - 1], 0x5A);
    LiberaGrande(p, n);
    EXPECT_EQ(MemoriaGrandeInUso(), prima);
  }
  // A size that cannot exist is refused, not wrapped round to a small block.
  for (size_t n : {SIZE_MAX, SIZE_MAX - (size_t{1} << 20)}) EXPECT_THROW(AllocaGrande(n), std::bad_alloc);
  EXPECT_EQ(MemoriaGrandeInUso(), prima);

  {
    VettoreBC3<uint64_t> v;
    for (uint64_t i = 0; i < 3 * kSogliaGrande / sizeof(uint64_t); ++i) v.push_back(i);  // grows through large blocks
    EXPECT_GT(MemoriaGrandeInUso(), prima);
    EXPECT_EQ(v.back(), 3 * kSogliaGrande / sizeof(uint64_t) - 1);
  }
  EXPECT_EQ(MemoriaGrandeInUso(), prima);
}

TEST(MemoriaBC3, ALoadGivesBackItsLargeBlocksWhenItEnds) {
  const fs::path dir = fs::temp_directory_path() / ("tarivox-bc3-memoria-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bc3 = (dir / "GRANDE.bc3").string();
  {
    // Large enough for the text and the tables to take large blocks.
    std::ofstream f(bc3, std::ios::binary);
    f << "~V|x|FIEBDC-3/2020|p||ANSI|\r\n";
    for (int i = 0; i < 60000; ++i)
      f << "~C|I" << i << "|m2|Partida de prueba n\xFAmero " << i << "|12.5|010124|0|\r\n~T|I" << i
        << "|Texto largo de la partida, con bastantes palabras para ocupar sitio.\r\nSegunda l\xEDnea.|\r\n";
  }
  ASSERT_GT(fs::file_size(bc3), kSogliaGrande);
  const size_t prima = MemoriaGrandeInUso();

  OpzioniCaricamentoBC3 o;
  o.cartellaCache = (dir / "cache").string();
  size_t piccoFreddo = 0;
  {
    AzzeraPiccoMemoriaGrande();
    CaricatoreBC3 c(o);
    DatabaseBC3 db = c.Carica(bc3);
    EXPECT_EQ(db.Cds_EP.size(), 60000u);
    EXPECT_GT(MemoriaGrandeInUso(), prima);
    piccoFreddo = PiccoMemoriaGrande() - prima;
  }
  EXPECT_EQ(MemoriaGrandeInUso(), prima);
  {
    AzzeraPiccoMemoriaGrande();
    CaricatoreBC3 c(o);
    DatabaseBC3 db = c.Carica(bc3);  // from the cache
    EXPECT_TRUE(c.DaCache());
    EXPECT_EQ(db.Cds_EP.size(), 60000u);
    // The source is only hashed, a piece at a time, never held whole: a hit
    // takes less than a first load.
    EXPECT_LE(PiccoMemoriaGrande() - prima, piccoFreddo);
  }
  EXPECT_EQ(MemoriaGrandeInUso(), prima);

  // A load stopped halfway leaves nothing behind either.
  for (const char* fase : {"Inizializzazione", "Pulisci file", "Riorganizza Dati", "Carica EP"}) {
    SCOPED_TRACE(fase);
    OpzioniCaricamentoBC3 fermo = o;
    fermo.usaCache = false;
    CaricatoreBC3* self = nullptr;
    fermo.progresso = [&](std::string_view f, size_t fatto, size_t) {
      if (f == fase && fatto > 0) self->Interrompi();
    };
    CaricatoreBC3 c(fermo);
    self = &c;
    EXPECT_THROW(c.Carica(bc3), OperazioneAnnullata);
    EXPECT_EQ(MemoriaGrandeInUso(), prima);
  }
  fs::remove_all(dir);
}

TEST(MemoriaBC3, BlocksGivenBackDuringALoadServeTheNextOnesAndAllGoBackAtItsEnd) {
  constexpr size_t kMiB = size_t{1} << 20;
  const size_t prima = MemoriaGrandeInUso();
  auto riempi = [](void* p, size_t n, unsigned char v) {
    std::memset(p, v, n);
    return static_cast<unsigned char*>(p);
  };
  {
    RiusoMemoriaGrande riuso;
    auto* a = riempi(AllocaGrande(6 * kMiB), 6 * kMiB, 1);
    auto* b = riempi(AllocaGrande(4 * kMiB), 4 * kMiB, 2);
    LiberaGrande(a, 6 * kMiB);
    LiberaGrande(b, 4 * kMiB);
    // Kept blocks still count: their pages are still the process's.
    EXPECT_EQ(MemoriaGrandeInUso() - prima, 10 * kMiB);
    // The smallest block that fits, from its start; its rest stays kept.
    auto* c = riempi(AllocaGrande(2 * kMiB), 2 * kMiB, 3);
    EXPECT_EQ(c, b);
    auto* d = riempi(AllocaGrande(2 * kMiB), 2 * kMiB, 4);
    EXPECT_EQ(d, b + 2 * kMiB);
    EXPECT_EQ(MemoriaGrandeInUso() - prima, 10 * kMiB);
    // Larger than any kept block: made of the kept 6 MiB and fresh pages,
    // every byte usable, the bytes moved in unchanged.
    auto* e = static_cast<unsigned char*>(AllocaGrande(9 * kMiB));
    EXPECT_EQ(e[0], 1);
    EXPECT_EQ(e[6 * kMiB - 1], 1);
    riempi(e, 9 * kMiB, 5);
    EXPECT_EQ(e[9 * kMiB - 1], 5);
    EXPECT_EQ(c[0], 3);
    EXPECT_EQ(d[2 * kMiB - 1], 4);
    EXPECT_EQ(MemoriaGrandeInUso() - prima, 14 * kMiB);
    LiberaGrande(e, 9 * kMiB);
    LiberaGrande(c, 2 * kMiB);
    // A vector grown through large blocks within the scope.
    VettoreBC3<uint64_t> v;
    for (uint64_t i = 0; i < 3 * kSogliaGrande / sizeof(uint64_t); ++i) v.push_back(i);
    EXPECT_EQ(v.back(), 3 * kSogliaGrande / sizeof(uint64_t) - 1);
    LiberaGrande(d, 2 * kMiB);
  }
  EXPECT_EQ(MemoriaGrandeInUso(), prima);
  // Outside a scope a block goes back at once.
  void* p = AllocaGrande(2 * kMiB);
  LiberaGrande(p, 2 * kMiB);
  EXPECT_EQ(MemoriaGrandeInUso(), prima);
}
