// Test support of the Volare importer: the small budget database made from
// data/volare.sql, in a folder of the build tree emptied for each test.
#pragma once

#include <string>
#include <vector>

namespace tarivox::test::volare {

// A fresh, empty folder under the build tree, ending with "/".
std::string CartellaLavoro(const std::string& nome);
// The database made in `cartella` from the script; returns its path.
std::string CreaDatabase(const std::string& cartella, const std::string& script);
// The ODBC connection string of a SQLite database.
std::string StringaSQLite(const std::string& database);
std::string LeggiTutto(const std::string& path);

}  // namespace tarivox::test::volare
