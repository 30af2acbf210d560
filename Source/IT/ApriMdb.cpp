#include "IT/ApriMdb.h"

#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"

namespace tarivox {

std::unique_ptr<TableSource> ApriDatabaseMdb(const std::string& sorgente) {
  try {
    // A database that another program holds is refused before anything is read.
    CheckAccessExclusive(sorgente);
    return OpenAccessDatabase(sorgente);
  } catch (const TarivoxError& e) {
    throw TarivoxError("Errore imprevisto durante l'apertura del file MDB\r\n" + e.Messaggio(), Didascalia::Attenzione,
                       e.Dove())
        .Proprio(0);
  }
}

}  // namespace tarivox
