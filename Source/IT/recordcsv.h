// Records of the semicolon files of the Brescia price lists: fields
// separated by a character, a field between double quotes may hold the
// separator and line breaks.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tarivox {

class TextFileReader;

// Reads the next record into `campi` (the quotes of a quoted field taken
// away, a doubled quote inside it read as one; a quote that neither opens a
// field nor stands before the separator or the line's end is text, as the
// inch mark of 'tubo 1/2" zincato') and returns true; at the end
// of the file returns false with `campi` empty. A line break inside quotes
// becomes one blank, so a description broken over lines is one field. The
// last field of a line is always kept, empty or not; an unclosed quote ends
// with the file. `riga` counts the lines read: it is advanced past the
// record's lines.
bool LeggiRecordCsv(TextFileReader& file, char separatore, std::vector<std::string>& campi, long& riga);

// The next record of a list whose records have at least `attesi` fields:
// blank lines are passed over, a shorter record is an error naming its line
// of `sorgente`. False at the end of the file. `riga` as for LeggiRecordCsv;
// `primaRiga` is the line the record begins on.
bool LeggiRecordLista(TextFileReader& file, std::vector<std::string>& campi, long& riga, long& primaRiga,
                      size_t attesi, const std::string& sorgente);

// The fields from `da` to `a` (excluded), each trimmed, joined by one
// blank, the empty ones left out: a record as a warning names it.
std::string UnisciCampi(const std::vector<std::string>& campi, size_t da = 0, size_t a = static_cast<size_t>(-1));

// Each piece of a dotted code right-aligned to two characters with "0" (a
// longer piece stays whole, so that codes that differ stay different):
// "A.1.12" gives "0A.01.12", "3.9.107" gives "03.09.107".
std::string CodiceADueCaratteri(const std::string& codice);

}  // namespace tarivox
