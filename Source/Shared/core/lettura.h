// What every reader does alike: Windows-1252 letter case, the closing of a
// run, and the check that a table has the fields the reader needs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tarivox {

class ContestoConversione;
class Table;
class TExportLivelli;

// Upper and lower case of Windows-1252 text: ASCII letters and the accented
// letters of the code page (à ↔ À, ñ ↔ Ñ, œ ↔ Œ, š ↔ Š, ž ↔ Ž, ÿ ↔ Ÿ); every
// other byte is kept. "ß" has no capital of one byte and stays.
std::string MaiuscoloCp1252(std::string_view s);
std::string MinuscoloCp1252(std::string_view s);
char MaiuscolaCp1252(char c);
char MinuscolaCp1252(char c);

// The end of a read source: the title in the general data, the general
// analysis data's "SpeseUtili" at "-1", the general data written and the
// progress at its maximum.
void ChiudiLettura(TExportLivelli& exp, ContestoConversione& ctx, const std::string& titolo);

// Throws TarivoxError naming every field of `campi` that the table lacks
// (names compared ignoring case), with the table and its file as the place.
// `spiegazione`, when given, follows the list (what the table is not).
void RichiediCampi(const Table& tabella, std::initializer_list<std::string_view> campi,
                   const std::string& spiegazione = {});

// The source folder of a reader of several files: an error naming it when it
// does not exist.
void RichiediCartella(const std::string& cartella);

}  // namespace tarivox
