// Database access through ODBC (unixODBC): real SQL servers through the
// FreeTDS driver, tests through the SQLite driver, the same code for both.
// Connections are made by driver name with brace-quoted attributes, never
// through a data source the user must write; statements take their outside
// values as bound parameters; texts come and go as Windows-1252 bytes.
// Every failure is a TarivoxError whose message is the driver's diagnostic;
// a password never reaches a message, a log or a file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarivox::odbc {

// One connection attribute. A secret value (the password) is used for the
// connection only: it is never kept, and never shown in an error.
struct Attribute {
  std::string key;
  std::string value;  // Windows-1252
  bool secret = false;
};

// "KEY={value}" with every "}" of the value doubled, so that ";", "=" and
// braces inside a value cannot end it or add attributes.
std::string QuoteAttribute(std::string_view key, std::string_view value);

// The SQL dialects the program's statements are written for; the few
// differences between them live here and nowhere else.
enum class DialectKind { SqlServer, SQLite };

struct SqlDialect {
  DialectKind kind = DialectKind::SqlServer;

  // "Select Top n <columns> <rest>" on SQL Server, "Select <columns> <rest> Limit n" on SQLite.
  std::string SelectTop(int n, std::string_view columns, std::string_view rest) const;
  // The read-without-locks table hint: " WITH (NOLOCK)" on SQL Server, nothing on SQLite.
  std::string NoLock() const;
  // A quoted identifier: [name] or "name", the closing quote doubled inside.
  std::string QuoteName(std::string_view name) const;
};

// A parameter value; std::monostate is NULL. Texts are Windows-1252.
using Value = std::variant<std::monostate, long long, double, std::string>;

struct DateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class Connection;

// The rows of a query, read forward. Columns are found by name ignoring
// case; a missing column is an error.
class Result {
 public:
  Result(Result&&) noexcept;
  Result& operator=(Result&&) noexcept;
  ~Result();

  // Moves to the next row; false after the last one.
  bool Next();

  int ColumnCount() const;
  const std::string& ColumnName(int index) const;  // from 0
  bool HasColumn(std::string_view name) const;
  int ColumnIndex(std::string_view name) const;

  bool IsNull(std::string_view name) const;
  // False when the column's text held characters Windows-1252 lacks: Text
  // gives them as "?".
  bool TextIsWhole(std::string_view name) const;
  // Text of the value: texts as stored; integers in decimal; reals with "."
  // and up to 15 significant digits; exact decimals without trailing zeros;
  // dates as "DD/MM/YYYY" (with " hh:mm:ss" when there is a time); "" for NULL.
  std::string Text(std::string_view name) const;
  // Integers and reals convert between each other; a text must hold a
  // number. NULL gives 0.
  long long Integer(std::string_view name) const;
  double Real(std::string_view name) const;
  // NULL and non-date columns give no value.
  std::optional<DateTime> Date(std::string_view name) const;

 private:
  friend class Connection;
  struct Impl;
  explicit Result(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

class Connection {
 public:
  // Connects to "DRIVER={driver};KEY={value};..." without prompting.
  static Connection Open(std::string_view driver, const std::vector<Attribute>& attributes);

  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  // Runs a statement that returns rows; "?" marks each parameter.
  Result Query(std::string_view sql, const std::vector<Value>& params = {});
  // Runs a statement without rows; returns the rows it changed (-1 when unknown).
  long long Execute(std::string_view sql, const std::vector<Value>& params = {});
  // The user tables of the database.
  std::vector<std::string> Tables();

  const SqlDialect& Dialect() const { return dialect_; }
  void Close();

 private:
  struct Impl;
  explicit Connection(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  SqlDialect dialect_;
};

// The SQL servers to offer: the names configured by the user, then the
// servers named in FreeTDS's configuration files, each name once (case
// ignored), in that order. There is no network browsing of servers on this
// platform: a server the user reaches by host name can always be typed in.
std::vector<std::string> ListSqlServers(const std::vector<std::string>& configured,
                                        const std::vector<std::string>& freetdsConfFiles);
// The same with the list kept in the user's settings (key
// "\SOFTWARE\Kavro\Tarivox\ServerSQL", value "Elenco", names separated by
// ";") and FreeTDS's usual configuration files.
std::vector<std::string> ListSqlServers();
// $FREETDSCONF when set, else ~/.freetds.conf and the system's freetds.conf.
std::vector<std::string> FreeTdsConfFiles();

}  // namespace tarivox::odbc
