// The row classifier shared by the Ferrara chamber of commerce's workbooks
// (2008, 2009, 2011 and 2013 editions). Every edition prints the list the
// same way (code, description, unit, price; headings, parent items whose
// text heads the items below them, sub-parents ending with a colon) but
// each one mends its own misprinted rows and reads its cells a little
// differently: those differences are the data of `EdizioneFerrara`, the
// rules themselves are written once.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
namespace xls {
class Workbook;
class Worksheet;
}

struct EdizioneFerrara {
  // Where the list sits on the sheet.
  int colonnaCodice = 1;  // description, unit and price follow it
  int primaRiga = 3;

  // Where the list ends.
  enum class Fine {
    UltimaRigaUsata,         // the sheet's last used row
    DieciDescrizioniVuote,   // the row before the first ten blank description cells
    DieciCodiciVuoti,        // the row before the first ten blank code cells
  };
  Fine fine = Fine::UltimaRigaUsata;

  // Headings are told by a plain bold code cell; otherwise every row
  // counts as bold (the older editions' font test never told them apart).
  bool grassettoDalFont = true;
  // Every cell text has its surrounding blanks removed when read.
  bool celleTrimmate = false;

  // Misprinted rows, by their trimmed code.
  std::vector<std::string_view> unitaTrattino;        // unit "-"
  std::vector<std::string_view> senzaUnitaEPrezzo;    // unit "-", price "0"
  std::vector<std::string_view> unitaEPrezzoVuoti;    // unit and price emptied
  std::vector<std::string_view> unitaVuota;           // unit emptied
  std::vector<std::string_view> conDuePunti;          // ":" appended to the description
  std::vector<std::pair<std::string_view, std::string_view>> codiciCorretti;  // code rewritten

  // The banner heading that is skipped: the 2013 and 2011 lists print it
  // bold without a unit, the older ones begin its text with "-".
  bool bannerConTrattino = false;
  // A sub-chapter code equal to the last one is not added again.
  bool subCapitoloUnico = true;

  // Parent items whose text goes on in the next row (or in the next two).
  struct PadreConSeguito {
    std::string_view codice;
    int righe;
  };
  std::vector<PadreConSeguito> padriConSeguito;

  // Parent items whatever their texts say, and the one whose layout the
  // parent tests do not recognise otherwise.
  std::vector<std::string_view> padriFissi;
  std::string_view padreSpeciale = "B.04.02.02.02";
  // The look-ahead row is read without blanks (the 2011 and 2013 lists
  // break words across cells) or as it stands.
  bool seguenteSenzaSpazi = true;
  // The 2011 list's look-ahead row only loses the blanks around each text,
  // as every cell of that list does: its words keep the blanks between them.
  bool seguenteTrimmato = false;
  // A parent whose next row's text ends with a colon (2013 only).
  bool padreDaSeguenteConDuePunti = true;
  // A parent's text takes the text row right below it (2013 only).
  bool testoPadreContinua = true;

  // Items whose description goes on in the next row, or the next two.
  std::vector<std::string_view> descrizioneSegue;
  std::vector<std::string_view> descrizioneSegueDue;
  // The percentage note: its opening words and the unit left behind.
  std::string_view notaPercentuale = "( Percentuale del ";
  std::string_view unitaPercentuale = "0";
  // Non-breaking blanks also leave the code (2013 only).
  bool tariffaSenzaSpaziDuri = true;
  // An item's text holds its sub-parent's text too (2013 only).
  bool testoSottoPadre = true;
};

// Reads the list of one sheet into the exporter, which must be open, and
// closes the read with the list's title. Throws OperazioneAnnullata on the
// user's cancel and TarivoxError when a price is not a number.
void LeggiFoglioFerrara(const EdizioneFerrara& edizione, const xls::Worksheet& foglio, const std::string& file,
                        TExportLivelli& exp, ContestoConversione& ctx);

// The workbook of `file`, and its sheet `indice` (0: the active sheet). An
// error of the .xls reader is shown in the program's words with the file's
// name, "Impossibile leggere il file ...: ...", not as the reader's own text.
xls::Workbook ApriLibroFerrara(const std::string& file);
const xls::Worksheet& FoglioFerrara(const xls::Workbook& libro, int indice, const std::string& file);

}  // namespace tarivox
