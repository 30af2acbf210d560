// The frame of every converter form that writes through the XQXE exporter:
// the cancel protocol of the forward button, the run around the reader and
// the form's policy at the end of a run. A member form names its source's
// browse settings and runs its reader in LeggiPrezzario; the reader itself
// lives in the GUI-free library and never touches a widget.
#pragma once

#include <memory>
#include <string>

#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/WTarivox.h"
#include "Shared/core/registro.h"

namespace tarivox {

class TExportFormatoXQXE;

class TWinConvertitore : public TWinTarivox {
  Q_OBJECT

 public:
  // The launcher passes the tree node's caption, which titles the form.
  TWinConvertitore(QWidget* owner, const std::string& caption);
  ~TWinConvertitore() override;

  // The cancel request, set by the forward button while it reads "Annulla".
  bool Interrompi = false;
  // The exporter of the current run.
  std::unique_ptr<TExportFormatoXQXE> FExport;

  // While a run reads, the forward button only asks it to stop.
  void BtnAvantiClick() override;
  RisultatoConversione EseguiConversione() override;
  void CreaExport() override;
  // The row's substitution pairs and success text.
  void CaricaTabSostituzioni() override;
  std::string TestoConversioneRiuscita(const RisultatoConversione& risultato) override;

  // The registry's row of this form, found by its class name, however the
  // form was built; nullptr for a form that has none.
  const DescrittoreConvertitore* Descrittore() const;

  // The row's filter and starting folder of the source's open dialog.
  void FormShow() override;
  // Where the row says the browse for the source starts.
  QString CartellaInizialeSorgente() const override;

 protected:
  // Where members differ at the ends of a run. The first two are the row's
  // (azzeraInterrompiAllAvvio, chiudiDopoErrore), set when a run starts.
  struct Politica {
    // The run clears an earlier cancel request before it starts.
    bool AzzeraInterrompiAllAvvio = true;
    // After an error shown by the run the form closes; otherwise it goes
    // back to its settings page, ready for another try.
    bool ChiudiDopoErrore = true;
    // A source refused before the run began closes the form as well.
    bool ChiudiDopoSorgenteRifiutata = false;
  };
  Politica politica_;

  // Refuses a source that cannot be read before anything is asked or
  // written; the base checks that the source edit names a readable file.
  virtual void ControllaSorgente();
  // The form's choices as the row's key=value options; the base form has none.
  virtual OpzioniRiga OpzioniForm() const { return {}; }
  // Runs the row's reader on the source of the form with the form's options.
  virtual void LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx);
  // Where a row with its own writer puts its documents; the base: the
  // output folder and name of the form's edits.
  virtual DestinazioneDocumento Destinazione() const;
  // The document that the estimating product named with the program's
  // first argument: its folder, and its name with or without its extension.
  DestinazioneDocumento DestinazioneDaAvvio(bool senzaEstensione) const;

  // The source named by the edit, as the file system spells it.
  std::string Sorgente() const;
  // What the row reads: a file, a folder, or files joined by ";".
  bool SorgenteEsistente(const QString& testo) const override;

  void RichiestaAnnullamento() override;

 private:
  // A row with its own writer: its `esegui` writes the documents where
  // Destinazione says, and the form closes at the end.
  RisultatoConversione EseguiDocumentoProprio(const DescrittoreConvertitore& riga, const RichiestaLettura& richiesta);
  // The progress bar's range, the events between rows and a cancel asked
  // before the run began; the context is the one a cancel request reaches.
  void CollegaContesto(ContestoConversione& ctx);
  ContestoConversione* contesto_ = nullptr;
};

}  // namespace tarivox
