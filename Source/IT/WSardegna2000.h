// Reader of the public-works price list of the Sardinia region (second
// update): a folder of text files whose fields are separated by "§".
// Section A files hold the elementary costs, section B (semi-finished works)
// and D (finished works) files the cost analyses, whose rows refer to the
// items written before them by code.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source folder and the output.
struct OpzioniSardegna2000 {};

// The files of the folder that the list is made of: "*.txt" (letters in any
// case), in name order ignoring case.
std::vector<std::string> FileSardegna2000(const std::string& cartella);

// The message of a folder that holds none of them.
extern const char* const kMsgFileMancantiSardegna2000;

// Reads every file of the folder into the exporter, which must be open.
// Throws OperazioneAnnullata on the user's cancel and TarivoxError when a
// file cannot be read or a component's values are incomplete. A record or
// an analysis that cannot be written is shown and left out, and the
// reading goes on.
void LeggiPrezzarioSardegna2000(const OpzioniSardegna2000& opzioni, const std::string& cartella,
                                TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
