// Reader of the building price list of the Milan chamber of commerce: a
// folder of four dBASE tables (chapters, references, item records in list
// order, and the prices of the items). Chapters become super-chapters,
// references chapters, and bold or capitalised paragraph records
// sub-chapters; items take their description from the paragraphs before
// them.
#pragma once

#include <string>
#include <vector>

namespace tarivox {

class TExportLivelli;
class ContestoConversione;

// The six price columns, in the order they are written.
extern const char* const kColonnePrezzoMilano2004[6];

struct OpzioniCCIAAMilano2004 {
  // The chapter codes (COD_CAP) to convert; `TuttiICapitoli` takes every one.
  std::vector<std::string> Capitoli;
  bool TuttiICapitoli = false;
  // The chosen price columns (names of kColonnePrezzoMilano2004), at most
  // five; they are written in the fixed order whatever the order given.
  std::vector<std::string> Prezzi;
};

// The four tables of a folder: the file names that contain "CAPI", "RIFE",
// "VOCI" and "PREZ" (letters in any case), in name order, a later match
// replacing an earlier one. Empty texts for the tables that are missing.
struct TabelleMilano2004 {
  std::string capi, rife, voci, prez;
  bool Complete() const { return !capi.empty() && !rife.empty() && !voci.empty() && !prez.empty(); }
};
TabelleMilano2004 TrovaTabelleMilano2004(const std::string& cartella);

// The chapters of the folder's chapter table, as "COD_CAP - DESC_CAP".
std::vector<std::string> CapitoliMilano2004(const std::string& cartella);

// The form's messages.
extern const char* const kMsgFileMancantiMilano2004;
extern const char* const kMsgNessunPrezzoMilano2004;
extern const char* const kMsgNessunCapitoloMilano2004;
extern const char* const kMsgCinquePrezziMilano2004;

// The list's text repairs: byte sequences of the sources replaced in a
// fixed order, then the surrounding blanks and control characters removed.
std::string RiparaTestoMilano2004(std::string testo);

// Reads the folder into the exporter, which must be open. Throws
// OperazioneAnnullata on the user's cancel and TarivoxError when a table is
// missing or unreadable, the choices are refused, or a price is not a number.
void LeggiPrezzarioCCIAAMilano2004(const OpzioniCCIAAMilano2004& opzioni, const std::string& cartella,
                                   TExportLivelli& exp, ContestoConversione& ctx);

struct RichiestaLettura;

// The entry of the registry row: the reader above, with the options the
// request's choices give.
void LeggiRigaCCIAAMilano2004(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx);

}  // namespace tarivox
