// Reader and run of Il Sole 24 Ore's analyses-and-prices database: three
// dBASE tables (the components, the finished works and the composition of
// the works) written as one QXE text file, the components as price-list
// items, the works as items followed by their cost-analysis rows.
#pragma once

#include <string>
#include <vector>

#include "Shared/core/conversione.h"
#include "Shared/core/registro.h"

namespace tarivox {

class TExportQXE;

// The form's source: the three tables joined by ";", in the order the form
// asks for them.
struct TabelleSole24 {
  std::string componenti, opere, composizione;
};
// Throws TarivoxError when the source does not name three tables.
TabelleSole24 DividiSorgenteSole24(const std::string& sorgente);

// "7" gives "007", "1234" gives "234".
std::string Codice3(const std::string& s);

// Reads the three tables into the QXE exporter, which must be open, and
// writes the general data. `note` gets one line per analysis row whose
// element is in neither table. Throws OperazioneAnnullata on a cancel and
// TarivoxError when a table cannot be read.
void LeggiPrezzarioSole24(const TabelleSole24& tabelle, TExportQXE& exp, ContestoConversione& ctx,
                          std::vector<std::string>& note);

// The whole run, as the form and the driver start it: the QXE file is
// written to the destination's folder and name with ".qxe"; nothing is left
// there after an error or a cancel. The notes of a run that succeeds are
// its warnings.
EsitoConversione EseguiSole24(const RichiestaLettura& r, const DestinazioneDocumento& d, ContestoConversione& ctx);

// The success text: the name of the file written (upper-cased, ".qxe" after
// it); the run's notes go ahead of it as its warnings.
std::string TestoConversioneRiuscitaSole24(bool avviatoDaCalcora, const std::string& nomeFileRisultato,
                                           const RisultatoConversione& risultato);

}  // namespace tarivox
