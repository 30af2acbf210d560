/*
 * Sets up the Volare tests on disk: a work folder per process and test, a SQLite database filled
 * by running a SQL script statement by statement over ODBC, a whole-file reader, and the
 * connection string that points the importer at that database. CreaDatabase loads its script
 * through LeggiTutto.
 */
#include "volare_support.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "Platform/odbc/odbc.h"

namespace tarivox::test::volare {

namespace fs = std::filesystem;

std::string CartellaLavoro(const std::string& nome) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders.
  fs::path p = fs::path(TARIVOX_PTB_WORK) / (std::to_string(::getpid()) + "-" + nome);
  // A folder left by an earlier run with the same id and name is cleared first.
  fs::remove_all(p);
  fs::create_directories(p);
  // The trailing "/" lets callers append a file name directly, as in cartella + "volare.db".
  return p.string() + "/";
}

std::string LeggiTutto(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  // A file that cannot be opened gives an empty string rather than an error.
  s << f.rdbuf();
  return s.str();
}

std::string CreaDatabase(const std::string& cartella, const std::string& script) {
  const std::string db = cartella + "volare.db";
  // Removing the old file makes the script run against an empty database.
  fs::remove(db);
  odbc::Connection c = odbc::Connection::Open("SQLite3", {{"Database", db}});
  std::istringstream in(LeggiTutto(script));
  std::string riga, stmt;
  while (std::getline(in, riga)) {
    // Only lines that start with "--" count as comments; blank lines are dropped too.
    if (riga.rfind("--", 0) == 0 || riga.empty()) continue;
    stmt += riga + "\n";
    // A statement may span several lines and ends on a line whose last character is ';'. Text
    // after the last such line is never executed.
    if (riga.back() == ';') {
      c.Execute(stmt);
      stmt.clear();
    }
  }
  return db;
}

std::string StringaSQLite(const std::string& database) { return "DRIVER=SQLite3;Database=" + database; }

}  // namespace tarivox::test::volare
