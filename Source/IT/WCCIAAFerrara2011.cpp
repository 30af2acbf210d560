#include "IT/WCCIAAFerrara2011.h"

#include "IT/classificatoreferrara.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/registro.h"

namespace tarivox {

namespace {

// The 2011 list: the 2013 rules with its own misprinted rows. Its font
// information never told headings apart, so every row counts as bold; its
// cells are read trimmed.
EdizioneFerrara Edizione2011() {
  EdizioneFerrara e;
  // The workbook carries formatted rows far below the list.
  e.fine = EdizioneFerrara::Fine::DieciDescrizioniVuote;
  e.grassettoDalFont = false;
  e.celleTrimmate = true;
  e.senzaUnitaEPrezzo = {"B.06.03.05.01", "D.09.04.01.01"};
  // Parent items whose description lacks the closing colon.
  e.conDuePunti = {
      "A.01.02.04.07.01", "B.09.02.01.11",    "B.04.01.01.04.04", "B.10.01.01",       "B.10.01.02",
      "B.10.01.03",       "B.10.01.04",       "B.10.01.05",       "C.01.02.01.03",    "C.01.02.01.07",
      "C.03.01.01",       "D.01.04.08",       "D.08.02.10",       "D.01.03.03.02",    "D.09.03.01.02",
      "D.09.03.05.01",    "D.09.03.05.02",    "D.09.03.05.03",    "D.09.03.05.04",    "D.09.03.05.05",
      "D.09.03.05.06",    "D.09.03.05.07",    "D.09.03.05.08",    "D.09.03.05.09",    "D.09.03.05.10",
      "D.09.03.05.11",    "D.09.03.05.12",    "D.09.03.05.13",    "D.09.03.05.14",    "D.09.03.05.15",
      "D.09.03.05.16",    "D.09.03.05.17",    "D.09.03.06.01",    "D.09.03.06.02",    "D.09.03.06.02.01",
      "D.09.03.06.02.02", "D.09.03.06.02.03", "D.09.03.06.02.04", "D.09.03.06.02.05", "D.09.03.06.02.07",
      "D.09.03.06.02.08", "D.09.03.06.02.09", "D.09.03.06.03",    "D.10.02.04.02",    "D.10.02.10.05",
      "E.02.01.03",       "D.10.02.06.01",    "E.02.10.01",
  };
  // Rows that carry a unit they must not have.
  e.unitaVuota = {"A.01.04.10.01.02", "D.04.02.10", "D.09.04.01.10"};
  e.padriFissi = {"C.01.02.01.13", "A.01.04.10.01.02", "B.09.02.01.02", "B.10.01.01"};
  // A parent is its own text alone, and sub-parents only end their row.
  e.padreDaSeguenteConDuePunti = false;
  e.testoPadreContinua = false;
  e.testoSottoPadre = false;
  e.descrizioneSegue = {"C.05.01.02.01", "D.08.02.04.03"};
  // Its look-ahead row is trimmed like every other cell.
  e.seguenteTrimmato = true;
  e.tariffaSenzaSpaziDuri = false;
  return e;
}

}  // namespace

void LeggiPrezzarioCCIAAFerrara2011(const OpzioniCCIAAFerrara2011&, const std::string& sorgente, TExportLivelli& exp,
                                    ContestoConversione& ctx) {
  static const EdizioneFerrara kEdizione = Edizione2011();
  xls::Workbook libro = ApriLibroFerrara(sorgente);
  LeggiFoglioFerrara(kEdizione, FoglioFerrara(libro, 0, sorgente), sorgente, exp, ctx);
}

}  // namespace tarivox
