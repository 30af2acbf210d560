/*
 * Picks the rules of a Ferrara edition by the name of one sheet of the workbook, then reads the
 * sheet FoglioFerrara gives for index 0 with those rules. Edizione builds every rule set from one
 * shared base, to which rows of only 2008 or only 2009 are added, so kAltra holds the shared rows
 * alone. The row-by-row work is done by LeggiFoglioFerrara.
 */
#include "IT/WCCIAAFerrara.h"

#include "IT/classificatoreferrara.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/registro.h"

namespace tarivox {

namespace {

// The 2008 and 2009 lists share one layout and most of their misprints;
// the rows that only one of them has are named with its edition.
EdizioneFerrara Edizione(bool anno2008, bool anno2009) {
  EdizioneFerrara e;
  e.colonnaCodice = 2;
  e.primaRiga = 4;
  e.fine = EdizioneFerrara::Fine::DieciCodiciVuoti;
  // The font information of these workbooks never told headings apart.
  e.grassettoDalFont = false;
  if (anno2008) e.unitaTrattino = {"C.03.01.02", "C.04.02.01.01.03.01", "C.04.02.01.01.03.02"};
  e.senzaUnitaEPrezzo = {"B.06.03.05.01"};
  if (anno2008) e.senzaUnitaEPrezzo.push_back("A.01.04.12.03");
  e.unitaEPrezzoVuoti = {"C.01.02.01.12", "C.01.02.01.13", "D.05.03.06",
                         "D.06.03.06",    "D.07.04.01.10", "D.09.04.01.10"};
  e.conDuePunti = {"D.01.04.07"};
  // A code misprinted in both editions, and one of 2009 that would
  // otherwise read as a sub-chapter.
  e.codiciCorretti = {{"D.02.01.04.04.04", "D.02.01.04.03.04"}};
  if (anno2009) e.codiciCorretti.emplace_back("D.07.02", "D.07.02.01");
  e.bannerConTrattino = true;
  e.subCapitoloUnico = false;
  e.padriConSeguito = {{"A.01.04.11.02.01", 1}, {"D.02.01.05.02", 1}, {"D.02.01.05.03", 1},
                       {"D.02.02.04.05", 1},    {"D.02.02.05.02", 1}, {"D.02.02.05.03", 1}};
  // Both padriConSeguito lists pair a code with a count: every shared entry carries 1, and only
  // D.08.02.07.01 of 2008 carries 2.
  if (anno2008) {
    for (std::string_view c : {"D.01.04.06", "A.01.04.12.03", "C.05.02.01"}) e.padriConSeguito.push_back({c, 1});
    e.padriConSeguito.push_back({"D.08.02.07.01", 2});
  }
  e.padriFissi = {"C.01.02.01.13"};
  e.seguenteSenzaSpazi = false;
  e.padreDaSeguenteConDuePunti = false;
  e.testoPadreContinua = false;
  e.descrizioneSegue = {"C.05.01.02.01", "D.08.02.04.03"};
  e.descrizioneSegueDue = {"D.08.02.01"};
  e.notaPercentuale = "( Percentuale ";
  e.unitaPercentuale = "";
  e.tariffaSenzaSpaziDuri = false;
  e.testoSottoPadre = false;
  return e;
}

}  // namespace

void LeggiPrezzarioCCIAAFerrara(const OpzioniCCIAAFerrara&, const std::string& sorgente, TExportLivelli& exp,
                                ContestoConversione& ctx) {
  // Built on the first call only and kept for every later call, so each edition's lists are filled
  // once.
  static const EdizioneFerrara k2008 = Edizione(true, false);
  static const EdizioneFerrara k2009 = Edizione(false, true);
  static const EdizioneFerrara kAltra = Edizione(false, false);
  xls::Workbook libro = ApriLibroFerrara(sorgente);
  // A workbook with no sheets stops here, before FoglioFerrara is asked for a sheet whose name
  // picks the edition.
  if (libro.SheetCount() == 0)
    throw TarivoxError("La cartella di lavoro non contiene fogli.", Didascalia::Errore, Luogo{sorgente, "", 0, ""})
        .Proprio(mb::ICONERROR);
  const std::string& ultimo = FoglioFerrara(libro, libro.SheetCount(), sorgente).Name();
  // The name must match exactly: "Listino 2008", for instance, matches neither test and gets
  // kAltra, which has none of the rows of a single year.
  const EdizioneFerrara& ed = ultimo == "Listino anno 2008" ? k2008 : ultimo == "Listino 2009" ? k2009 : kAltra;
  LeggiFoglioFerrara(ed, FoglioFerrara(libro, 0, sorgente), sorgente, exp, ctx);
}

}  // namespace tarivox
