// Tables of the converters' sources: Access databases, dBASE and Paradox
// files and SQLite databases, all read through one interface.
//
// A TableSource is a database (an Access or SQLite file, a folder of dBASE or
// Paradox tables); OpenTable reads one table whole into a Table, which keeps a
// cursor over its rows the way the converters walk them: First, Next, Prior,
// Eof/Bof, row number and count, values by column name, sort, locate and
// lookup. Every text (values, table and column names) is a std::string of
// Windows-1252 bytes; dBASE and Paradox text comes through raw, untranslated.
// Every failure is a TarivoxError naming the file, the table and the field.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/realtext.h"

namespace tarivox {

// A date and time as Access and the program hold it.
struct DateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;

  // Days since 30/12/1899, the time as the fraction of a day (the program's
  // date-time number). Days before that date count down with the time still
  // added as a positive fraction, as the platform stores them.
  double ToSerial() const;
  static DateTime FromSerial(double serial);
  // "DD/MM/YYYY", followed by " hh:mm:ss" when the time is not midnight.
  std::string ToText() const;
  bool operator==(const DateTime&) const = default;
};

enum class ColumnType { Text, Memo, Integer, Real, Currency, Date, Boolean, Binary };

struct Column {
  std::string name;
  ColumnType type = ColumnType::Text;
  int size = 0;  // declared length of text columns, 0 when not known
};

// One value of a row. Reals and currency print in the program's number form
// (up to 15 significant digits, "." as decimal separator).
class Value {
 public:
  enum class Kind { Null, Text, Integer, Real, Date, Boolean };

  Value() = default;
  static Value Null() { return Value(); }
  static Value FromText(std::string s);
  static Value FromInteger(std::int64_t i);
  static Value FromReal(double d);
  static Value FromDate(DateTime d);
  static Value FromBoolean(bool b);

  Kind kind() const { return kind_; }
  bool IsNull() const { return kind_ == Kind::Null; }

  // Null gives "", 0, 0.0; the Try forms give false when the value has no
  // such reading (a text that is not a number).
  std::string AsText() const;
  bool TryInteger(std::int64_t& out) const;
  bool TryReal(double& out) const;
  bool TryDate(DateTime& out) const;
  bool AsBoolean() const;

  // Raw access for the value's own kind.
  const std::string& text() const { return text_; }
  std::int64_t integer() const { return int_; }
  double real() const { return real_; }
  const DateTime& date() const { return date_; }

 private:
  Kind kind_ = Kind::Null;
  std::string text_;
  std::int64_t int_ = 0;
  double real_ = 0;
  DateTime date_;
};

// The sort key of a text in the order Access sorts text columns: letters
// without regard to case or accents ("è" with "E", "æ" as "AE"), punctuation
// before digits before letters. Two texts with equal keys are ordered by
// their bytes.
std::string CollationKey(std::string_view cp1252);
// <0, 0, >0: the order of two texts by their keys, ties in byte order.
int CompareCollated(std::string_view a, std::string_view b);

// One table read whole, with a cursor. A freshly opened table stands on its
// first row. Moving past the last row sets Eof and leaves the cursor on the
// last row; moving before the first sets Bof and leaves it on the first.
class Table {
 public:
  Table(std::string file, std::string name, std::vector<Column> columns,
        std::vector<std::vector<Value>> rows);
  ~Table();
  Table(Table&&) noexcept;
  Table& operator=(Table&&) noexcept;

  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }

  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  const Column& ColumnAt(int i) const { return columns_.at(static_cast<size_t>(i)); }
  // Index of a column by name, letters compared without regard to case; -1 when absent.
  int FindColumn(std::string_view name) const;
  bool HasColumn(std::string_view name) const { return FindColumn(name) >= 0; }

  void First();
  void Last();
  void Next();
  void Prior();
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  bool IsEmpty() const { return rows_.empty(); }
  // 1-based number of the current row; 0 for an empty table.
  long RecNo() const { return rows_.empty() ? 0 : static_cast<long>(cur_) + 1; }
  long RecordCount() const { return static_cast<long>(rows_.size()); }
  // Goes back to a row number given by RecNo (a bookmark).
  void GotoRecNo(long recNo);

  // Values of the current row by column name; an unknown column is an error.
  // An empty table gives Null values.
  Value Field(std::string_view column) const;
  std::string AsText(std::string_view column) const;
  // A value with no such reading (a text that is not a number) is an
  // error; Null gives 0.
  std::int64_t AsInteger(std::string_view column) const;
  double AsReal(std::string_view column) const;
  // A Null date gives the zero date (30/12/1899); a text that is not a date is an error.
  DateTime AsDate(std::string_view column) const;
  bool AsBoolean(std::string_view column) const { return Field(column).AsBoolean(); }
  bool IsNull(std::string_view column) const { return Field(column).IsNull(); }
  // The same by column index.
  const Value& ValueAt(int column) const;

  // Orders the rows by the columns of a list like "Campo2;Campo3", ascending,
  // Null first, text in the Access order (CollationKey); rows with equal keys
  // keep their order. The cursor goes to the first row. An unknown column is
  // an error and leaves the order as it was.
  void Sort(std::string_view columns);

  // Moves to the first row whose column equals the key exactly (texts
  // byte for byte, numbers by value); false and no move when there is none.
  bool Locate(std::string_view column, const Value& key);
  bool Locate(std::string_view column, std::string_view key) { return Locate(column, Value::FromText(std::string(key))); }

  // The value of `result` in the first row whose `column1` equals `key1` and
  // `column2` equals `key2` (compared as Locate does); Null when no row
  // matches. The cursor does not move.
  Value Lookup(std::string_view column1, const Value& key1, std::string_view column2, const Value& key2,
               std::string_view result) const;

 private:
  int ColumnOrThrow(std::string_view name) const;
  [[noreturn]] void Fail(const std::string& message, std::string_view column) const;
  struct Index;
  // Locate and Lookup go through a hash of the key columns, built on first
  // use and dropped by Sort, so that a reader locating once per row stays linear.
  const Index& IndexOn(int column1, int column2) const;

  std::string file_;
  std::string name_;
  std::vector<Column> columns_;
  std::vector<std::vector<Value>> rows_;
  size_t cur_ = 0;
  bool eof_ = true;
  bool bof_ = true;
  mutable std::map<std::pair<int, int>, std::unique_ptr<Index>> indexes_;
};

// A database of tables.
class TableSource {
 public:
  virtual ~TableSource() = default;
  // The file or folder the source reads.
  const std::string& Path() const { return path_; }
  // Names of the user tables, in the Access order of names (CollationKey).
  virtual std::vector<std::string> TableNames() = 0;
  // Reads a table by name (letters compared without regard to case); a
  // missing or unreadable table is an error.
  virtual std::unique_ptr<Table> OpenTable(std::string_view name) = 0;
  // Runs a query text and reads its result; only SQLite sources take
  // queries, the others give an error.
  virtual std::unique_ptr<Table> OpenQuery(std::string_view sql);

 protected:
  explicit TableSource(std::string path) : path_(std::move(path)) {}

 private:
  std::string path_;
};

// An Access database (.mdb, .accdb), read through libmdb. A file that is not
// an Access database, or is damaged, is an error.
std::unique_ptr<TableSource> OpenAccessDatabase(const std::string& path);

// Test support: the memory an Access reading may take beyond what the
// program already uses (0: the usual budget, a base plus a share per byte of
// the file). A damaged database that sends libmdb allocating without end is
// reported as damaged when it reaches it.
void ImpostaMemoriaLetturaAccess(size_t byte);

// The test an Access database passes before it is read: it is an Access file
// and no other program holds it (no lock file ".ldb"/".laccdb" beside it, no
// lock on the file). Throws TarivoxError with the reason otherwise.
void CheckAccessExclusive(const std::string& path);

// A folder of dBASE tables (.dbf with .dbt/.fpt memos); a table is named by
// its file name, with or without the extension, letters in any case.
std::unique_ptr<TableSource> OpenDbaseFolder(const std::string& folder);
// A folder of Paradox tables (.db, with .mb memos), named as above.
std::unique_ptr<TableSource> OpenParadoxFolder(const std::string& folder);
// One dBASE or Paradox table by the path of its file.
std::unique_ptr<Table> OpenDbaseTable(const std::string& path);
// The same, but a number field whose bytes are no finite number (the stars
// of a value too wide for its field, "NaN") is its text, for the caller to
// name, instead of no value or an error.
std::unique_ptr<Table> OpenDbaseTableNumeriComeTesto(const std::string& path);
std::unique_ptr<Table> OpenParadoxTable(const std::string& path);

// A SQLite database file, opened read-only.
std::unique_ptr<TableSource> OpenSqliteDatabase(const std::string& path);
// A SQLite database in memory, made by running a SQL script (UTF-8 text).
std::unique_ptr<TableSource> OpenSqliteScript(std::string_view script);

}  // namespace tarivox
