// The XQXE exporter. TExportFormatoXQXE is what converters hold: it checks the
// output, numbers the items, offers the level adders and hands every
// operation to its builder. TExportXQXE is the builder: it builds the whole
// document in memory through the XQXE binding (the items of a reader that
// gave its word, VociDefinitive, in compact form as they come) and writes
// the file only when the document is saved, atomically (the target is
// replaced only by a complete file; on a failure it keeps what it held and
// no temporary stays).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Shared/core/WTarivox.h"
#include "Shared/document/XMLQxe.h"

namespace tarivox {

// The rights notice written as CopyRight in the header of every XQXE
// document the program writes (the template writers use the same text).
extern const char* const kCopyRightXQXE;

// The program's display version written as SourceVersione. Start-up sets it
// from the language edition; until then it is the Italian edition's "6.26".
void ImpostaVersioneSorgenteXQXE(std::string versione);
const std::string& VersioneSorgenteXQXE();

class TExportFormatoXQXE;

class TExportXQXE {
 public:
  explicit TExportXQXE(TExportFormatoXQXE* proprietario);
  ~TExportXQXE();
  TExportXQXE(const TExportXQXE&) = delete;
  TExportXQXE& operator=(const TExportXQXE&) = delete;

  // The chapter and category lists of the document.
  TXMLQxeDGSuperCapitoliType DGSuperCapitoli;
  TXMLQxeDGCapitoliType DGCapitoli;
  TXMLQxeDGSubCapitoliType DGSubCapitoli;
  TXMLQxeDGSuperCategorieType DGSuperCategorie;
  TXMLQxeDGCategorieType DGCategorie;
  TXMLQxeDGSubCategorieType DGSubCategorie;
  // The level records added so far; position from 1 = ID.
  std::deque<RecSupCap> ListaSuperCapitoli;
  std::deque<RecCap> ListaCapitoli;
  std::deque<RecSubCap> ListaSubCapitoli;
  std::deque<RecSupCat> ListaSuperCategorie;
  std::deque<RecCat> ListaCategorie;
  std::deque<RecSubCat> ListaSubCategorie;
  // Analysis rows waiting for the next item that carries an analysis.
  std::vector<TRecAN> RighiAnalisi;
  // The analysis header kept for the next items with an analysis.
  TRecDGAN DatiGeneraliAnalisi;
  TXMLQxeDocumentoType Documento;
  TXMLQxeElencoPrezziType ElencoPrezzi;
  TXMLQxeVociComputoType VociComputo;
  TXMLVCItemType VoceComputo;
  TXMLQxeDGDatiGeneraliType DGDatiGenerali;
  TXMLQxeDGConfigNumeriType DGConfigNumeri;
  TXMLQxeDGAnalisiType DGAnalisi;
  TExportFormatoXQXE* Proprietario;

  bool ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo);
  void ScriviIntestazione(int Tipo, FlagsRicalcolo Ricalcolo);
  std::int32_t NuovoSuperCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                  const std::string& DesEstesa);
  std::int32_t NuovoCapitolo(const std::string& Codice, const std::string& DesSintetica,
                             const std::string& DesEstesa);
  std::int32_t NuovoSubCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                const std::string& DesEstesa);
  std::int32_t NuovaSuperCategoria(const std::string& Codice, const std::string& DesSintetica,
                                   const std::string& DesEstesa);
  std::int32_t NuovaCategoria(const std::string& Codice, const std::string& DesSintetica,
                              const std::string& DesEstesa);
  std::int32_t NuovaSubCategoria(const std::string& Codice, const std::string& DesSintetica,
                                 const std::string& DesEstesa);
  std::int32_t ScriviVoceEP(const TRecEP& Rec);
  // The items handed over from now on are final: each is made straight in
  // the compact form of a list written as it comes.
  void VociDefinitive();
  void ImpostaDatiGeneraliAnalisi(const TRecDGAN& Rec);
  void AggiungiRigoAnalisi(const TRecAN& Rec);
  // Writes the general data and the six lists. A second call writes the
  // lists again in place of the first ones, never beside them.
  void ScriviDatiGenerali();
  void ScriviSuperCategorie();
  void ScriviCategorie();
  void ScriviSubCategorie();
  void ScriviSuperCapitoli();
  void ScriviCapitoli();
  void ScriviSubCapitoli();
  void ScriviVoceComputo();
  // Saves the document; on a failure shows why ("ERRORE") and gives false,
  // and the file at the target keeps what it held.
  bool SalvaDocumento();
  void AnnullaDocumento();
  void ChiudiDocumento();
  void LiberaListeCapitoli();
  void LiberaRighiAnalisi();

  // Where SalvaDocumento writes.
  std::string FileRisultato() const;

 private:
  std::string Pulisci(const std::string& s) const;
  void RilasciaDocumento();
  // Fills an item through the calls of TXMLVoceAlbero / TXMLVoceCompatta.
  template <class Voce>
  std::int32_t CompilaVoceEP(const Voce& item, const TRecEP& R);

  // Set once the reader said its items are final.
  std::optional<TXMLVoceCompatta> voceCompatta_;

  // Where an item's texts are put when the cleaning changes them, kept from
  // item to item.
  std::string copiaEstesa_, copiaRidotta_, copiaSpuntata_;
};

class TExportFormatoXQXE : public TExportLivelli {
 public:
  explicit TExportFormatoXQXE(ProprietarioExport* owner);
  ~TExportFormatoXQXE() override;

  // The EPItem counter: each item takes the next value, so the first item's
  // ID is 2.
  std::int32_t ContaVociEP = 1;

  // The output check: a missing folder is created (every level), an
  // existing file is replaced only when the user agrees.
  bool ConfermaSovrascrittura();

  bool ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) override;
  bool SalvaDocumento() override;
  std::int32_t ScriviVoceEP(const TRecEP& Rec) override;
  void ScriviDatiGeneraliAnalisi() override;
  void ScriviRigoAnalisi() override;
  void ScriviDatiGenerali() override;
  void ScriviVoceComputo() override;
  void AnnullaDocumento() override;
  void ChiudiDocumento() override;
  // Items handed over from now on are written into the list as they come;
  // ElencoPrezzi's items can then no longer be reached. Said after the first
  // item it changes nothing: the items stay in the tree.
  void VociDefinitive() override;

  std::int32_t AggiungiSuperCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                     const std::string& DesEstesa) override;
  std::int32_t AggiungiCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                const std::string& DesEstesa) override;
  std::int32_t AggiungiSubCapitolo(const std::string& Codice, const std::string& DesSintetica,
                                   const std::string& DesEstesa) override;
  std::int32_t AggiungiSuperCategoria(const std::string& Codice, const std::string& DesSintetica,
                                      const std::string& DesEstesa) override;
  std::int32_t AggiungiCategoria(const std::string& Codice, const std::string& DesSintetica,
                                 const std::string& DesEstesa) override;
  std::int32_t AggiungiSubCategoria(const std::string& Codice, const std::string& DesSintetica,
                                    const std::string& DesEstesa) override;
  RecSupCap* UltimoSuperCapitolo() override;
  RecCap* UltimoCapitolo() override;
  void ImpostaValoreDG(ElementoDG elemento, const std::string& tag, const std::string& valore) override;
  void NuovaVoceComputo() override;

 private:
  TExportXQXE& Builder(const char* operazione);
  std::unique_ptr<TExportXQXE> builder_;
};

// The exporter factory of the wizard form: an XQXE exporter owned by the
// form, for its output folder, name and source file. When it cannot be made
// it shows the failure with its cause and gives nullptr; it touches no file.
std::unique_ptr<TExportFormatoXQXE> NuovoExportFormatoXQXE(ProprietarioExport* owner, const std::string& PathRisultato,
                                                           const std::string& NomeRisultato,
                                                           const std::string& FileSorgente);

}  // namespace tarivox
