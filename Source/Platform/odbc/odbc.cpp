/*
 * Wraps unixODBC's wide-character API. Connection::Open builds a connection string, connects, and
 * picks the dialect from the DBMS name. Query and Execute prepare a statement, bind each Value as
 * a parameter and run it. Result reads rows forward: as soon as SQLFetch moves to a row, every
 * column of that row is read into a Cell, so the typed getters only convert what is already held.
 * Texts cross the boundary as Windows-1252, converted to and from UTF-16. Each ODBC failure goes
 * through Check and Fail, which turn the driver's diagnostics into a TarivoxError with secrets
 * masked.
 */
#include "Platform/odbc/odbc.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

#include "Platform/codepage.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/settingsstore.h"
#include "Platform/tarivoxerror.h"

namespace tarivox::odbc {

namespace {

// The diagnostic and column readers reinterpret SQLWCHAR buffers as char16_t, which holds only
// when both types are two bytes.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 2-byte wide characters");

std::u16string Wide(std::string_view cp1252) { return Cp1252ToUtf16(cp1252); }

// Only ASCII a-z is folded, so "select" matches "SELECT", but accented Windows-1252 letters
// compare byte for byte; texts of different lengths never match.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Overwrites a text that held a secret before its memory is given back.
void Wipe(std::string& s) {
  // The zeros are written through a volatile pointer, so the compiler cannot drop them as stores
  // to memory that is about to die.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}
void Wipe(std::u16string& s) {
  volatile char16_t* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

void ReplaceAll(std::string& s, const std::string& what, const std::string& with) {
  if (what.empty()) return;
  // The search resumes after the inserted replacement, so a replacement that contains the pattern
  // is not replaced again; an empty pattern would never advance, hence the early return.
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + with.size())) s.replace(p, what.size(), with);
}

// The driver's diagnostics of a handle, "[SQLSTATE] text" one per line.
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string out;
  // At most 20 records are read; the loop stops at the first record number the driver does not
  // have.
  for (SQLSMALLINT i = 1; i <= 20; ++i) {
    SQLWCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLWCHAR text[1024];
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetDiagRecW(type, handle, i, state, &native, text, SQLSMALLINT(std::size(text)), &len);
    if (!SQL_SUCCEEDED(rc)) break;
    // len counts the whole message even when the driver cut it to fit the buffer; clamping keeps
    // the copy to the 1023 characters actually written.
    if (len >= SQLSMALLINT(std::size(text))) len = SQLSMALLINT(std::size(text) - 1);
    // A SQLSTATE is five characters; the sixth slot holds the terminator.
    std::u16string st(reinterpret_cast<const char16_t*>(state), 5);
    std::u16string tx(reinterpret_cast<const char16_t*>(text), size_t(len));
    if (!out.empty()) out += "\r\n";
    out += Utf16ToCp1252(tx) + " (" + Utf16ToCp1252(st) + ")";
  }
  return out;
}

[[noreturn]] void Fail(SQLSMALLINT type, SQLHANDLE handle, const char* what, const std::vector<std::string>& secrets = {}) {
  // A null handle has no diagnostics to read, so the fallback message names the failing call
  // instead.
  std::string msg = handle ? Diagnostics(type, handle) : std::string();
  if (msg.empty()) msg = Utf8ToCp1252(std::string("Errore del driver ODBC senza diagnostica (") + what + ").");
  // Drivers may echo the connection string; a secret never leaves here.
  for (const std::string& s : secrets) {
    // Each secret is masked wherever it appears, in both forms that Open records: the raw value
    // and the value as escaped by QuoteAttribute.
    ReplaceAll(msg, s, "****");
  }
  // What the driver says is about the server or the database the user
  // named (not reachable, refused, without a table): a message of its own.
  throw TarivoxError(msg).Proprio(mb::ICONERROR);
}

void Check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* what) {
  // SQL_SUCCESS_WITH_INFO passes as success, and SQL_NO_DATA is not treated as a failure; callers
  // that must tell it apart test for it before calling here.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) Fail(type, handle, what);
}

// Decimal text without trailing zeros after the point ("12.500" -> "12.5",
// "3.000" -> "3"), as exact decimals are shown.
std::string TrimDecimal(std::string s) {
  size_t dot = s.find('.');
  // A text without a point is returned untouched, so the zeros of "100" survive.
  if (dot == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // Traces: ".000" empties to "" and "-.000" to "-", and both become "0"; ".500" gives ".5", then
  // "0.5"; "-.50" gives "-.5", then "-0.5".
  if (s.empty() || s == "-") s = "0";
  if (s.size() > 1 && s[0] == '.') s.insert(0, "0");
  if (s.size() > 2 && s[0] == '-' && s[1] == '.') s.insert(1, "0");
  return s;
}

// The tens and units digits of v: 7 gives "07", and 2024 gives "24", since only the last two
// digits are kept.
std::string Two(int v) { return std::string{char('0' + v / 10 % 10), char('0' + v % 10)}; }

}  // namespace

// The closing brace is the only character that could end a braced value, so each one is doubled:
// the value a}b gives KEY={a}}b}.
std::string QuoteAttribute(std::string_view key, std::string_view value) {
  std::string s(key);
  s += "={";
  for (char c : value) {
    s += c;
    if (c == '}') s += '}';
  }
  s += "}";
  return s;
}

std::string SqlDialect::SelectTop(int n, std::string_view columns, std::string_view rest) const {
  std::string num = std::to_string(n);
  // n is written as decimal text; columns and rest are pasted in unchanged, so they must already
  // be valid SQL for the dialect.
  if (kind == DialectKind::SqlServer) return "Select Top " + num + " " + std::string(columns) + " " + std::string(rest);
  return "Select " + std::string(columns) + " " + std::string(rest) + " Limit " + num;
}

std::string SqlDialect::NoLock() const { return kind == DialectKind::SqlServer ? " WITH (NOLOCK)" : ""; }

std::string SqlDialect::QuoteName(std::string_view name) const {
  // Doubling the closing quote keeps a name as one identifier: a]b becomes [a]]b] on SQL Server,
  // and x"y becomes "x""y" on SQLite.
  char open = kind == DialectKind::SqlServer ? '[' : '"';
  char close = kind == DialectKind::SqlServer ? ']' : '"';
  std::string s(1, open);
  for (char c : name) {
    s += c;
    if (c == close) s += close;
  }
  return s + close;
}

// ---------------------------------------------------------------------------

struct Connection::Impl {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  // Set only after SQLDriverConnectW succeeds, so the destructor disconnects only a connection
  // that was made.
  bool connected = false;
  // Resources are released in reverse order of creation: disconnect, then the connection handle,
  // then the environment it came from. A handle that was never allocated stays null and is
  // skipped.
  ~Impl() {
    if (connected) SQLDisconnect(dbc);
    if (dbc) SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env) SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
};

// A result column as the driver describes it: its Windows-1252 name, its SQL type, and the Kind
// that decides which C type Fetch asks for and how the getters convert the value.
struct Column {
  std::string name;
  SQLSMALLINT type = 0;
  enum class Kind { Text, Integer, Real, Decimal, Date, Binary } kind = Kind::Text;
};

// One column's value in the current row. Only the members that match the column's Kind are filled,
// and a Decimal fills both text (trimmed) and real.
struct Cell {
  bool null = true;
  std::string text;  // texts (Windows-1252) and exact decimals
  bool whole = true;  // false when a character of the text has no Windows-1252 byte
  long long integer = 0;
  double real = 0;
  DateTime date;
};

// Owns the statement handle and the current row. done becomes true once SQLFetch reports no more
// rows, and from then on At refuses to read cells.
struct Result::Impl {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  std::vector<Column> columns;
  std::vector<Cell> row;
  bool done = false;
  ~Impl() {
    if (stmt) SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  const Cell& At(std::string_view name, int* index = nullptr) const;
  // A linear search that ignores ASCII case; when two columns share a name, the first one wins;
  // the result is -1 when the name is absent.
  int Find(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
      if (SameIgnoringCase(columns[i].name, name)) return int(i);
    return -1;
  }
  void Describe();
  void Fetch(size_t i);
};

// Must run after the statement has executed and before the first Next: it fixes each column's Kind
// and sizes row to match.
void Result::Impl::Describe() {
  SQLSMALLINT n = 0;
  Check(SQLNumResultCols(stmt, &n), SQL_HANDLE_STMT, stmt, "SQLNumResultCols");
  for (SQLSMALLINT i = 1; i <= n; ++i) {
    SQLWCHAR name[256];
    SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    Check(SQLDescribeColW(stmt, SQLUSMALLINT(i), name, SQLSMALLINT(std::size(name)), &nameLen, &type, &size, &digits, &nullable),
          SQL_HANDLE_STMT, stmt, "SQLDescribeCol");
    // nameLen is the full length even when the name was cut to fit the buffer; clamping keeps the
    // copy to the 255 characters written.
    if (nameLen >= SQLSMALLINT(std::size(name))) nameLen = SQLSMALLINT(std::size(name) - 1);
    Column c;
    c.name = Utf16ToCp1252(std::u16string(reinterpret_cast<const char16_t*>(name), size_t(nameLen)));
    c.type = type;
    switch (type) {
      // SQL_BIT counts as an integer, so a bit column reads as 0 or 1.
      case SQL_TINYINT: case SQL_SMALLINT: case SQL_INTEGER: case SQL_BIGINT: case SQL_BIT:
        c.kind = Column::Kind::Integer;
        break;
      case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE:
        c.kind = Column::Kind::Real;
        break;
      case SQL_DECIMAL: case SQL_NUMERIC:
        c.kind = Column::Kind::Decimal;
        break;
      case SQL_TYPE_DATE: case SQL_TYPE_TIMESTAMP: case SQL_DATE: case SQL_TIMESTAMP:
        c.kind = Column::Kind::Date;
        break;
      case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        c.kind = Column::Kind::Binary;
        break;
      // Any type not listed above, such as a character, GUID or time type, is read as wide text.
      default:
        c.kind = Column::Kind::Text;
    }
    columns.push_back(std::move(c));
  }
  // One Cell per column, reused for every row.
  row.resize(columns.size());
}

// Reads one column of the current row; columns are read in order, as
// drivers require of SQLGetData.
void Result::Impl::Fetch(size_t i) {
  Cell& cell = row[i];
  // The reset ensures nothing of the previous row survives; for Binary, Text and Decimal cells,
  // null stays true until data actually arrives.
  cell = Cell{};
  SQLUSMALLINT col = SQLUSMALLINT(i + 1);
  SQLLEN ind = 0;
  switch (columns[i].kind) {
    case Column::Kind::Integer: {
      SQLBIGINT v = 0;
      Check(SQLGetData(stmt, col, SQL_C_SBIGINT, &v, sizeof v, &ind), SQL_HANDLE_STMT, stmt, "SQLGetData");
      // Only ind tells a NULL apart from a stored 0.
      cell.null = ind == SQL_NULL_DATA;
      cell.integer = v;
      return;
    }
    case Column::Kind::Real: {
      double v = 0;
      Check(SQLGetData(stmt, col, SQL_C_DOUBLE, &v, sizeof v, &ind), SQL_HANDLE_STMT, stmt, "SQLGetData");
      cell.null = ind == SQL_NULL_DATA;
      cell.real = v;
      return;
    }
    case Column::Kind::Date: {
      SQL_TIMESTAMP_STRUCT ts{};
      Check(SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind), SQL_HANDLE_STMT, stmt, "SQLGetData");
      cell.null = ind == SQL_NULL_DATA;
      // The fraction member of the timestamp is dropped here.
      cell.date = {ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second};
      return;
    }
    case Column::Kind::Binary: {
      char buf[4096];
      for (;;) {
        // Each call returns the next piece. SQL_SUCCESS_WITH_INFO means more remains, SQL_SUCCESS
        // means this is the last piece, and SQL_NO_DATA means everything has already been read.
        SQLRETURN rc = SQLGetData(stmt, col, SQL_C_BINARY, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt, "SQLGetData");
        if (ind == SQL_NULL_DATA) return;
        cell.null = false;
        // ind is either the number of bytes left, counting this piece, or unknown; above the
        // buffer size the buffer is full. Example: 10000 bytes arrive as 4096, 4096 and then 1808.
        size_t got = (ind == SQL_NO_TOTAL || ind > SQLLEN(sizeof buf)) ? sizeof buf : size_t(ind);
        cell.text.append(buf, got);
        if (rc == SQL_SUCCESS) break;
      }
      return;
    }
    case Column::Kind::Text:
    case Column::Kind::Decimal: {
      // Long texts (memo columns) arrive in pieces.
      std::u16string all;
      SQLWCHAR buf[2048];
      for (;;) {
        // Wide text follows the same piece-by-piece protocol as binary data.
        SQLRETURN rc = SQLGetData(stmt, col, SQL_C_WCHAR, buf, sizeof buf, &ind);
        if (rc == SQL_NO_DATA) break;
        Check(rc, SQL_HANDLE_STMT, stmt, "SQLGetData");
        if (ind == SQL_NULL_DATA) return;
        cell.null = false;
        // The driver ends wide text with a terminator, so a full piece carries one character less
        // than the buffer holds: of 4096 bytes, 4094 bytes, or 2047 characters, are data.
        size_t bytes = (ind == SQL_NO_TOTAL || ind >= SQLLEN(sizeof buf)) ? sizeof buf - sizeof(SQLWCHAR) : size_t(ind);
        all.append(reinterpret_cast<const char16_t*>(buf), bytes / sizeof(SQLWCHAR));
        if (rc == SQL_SUCCESS) break;
      }
      // The text is converted once, after all pieces have arrived, so a surrogate pair split
      // between two pieces is joined first; whole turns false when some character has no
      // Windows-1252 byte.
      cell.text = Utf16ToCp1252(all, cell.whole);
      if (columns[i].kind == Column::Kind::Decimal) {
        // Decimals are fetched as text to keep their exact digits; real is parsed from the trimmed
        // text and stays 0 when from_chars fails.
        cell.text = TrimDecimal(cell.text);
        double v = 0;
        std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), v);
        cell.real = v;
      }
      return;
    }
  }
}

const Cell& Result::Impl::At(std::string_view name, int* index) const {
  // The column lookup comes first, so an unknown name is reported even after the last row.
  int i = Find(name);
  if (i < 0) throw TarivoxError(Utf8ToCp1252("La colonna \"") + std::string(name) + Utf8ToCp1252("\" non è nel risultato della query."))
                     .Proprio(mb::ICONERROR);
  if (done || row.empty()) throw TarivoxError(Utf8ToCp1252("Nessuna riga corrente nel risultato della query."));
  if (index) *index = i;
  return row[size_t(i)];
}

Result::Result(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Result::Result(Result&&) noexcept = default;
Result& Result::operator=(Result&&) noexcept = default;
Result::~Result() = default;

bool Result::Next() {
  // Once SQL_NO_DATA has been seen, done stays true, so further calls return false without going
  // to the driver.
  if (impl_->done) return false;
  SQLRETURN rc = SQLFetch(impl_->stmt);
  if (rc == SQL_NO_DATA) {
    impl_->done = true;
    return false;
  }
  Check(rc, SQL_HANDLE_STMT, impl_->stmt, "SQLFetch");
  // Reading every column here lets the getters take columns in any order, and as often as they
  // like.
  for (size_t i = 0; i < impl_->columns.size(); ++i) impl_->Fetch(i);
  return true;
}

int Result::ColumnCount() const { return int(impl_->columns.size()); }
// at throws std::out_of_range, not a TarivoxError, for an index outside 0 to ColumnCount()-1.
const std::string& Result::ColumnName(int index) const { return impl_->columns.at(size_t(index)).name; }
bool Result::HasColumn(std::string_view name) const { return impl_->Find(name) >= 0; }
int Result::ColumnIndex(std::string_view name) const {
  int i = impl_->Find(name);
  if (i < 0) throw TarivoxError(Utf8ToCp1252("La colonna \"") + std::string(name) + Utf8ToCp1252("\" non è nel risultato della query."))
                     .Proprio(mb::ICONERROR);
  return i;
}

bool Result::IsNull(std::string_view name) const { return impl_->At(name).null; }
bool Result::TextIsWhole(std::string_view name) const { return impl_->At(name).whole; }

std::string Result::Text(std::string_view name) const {
  int i = 0;
  const Cell& c = impl_->At(name, &i);
  if (c.null) return {};
  switch (impl_->columns[size_t(i)].kind) {
    case Column::Kind::Integer: return std::to_string(c.integer);
    case Column::Kind::Real: return RealToText(c.real);
    case Column::Kind::Date: {
      // Trace: 5 March 2024 at 00:00:00 gives "05/03/2024"; at 14:07:00 it gives "05/03/2024
      // 14:07:00".
      std::string s = Two(c.date.day) + "/" + Two(c.date.month) + "/" + std::to_string(c.date.year);
      if (c.date.hour || c.date.minute || c.date.second)
        s += " " + Two(c.date.hour) + ":" + Two(c.date.minute) + ":" + Two(c.date.second);
      return s;
    }
    // Text, Decimal (already trimmed) and Binary (the raw bytes) are returned exactly as held.
    default: return c.text;
  }
}

long long Result::Integer(std::string_view name) const {
  int i = 0;
  const Cell& c = impl_->At(name, &i);
  if (c.null) return 0;
  switch (impl_->columns[size_t(i)].kind) {
    case Column::Kind::Integer: return c.integer;
    case Column::Kind::Real:
    // llround rounds halves away from zero: 2.5 gives 3, and -2.5 gives -3.
    case Column::Kind::Decimal: return std::llround(c.real);
    default: break;
  }
  // For text and other kinds, surrounding spaces are dropped and everything left must be one
  // integer: " 42 " gives 42, while "42x", "4.2", "+5", "" and an out-of-range value throw.
  long long v = 0;
  std::string t = c.text;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  size_t b = t.find_first_not_of(' ');
  // An all-space text leaves first at the end, so the first == p test below refuses it.
  const char* first = t.data() + (b == std::string::npos ? t.size() : b);
  auto [p, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || first == p)
    throw TarivoxError("'" + c.text + Utf8ToCp1252("' non è un numero intero valido (colonna ") + impl_->columns[size_t(i)].name + ").")
        .Proprio(mb::ICONERROR);
  return v;
}

double Result::Real(std::string_view name) const {
  int i = 0;
  const Cell& c = impl_->At(name, &i);
  if (c.null) return 0;
  switch (impl_->columns[size_t(i)].kind) {
    // An integer beyond 2^53 loses its lowest digits in this conversion.
    case Column::Kind::Integer: return double(c.integer);
    case Column::Kind::Real:
    case Column::Kind::Decimal:
      // A stored infinity or NaN is no price: the same refusal as a text.
      if (std::isfinite(c.real)) return c.real;
      throw TarivoxError("'" + RealToText(c.real) + Utf8ToCp1252("' non è un numero valido (colonna ") +
                         impl_->columns[size_t(i)].name + ").")
          .Proprio(mb::ICONERROR);
    default: break;
  }
  // The text is parsed as in Integer, with from_chars, which takes a point and no locale: "3.5"
  // reads, while "3,5" throws. A text spelling inf or nan parses but is refused as not finite.
  double v = 0;
  std::string t = c.text;
  while (!t.empty() && t.back() == ' ') t.pop_back();
  size_t b = t.find_first_not_of(' ');
  const char* first = t.data() + (b == std::string::npos ? t.size() : b);
  auto [p, ec] = std::from_chars(first, t.data() + t.size(), v);
  if (ec != std::errc() || p != t.data() + t.size() || first == p || !std::isfinite(v))
    throw TarivoxError("'" + c.text + Utf8ToCp1252("' non è un numero valido (colonna ") + impl_->columns[size_t(i)].name + ").")
        .Proprio(mb::ICONERROR);
  return v;
}

std::optional<DateTime> Result::Date(std::string_view name) const {
  int i = 0;
  const Cell& c = impl_->At(name, &i);
  // Only Date columns give a value; a text column holding a date string gives nullopt and is not
  // parsed.
  if (c.null || impl_->columns[size_t(i)].kind != Column::Kind::Date) return std::nullopt;
  return c.date;
}

// ---------------------------------------------------------------------------

Connection::Connection(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

Connection Connection::Open(std::string_view driver, const std::vector<Attribute>& attributes) {
  auto impl = std::make_unique<Impl>();
  // Without an environment there is no handle to read diagnostics from, so a fixed message is
  // thrown.
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &impl->env)))
    throw TarivoxError(Utf8ToCp1252("Impossibile inizializzare il gestore ODBC."));
  // The environment must declare ODBC 3 before a connection handle is allocated from it. If
  // anything here throws, impl's destructor frees whatever handles exist so far.
  Check(SQLSetEnvAttr(impl->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0), SQL_HANDLE_ENV,
        impl->env, "SQLSetEnvAttr");
  Check(SQLAllocHandle(SQL_HANDLE_DBC, impl->env, &impl->dbc), SQL_HANDLE_ENV, impl->env, "SQLAllocHandle");

  // The SQLite driver reads a value up to the next ";" and keeps braces as
  // part of it; it gets plain values, and a value that could end itself
  // there is refused rather than let it add attributes.
  bool braces = !SameIgnoringCase(driver, "SQLite3") && !SameIgnoringCase(driver, "SQLite");
  std::vector<std::string> secrets;
  std::string conn = QuoteAttribute("DRIVER", driver);
  for (const Attribute& a : attributes) {
    if (braces) {
      conn += ";" + QuoteAttribute(a.key, a.value);
    } else if (a.value.find_first_of(";{}") == std::string::npos) {
      conn += ";" + a.key + "=" + a.value;
    } else {
      // The partly built string may already hold an earlier secret, so it is wiped before the
      // throw.
      Wipe(conn);
      throw TarivoxError(Utf8ToCp1252("Il valore dell'attributo " + a.key + " contiene \";\" o parentesi graffe, che il driver " +
                                      std::string(driver) + " non accetta."))
          .Proprio(mb::ICONERROR);
    }
    if (a.secret && !a.value.empty()) {
      secrets.push_back(a.value);
      // QuoteAttribute("", v) gives "={v}" with its braces doubled; dropping the first two
      // characters leaves the escaped value plus its closing brace. For example, p}w is recorded
      // as "p}}w}".
      secrets.push_back(QuoteAttribute("", a.value).substr(2));  // as escaped, without "={"
    }
  }
  std::u16string wide = Wide(conn);
  // The narrow copy is wiped at once; the wide copy is wiped right after the call, which is the
  // only thing that needs it.
  Wipe(conn);
  // The completed connection string is not asked for: it would hold the password.
  SQLRETURN rc = SQLDriverConnectW(impl->dbc, nullptr, reinterpret_cast<SQLWCHAR*>(wide.data()), SQLSMALLINT(wide.size()),
                                   nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
  Wipe(wide);
  // On failure, Fail masks the secrets in the diagnostics, and the catch wipes the saved copies
  // before the error propagates.
  if (!SQL_SUCCEEDED(rc)) {
    try {
      Fail(SQL_HANDLE_DBC, impl->dbc, "SQLDriverConnect", secrets);
    } catch (...) {
      for (auto& s : secrets) Wipe(s);
      throw;
    }
  }
  for (auto& s : secrets) Wipe(s);
  impl->connected = true;

  Connection c(std::move(impl));
  SQLWCHAR dbms[128] = {0};
  SQLSMALLINT len = 0;
  // When the DBMS name can't be read, the dialect stays SqlServer; a name containing "SQLite"
  // picks SQLite, and any other name picks SqlServer.
  if (SQL_SUCCEEDED(SQLGetInfoW(c.impl_->dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &len))) {
    // dbms was zero-filled, so the name is terminated even if the driver writes nothing.
    std::string name = Utf16ToCp1252(std::u16string(reinterpret_cast<const char16_t*>(dbms)));
    c.dialect_.kind = name.find("SQLite") != std::string::npos ? DialectKind::SQLite : DialectKind::SqlServer;
  }
  return c;
}

// After Close, Query and Execute throw from Prepare, and Tables throws itself; Dialect still
// answers.
void Connection::Close() { impl_.reset(); }

namespace {

// Parameter buffers live until the statement has run.
struct Bound {
  std::u16string text;
  long long integer = 0;
  double real = 0;
  // ind holds a text's byte length or SQL_NULL_DATA; the numbers bind a null indicator pointer
  // instead and leave it unused.
  SQLLEN ind = 0;
};

// Allocates, prepares, binds and executes in one go, and returns the executed statement handle,
// which the caller then owns; on any failure after allocation, the handle is freed before the
// exception is rethrown.
SQLHSTMT Prepare(SQLHDBC dbc, std::string_view sql, const std::vector<Value>& params, std::vector<Bound>& bound) {
  if (!dbc) throw TarivoxError(Utf8ToCp1252("La connessione al database è chiusa."));
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  Check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
  try {
    std::u16string wsql = Wide(sql);
    Check(SQLPrepareW(stmt, reinterpret_cast<SQLWCHAR*>(wsql.data()), SQLINTEGER(wsql.size())), SQL_HANDLE_STMT, stmt,
          "SQLPrepare");
    // bound is resized once, before any SQLBindParameter, so the addresses handed to the driver
    // never move.
    bound.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) {
      Bound& b = bound[i];
      SQLUSMALLINT n = SQLUSMALLINT(i + 1);
      SQLRETURN rc;
      if (std::holds_alternative<std::monostate>(params[i])) {
        b.ind = SQL_NULL_DATA;
        // NULL is bound as a one-character wide varchar with no buffer; the SQL_NULL_DATA
        // indicator alone marks it.
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, nullptr, 0, &b.ind);
      } else if (auto* v = std::get_if<long long>(&params[i])) {
        b.integer = *v;
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &b.integer, 0, nullptr);
      } else if (auto* d = std::get_if<double>(&params[i])) {
        b.real = *d;
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0, nullptr);
      } else {
        b.text = Wide(std::get<std::string>(params[i]));
        // The length is in bytes, not characters: "abc" gives 6.
        b.ind = SQLLEN(b.text.size() * sizeof(char16_t));
        // The column size is in characters and at least 1, so an empty text still binds; above
        // 4000 characters the long type is used, so 4001 characters bind as SQL_WLONGVARCHAR.
        SQLULEN size = std::max<SQLULEN>(1, b.text.size());
        rc = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, size > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR, size, 0,
                              b.text.data(), b.ind, &b.ind);
      }
      Check(rc, SQL_HANDLE_STMT, stmt, "SQLBindParameter");
    }
    SQLRETURN rc = SQLExecute(stmt);
    // SQL_NO_DATA is normal for an update or delete that matched no rows.
    if (rc != SQL_NO_DATA) Check(rc, SQL_HANDLE_STMT, stmt, "SQLExecute");
  } catch (...) {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    throw;
  }
  return stmt;
}

}  // namespace

Result Connection::Query(std::string_view sql, const std::vector<Value>& params) {
  std::vector<Bound> bound;
  auto r = std::make_unique<Result::Impl>();
  r->stmt = Prepare(impl_ ? impl_->dbc : SQL_NULL_HDBC, sql, params, bound);
  // If Describe throws, no Result exists yet, and r's destructor frees the statement.
  r->Describe();
  return Result(std::move(r));
}

long long Connection::Execute(std::string_view sql, const std::vector<Value>& params) {
  std::vector<Bound> bound;
  SQLHSTMT stmt = Prepare(impl_ ? impl_->dbc : SQL_NULL_HDBC, sql, params, bound);
  SQLLEN rows = -1;
  // The return code is ignored; if the driver writes no count, rows stays -1.
  SQLRowCount(stmt, &rows);
  // The handle is freed here, because no Result is returned to own it.
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return rows;
}

std::vector<std::string> Connection::Tables() {
  if (!impl_) throw TarivoxError(Utf8ToCp1252("La connessione al database è chiusa."));
  auto r = std::make_unique<Result::Impl>();
  Check(SQLAllocHandle(SQL_HANDLE_STMT, impl_->dbc, &r->stmt), SQL_HANDLE_DBC, impl_->dbc, "SQLAllocHandle");
  std::u16string type = u"TABLE";
  // Catalog, schema and table name are null with length 0, so every table matches; only the TABLE
  // type is asked for, which leaves views out.
  Check(SQLTablesW(r->stmt, nullptr, 0, nullptr, 0, nullptr, 0, reinterpret_cast<SQLWCHAR*>(type.data()), SQL_NTS),
        SQL_HANDLE_STMT, r->stmt, "SQLTables");
  r->Describe();
  Result res(std::move(r));
  std::vector<std::string> names;
  while (res.Next()) names.push_back(res.Text("TABLE_NAME"));
  return names;
}

// ---------------------------------------------------------------------------

std::vector<std::string> FreeTdsConfFiles() {
  // A non-empty FREETDSCONF replaces the whole list; otherwise the home file comes first, and it
  // is skipped when HOME is unset or empty.
  if (const char* env = std::getenv("FREETDSCONF"); env && *env) return {env};
  std::vector<std::string> files;
  if (const char* home = std::getenv("HOME"); home && *home) files.push_back(std::string(home) + "/.freetds.conf");
  files.push_back("/etc/freetds/freetds.conf");
  files.push_back("/etc/freetds.conf");
  return files;
}

std::vector<std::string> ListSqlServers(const std::vector<std::string>& configured,
                                        const std::vector<std::string>& freetdsConfFiles) {
  std::vector<std::string> out;
  // Trims spaces and tabs, drops empty names, and keeps only the first of any names equal ignoring
  // ASCII case, so configured names win: " srv1 " then "SRV1" yield the single entry "srv1".
  auto add = [&](std::string name) {
    size_t b = name.find_first_not_of(" \t");
    if (b == std::string::npos) return;
    name = name.substr(b, name.find_last_not_of(" \t") - b + 1);
    for (const auto& o : out)
      if (SameIgnoringCase(o, name)) return;
    out.push_back(std::move(name));
  };
  for (const auto& c : configured) add(c);
  // Every section of freetds.conf but [global] names a server.
  for (const auto& path : freetdsConfFiles) {
    // A file that cannot be opened yields no lines and is passed over.
    std::ifstream f(path);
    std::string line;
    while (std::getline(f, line)) {
      size_t b = line.find_first_not_of(" \t");
      // Only lines whose first non-blank character is "[" and that contain a "]" count, and the
      // text after "]" is ignored; "[ myserver ]" adds "myserver" once add has trimmed it.
      if (b == std::string::npos || line[b] != '[') continue;
      size_t e = line.find(']', b);
      if (e == std::string::npos) continue;
      std::string name = Utf8ToCp1252(line.substr(b + 1, e - b - 1));
      if (!SameIgnoringCase(name, "global")) add(name);
    }
  }
  return out;
}

std::vector<std::string> ListSqlServers() {
  std::vector<std::string> configured;
  // A missing key or value leaves the configured list empty.
  if (auto v = SettingsStore::Get(SettingsStore::Scope::User).ReadString("\\SOFTWARE\\Kavro\\Tarivox\\ServerSQL", "Elenco")) {
    std::string cur;
    // The appended ";" flushes the last name: "a;;b" yields "a", "" and "b", and add then drops
    // the empty one.
    for (char c : *v + ";") {
      if (c == ';') configured.push_back(cur), cur.clear();
      else cur += c;
    }
  }
  return ListSqlServers(configured, FreeTdsConfFiles());
}

}  // namespace tarivox::odbc
