// Reader of the earlier Venice and Mestre price list: one dBASE table whose
// records are chapters, sub-chapters, groups, items and sub-items by a kind
// word, with the Venice and the Mestre price of each item.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The form offers no choices beyond the source and the output.
struct OpzioniVenezia {};

// The fields the table must have, names compared exactly.
extern const char* const kCampiVenezia[6];

// The source's own substitution pairs (DOS characters of the list), applied
// before the generic ones to every description the exporter writes.
std::vector<std::pair<std::string, std::string>> TabSostituzioniVenezia();

// Reads the .dbf table `sorgente` into the exporter, which must be open.
// Throws TarivoxError when the table cannot be read or lacks one of the
// fields, OperazioneAnnullata when the user stops the run.
void LeggiPrezzarioVenezia(const OpzioniVenezia& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx);

// "Ho creato il file <NAME> che dovrà essere aperto ...": the written
// document's folder and name (without extension) in capitals.
std::string TestoConversioneRiuscitaVenezia(const std::string& nomeFileRisultato);

}  // namespace tarivox
