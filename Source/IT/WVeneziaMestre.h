// Reader of the 2008 price lists of Venice and Mestre: a folder of
// TAB-separated text files of eight columns, each item with the Venice
// price and the Mestre one. Levels are told by the shape of a row; article
// headings give their code and text to the sub-items below them.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source folder and the output.
struct OpzioniVeneziaMestre {};

// The files of the folder: "*.txt" (letters in any case), in name order
// ignoring case.
std::vector<std::string> FileVeneziaMestre(const std::string& cartella);

// The message of a folder that holds none of them (caption "ATTENZIONE!!!").
extern const char* const kMsgNessunFileVeneziaMestre;

// "F6.7.12" -> "F6.07.012": blanks removed, the first two parts in two
// characters, the next three in three, padded with "0"; further parts are
// dropped.
std::string CodiceNormalizzatoVeneziaMestre(const std::string& codice);

// Reads every file of the folder into the exporter, which must be open.
// Throws OperazioneAnnullata on the user's cancel and TarivoxError when a
// file cannot be read or a price is no number.
void LeggiPrezzarioVeneziaMestre(const OpzioniVeneziaMestre& opzioni, const std::string& cartella,
                                 TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
