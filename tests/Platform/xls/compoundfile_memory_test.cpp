// How much memory a damaged compound file can make the reader take. This
// executable replaces the global allocation functions to see the largest
// single request, so it stands apart from the other workbook tests.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "Platform/tarivoxerror.h"
#include "Platform/xls/compoundfile.h"

namespace {
std::atomic<std::size_t> gLargest{0};
}  // namespace

void* operator new(std::size_t n) {
  for (std::size_t seen = gLargest.load(); n > seen && !gLargest.compare_exchange_weak(seen, n);) {
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tarivox::xls {
namespace {

void Put32(std::string& s, size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// A compound file of 127 sectors of 512 bytes, 100 of them declared as FAT
// (a FAT of 12800 entries), whose directory chain loops on one sector.
std::string LoopingDirectory() {
  std::string f(512 * 128, '\xFF');
  const unsigned char sig[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  for (int i = 0; i < 8; ++i) f[size_t(i)] = char(sig[i]);
  f.replace(8, 0x44 - 8, std::string(0x44 - 8, '\0'));
  f[0x18] = 0x3E, f[0x1A] = 0x03;          // version 3
  f[0x1C] = char(0xFE), f[0x1D] = char(0xFF);  // byte order
  f[0x1E] = 9, f[0x20] = 6;                // 512-byte sectors, 64-byte mini-sectors
  Put32(f, 0x2C, 100);                     // FAT sectors
  Put32(f, 0x30, 100);                     // first directory sector
  Put32(f, 0x38, 4096);                    // mini-stream cutoff
  Put32(f, 0x3C, 0xFFFFFFFE);              // no mini-FAT
  Put32(f, 0x44, 0xFFFFFFFE);              // no DIFAT sectors
  Put32(f, 0x48, 0);
  for (std::uint32_t i = 0; i < 109; ++i) Put32(f, 0x4C + 4 * i, i < 100 ? i : 0xFFFFFFFF);
  // FAT entry 100 (in FAT sector 0) points back to itself.
  Put32(f, 512 + 4 * 100, 100);
  return f;
}

TEST(CompoundFile, LoopingChainIsRefusedBeforeItOutgrowsTheFile) {
  const std::string file = LoopingDirectory();
  std::string stream;
  gLargest = 0;
  try {
    ReadCompoundStream(file, {"Workbook"}, stream);
    FAIL();
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("catena di settori circolare"), std::string::npos) << e.Messaggio();
  }
  // Nothing read from the file can be larger than the file itself.
  EXPECT_LE(gLargest.load(), 2 * file.size());
}

}  // namespace
}  // namespace tarivox::xls
