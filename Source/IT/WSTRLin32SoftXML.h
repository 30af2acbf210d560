// Reader of the Access databases of the STR estimating programs (linea 32).
// One database holds several documents: price lists (LISTINO_LIS<code>), the
// works of the user with their unit-price lists (<works>_EPU<code>), the bills
// of quantities of a works (<works>_CMP<bill> with <works>_MIS<bill>) and the
// accounting book of a works under way (<works>_LIBR with <works>_MISULIB).
// The documents are listed first, as the form's tree shows them; the user
// picks one and the reader writes it as an XQXE price list (kind 0), a bill
// of quantities (kind 1) or an accounting document (kind 2).
#pragma once

#include <string>
#include <vector>

#include "Shared/core/conversione.h"
#include "Shared/core/registro.h"

namespace tarivox {

class TExportLivelli;
class ContestoConversione;
class TableSource;

// One works of the works list (COMUNI_LAVORI): the columns the bill writer uses.
struct RecordLAV {
  std::string CODICE, DESCR, ESTESA, COMUNE, PROV, RAGSOC;
};

// One price list of COMUNI_TLISTINI.
struct RecordLIS {
  std::string CODICE, DESCR;
};

// The documents of a database, as the three roots of the form's tree list them.
struct DocumentoComputo {
  std::string computo;      // bill code
  std::string lavoro;       // works code
  std::string etichetta;    // may be empty
  bool contabilita = false; // the works has an accounting book
};
struct DocumentoListino {
  std::string codice;
  std::string etichetta;
};
struct DocumentoEPU {
  std::string lavoro;
  std::string codice;
  std::string etichetta;
};

struct DocumentiSTR {
  std::vector<DocumentoComputo> computi;  // under "Lavori"
  std::vector<DocumentoListino> listini;  // under "Listini"
  std::vector<DocumentoEPU> epu;          // under "EPU"
  // The works and price lists of the companion database, when one was read.
  std::vector<RecordLAV> lavori;
  std::vector<RecordLIS> tlistini;
  bool comuniCaricati = false;
};

// The text of a document's node in the tree: its label, or its code when
// the label is empty (for a bill, the works code and the bill code, so that
// each bill of a works without a label has a node of its own).
std::string TestoNodo(const DocumentoComputo& d);
std::string TestoNodo(const DocumentoListino& d);
std::string TestoNodo(const DocumentoEPU& d);
// The bill whose node shows `testo`; nullptr when none does.
const DocumentoComputo* TrovaComputo(const DocumentiSTR& d, const std::string& testo);

// The companion database beside the chosen file: "COMUNI.MDB", else
// "COMUNIDEMO.MDB" (names matched ignoring case); "" when there is none.
std::string FileComuniSTR(const std::string& sorgente);

// Lists the documents of a database. `comuni` is the companion database, or
// nullptr; its lists end silently where a table or column is missing.
// Throws TarivoxError when a table of the source cannot be read.
DocumentiSTR ElencaDocumentiSTR(TableSource& db, TableSource* comuni);
// The same on the file: the database and its companion, if any.
DocumentiSTR ElencaDocumentiSTR(const std::string& sorgente);

// One price class of an EPU ({W}_CLE{E}): its code and its label.
struct ClassePrezzo {
  std::string codice;
  std::string descrizione;
};
// The price classes of the EPU that a bill uses, in table order; none when
// the EPU has no class table. Throws TarivoxError when the database or the
// bill's row cannot be read.
std::vector<ClassePrezzo> ClassiPrezzoSTR(const std::string& sorgente, const DocumentoComputo& computo);

enum class RamoSTR { Listini, EPU, Lavori };

// The form's choices.
struct OpzioniSTR {
  RamoSTR ramo = RamoSTR::Listini;
  std::string documento;        // the text of the chosen node
  bool contabilita = false;     // "Contabilità" chosen for a bill
  bool usaDescrizioneUM = false;  // "Usa Descrizione" for the unit
  bool codicePad = false;       // "Codice Pad": CODICEPAD is the code, CODICE the article
  bool breve = false;           // "Breve" as the reduced description
  bool livelli[5] = {};         // "1 +" ... "5": levels 0 to 4 lend their texts
  bool ancheRidotta = false;    // "Anche per la descrizione RIDOTTA"
  // The chapter-level boxes with their spin values (1 to 3); 0: not checked.
  int superCapitolo = 0, capitolo = 0, subCapitolo = 0;
  int decimali = 2;             // "Numero di decimali per i PREZZI"
  // The class of price 1 (a class code or "tariffa") and the other checked
  // classes, which take prices 2 to 5 in the order of the list.
  std::string prezzo1 = "tariffa";
  std::vector<std::string> prezzi;
};

// The choices of the DEI 2003 node, set when its form is created.
void PresetDEI2003(OpzioniSTR& o);
// True when the database's first price list is the Verona one, whose
// settings the form then proposes.
bool IsListinoVerona2004(const DocumentiSTR& d);
void PresetVerona2004(OpzioniSTR& o);

// The registry's options into the choices: the defaults, then the DEI 2003
// preset (by the caption) and the Verona one (by the database), then every
// option given with a value; the levels given empty clear the preset's
// levels, not given they keep them. Throws TarivoxError for a value that
// cannot be read.
OpzioniSTR OpzioniSTRDa(const RichiestaLettura& r, const DocumentiSTR& d);

// The exporter kind of the chosen document: 0 price list or EPU, 1 bill, 2
// accounting. Throws TarivoxError when the document is not in the lists or
// the accounting of a works without a book is asked for.
int TipoExportSTR(const OpzioniSTR& o, const DocumentiSTR& d);

// Writes the chosen document into the opened exporter: items, chapters,
// categories, bill items, general data and the price format. Throws
// TarivoxError on a missing table or column and when the document is no
// longer in the lists; OperazioneAnnullata on a cancel.
void LeggiDocumentoSTR(const OpzioniSTR& o, TableSource& db, const DocumentiSTR& d, TExportLivelli& exp,
                       ContestoConversione& ctx);

// The run of the registry row and of the form: lists the documents, opens
// an XQXE exporter of the document's kind in the destination and reads the
// chosen document into it.
EsitoConversione EseguiSTRLin32SoftXML(const RichiestaLettura& r, const DestinazioneDocumento& d,
                                       ContestoConversione& ctx);

}  // namespace tarivox
