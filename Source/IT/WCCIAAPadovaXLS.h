// Reader of the price list of the Padova chamber of commerce: a folder of
// Excel workbooks whose rows each carry the whole path of their item
// (super-chapter, chapter and sub-chapter codes and texts) in fixed columns.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source folder and the output.
struct OpzioniCCIAAPadovaXLS {};

// The item code in its fixed layout: blanks removed, parts 2 to 5 (from 0)
// right-aligned with "0" to 3, 3, 4 and 3 characters, later parts dropped.
std::string NormalizzaCodicePadova(const std::string& codice);

// The workbooks (".xls", case ignored) of the folder, in name order. Throws
// TarivoxError when the folder cannot be listed or holds none.
std::vector<std::string> WorkbookPadova(const std::string& cartella);

// Reads every workbook of the folder into the exporter, which must be open.
// Throws OperazioneAnnullata on the user's cancel and TarivoxError when a
// workbook cannot be read or a price is missing or not a number.
void LeggiPrezzarioCCIAAPadovaXLS(const OpzioniCCIAAPadovaXLS& opzioni, const std::string& cartella,
                                  TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
