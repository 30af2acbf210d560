// Damaged and foreign input: every failure is a TarivoxError with a clear
// message, never a crash, an endless loop or a read out of bounds. These
// tests are meant to run under AddressSanitizer and UBSan as well.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"

namespace tarivox::xls {
namespace {

const std::string kHere = TARIVOX_TEST_DATA;

std::string Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Reads the whole workbook as a converter would: every cell and its font.
void ReadAll(const Workbook& book) {
  for (int i = 1; i <= book.SheetCount(); ++i) {
    const Worksheet& s = book.Sheet(i);
    for (int r = 1; r <= s.LastRow(); ++r)
      for (int c = 1; c <= s.LastColumn(); ++c) {
        (void)s.Text(r, c);
        (void)s.Font(r, c);
      }
  }
  (void)book.ActiveSheet();
}

std::string MessageOf(std::string_view bytes) {
  try {
    ReadAll(Workbook::FromBytes(bytes));
  } catch (const TarivoxError& e) {
    return e.Messaggio();
  }
  return "";
}

// Every prefix of a workbook is either refused with the reader's error or,
// when what was cut holds nothing the reader needs, read in full.
TEST(XlsRobustness, EveryPrefixOfAWorkbook) {
  std::string bytes = Bytes(kHere + "/fixtures/tiny.xls");
  ASSERT_GT(bytes.size(), 1000u);
  size_t refused = 0;
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string msg = MessageOf(std::string_view(bytes).substr(0, n));
    if (!msg.empty()) ++refused;
    if (n < 1536) {
      EXPECT_FALSE(msg.empty()) << "prefix of " << n << " bytes accepted";
    }
  }
  EXPECT_GT(refused, bytes.size() / 2);
  EXPECT_EQ(MessageOf(std::string_view(bytes).substr(0, 700)),
            "Il file Excel \xE8 danneggiato o non \xE8 un file .xls valido (settore della FAT oltre la fine del file (file troncato)).");
}

// Every byte of a small workbook overwritten in turn, with a few values
// that break lengths, indexes and chains.
TEST(XlsRobustness, DamagedBytesNeverCrash) {
  std::string bytes = Bytes(kHere + "/fixtures/tiny.xls");
  for (unsigned char v : {0x00, 0xFF, 0x7F}) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      std::string b = bytes;
      b[i] = char(v);
      (void)MessageOf(b);
    }
  }
  std::mt19937 rng(12345);
  for (int round = 0; round < 300; ++round) {
    std::string b = bytes;
    for (int k = 0; k < 8; ++k) b[rng() % b.size()] = char(rng());
    (void)MessageOf(b);
  }
}

TEST(XlsRobustness, ForeignAndEmptyFiles) {
  struct Case {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "Il file non \xE8 una cartella di lavoro Excel (.xls)."},
      {"Codice;Descrizione;Prezzo\r\nA.01;Scavo;12,50\r\n", "Il file non \xE8 una cartella di lavoro Excel (.xls)."},
      {std::string("PK\x03\x04", 4) + std::string(100, '\0'),
       "Il file \xE8 una cartella di lavoro in formato .xlsx, che non pu\xF2 essere letta: salvarlo in formato .xls "
       "(Excel 97-2003)."},
      {std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
       "Il file Excel \xE8 danneggiato o non \xE8 un file .xls valido (ordine dei byte del file composto non valido)."},
      {std::string("\x09\x00\x04\x00\x02\x00\x10\x00", 8),
       "Il file Excel \xE8 in un formato troppo vecchio (Excel 2.x) e non pu\xF2 essere letto: salvarlo come cartella "
       "di lavoro .xls recente."},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.bytes), c.message);
}

TEST(XlsRobustness, GarbageAfterTheSignature) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    std::string b("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    size_t n = 512 + rng() % 4096;
    while (b.size() < n) b += char(rng());
    // A plausible header so that the garbage reaches the FAT and directory.
    b[0x1C] = '\xFE', b[0x1D] = '\xFF', b[0x1E] = 9, b[0x1F] = 0, b[0x20] = 6, b[0x21] = 0;
    EXPECT_FALSE(MessageOf(b).empty());
  }
}

// A FAT whose chain points back at itself is refused, not followed forever.
TEST(XlsRobustness, CircularSectorChain) {
  std::string bytes = Bytes(kHere + "/fixtures/tiny.xls");
  auto u32 = [&](size_t off) {
    return uint32_t(uint8_t(bytes[off])) | uint32_t(uint8_t(bytes[off + 1])) << 8 |
           uint32_t(uint8_t(bytes[off + 2])) << 16 | uint32_t(uint8_t(bytes[off + 3])) << 24;
  };
  uint32_t fatSector = u32(0x4C);
  uint32_t dirSector = u32(0x30);
  size_t entry = (size_t(fatSector) + 1) * 512 + 4 * size_t(dirSector);
  for (int k = 0; k < 4; ++k) bytes[entry + size_t(k)] = char((dirSector >> (8 * k)) & 0xFF);
  EXPECT_EQ(MessageOf(bytes),
            "Il file Excel \xE8 danneggiato o non \xE8 un file .xls valido (catena di settori circolare).");
}

TEST(XlsRobustness, MissingFileNamesThePlace) {
  try {
    Workbook::Open(kHere + "/fixtures/manca.xls");
    FAIL() << "no error for a missing file";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Impossibile aprire la cartella di lavoro Excel.");
    EXPECT_EQ(e.Dove().file, kHere + "/fixtures/manca.xls");
  }
}

// A read that fails after the open (EIO from a damaged disk or a dropped
// share) is said in our words with the file's name, not as the stream
// buffer's own exception. The kernel's view of our own memory is a regular
// file whose first read fails with EIO: the same failure, on any machine.
TEST(XlsRobustness, ReadErrorNamesTheFile) {
  const std::string path = "/proc/self/mem";
  try {
    Workbook::Open(path);
    FAIL() << "no error for a file that cannot be read";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Impossibile leggere la cartella di lavoro Excel.");
    EXPECT_EQ(e.Dove().file, path);
  } catch (const std::exception& e) {
    FAIL() << "an exception that is not the program's: " << e.what();
  }
}

}  // namespace
}  // namespace tarivox::xls
