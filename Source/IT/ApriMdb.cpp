#include "IT/ApriMdb.h"

#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/routines.h"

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

double PrezzoCampo(const Table& tabella, std::string_view colonna) {
  Value v = tabella.Field(colonna);
  switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Real:
      return tabella.AsReal(colonna);
    case Value::Kind::Null:
      return 0;
    default:
      break;
  }
  std::string t = TrimTesto(tabella.AsText(colonna));
  if (t.find(',') != std::string::npos) {
    SostituisciTutto(".", "", t);
    SostituisciTutto(",", ".", t);
  }
  return static_cast<double>(StrToFloatZero(t));
}

}  // namespace tarivox
