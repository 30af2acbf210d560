// The base wizard form of every converter: a settings page (source, output
// folder and name) and a conversion page with the progress bar; the forward
// button validates, moves on, then runs the conversion; the result box at the
// end. It is also the owner that the exporters ask to clean texts.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "Shared/core/WTarivox.h"
#include "Shared/core/conversione.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace tarivox {

class TShader;
class TVsPanel;

class TExportFormatoXQXE;
struct DescrittoreConvertitore;

// Windows-1252 texts of the core to and from Qt.
QString QTesto(const std::string& cp1252);
std::string TestoCp1252(const QString& testo);

// File and folder paths as the file system spells them (its own bytes, not
// Windows-1252 text), and back: a source in a folder such as "Università"
// must reach the reader under the name it has on disk.
std::string PercorsoDiSistema(const QString& percorso);
QString QPercorso(const std::string& percorso);

// The last folder chosen in a browse dialog of any converter form, kept
// until the program ends (empty at start). Folders end with "/".
void ImpostaUltimaCartella(const std::string& cartella);
std::string LeggiUltimaCartella();

class TWinTarivox : public QDialog, public ProprietarioExportStandard {
  Q_OBJECT

 public:
  explicit TWinTarivox(QWidget* owner);
  ~TWinTarivox() override;

  // --- state ---
  QPoint PosCursore;
  FlagsRicalcolo FgsRicalcolo = 0;
  bool AvviatoDaCalcoraForm = false;  // set from the program's first argument at creation
  std::vector<std::vector<std::string>> TabUnitaMisura, TabUnitaMisura2;
  std::string NomeFileRisultato;
  bool TastoPremuto = false;

  // The standard open dialog of the source file.
  struct DialogoApertura {
    QString InitialDir;
    QString Filter;
    QString FileName;
  } OpDlg;

  // --- virtual slots of the converters ---
  // Prepares a run: recalculation flags, unit and substitution tables. A
  // converter overrides it with the whole run and calls this first; the run
  // hands back its outcome, documents and warnings.
  virtual RisultatoConversione EseguiConversione();
  virtual std::string TestoConversioneRiuscita(const RisultatoConversione& risultato);
  virtual std::string TestoConversioneInterrotta();
  virtual void SfogliaFileDaConvertire();
  // The folder the browse for the source starts in ("": the dialog's own
  // start); the base form: the last folder chosen.
  virtual QString CartellaInizialeSorgente() const;
  virtual void CaricaTabUnitaMisura();
  // CaricaTabSostituzioni comes from ProprietarioExportStandard.
  virtual void CreaExport() = 0;
  virtual void AvanzaProgresso();
  // The progress position (the items counted so far) and setting it, with
  // the item counter beside the bar or the bar alone.
  int PosizioneProgresso() const { return posizioneProgresso_; }
  void ImpostaPosizioneProgresso(int posizione, bool contatore = true);

  // --- handlers, redeclared by converters where they need to ---
  virtual void FormShow();
  virtual void BtnAvantiClick();
  virtual void BtnIndietroClick();
  virtual void BtnCloseClick();
  virtual void BtnSfoglia_Click();
  virtual void BtnSfogliaNew_Click();
  void EdtFileResultChange();
  void EdtPathCalcoraChange();
  void Chb_FgsRicANAPropertiesChange();

  // --- services ---
  // The end-of-conversion box of a run that succeeded: its warnings, then
  // its success text.
  void MostraEsitoConversione(const RisultatoConversione& risultato);
  void MostraEsitoInterrotta(const std::string& testo);
  // A name: refuses the characters that the estimating product does not
  // take (one message per refused character). A folder: refuses one that
  // cannot be written into, with the reason.
  void ControllaNomeFile(const std::string& testo, bool isNomeFile);
  void MsgNessunFileValido();
  // OnAddFile handlers of the save dialogs: the listed documents show their
  // names without ".XQXE" (or ".qxe" for the text documents).
  static void NascondiEstensioneXQXE(const QString& nomeFile, QStringList& testi);
  static void NascondiEstensioneQXE(const QString& nomeFile, QStringList& testi);
  // The XQXE exporter for the output folder, name and source on the form;
  // nullptr after the error that says why, when it cannot be made.
  TExportFormatoXQXE* NuovoExportFormatoXQXE();
  TExportFormatoXQXE* CreaExportXQXE();

  // ProprietarioExport
  bool AvviatoDaCalcora() const override { return AvviatoDaCalcoraForm; }
  std::string ArgomentoAvvio() const override;

  // --- controls ---
  TShader* ShdTopWTarivox = nullptr;
  TVsPanel* PnlWTarivox = nullptr;
  QStackedWidget* PgcMain = nullptr;
  QWidget* TbsImpostazioni = nullptr;
  QWidget* TbsConversione = nullptr;
  QLabel* LblAttenzione = nullptr;
  QGroupBox* GroupBox1 = nullptr;  // "File da convertire"
  QPushButton* BtnSfoglia = nullptr;
  QLineEdit* EdtFileToConv = nullptr;
  QGroupBox* GrpImpostExport = nullptr;
  QLabel* Label8 = nullptr;
  QComboBox* CmBoxExport = nullptr;
  QGroupBox* GroupBox3 = nullptr;  // "Path e nome del file convertito"
  QLineEdit* EdtPathCalcora = nullptr;
  QLineEdit* EdtFileResult = nullptr;
  QPushButton* BtnSfogliaNew = nullptr;
  QLabel* LblAvvertenze = nullptr;
  QLabel* LblVoce = nullptr;
  QLabel* LblValCod = nullptr;
  QProgressBar* PgbConversione = nullptr;
  QCheckBox* Chb_FgsRicANA = nullptr;
  QPushButton* BtnIndietro = nullptr;
  QPushButton* BtnAvanti = nullptr;
  QPushButton* BtnClose = nullptr;

 protected:
  // True when the text of the source edit names a source the form can
  // read (the base: an existing file); typing or pasting it enables the
  // forward button as choosing it with the browse button does.
  virtual bool SorgenteEsistente(const QString& testo) const;
  // Refuses, with the reason, an output folder the document cannot be
  // written into.
  bool CartellaScrivibile(const QString& cartella);

  void showEvent(QShowEvent* e) override;
  // A window that grows with its pages keeps its whole frame on the screen.
  void resizeEvent(QResizeEvent* e) override;
  // Notes that a key was pressed anywhere in the program while the form lives.
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

  // Set by a run that ends the form: the form closes once the result box
  // of the run has been shown.
  void ChiudiAlTermine() { chiudiAlTermine_ = true; }
  // A run is in progress: closing the window asks to stop it instead.
  bool InConversione() const { return inConversione_; }
  // The cancel request of a converter while its run reads.
  virtual void RichiestaAnnullamento() {}
  // Back to the settings page with the buttons of a new start.
  void RipristinaImpostazioni();
  // The save browse of the output document: its folder and its name without
  // `estensione` go to the output edits, the folder is remembered as the
  // last one chosen. The XQXE document's is the browse button's default;
  // SfogliaDocumentoQXE is the one of the forms that write QXE text files.
  void SfogliaDocumento(const QString& caption, const QString& filtro, const QString& estensione,
                        void (*nascondiEstensione)(const QString&, QStringList&));
  void SfogliaDocumentoQXE();
  // Whether the output folder and name are given, saying so when they are
  // not. Started by the estimating product, which names the document, a
  // form asks for neither, or for the folder alone when `cartellaSempre`.
  bool UscitaIndicata(bool cartellaSempre = false);

 private:
  void FormCreate();
  // At the first showing: the window's size within the screen.
  void AdattaAlloSchermo();
  // The frame inside the screen's free area: moved up or left when it
  // must, and no larger than the area.
  void TieniSulloSchermo();
  // The progress and the source cleared once the result box has closed.
  void RipristinaDopoEsito();
  void ImpostaTestoSenzaControllo(QLineEdit* edit, const QString& testo);
  int posizioneProgresso_ = 0;
  QElapsedTimer orologioProgresso_;
  bool chiudiAlTermine_ = false;
  bool inConversione_ = false;
  bool inControllo_ = false;
  bool mostrata_ = false;
  QString cartellaAccettata_;
};

}  // namespace tarivox
