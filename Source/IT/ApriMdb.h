// The opening of an Access database that every Access price list of the
// Italian edition shares: the file must be an Access database that no other
// program holds.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace tarivox {

class ContestoConversione;

class Table;
class TableSource;

// The exclusive test of a database before anything is read from it. One
// that another program holds (its lock file beside it, or a lock on it) is
// refused with "Operazione impossibile.", "Documento già in uso." and the
// file's name followed by " [CtrlTblOpened].", one to a line, under
// "ATTENZIONE!!!" with the error icon. Any other reason why the file cannot
// be opened is thrown as the file layer gave it.
void CtrlTblOpened(const std::string& sorgente);

// Opens the database for reading. A file held by another program is refused
// as CtrlTblOpened refuses it; one that is not an Access database or cannot
// be read gives the family's message "Errore durante l'apertura
// del file MDB", a line break and the reason, under "ATTENZIONE!!!" and
// shown as it stands.
std::unique_ptr<TableSource> ApriDatabaseMdb(const std::string& sorgente);

// A price of the current row: a number column by its value; a text the
// Italian way (PrezzoItaliano: "1.234,50" is 1234.5, "12.500" is 12500,
// "12,50" and "12.50" are 12.5); 0 for a Null or blank field. Any other text,
// and a value that is not finite, is price 0 with a run warning that quotes
// it, names the item `voce` and stands on the table, row and field.
double PrezzoCampo(const Table& tabella, std::string_view colonna, std::string_view voce, ContestoConversione& ctx);

}  // namespace tarivox
