// Our own reader of binary Excel workbooks (.xls): BIFF8 and BIFF5 inside a
// compound file, and the older single-sheet BIFF3/BIFF4 files. It serves both
// ways the converters read a workbook: cell by cell through row and column
// (counted from 1, as the spreadsheet program counts them), with a cell's
// value turned into text as the spreadsheet's automation hands it over
// (Value2), its font, the last used row and column, the sheet names and the
// sheet that was active when the workbook was saved.
//
// Texts are Windows-1252 bytes, as everywhere in the core; characters the
// code page lacks become "?". Every malformed structure ends in TarivoxError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarivox::xls {

enum class CellKind { Empty, Number, Text, Boolean, Error };

// The character format of a cell, from its cell format's font.
struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool superscript = false;
  bool subscript = false;
  std::string name;   // Windows-1252
  int height = 0;     // in twentieths of a point
};

struct Cell {
  CellKind kind = CellKind::Empty;
  uint16_t xf = 0;       // index of the cell format
  double number = 0;     // Number; Boolean 1/0; Error: the error code
  uint32_t text = 0;     // Text: index into the workbook's strings
};

class Workbook;

class Worksheet {
 public:
  const std::string& Name() const { return name_; }

  // The last row and column holding a cell record (values, and blank cells
  // that carry a format), counted from 1; 0 when the sheet has none.
  int LastRow() const { return int(rows_.size()); }
  int LastColumn() const { return lastColumn_; }

  // The cell at row and column (from 1); nullptr when the sheet has no
  // record there (also outside the used range and for row or column < 1).
  const Cell* Find(int row, int column) const;
  CellKind Kind(int row, int column) const;

  // The value as the program turns a cell into text: numbers (dates
  // included, as serial numbers) with "." and up to 15 significant digits,
  // "True"/"False", error values as the spreadsheet shows them ("#DIV/0!"),
  // formulas by their last computed result, "" for an empty cell.
  std::string Text(int row, int column) const;
  // The numeric value: numbers and dates, 1/0 for booleans; 0 otherwise.
  double Number(int row, int column) const;
  // The font of the cell's format; a cell without a record has the
  // workbook's default font.
  FontStyle Font(int row, int column) const;

 private:
  friend class Workbook;
  friend class BiffParser;
  std::string name_;
  const Workbook* book_ = nullptr;
  std::vector<std::vector<Cell>> rows_;  // rows_[r-1][c-1]; rows are as long as their last cell
  int lastColumn_ = 0;
};

class Workbook {
 public:
  // Opens a workbook file; throws TarivoxError (file in Luogo) when it cannot
  // be read or is not a workbook this reader knows.
  static Workbook Open(const std::string& path);
  // Reads a workbook held in memory; fileName goes into error places only.
  static Workbook FromBytes(std::string_view bytes, const std::string& fileName = {});

  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;
  ~Workbook();

  int SheetCount() const { return int(sheets_.size()); }
  // Worksheets counted from 1, in the order of the workbook's tabs (chart
  // and macro sheets are not counted). Throws TarivoxError outside the range.
  const Worksheet& Sheet(int index) const;
  // The worksheet with that name, case ignored; nullptr when there is none.
  const Worksheet* FindSheet(std::string_view name) const;
  std::vector<std::string> SheetNames() const;

  // The sheet that was active when the workbook was saved (the first one
  // when that was not a worksheet or the file does not say).
  int ActiveSheetIndex() const { return active_; }
  const Worksheet& ActiveSheet() const { return Sheet(active_); }

  // 2 to 8 for BIFF2 to BIFF8 (BIFF7 files report 5).
  int BiffVersion() const { return biff_; }
  // True when the dates of the workbook count from 1904.
  bool Dates1904() const { return dates1904_; }

  const std::string& String(uint32_t index) const;
  FontStyle FontOfFormat(uint16_t xf) const;

 private:
  Workbook();
  friend class BiffParser;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::vector<std::string> strings_;
  std::vector<FontStyle> fonts_;
  std::vector<uint16_t> xfFont_;  // cell format -> font index
  int active_ = 1;
  int biff_ = 8;
  bool dates1904_ = false;
};

}  // namespace tarivox::xls
