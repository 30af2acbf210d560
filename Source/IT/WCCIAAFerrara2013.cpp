#include "IT/WCCIAAFerrara2013.h"

#include "IT/classificatoreferrara.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/registro.h"

namespace tarivox {

namespace {

// The 2013 list: the active sheet, from row 3 to the last used row; headings
// are told by their plain bold code cell.
EdizioneFerrara Edizione2013() {
  EdizioneFerrara e;
  // Items printed with neither unit nor price.
  e.senzaUnitaEPrezzo = {"B.06.03.05.01", "D.09.04.01.01"};
  // Parent items whose description lacks the closing colon that the parent
  // tests look for.
  e.conDuePunti = {
      "B.09.02.01.11",    "B.10.01.01",       "B.10.01.02",       "B.10.01.03",       "B.10.01.04",
      "C.01.02.01.03",    "C.01.02.01.07",    "C.03.01.01",       "D.01.04.08",       "D.08.02.10",
      "D.09.03.02.04",    "D.08.08.01",       "D.09.03.05.01",    "D.09.03.05.02",    "D.09.03.05.03",
      "D.09.03.05.04",    "D.09.03.05.05",    "D.09.03.05.06",    "D.09.03.05.07",    "D.09.03.05.08",
      "D.09.03.05.09",    "D.09.03.05.10",    "D.09.03.05.11",    "D.09.03.05.12",    "D.09.03.05.13",
      "D.09.03.05.14",    "D.09.03.05.15",    "D.09.03.05.16",    "D.09.03.05.17",    "D.09.03.06.01",
      "D.09.03.06.02",    "D.09.03.06.02.01", "D.09.03.06.02.02", "D.09.03.06.02.03", "D.09.03.06.02.04",
      "D.09.03.06.02.05", "D.09.03.06.02.07", "D.09.03.06.02.08", "D.09.03.06.02.09", "D.09.03.06.03",
      "D.10.02.06.01",    "E.02.10.01",
  };
  // A row that carries a unit it must not have: it is a parent, never an item.
  e.unitaVuota = {"D.09.04.01.10"};
  e.padriFissi = {"C.01.02.01.13", "A.01.04.10.01.02", "B.09.02.01.02", "B.10.01.01"};
  // Items whose description goes on in the next row.
  e.descrizioneSegue = {"C.05.01.02.01", "D.08.02.04.03"};
  return e;
}

}  // namespace

void LeggiPrezzarioCCIAAFerrara2013(const OpzioniCCIAAFerrara2013&, const std::string& sorgente, TExportLivelli& exp,
                                    ContestoConversione& ctx) {
  static const EdizioneFerrara kEdizione = Edizione2013();
  xls::Workbook libro = ApriLibroFerrara(sorgente);
  LeggiFoglioFerrara(kEdizione, FoglioFerrara(libro, 0, sorgente), sorgente, exp, ctx);
}

}  // namespace tarivox
