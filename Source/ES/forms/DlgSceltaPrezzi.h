// The choice of the price scopes, and of their order, shown in the browser's
// five price columns.
#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
class QLabel;

namespace tarivox {

class TWDlgSceltaPrezzi : public QDialog {
  Q_OBJECT

 public:
  explicit TWDlgSceltaPrezzi(QWidget* owner);

  // Callers fill the two lists, show the dialog modally, then read
  // Annullato and the entries of LsbAmbitiSelected.
  QListWidget* LsbAmbiti;
  QListWidget* LsbAmbitiSelected;
  QPushButton* BtnAggiungi;
  QPushButton* BtnRimuovi;
  QPushButton* BtnSpostaSu;
  QPushButton* BtnSpostaGiu;
  QPushButton* BtnAnnulla;
  QPushButton* BtnAvanti;
  QLabel* LblInformazione;
  bool Annullato = false;
  bool Confermato = false;

  void FormShow();
  void BtnAggiungiClick();
  void BtnRimuoviClick();
  void BtnSpostaSuClick();
  void BtnSpostaGiuClick();
  void BtnAnnullaClick();
  void BtnAvantiClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void AbilitaAvanti();
};

}  // namespace tarivox
