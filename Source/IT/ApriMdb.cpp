#include "IT/ApriMdb.h"

#include <cmath>

#include <fstream>
#include <optional>

#include "IT/numeroitaliano.h"
#include "Shared/core/conversione.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"

#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// Another program holds the database: its lock file is beside it, or it
// holds a lock on the file. A file that is missing or cannot be read at all
// is not in use for that (a lock file left beside a missing database says
// nothing); the file layer names its own reason.
bool InUso(const std::string& sorgente) {
  if (!EsisteFile(sorgente)) return false;
  if (!FileDiBloccoAccess(sorgente).empty()) return true;
  if (!std::ifstream(sorgente, std::ios::binary)) return false;
  return FileBloccato(sorgente);
}

TarivoxError DocumentoInUso(const std::string& sorgente) {
  return TarivoxError("Operazione impossibile.\r\nDocumento gi\xE0 in uso.\r\n" + sorgente + " [CtrlTblOpened].",
                      Didascalia::Attenzione)
      .Proprio(mb::ICONERROR);
}

}  // namespace

void CtrlTblOpened(const std::string& sorgente) {
  try {
    CheckAccessExclusive(sorgente);
  } catch (const TarivoxError&) {
    if (InUso(sorgente)) throw DocumentoInUso(sorgente);
    throw;
  }
}

std::unique_ptr<TableSource> ApriDatabaseMdb(const std::string& sorgente) {
  try {
    // A database that another program holds is refused before anything is read.
    CheckAccessExclusive(sorgente);
    return OpenAccessDatabase(sorgente);
  } catch (const TarivoxError& e) {
    if (InUso(sorgente)) throw DocumentoInUso(sorgente);
    throw TarivoxError("Errore durante l'apertura del file MDB\r\n" + e.Messaggio(), Didascalia::Attenzione,
                       e.Dove())
        .Proprio(0);
  }
}

double PrezzoCampo(const Table& tabella, std::string_view colonna, std::string_view voce, ContestoConversione& ctx) {
  const Luogo dove{tabella.File(), tabella.Name(), tabella.RecNo(), std::string(colonna)};
  const Value v = tabella.Field(colonna);
  switch (v.kind()) {
    case Value::Kind::Integer:
    case Value::Kind::Real: {
      double d = 0;
      if (v.TryReal(d) && std::isfinite(d)) return d;
      AvvisaPrezzoNonNumero(ctx, v.AsText(), voce, dove);
      return 0;
    }
    case Value::Kind::Null:
      return 0;
    default:
      break;
  }
  return PrezzoItaliano(tabella.AsText(colonna), voce, dove, ctx);
}

}  // namespace tarivox
