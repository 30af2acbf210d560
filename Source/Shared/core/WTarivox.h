// The records that converters fill and the exporters write, the abstract
// exporter, and the services of the owner wizard form that the exporters call.
//
// Every text is a std::string of Windows-1252 bytes. The records are plain
// values; a converter fills the exporter's own instances (RecEP, RecAN, ...)
// and then calls one of the exporter's nine operations.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Shared/core/argomentoavvio.h"

namespace tarivox {

// One price-list item (also a chapter heading that a converter writes as an item).
struct TRecEP {
  std::string Tariffa;     // item code
  std::string Gruppo;      // group code (QXE only)
  std::string SubVoce;     // sub-item code; "scrivi_sub_voce" asks for an empty sub-item line (QXE)
  std::string Articolo;
  std::string DesRidotta;  // short description; "senza_ridotta" is a marker
  std::string DesEstesa;   // long description
  std::string UnMisura;    // unit of measure
  double Prezzo1 = 0, Prezzo2 = 0, Prezzo3 = 0, Prezzo4 = 0, Prezzo5 = 0;
  std::string CnfQt;       // quantity configuration (XQXE only)
  std::int32_t ID = 0;     // the converter's own number of the item; no exporter writes it
  bool FlagBit12 = false;  // item flag 4096
  std::int32_t IDSpCap = 0, IDCap = 0, IDSbCap = 0;  // level IDs, 0 = none
  bool Analisi = false;    // the item carries a cost analysis
  bool IsCapitolo = false; // a chapter heading written as an item (QXE only)
  bool FlagBit9 = false;   // item flag 512; the reset sets it
  double Data = 0;         // days from 30/12/1899
  std::string DesBreve;
  std::string Campo0U;     // QXE only
  double IncSIC = 0;       // incidence of safety costs (XQXE only)
  double IncMDO = 0;       // incidence of labour (XQXE only)
  std::int32_t TipoRisorsa = 0;  // resource kind; the reset leaves it alone

  bool operator==(const TRecEP&) const = default;
};

// One measurement row of a bill item.
struct TRigoMis {
  std::int32_t ID = 0;
  std::int32_t IDVV = 0;
  std::string Descrizione;
  std::string PartiUguali;
  std::string Lunghezza;
  std::string Larghezza;
  std::string HPeso;
  std::uint8_t Tipo = 0;    // 1 and 2 set row flag bits 0 and 1 in XQXE
  std::uint8_t FlagVC = 0;  // 1 sets bit 3 of the bill item's flags in XQXE
  std::uint8_t Flag1 = 0, Flag2 = 0, Flag3 = 0;  // QXE only
  double Quantita = 0;      // QXE only

  bool operator==(const TRigoMis&) const = default;
};

// One bill-of-quantities item with its measurement row.
struct TRecVC {
  std::int32_t ID = 0;
  std::int32_t IDEP = 0;    // the price-list item it measures; the reset leaves it alone
  TRigoMis RigoMis;
  double Quantita = 0;
  double DataMis = 0;
  std::int32_t IDSpCat = 0, IDCat = 0, IDSbCat = 0;

  bool operator==(const TRecVC&) const = default;
};

// The analysis header of an item.
struct TRecDGAN {
  std::int8_t IDEP = 0;
  std::int8_t SpeseDef = 0;
  std::int8_t UtiliDef = 0;
  std::int8_t OneriDef = 0;
  std::int8_t CnfQTDef = 0;
  std::string Spese;        // overheads, as text ("0" after a reset)
  std::string Utili;        // profit, as text ("0" after a reset)
  std::int8_t Oneri = 0;    // charges
  std::string CnfQT;        // quantity configuration

  bool operator==(const TRecDGAN&) const = default;
};

// One row of a cost analysis.
struct TRecAN {
  std::int32_t IDVoce = 0;  // number of the item that owns the row
  std::int32_t Tipo = 0;    // row kind
  std::int32_t IDEP = 0;    // the element the row refers to
  std::string Descrizione;
  std::string Misura;
  std::string Qt;
  std::string Prezzo;       // "0" after a reset
  bool FieldCTL = false;
  std::uint8_t Flag1 = 0, Flag2 = 0, Flag3 = 0, Flag4 = 0;  // QXE only
  std::int32_t IDAnalisi = 0;  // first number of the QXE analysis-header line

  bool operator==(const TRecAN&) const = default;
};

// The general data of the document.
struct TRecDG {
  std::string Comune;
  std::string Provincia;
  std::string Committente;
  std::string Oggetto;
  std::string CampoE;         // QXE only
  std::string Impresa;
  std::string DesTarif;       // title of the price list (XQXE only)
  std::string ElencoG, ElencoH;
  std::string SuperCapitoli;  // the QXE writer sets it
  std::string ElencoJ;
  std::string Capitoli;       // the QXE writer sets it
  std::string ElencoL;
  std::uint8_t ParametroM1 = 0;  // 13 after a reset
  std::uint8_t ParametroM2 = 0;  // 10 after a reset
  double ParametroM3 = 0;
  double PercPrezzi = 0;
  std::string PartiUguali;    // number formats of the measurements
  std::string Lunghezza;
  std::string Larghezza;
  std::string HPeso;
  std::string Campo9e, Campo9f, Campo9g, Campo9h, Campo9i, Campo9j;  // QXE only
  std::string Valuta;         // QXE only; "euro" after a reset
  std::string Campo9l;        // QXE only

  bool operator==(const TRecDG&) const = default;
};

// The six chapter and category levels share one layout. A level's ID is its
// position in its list, counted from 1.
struct RecLivello {
  std::string Codice;
  std::string DesSintetica;
  std::string DesEstesa;

  bool operator==(const RecLivello&) const = default;
};
using RecSupCap = RecLivello;
using RecCap = RecLivello;
using RecSubCap = RecLivello;
using RecSupCat = RecLivello;
using RecCat = RecLivello;
using RecSubCat = RecLivello;

// The recalculation flags of the analyses handed to ApriDocumento: 80020000
// hex when the form's "Ricalcola Analisi" box is checked, otherwise 0.
using FlagsRicalcolo = std::uint32_t;
constexpr FlagsRicalcolo RicalcoloAnalisi = 0x80020000u;

// What the exporters need of the wizard form that owns them. The Qt wizard
// implements it; ProprietarioExportStandard is the plain implementation that
// the form builds on and that the test driver and the benchmarks use.
class ProprietarioExport {
 public:
  virtual ~ProprietarioExport() = default;
  // A long or level description cleaned with the form's substitution tables.
  virtual std::string PulisciTesto(const std::string& s) const = 0;
  // A short description: cleaned, then cut to at most 120 characters.
  virtual std::string PulisciDesRidotta(const std::string& s) const = 0;
  // The same cleanings for a writer that only reads the result: s itself
  // when the cleaning leaves it as it is (most texts), otherwise the cleaned
  // text, put in copia. The result lives as long as s and copia.
  virtual const std::string& PulisciTesto(const std::string& s, std::string& copia) const {
    copia = PulisciTesto(s);
    return copia;
  }
  virtual const std::string& PulisciDesRidotta(const std::string& s, std::string& copia) const {
    copia = PulisciDesRidotta(s);
    return copia;
  }
  // The estimating product started the program with the path of the
  // document (ArgomentoPercorso): no questions, and the XQXE document goes
  // to that path.
  virtual bool AvviatoDaCalcora() const = 0;
  // The program's first command-line argument.
  virtual std::string ArgomentoAvvio() const = 0;
  // Closes the source text file of a line-based converter; closing one that
  // is not open is not an error.
  virtual void ChiudiFileTesto() = 0;
};

class ProprietarioExportStandard : public ProprietarioExport {
 public:
  // (search, replacement) pairs, applied in order.
  using TabellaSostituzioni = std::vector<std::pair<std::string, std::string>>;

  // Starts with the base tables loaded, as CaricaTabSostituzioni gives them.
  ProprietarioExportStandard();

  // The converter's own pairs (none in the base) and the four generic ones.
  TabellaSostituzioni TabSostituzioni0;
  TabellaSostituzioni TabSostituzioni1;

  // Base tables: no pairs of the converter; "...." -> ".", then runs of four,
  // three and two blanks -> one blank. Converters that override it call it
  // first and then fill TabSostituzioni0.
  virtual void CaricaTabSostituzioni();

  // The pairs of table 0 or 1, each once, in order, to the result of the ones
  // before it; an empty search text does nothing.
  std::string ApplicaTabSostituzioni(int tabella, const std::string& s) const;

  // Final: the variants that hand back s itself decide by the same tables,
  // and a class that cleaned otherwise would see its texts written unchanged.
  std::string PulisciTesto(const std::string& s) const final;
  std::string PulisciDesRidotta(const std::string& s) const final;
  const std::string& PulisciTesto(const std::string& s, std::string& copia) const final;
  const std::string& PulisciDesRidotta(const std::string& s, std::string& copia) const final;

  // Byte ED hex becomes D8 hex, then a text longer than 120 characters
  // becomes its first 57 characters, " ... " and its last 58.
  static std::string AccorciaDesRidotta(std::string s);
  static void SostituisciCarattereED(std::string& s);

  // The program's first argument as this owner knows it; empty for a start
  // by the user. The wizard form sets it when it is created.
  std::string PrimoArgomento;
  bool AvviatoDaCalcora() const override { return ArgomentoPercorso(PrimoArgomento); }
  std::string ArgomentoAvvio() const override { return PrimoArgomento; }
  void ChiudiFileTesto() override {}

 private:
  void TabelleBase();
};

// The abstract exporter. A converter creates one, opens it, fills its records
// and calls the operations below; it reads back an ID where one is given.
// Calling protocol: ApriDocumento; levels, items, analysis rows and bill items
// in any order; ScriviDatiGenerali once at the end; SalvaDocumento (XQXE);
// ChiudiDocumento in every case. On a cancel: AnnullaDocumento, then
// ChiudiDocumento.
class TExportXQXE;

class TExportSuper {
 public:
  explicit TExportSuper(ProprietarioExport* formConv) : FormConv(formConv) {}
  virtual ~TExportSuper();
  TExportSuper(const TExportSuper&) = delete;
  TExportSuper& operator=(const TExportSuper&) = delete;

  TExportXQXE* ExportXQXE = nullptr;  // the document builder of an open XQXE exporter
  ProprietarioExport* FormConv;       // the owner form
  std::string FileSorgente;
  TRecEP RecEP;
  TRecVC RecVC;
  TRecDGAN RecDGAN;
  TRecAN RecAN;
  TRecDG RecDG;
  std::string PathRisultato;  // output folder, with a trailing "/"
  std::string NomeRisultato;  // output file name without extension

  // Tipo: 0 price list, 1 bill of quantities, 2 accounting document.
  // False: nothing was opened; the converter closes the exporter and stops.
  virtual bool ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) = 0;
  virtual bool SalvaDocumento() = 0;
  virtual std::int32_t ScriviVoceEP(const TRecEP& Rec) = 0;
  virtual void ScriviDatiGeneraliAnalisi() = 0;
  virtual void ScriviRigoAnalisi() = 0;
  virtual void ScriviDatiGenerali() = 0;
  virtual void ScriviVoceComputo() = 0;
  virtual void AnnullaDocumento() = 0;
  virtual void ChiudiDocumento() = 0;
  // The reader's word, given before its first item, that it never changes,
  // reorders or moves an item once it has handed it over: the exporter may
  // then write each item as it comes rather than keep it to the end. A
  // reader that does not say so keeps every item open until the save.
  virtual void VociDefinitive() {}

  // Resets one record group: 0 RecEP, 1 RecAN and RecDGAN, 2 RecDG, 3 RecVC;
  // any other value does nothing.
  void AzzeraRecord(std::int16_t Tipo);

 protected:
  // The text shown for an existing output file (the overwrite question) and
  // the creation of a missing output folder, shared by both exporters.
  // False: the user declined, or the folder could not be created (already shown).
  bool ControllaUscita(const std::string& estensione);
};

// The elements of the XQXE document that converters write straight into.
enum class ElementoDG { DGAnalisi, DGDatiGenerali, DGConfigNumeri };

// An exporter that keeps the six level lists of an XQXE document: the XQXE
// exporter itself, and the trace exporter with which reader tests record the
// calls. Readers of XQXE sources take this interface.
class TExportLivelli : public TExportSuper {
 public:
  using TExportSuper::TExportSuper;

  // Each adds one level record (the trimmed code, the cleaned short text or
  // the long one when the short is blank, the cleaned long text) and returns
  // its ID. Valid between a successful ApriDocumento and ChiudiDocumento.
  virtual std::int32_t AggiungiSuperCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                             const std::string& DesEstesa) = 0;
  virtual std::int32_t AggiungiCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                        const std::string& DesEstesa) = 0;
  virtual std::int32_t AggiungiSubCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                           const std::string& DesEstesa) = 0;
  virtual std::int32_t AggiungiSuperCategoria(const std::string& Codice, const std::string& DesSintetica,
                                              const std::string& DesEstesa) = 0;
  virtual std::int32_t AggiungiCategoria(const std::string& Codice, const std::string& DesSintetica,
                                         const std::string& DesEstesa) = 0;
  virtual std::int32_t AggiungiSubCategoria(const std::string& Codice, const std::string& DesSintetica,
                                            const std::string& DesEstesa) = 0;

  // The super-chapter and the chapter added last (nullptr before the first).
  // The lists are written only by ScriviDatiGenerali, so a converter may still
  // extend their DesEstesa until then.
  virtual RecSupCap* UltimoSuperCapitolo() = 0;
  virtual RecCap* UltimoCapitolo() = 0;

  // Writes one text child of a general element of the document at once
  // (SpeseUtili of DGAnalisi, DesTarif of DGDatiGenerali, ...). The first
  // write creates the element, which places it before those the exporter
  // creates later.
  virtual void ImpostaValoreDG(ElementoDG elemento, const std::string& tag, const std::string& valore) = 0;

  // A bill converter starts a new bill item: the following ScriviVoceComputo
  // calls fill it.
  virtual void NuovaVoceComputo() = 0;
};

// The text with blanks and control characters removed at both ends (the
// trimming the exporters apply to codes and descriptions).
std::string TrimTesto(const std::string& s);
// The same text without a copy: a view into s.
std::string_view SpuntaTesto(std::string_view s);

}  // namespace tarivox
