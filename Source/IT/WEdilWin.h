// Reader of the price lists kept in the Access database of the EdilWin
// program: finished items (VoceFinita) whose full code tells their level by
// its length, a table of units (UdM) and a table of prices (PrezzoVoceFin).
#pragma once

#include <memory>
#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

// The form offers no choices beyond the source and the output.
struct OpzioniEdilWin {};

// Reads the price list of an opened database into the exporter, which must
// be open. Throws OperazioneAnnullata on the user's cancel and TarivoxError
// when a table or a column the reader needs is missing.
void LeggiPrezzarioEdilWin(const OpzioniEdilWin& opzioni, TableSource& db, TExportLivelli& exp,
                           ContestoConversione& ctx);

// The same on the database file named by `sorgente`.
void LeggiPrezzarioEdilWin(const OpzioniEdilWin& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx);

}  // namespace tarivox
