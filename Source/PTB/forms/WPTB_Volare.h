// The Volare import wizard of the Brazilian edition: server and login, the
// budget, the output file and catalogue description, the conditions of use,
// the run with its steps, and the conclusion. Its own five pages replace the
// base wizard's two; the run is its registry row's entry (PTB/WPTB_Volare).
#pragma once

#include <memory>
#include <string>

#include "PTB/WPTB_Volare.h"
#include "Shared/core/forms/WTarivox.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace tarivox {

class TWinPTB_Volare : public TWinTarivox {
  Q_OBJECT

 public:
  TWinPTB_Volare(QWidget* owner, const std::string& caption);
  ~TWinPTB_Volare() override;

  void CreaExport() override {}
  void FormShow() override;
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;
  void BtnCloseClick() override;

  void BtnSaveAuthenticationdata_Pg1Click();
  void BtnForwardToPg2_Pg1Click();
  void BtnForwardToPg3Click();
  void BtnForwardToPg4_Pg3Click();
  void BtnBackwardToPg1Click();
  void BtnBackwardToPg2_Pg3Click();
  void SpBtnFNameChoice_Pg3Click();

  bool VerificaSQLDMO();
  void CaricaServer();
  void LeggiIni();
  void PreparaUscita(bool azzera);
  void ScegliCartella();
  void ProponiNomeFile();
  // Runs the row's entry with the choices of the pages; false when the run
  // did not write the document (its message, if any, is shown).
  bool Converti();
  // The connection choices of page 1 as a request of the row: the server is
  // the source, the login and the password its options. Page 1 and the run
  // both connect with it (a test gives the connection string of its own
  // database here).
  virtual RichiestaLettura RichiestaConnessione() const;

  std::string CartellaUscita, NomeFile, PercorsoUscita, DescrizioneCatalogo;
  v2k::TDMPrg_V2K& DMPrg_V2K() { return *dm_; }

  QLabel* Label1 = nullptr;
  QStackedWidget* PgcVolare = nullptr;
  QWidget *Page1 = nullptr, *Page2 = nullptr, *Page3 = nullptr, *Page4 = nullptr, *Page5 = nullptr;
  QComboBox* CBAvailableServers = nullptr;
  QLineEdit* EdUserName = nullptr;
  QLineEdit* EdPSWD = nullptr;
  QPushButton* BtnSaveAuthenticationdata_Pg1 = nullptr;
  QTableWidget* DBGrLsEP = nullptr;
  QLineEdit* EdDirectory_Pg3 = nullptr;
  QPushButton* SpBtnFNameChoice_Pg3 = nullptr;
  QLineEdit* EdFileNameXQXE_Pg3 = nullptr;
  QLineEdit* EdDescrEP_Pg3 = nullptr;
  QLabel* LblElabStep_Pg4 = nullptr;
  QLabel* LblProgression_Pg4 = nullptr;
  QProgressBar* ProgressBar_Pg4 = nullptr;
  QLabel* LblInformazioniText_Pag4 = nullptr;
  QLabel* LblConclusione_Pg5 = nullptr;
  QLabel* LblInformazioni_testo_Pg5 = nullptr;
  QLabel* LblInfoAperturaDocumento_Pg5 = nullptr;
  QLabel* LblInfoAperturaDocumentoText_Pg5 = nullptr;
  QLabel* LblImportanteText_Pg5 = nullptr;

 private:
  const v2k::Opera* OperaScelta() const;
  void MostraPulsanti(bool visibili);

  std::unique_ptr<v2k::TDMPrg_V2K> dm_;
  // The run that succeeded: its box is shown when the wizard closes.
  RisultatoConversione risultato_;
};

}  // namespace tarivox
