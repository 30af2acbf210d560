/*
 * Reads the EdilWin list from an Access database. ApriDatabase opens the source through
 * ApriDatabaseMdb, and LeggiPrezzario passes the opened database, with default EdilWin options, to
 * LeggiPrezzarioEdilWin.
 */
#include "IT/forms/WEdilWin.h"

#include "IT/ApriMdb.h"
#include "IT/WEdilWin.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinEdilWin::TWinEdilWin(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

std::unique_ptr<TableSource> TWinEdilWin::ApriDatabase(const std::string& sorgente) {
  return ApriDatabaseMdb(sorgente);
}

void TWinEdilWin::LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx) {
  // The database is owned by db and released when the method returns, after reading ends or
  // throws.
  std::unique_ptr<TableSource> db = ApriDatabase(Sorgente());
  LeggiPrezzarioEdilWin(OpzioniEdilWin{}, *db, exp, ctx);
}

TARIVOX_FORM_CONVERTITORE(TWinEdilWin)

}  // namespace tarivox
