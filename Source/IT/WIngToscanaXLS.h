// Reader of the price bulletin of the Tuscan engineers delivered as an Excel
// workbook: row 1 names the provinces whose prices fill columns 4 to 14, and
// the dotted code of each row tells levels, group headings and items apart.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniIngToscanaXLS {
  // The chosen provinces, one to five names of the header row (case
  // ignored), in the order of prices 1 to 5.
  std::vector<std::string> province;
};

// The provinces of the header row of the workbook's active sheet: the texts
// of columns 4 to 14 of row 1 up to the first blank one, with their column.
std::vector<std::pair<std::string, int>> ProvinceIngToscanaXLS(const std::string& sorgente);

// The text of the form that asks for at least one province.
extern const char* const kNessunaProvinciaIngToscana;

// Reads the workbook's active sheet into the exporter, which must be open.
// Throws OperazioneAnnullata on the user's cancel and TarivoxError when the
// workbook cannot be read, the provinces are not one to five of its header
// or a chosen price is not a number.
void LeggiPrezzarioIngToscanaXLS(const OpzioniIngToscanaXLS& opzioni, const std::string& sorgente,
                                 TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaIngToscanaXLS(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
