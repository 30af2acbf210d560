// Reader and run of the City of Turin's price lists: a fixed-layout text file
// typed in the DOS code page, whose records are a code line, a block of text
// lines and a line holding the edition's date. The run writes two QXE text
// files: the works, and the materials (codes beginning with "P") in a second
// file named with "-Mat".
#pragma once

#include <string>
#include <vector>

#include "Shared/core/conversione.h"
#include "Shared/core/registro.h"

namespace tarivox {

class TExportSuper;

struct OpzioniTorino {
  // The form's "Materiali" box: the materials go to their own file. When it
  // is cleared, the materials records are passed over.
  bool Materiali = true;
};

// The edition named by the source file's name (lower-cased, it holds
// "prezzi.to", "prezzi.txt" or "lpae030.txt", tested in that order): 1, 2
// or 3; 0 when it names none.
int EdizioneTorino(const std::string& sorgente);
// The line that closes each block of the edition ("01.01.1991", ...).
std::string DataEdizioneTorino(int edizione);

// The parts of one block of text lines.
struct BloccoTorino {
  std::string titolo, descrizione, unita, prezzo;
};
BloccoTorino ComponiBloccoTorino(const std::vector<std::string>& righe);
// Two blanks become one and ".." becomes ".", each until none is left.
std::string PulisciBloccoTorino(std::string s);

// Reads the source: each group item and its sub-items go to the works or
// the materials exporter, which must be open; a null exporter is a file the
// user chose not to write (its records are read and left out). Throws
// OperazioneAnnullata on a cancel and TarivoxError when the file name names
// no edition, when the file cannot be read, and when it is not of the
// edition's shape (a record the file ends inside, a price that is no whole
// number).
void LeggiPrezzarioTorino(const OpzioniTorino& o, const std::string& sorgente, TExportSuper* opere,
                          TExportSuper* materiali, ContestoConversione& ctx);

// The whole run, as the form and the driver start it: the works file
// `<cartella><nome>.qxe` and, when the materials are asked for (editions 1
// and 2), `<cartella><nome>-Mat.qxe`. Both are put in place together at the
// end, or neither: an error or a cancel leaves the files already there as
// they were.
EsitoConversione EseguiTorino(const RichiestaLettura& r, const DestinazioneDocumento& d, ContestoConversione& ctx);

// The success text of a run: the files it wrote, the materials file first,
// upper-cased and one a line.
std::string TestoConversioneRiuscitaTorino(bool avviatoDaCalcora, const std::string& nomeFileRisultato,
                                           const RisultatoConversione& risultato);

}  // namespace tarivox
