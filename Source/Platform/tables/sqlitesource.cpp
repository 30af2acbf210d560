// SQLite databases: what tests use in place of Access files (there is no
// Access writer on this platform), and an in-memory dataset where SQL is the
// natural form. Texts are UTF-8 inside SQLite and Windows-1252 outside.
#include <sqlite3.h>

#include <algorithm>
#include <cctype>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tables/tablesinternal.h"
#include "Platform/tables/tablesource.h"

namespace tarivox {
namespace {

using internal::Quoted;
using internal::Throw;

// Callers pass a declared type already upper-cased, so the substring test ignores case.
bool Contains(const std::string& upper, const char* what) { return upper.find(what) != std::string::npos; }

// Column types from the declared type, with SQLite's affinity rules and the
// names an Access-shaped script uses (MEMO, CURRENCY, DATETIME, YESNO).
ColumnType TypeFromDecl(const char* decl) {
  // An expression column has no declared type and arrives as null, which becomes the empty string
  // and falls through to Text.
  std::string u = decl ? decl : "";
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The tests run in order and the first match wins. "LONGTEXT" is Memo, not Text. "DATETIME" and
  // "TIMESTAMP" are Date. "BIGINT" is Integer. "DECIMAL(10,2)" and "DOUBLE" are Real.
  if (Contains(u, "MEMO") || Contains(u, "CLOB") || Contains(u, "LONGTEXT")) return ColumnType::Memo;
  if (Contains(u, "BOOL") || Contains(u, "YESNO") || Contains(u, "BIT")) return ColumnType::Boolean;
  if (Contains(u, "DATE") || Contains(u, "TIME")) return ColumnType::Date;
  if (Contains(u, "CURRENCY") || Contains(u, "MONEY")) return ColumnType::Currency;
  if (Contains(u, "INT")) return ColumnType::Integer;
  if (Contains(u, "CHAR") || Contains(u, "TEXT")) return ColumnType::Text;
  if (Contains(u, "BLOB") || Contains(u, "BINARY")) return ColumnType::Binary;
  if (Contains(u, "REAL") || Contains(u, "FLOA") || Contains(u, "DOUB") || Contains(u, "NUM") || Contains(u, "DEC"))
    return ColumnType::Real;
  // No recognised word, and the empty string, both give Text.
  return ColumnType::Text;
}

// Owns one open connection. Each table or query runs a single statement and loads every row into a
// Table, with texts converted to Windows-1252.
class SqliteSource : public TableSource {
 public:
  SqliteSource(const std::string& path, sqlite3* db) : TableSource(path), db_(db) {}
  // The handle passed to the constructor is closed here, so a source must not share it.
  ~SqliteSource() override { sqlite3_close(db_); }

  std::vector<std::string> TableNames() override {
    // The ESCAPE makes '_' literal. Without it, LIKE would treat '_' as any character, and a user
    // table named like "sqliteXdata" would be left out.
    std::unique_ptr<Table> t = Run("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", "");
    std::vector<std::string> names;
    for (t->First(); !t->Eof(); t->Next()) names.push_back(t->ValueAt(0).AsText());
    internal::SortTableNames(names);
    return names;
  }

  std::unique_ptr<Table> OpenTable(std::string_view name) override {
    std::vector<std::string> names = TableNames();
    // The name is looked up in the database's own list, so a name that is not there is reported
    // before any SQL runs.
    const std::string* found = internal::FindName(names, name);
    if (!found)
      Throw("Tabella " + Quoted(name) + " non trovata nel database " + Quoted(Path()) + ".", Path(), std::string(name));
    // The name comes from the database's own list; quoting keeps any
    // character of it from reaching the SQL as syntax.
    std::string quoted = "\"";
    // Names are stored as UTF-8. Each embedded double quote is doubled, so a"b becomes "a""b" and
    // stays one identifier.
    for (char c : Cp1252ToUtf8(*found)) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += "\"";
    // The stored name, not the requested spelling, becomes the table's name in the result and in
    // errors.
    return Run("SELECT * FROM " + quoted, *found);
  }

  // A query result gets "(query)" as its table name in the result and in error locations.
  std::unique_ptr<Table> OpenQuery(std::string_view sql) override { return Run(Cp1252ToUtf8(sql), "(query)"); }

 private:
  std::unique_ptr<Table> Run(const std::string& sqlUtf8, const std::string& tableName) {
    sqlite3_stmt* st = nullptr;
    // Only the first statement of the text is compiled. An empty or comment-only text leaves st
    // null and is treated as a failure.
    if (sqlite3_prepare_v2(db_, sqlUtf8.c_str(), static_cast<int>(sqlUtf8.size()), &st, nullptr) != SQLITE_OK || !st) {
      std::string err = Utf8ToCp1252(sqlite3_errmsg(db_));
      sqlite3_finalize(st);
      Throw("Errore nella lettura del database " + Quoted(Path()) + ": " + err + ".", Path(), tableName);
    }
    // Finalizes the statement on every way out, including a Throw from Read in the middle of the
    // rows.
    struct Finalize {
      sqlite3_stmt* s;
      ~Finalize() { sqlite3_finalize(s); }
    } guard{st};
    const int n = sqlite3_column_count(st);
    std::vector<Column> columns(static_cast<size_t>(n));
    // Marks which columns have a declared type. Columns without one are retyped after all rows are
    // read.
    std::vector<bool> declared(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      columns[static_cast<size_t>(i)].name = Utf8ToCp1252(sqlite3_column_name(st, i));
      const char* decl = sqlite3_column_decltype(st, i);
      declared[static_cast<size_t>(i)] = decl != nullptr;
      columns[static_cast<size_t>(i)].type = TypeFromDecl(decl);
    }
    std::vector<std::vector<Value>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      std::vector<Value> row(static_cast<size_t>(n));
      // Row numbers in errors count from 1: the row being built is rows.size() + 1.
      for (int i = 0; i < n; ++i) row[static_cast<size_t>(i)] = Read(st, i, columns[static_cast<size_t>(i)].type, tableName,
                                                                   columns[static_cast<size_t>(i)].name, static_cast<long>(rows.size()) + 1);
      rows.push_back(std::move(row));
    }
    // A failure part-way through stepping discards the rows read so far and raises an error.
    if (rc != SQLITE_DONE)
      Throw("Errore nella lettura del database " + Quoted(Path()) + ": " + Utf8ToCp1252(sqlite3_errmsg(db_)) + ".", Path(),
            tableName);
    // A query column without a declared type takes the kind of its first value.
    for (int i = 0; i < n; ++i) {
      // Undeclared columns were read as Text, so their values keep SQLite's storage class. For
      // SELECT 1+1 the first value is an integer, and the column becomes Integer. A column that is
      // all null stays Text. Date and Boolean are never inferred.
      if (declared[static_cast<size_t>(i)]) continue;
      for (const auto& r : rows) {
        const Value& v = r[static_cast<size_t>(i)];
        if (v.IsNull()) continue;
        columns[static_cast<size_t>(i)].type = v.kind() == Value::Kind::Integer ? ColumnType::Integer
                                               : v.kind() == Value::Kind::Real  ? ColumnType::Real
                                                                                 : ColumnType::Text;
        break;
      }
    }
    return std::make_unique<Table>(Path(), tableName, std::move(columns), std::move(rows));
  }

  Value Read(sqlite3_stmt* st, int i, ColumnType type, const std::string& table, const std::string& field, long row) {
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return Value();
    // In a Date column, text must parse as a date or the read fails with its row and field.
    // Numeric storage is taken as a day serial.
    if (type == ColumnType::Date) {
      if (t == SQLITE_TEXT) {
        const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        DateTime d;
        if (!internal::ParseDate(s ? s : "", d))
          Throw("Data non valida " + Quoted(Utf8ToCp1252(s ? s : "")) + " nel database " + Quoted(Path()) + ".", Path(),
                table, row, field);
        return Value::FromDate(d);
      }
      return Value::FromDate(DateTime::FromSerial(sqlite3_column_double(st, i)));
    }
    // Only integer storage becomes a boolean. Text such as 'yes' in a Boolean column stays text.
    if (type == ColumnType::Boolean && t == SQLITE_INTEGER) return Value::FromBoolean(sqlite3_column_int64(st, i) != 0);
    switch (t) {
      case SQLITE_INTEGER:
        // Integers stored in Real or Currency columns become reals, so every value of the column
        // has one kind.
        if (type == ColumnType::Real || type == ColumnType::Currency)
          return Value::FromReal(static_cast<double>(sqlite3_column_int64(st, i)));
        return Value::FromInteger(sqlite3_column_int64(st, i));
      case SQLITE_FLOAT: return Value::FromReal(sqlite3_column_double(st, i));
      case SQLITE_TEXT: {
        const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // The length is asked for after the text, so embedded zero bytes are kept in the
        // conversion.
        return Value::FromText(Utf8ToCp1252(std::string_view(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(st, i)))));
      }
      default: return Value();  // binary data is not read by any converter
    }
  }

  sqlite3* db_;
};

// A failed open can still return a handle, which is closed here. A null handle means SQLite could
// not allocate one.
[[noreturn]] void OpenFailed(sqlite3* db, const std::string& path) {
  std::string err = db ? Utf8ToCp1252(sqlite3_errmsg(db)) : "memoria insufficiente";
  sqlite3_close(db);
  Throw("Impossibile aprire il database " + Quoted(path) + ": " + err + ".", path);
}

}  // namespace

std::unique_ptr<TableSource> OpenSqliteDatabase(const std::string& path) {
  // A missing file is reported with its own message before SQLite is asked to open it.
  if (!EsisteFile(path)) Throw("Il file " + Quoted(path) + " non esiste.", path);
  sqlite3* db = nullptr;
  // Opened read-only and without SQLITE_OPEN_CREATE, so the file is never created or written.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) OpenFailed(db, path);
  // SQLite opens lazily: a file that is not a database shows only at the first read.
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) OpenFailed(db, path);
  // The connection now belongs to the source, which closes it.
  return std::make_unique<SqliteSource>(path, db);
}

std::unique_ptr<TableSource> OpenSqliteScript(std::string_view script) {
  // SQLite's name for a private database held in memory. It also serves as the source's path in
  // results and errors.
  const std::string where = ":memory:";
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    OpenFailed(db, where);
  // The copy guarantees the terminating zero byte that sqlite3_exec needs and a string_view does
  // not promise.
  std::string text(script);
  char* err = nullptr;
  // Every statement of the script runs in turn, and execution stops at the first that fails.
  if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = Utf8ToCp1252(err ? err : "errore sconosciuto");
    // The message was allocated by SQLite and must be freed with sqlite3_free, before the database
    // is closed.
    sqlite3_free(err);
    sqlite3_close(db);
    // The script is the program's own: a failure, not a fault of a source.
    throw TarivoxError("Errore nello script SQL del database in memoria: " + msg + ".", Didascalia::Errore,
                       Luogo{where, "", 0, ""});
  }
  return std::make_unique<SqliteSource>(where, db);
}

}  // namespace tarivox
