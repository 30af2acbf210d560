// Reader of the TAB-separated text editions of the building price list of the
// Pavia chamber of commerce, in the layouts of the first and of the second
// half of 2006 (the latter also serves the 2012 edition).
#pragma once

#include <string>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

struct OpzioniPavia99 {
  // The layout of the first half of 2006; otherwise that of the second half.
  bool primoSemestre = false;
};

// The texts of the list's rules, exposed for their tests.
std::string TitoloMaiuscoloPavia99(const std::string& s);
std::string SeparaCifrePavia99(const std::string& s);
int TipoSegnoPavia99(const std::string& s);
std::string NormalizzaCodicePavia99(const std::string& codice, bool primoSemestre);

// Reads the whole file into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when the file
// cannot be read or a price is not a number.
void LeggiPrezzarioPavia99(const OpzioniPavia99& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaPavia99(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
