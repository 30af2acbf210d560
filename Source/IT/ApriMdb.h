// The opening of an Access database that every Access price list of the
// Italian edition shares: the file must be an Access database that no other
// program holds.
#pragma once

#include <memory>
#include <string>

namespace tarivox {

class TableSource;

// Opens the database for reading. A file held by another program, one that
// is not an Access database or one that cannot be read gives the family's
// message "Errore imprevisto durante l'apertura del file MDB", a line break
// and the reason, under "ATTENZIONE!!!" and shown as it stands.
std::unique_ptr<TableSource> ApriDatabaseMdb(const std::string& sorgente);

}  // namespace tarivox
