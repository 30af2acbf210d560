/*
 * Checks the workbook reader against reference dumps and against byte streams built here.
 * CompareWithXlrd reads an expected-values text file through ReadExpected and Split, opens the
 * matching .xls, and compares sheet names, sizes, each cell's kind letter and escaped text, and
 * font flags, one cell at a time. CompareFolder runs that check over every .xls in a folder. The
 * other tests build records with Rec, W and D, wrap them in a compound file with CompoundFileWith
 * when they need one, and pass the bytes to Workbook::FromBytes to check code pages, continued
 * shared strings, non-finite numbers and error messages.
 */
#include "Platform/xls/xlsworkbook.h"

#include <gtest/gtest.h>

#include <limits>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Platform/codepage.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "support/testsupport.h"

namespace tarivox::xls {
namespace {

namespace fs = std::filesystem;

const std::string kHere = TARIVOX_TEST_DATA;
// Sample workbooks shared with other tests; the two tests that use this folder skip when it does
// not exist.
const std::string kShared = tarivox::test::PercorsoFixtureCondivisa("xls/");

// Converts the text from Windows-1252 to UTF-8 first, then writes backslash, tab, newline,
// carriage return and the other bytes below 0x20 as escapes, so a cell fits on one line of the
// expected file. A tab becomes the two characters \t and byte 0x01 becomes \x01. The cast to
// unsigned char keeps UTF-8 bytes of 0x80 and above as they are.
std::string Escape(const std::string& cp1252) {
  std::string s = Cp1252ToUtf8(cp1252), out;
  for (char ch : s) {
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(ch) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(ch));
          out += buf;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

// Splits at every tab and always pushes the last field, so "a\t" gives "a" and "", and an empty
// line gives one empty field. Fields keep the escapes Escape writes, because they are compared as
// they stand.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> f;
  std::string cur;
  for (char ch : line) {
    if (ch == '\t') f.push_back(cur), cur.clear();
    else
      cur += ch;
  }
  f.push_back(cur);
  return f;
}

// Values one sheet should read with, keyed by 1-based (row, column). A cell missing from cells is
// expected to be empty, with no kind.
struct ExpectedSheet {
  std::string name;
  int rows = 0, cols = 0;
  std::map<std::pair<int, int>, std::pair<std::string, std::string>> cells;  // kind, text
  // Expected style letters as Flags writes them; only the cells listed here have their font
  // checked.
  std::map<std::pair<int, int>, std::string> fonts;
};

// Each line is a list of tab-separated fields. "biff" sets the version through the out-parameter,
// "sheet" starts a sheet with its name, rows and columns, and "cell" and "font" lines fill the
// sheet started last. A cell line without a fifth field gets empty text. Lines that start with any
// other word are ignored.
std::vector<ExpectedSheet> ReadExpected(const std::string& path, int& biff) {
  std::ifstream f(path);
  // A missing file fails the test but does not stop the function, which then returns an empty
  // list.
  EXPECT_TRUE(f.good()) << path;
  std::vector<ExpectedSheet> sheets;
  std::string line;
  while (std::getline(f, line)) {
    auto v = Split(line);
    if (v[0] == "biff") biff = std::stoi(v[1]);
    if (v[0] == "sheet") sheets.push_back({v[1], std::stoi(v[2]), std::stoi(v[3]), {}, {}});
    if (v[0] == "cell") sheets.back().cells[{std::stoi(v[1]), std::stoi(v[2])}] = {v[3], v.size() > 4 ? v[4] : ""};
    if (v[0] == "font") sheets.back().fonts[{std::stoi(v[1]), std::stoi(v[2])}] = v[3];
  }
  return sheets;
}

// Gives the letter the expected files use for each kind. Empty and any other kind give "", the
// same value as a cell that is absent from the file.
std::string KindLetter(CellKind k) {
  switch (k) {
    case CellKind::Text: return "T";
    case CellKind::Number: return "N";
    case CellKind::Boolean: return "B";
    case CellKind::Error: return "E";
    default: return "";
  }
}

// Writes the letters in the fixed order B, I, U, S. A font with none of them gives "-", so a plain
// font still has a value to compare.
std::string Flags(const FontStyle& f) {
  std::string s;
  if (f.bold) s += "B";
  if (f.italic) s += "I";
  if (f.underline) s += "U";
  if (f.strikeOut) s += "S";
  return s.empty() ? "-" : s;
}

// A workbook reads as xlrd reads it: the same sheets and sizes, every
// cell's text, and the style flags of every cell's font.
void CompareWithXlrd(const std::string& name, const std::string& path) {
  SCOPED_TRACE(name);
  std::string expectedPath = kHere + "/expected/" + name + ".txt";
  ASSERT_TRUE(fs::exists(expectedPath)) << "no expected values for " << name;
  int biff = 0;
  auto expected = ReadExpected(expectedPath, biff);
  Workbook book = Workbook::Open(path);
  // The expected file holds the version times ten; for example, BiffVersion 5 must match 50.
  EXPECT_EQ(book.BiffVersion() * 10, biff);
  // Stops the check of this workbook here, because the loop below indexes expected by sheet
  // number.
  ASSERT_EQ(book.SheetCount(), int(expected.size()));
  for (int i = 1; i <= book.SheetCount(); ++i) {
    const Worksheet& sh = book.Sheet(i);
    const ExpectedSheet& ex = expected[size_t(i) - 1];
    SCOPED_TRACE(ex.name);
    // A single-sheet file of Excel 4 has no sheet name; it is named after the file.
    if (book.BiffVersion() >= 5) {
      EXPECT_EQ(Escape(sh.Name()), ex.name);
    }
    EXPECT_EQ(sh.LastRow(), ex.rows);
    EXPECT_EQ(sh.LastColumn(), ex.cols);
    // Walks the larger of the two ranges. Cells the reader has beyond the expected size, or lacks
    // inside it, therefore show up as mismatches and are not skipped.
    int rows = std::max(sh.LastRow(), ex.rows), cols = std::max(sh.LastColumn(), ex.cols);
    for (int r = 1; r <= rows; ++r) {
      for (int c = 1; c <= cols; ++c) {
        auto it = ex.cells.find({r, c});
        std::string kind = it == ex.cells.end() ? "" : it->second.first;
        std::string text = it == ex.cells.end() ? "" : it->second.second;
        EXPECT_EQ(KindLetter(sh.Kind(r, c)), kind) << "row " << r << " col " << c;
        EXPECT_EQ(Escape(sh.Text(r, c)), text) << "row " << r << " col " << c;
        auto ft = ex.fonts.find({r, c});
        if (ft != ex.fonts.end()) {
          EXPECT_EQ(Flags(sh.Font(r, c)), ft->second) << "row " << r << " col " << c;
        }
      }
    }
  }
}

// Only files with the .xls extension count. A folder with none of them fails, so a wrong or empty
// fixture path cannot pass unnoticed.
void CompareFolder(const std::string& folder) {
  int seen = 0;
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".xls") continue;
    CompareWithXlrd(e.path().filename().string(), e.path().string());
    ++seen;
  }
  EXPECT_GT(seen, 0);
}

TEST(XlsWorkbook, RealWorkbooksReadAsXlrdReadsThem) {
  if (!fs::exists(kShared)) GTEST_SKIP() << "public sample workbooks not found in " << kShared;
  CompareFolder(kShared);
}

TEST(XlsWorkbook, GeneratedWorkbooksReadAsXlrdReadsThem) { CompareFolder(kHere + "/fixtures"); }

TEST(XlsWorkbook, GeneratedWorkbookSheetsAndActiveSheet) {
  Workbook book = Workbook::Open(kHere + "/fixtures/small.xls");
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Prezzi", "Secondo", "Vuoto"}));
  EXPECT_EQ(book.ActiveSheetIndex(), 2);
  EXPECT_EQ(book.ActiveSheet().Text(1, 1), "attivo");
  // The lowercase "secondo" finds the sheet named "Secondo", and the pointer must be the same
  // object that Sheet(2) returns.
  EXPECT_EQ(book.FindSheet("secondo"), &book.Sheet(2));
  EXPECT_EQ(book.FindSheet("Terzo"), nullptr);
  // An empty sheet has LastRow 0 and still answers Text with "".
  EXPECT_EQ(book.Sheet(3).LastRow(), 0);
  EXPECT_EQ(book.Sheet(3).Text(1, 1), "");
  try {
    book.Sheet(4);
    FAIL() << "no error for a missing sheet";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il foglio 4 non esiste nella cartella di lavoro.");
  }
}

TEST(XlsWorkbook, ValuesOfGeneratedWorkbook) {
  Workbook book = Workbook::Open(kHere + "/fixtures/small.xls");
  const Worksheet& s = book.Sheet(1);
  // Accented letters and the euro sign arrive as Windows-1252 bytes; a
  // character the code page lacks becomes "?".
  EXPECT_EQ(s.Text(2, 2), "Perch\xE9 \xE8 cos\xEC: \x80 12,50 \xAB" "citt\xE0\xBB");
  EXPECT_EQ(s.Text(3, 2), "? non \xE8 nella tabella");
  // Dates are the spreadsheet's serial numbers, as its automation hands them over.
  EXPECT_EQ(s.Text(13, 1), "41411");
  EXPECT_EQ(s.Text(14, 1), "36526.5");
  EXPECT_DOUBLE_EQ(s.Number(13, 1), 41411.0);
  EXPECT_FALSE(book.Dates1904());
  EXPECT_EQ(s.Text(8, 1), "True");
  EXPECT_EQ(s.Number(8, 1), 1.0);
  EXPECT_EQ(s.Kind(16, 5), CellKind::Empty);  // formatted blank
  EXPECT_TRUE(s.Font(16, 5).bold);
  // Outside the used range and for a row or column 0: empty, never an error.
  EXPECT_EQ(s.Text(500, 3), "");
  EXPECT_EQ(s.Text(0, 0), "");
  EXPECT_EQ(s.Find(2, 300), nullptr);
  EXPECT_FALSE(s.Font(500, 1).bold);
  EXPECT_EQ(s.Font(500, 1).name, "Arial");
  const Worksheet& s2 = book.Sheet(2);
  EXPECT_EQ(s2.Text(2, 1), std::string(9000, 'x'));
  // A long string holding one character outside Windows-1252 must come back in full, with that
  // character read as "?".
  EXPECT_EQ(s2.Text(3, 1), std::string(3000, '\xC4') + "?" + std::string(3000, '\xE9'));
}

// Numbers of cells are written with the program's one writer of reals.
TEST(XlsWorkbook, NumberText) {
  struct Case {
    double v;
    const char* text;
  } cases[] = {
      {0, "0"},          {-0.0, "0"},           {1, "1"},
      {-7, "-7"},        {12.5, "12.5"},        {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},           {2.0 / 3, "0.666666666666667"},
      {0.0001, "0.0001"}, {0.00001, "1E-5"},    {0.000012345, "1.2345E-5"},
      {1.5e20, "1.5E20"}, {1e15, "1E15"},       {999999999999999, "999999999999999"},
      {123456789012345678.0, "1.23456789012346E17"}, {-1234567.891, "-1234567.891"},
      {100.25, "100.25"}, {41411, "41411"},
  };
  // Up to 15 significant digits are kept: 1.0 / 3 gives 0.333333333333333 and 0.1 + 0.2 gives 0.3.
  // Exponent form uses E and no plus sign, from 1E-5 downward and from 1E15 upward, while 0.0001
  // and 999999999999999 stay plain. Negative zero prints "0".
  for (const auto& c : cases) EXPECT_EQ(RealToText(c.v), c.text) << c.v;
}

// A workbook of Excel 5 (BIFF5): 8-bit texts in the workbook's code page.
// Built here record by record, as no tool at hand writes the format.
std::string Rec(uint16_t id, const std::string& data) {
  // Each record is a little-endian 2-byte id, then a little-endian 2-byte length, then the data.
  // Only the low 16 bits of the data size are written as the length.
  std::string r;
  r += char(id & 0xFF), r += char(id >> 8);
  r += char(data.size() & 0xFF), r += char(data.size() >> 8);
  return r + data;
}
std::string W(uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; }
// Writes the low word first, so D(0x00010002) gives the bytes 02 00 01 00.
std::string D(uint32_t v) { return W(uint16_t(v)) + W(uint16_t(v >> 16)); }

// Fonts are indexed in the order they are written, so plain is font 0 and the bold one is font 1.
// The text cell names the second record in xfs, which begins with W(1); the number cell at
// zero-based row 1, column 1 names the first. This is why Font(1, 1) is bold and Font(2, 2) is
// not. codePage decides how the byte 0x85 in the first sheet's text is read.
std::string Biff5Book(int codePage) {
  std::string font = W(200) + W(0) + W(0x7FFF) + W(700) + W(0) + std::string(1, '\0') + std::string(3, '\0') +
                     std::string(1, char(5)) + "Arial";
  std::string plain = W(200) + W(0) + W(0x7FFF) + W(400) + W(0) + std::string(4, '\0') + std::string(1, char(5)) + "Arial";
  std::string globals = Rec(0x0809, W(0x0500) + W(0x0005) + W(0) + W(0)) + Rec(0x0042, W(uint16_t(codePage))) +
                        Rec(0x003D, W(0) + W(0) + W(0) + W(0) + W(0) + W(1) + W(0) + W(1) + W(0)) +
                        Rec(0x0031, plain) + Rec(0x0031, font);
  std::string xfs = Rec(0x00E0, W(0) + std::string(14, '\0')) + Rec(0x00E0, W(1) + std::string(14, '\0'));
  std::string sheet1 = Rec(0x0809, W(0x0500) + W(0x0010) + W(0) + W(0)) +
                       Rec(0x0204, W(0) + W(0) + W(1) + W(5) + "Citt\x85") +  // "Città" in 850, "Citt…" in 1252
                       Rec(0x0203, W(1) + W(1) + W(0) + std::string("\0\0\0\0\0\0\x29\x40", 8)) + Rec(0x000A, "");
  std::string sheet2 = Rec(0x0809, W(0x0500) + W(0x0010) + W(0) + W(0)) + Rec(0x000A, "");
  auto bound = [](uint32_t off, const std::string& name) {
    return Rec(0x0085, D(off) + W(0) + std::string(1, char(name.size())) + name);
  };
  std::string eof = Rec(0x000A, "");
  // Sheet offsets depend on the length of the globals, which the two
  // sheet entries are part of.
  size_t globalsSize = globals.size() + xfs.size() + bound(0, "Uno").size() + bound(0, "Due").size() + eof.size();
  std::string book = globals + xfs + bound(uint32_t(globalsSize), "Uno") +
                     bound(uint32_t(globalsSize + sheet1.size()), "Due") + eof + sheet1 + sheet2;
  return book;
}

TEST(XlsWorkbook, Biff5Workbook) {
  Workbook book = Workbook::FromBytes(Biff5Book(1252));
  EXPECT_EQ(book.BiffVersion(), 5);
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Uno", "Due"}));
  EXPECT_EQ(book.ActiveSheetIndex(), 2);
  const Worksheet& s = book.Sheet(1);
  EXPECT_EQ(s.Text(1, 1), "Citt\x85");
  EXPECT_TRUE(s.Font(1, 1).bold);
  EXPECT_FALSE(s.Font(2, 2).bold);
  EXPECT_EQ(s.Text(2, 2), "12.5");
  // A DOS code page is converted to Windows-1252.
  EXPECT_EQ(Workbook::FromBytes(Biff5Book(850)).Sheet(1).Text(1, 1), "Citt\xE0");
}

// Shared strings as Excel writes them when the table outgrows a record:
// rich-text runs cut by a CONTINUE record (no option byte there), Far-East
// data after the characters, and characters that go on in a CONTINUE
// record behind a fresh option byte, switching from one to two bytes.
TEST(XlsWorkbook, SharedStringsAcrossContinueRecords) {
  std::string runs = W(0) + W(1) + W(3) + W(0);
  // The first string, "Prezzo", has 2 runs of 4 bytes each in runs. Only the first 4 bytes fit in
  // this record, so the remaining 4 open cont1 with no option byte in front of them.
  std::string sst = D(3) + D(3) + W(6) + std::string(1, '\x08') + W(2) + "Prezzo" + runs.substr(0, 4);
  // cont1 finishes those runs. It then holds "Citt\xE0" followed by the 10 bytes of Far-East data
  // counted by D(10), which the reader must step over. Last comes "Ab", the first 2 of the 5
  // single-byte characters that follow.
  std::string cont1 = runs.substr(4) + W(5) + std::string(1, '\x04') + D(10) + "Citt\xE0" + std::string(10, '\x7F') +
                      W(5) + std::string(1, '\0') + "Ab";
  // Continues the third string behind a new option byte that switches to two-byte characters:
  // U+20AC, 'c' and 'd'. These read back as \x80 "cd" in Windows-1252.
  std::string cont2 = std::string(1, '\x01') + W(0x20AC) + W('c') + W('d');
  std::string plain = W(200) + W(0) + W(0x7FFF) + W(400) + W(0) + std::string(4, '\0') + std::string(1, char(5)) +
                      std::string(1, '\0') + "Arial";
  // Points zero-based row row, column 0, at shared string idx; row 0 is read back as Text(1, 1).
  auto cell = [](uint16_t row, uint32_t idx) { return Rec(0x00FD, W(row) + W(0) + W(0) + D(idx)); };
  std::string sheet = Rec(0x0809, W(0x0600) + W(0x0010) + std::string(12, '\0')) + cell(0, 0) + cell(1, 1) + cell(2, 2) +
                      Rec(0x000A, "");
  std::string head = Rec(0x0809, W(0x0600) + W(0x0005) + std::string(12, '\0')) + Rec(0x0031, plain) +
                     Rec(0x00E0, W(0) + std::string(18, '\0'));
  std::string tail = Rec(0x00FC, sst) + Rec(0x003C, cont1) + Rec(0x003C, cont2) + Rec(0x000A, "");
  auto bound = [](uint32_t off) { return Rec(0x0085, D(off) + W(0) + std::string(1, char(5)) + std::string(1, '\0') + "Fogli"); };
  // The sheet follows the globals directly, so its offset is the length of head, the single sheet
  // entry and tail. bound(0) measures the entry before its offset is known.
  std::string globals = head + bound(uint32_t(head.size() + bound(0).size() + tail.size())) + tail;
  Workbook book = Workbook::FromBytes(globals + sheet);
  const Worksheet& s = book.Sheet(1);
  EXPECT_EQ(s.Name(), "Fogli");
  EXPECT_EQ(s.Text(1, 1), "Prezzo");
  EXPECT_EQ(s.Text(2, 1), "Citt\xE0");
  EXPECT_EQ(s.Text(3, 1), "Ab\x80" "cd");
  // The same table with its last CONTINUE record lost.
  std::string cut = head + bound(uint32_t(head.size() + bound(0).size() + tail.size() - 4 - cont2.size())) +
                    Rec(0x00FC, sst) + Rec(0x003C, cont1) + Rec(0x000A, "") + sheet;
  try {
    Workbook::FromBytes(cut);
    FAIL() << "no error for a string cut short";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file Excel \xE8 danneggiato o non \xE8 un file .xls valido (stringa troncata).");
  }
}

// A NUMBER record or a formula result holding an infinity or a NaN is no
// number: it reads as the error "#NUM!", so a price taken from it is refused.
TEST(XlsWorkbook, NonFiniteNumbersReadAsAnError) {
  auto f64 = [](double x) {
    std::string b(8, '\0');
    std::memcpy(b.data(), &x, 8);
    return b;
  };
  auto number = [&](uint16_t row, double x) { return Rec(0x0203, W(row) + W(0) + W(0) + f64(x)); };
  auto formula = [&](uint16_t row, double x) {
    return Rec(0x0006, W(row) + W(0) + W(0) + f64(x) + W(0) + D(0) + W(0));
  };
  std::string plain = W(200) + W(0) + W(0x7FFF) + W(400) + W(0) + std::string(4, '\0') + std::string(1, char(5)) +
                      std::string(1, '\0') + "Arial";
  std::string sheet = Rec(0x0809, W(0x0600) + W(0x0010) + std::string(12, '\0')) +
                      number(0, std::numeric_limits<double>::infinity()) +
                      number(1, std::numeric_limits<double>::quiet_NaN()) +
                      formula(2, -std::numeric_limits<double>::infinity()) + number(3, 12.5) + Rec(0x000A, "");
  std::string head = Rec(0x0809, W(0x0600) + W(0x0005) + std::string(12, '\0')) + Rec(0x0031, plain) +
                     Rec(0x00E0, W(0) + std::string(18, '\0'));
  auto bound = [](uint32_t off) {
    return Rec(0x0085, D(off) + W(0) + std::string(1, char(5)) + std::string(1, '\0') + "Fogli");
  };
  std::string tail = Rec(0x000A, "");
  Workbook book = Workbook::FromBytes(head + bound(uint32_t(head.size() + bound(0).size() + tail.size())) + tail + sheet);
  const Worksheet& s = book.Sheet(1);
  // Rows 1 to 3 hold +infinity, NaN and a formula result of -infinity. Each must read as an error,
  // with text "#NUM!" and number 0, while row 4 shows that finite values still read normally.
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(s.Kind(row, 1), CellKind::Error) << row;
    EXPECT_EQ(s.Text(row, 1), "#NUM!") << row;
    EXPECT_EQ(s.Number(row, 1), 0) << row;
  }
  EXPECT_EQ(s.Text(4, 1), "12.5");
}

// A compound file holding one small stream: short streams live in the
// mini stream, in 64-byte sectors chained by the mini-FAT.
std::string CompoundFileWith(const std::u16string& streamName, const std::string& stream) {
  // Lays out the header, then one FAT sector (sector 0), the directory (sector 1), the mini-FAT
  // (sector 2) and the mini stream from sector 3 onward. The one mini-FAT sector holds 128
  // entries, so at most 128 mini sectors, 8192 bytes, can be chained.
  const uint32_t end = 0xFFFFFFFE, free = 0xFFFFFFFF, fatSect = 0xFFFFFFFD;
  size_t miniSectors = (stream.size() + 63) / 64;
  // For a 300-byte stream this gives 5 mini sectors, 320 bytes, which fit in 1 big sector.
  size_t bigSectors = (miniSectors * 64 + 511) / 512;
  std::string sector(512, '\0');
  auto put = [](std::string& s, size_t off, uint32_t v) {
    for (int k = 0; k < 4; ++k) s[off + size_t(k)] = char((v >> (8 * k)) & 0xFF);
  };
  std::string header(512, '\0');
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  header[0x18] = 0x3E, header[0x1A] = 3, header[0x1C] = '\xFE', header[0x1D] = '\xFF', header[0x1E] = 9, header[0x20] = 6;
  put(header, 0x2C, 1);     // one FAT sector
  put(header, 0x30, 1);     // directory in sector 1
  put(header, 0x38, 4096);  // mini-stream cutoff
  put(header, 0x3C, 2);     // mini-FAT in sector 2
  put(header, 0x40, 1);
  put(header, 0x44, end);
  // Only the first of the 109 FAT slots in the header is used, and it points at sector 0.
  for (size_t i = 0; i < 109; ++i) put(header, 0x4C + 4 * i, i == 0 ? 0 : free);
  std::string fat = sector;
  for (size_t i = 0; i < 128; ++i) put(fat, 4 * i, free);
  // Sector 0 is marked as a FAT sector. Sectors 1 and 2, the directory and the mini-FAT, each end
  // their own one-sector chain.
  put(fat, 0, fatSect), put(fat, 4, end), put(fat, 8, end);
  // The mini stream chains big sectors 3, 4 and so on: entry 3+i points at 4+i, and the last entry
  // ends the chain.
  for (size_t i = 0; i < bigSectors; ++i) put(fat, 4 * (3 + i), i + 1 == bigSectors ? end : uint32_t(4 + i));
  std::string dir(512, '\0');
  auto entry = [&](size_t n, const std::u16string& name, int type, uint32_t child, uint32_t start, uint32_t size) {
    size_t o = n * 128;
    for (size_t i = 0; i < name.size(); ++i) dir[o + 2 * i] = char(name[i]);
    // The name length counts bytes including the closing zero, for example 22 for "Root Entry".
    // Only the low byte of each character is written; the high byte stays zero from the initial
    // fill.
    dir[o + 0x40] = char(2 * (name.size() + 1));
    dir[o + 0x42] = char(type);
    put(dir, o + 0x44, free), put(dir, o + 0x48, free), put(dir, o + 0x4C, child);
    put(dir, o + 0x74, start), put(dir, o + 0x78, size);
  };
  // The root entry holds the mini stream. It starts at big sector 3, its size covers whole mini
  // sectors, and its child is entry 1.
  entry(0, u"Root Entry", 5, 1, 3, uint32_t(miniSectors * 64));
  // The start value 0 is counted in mini sectors and names the first sector of the mini stream.
  entry(1, streamName, 2, free, 0, uint32_t(stream.size()));
  std::string miniFat = sector;
  // Mini sector i points at i+1, the last used one ends the chain, and all the rest are free.
  for (size_t i = 0; i < 128; ++i) put(miniFat, 4 * i, i < miniSectors ? (i + 1 == miniSectors ? end : uint32_t(i + 1)) : free);
  std::string mini = stream;
  // The padding to whole big sectors makes every sector the FAT chains from sector 3 onward exist
  // in the file.
  mini.resize(bigSectors * 512, '\0');
  return header + fat + dir + miniFat + mini;
}

TEST(XlsWorkbook, Biff5WorkbookInACompoundFile) {
  std::string file = CompoundFileWith(u"Book", Biff5Book(1252));
  Workbook book = Workbook::FromBytes(file);
  EXPECT_EQ(book.SheetNames(), (std::vector<std::string>{"Uno", "Due"}));
  EXPECT_EQ(book.Sheet(1).Text(2, 2), "12.5");
  // A compound file without a workbook stream (a document of another program).
  try {
    // Same bytes under a different stream name, so only the search for the workbook stream fails.
    Workbook::FromBytes(CompoundFileWith(u"WordDocument", Biff5Book(1252)));
    FAIL() << "no error for a compound file without a workbook";
  } catch (const TarivoxError& e) {
    EXPECT_EQ(e.Messaggio(), "Il file non contiene una cartella di lavoro Excel.");
  }
  // A mini-FAT chain that runs past the mini stream.
  std::string broken = file;
  // The header fills the first 512 bytes, so sector 2, the mini-FAT, starts at 3 * 512.
  broken[3 * 512] = char(40);  // first mini-FAT entry -> mini sector 40
  try {
    Workbook::FromBytes(broken);
    FAIL() << "no error for a broken mini-FAT chain";
  } catch (const TarivoxError& e) {
    EXPECT_NE(e.Messaggio().find("mini"), std::string::npos) << e.Messaggio();
  }
}

TEST(XlsWorkbook, Biff4SingleSheetIsNamedAfterTheFile) {
  if (!fs::exists(kShared)) GTEST_SKIP() << "public sample workbooks not found in " << kShared;
  Workbook book = Workbook::Open(kShared + "biff4_no_format_no_window2.xls");
  EXPECT_EQ(book.BiffVersion(), 4);
  ASSERT_EQ(book.SheetCount(), 1);
  // The name is the file name without its folder and extension.
  EXPECT_EQ(book.Sheet(1).Name(), "biff4_no_format_no_window2");
  EXPECT_EQ(book.ActiveSheetIndex(), 1);
}

}  // namespace
}  // namespace tarivox::xls
