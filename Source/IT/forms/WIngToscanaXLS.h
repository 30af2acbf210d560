// The wizard of the Tuscan engineers' workbook: after the workbook is chosen,
// a panel offers the provinces of its header row; the chosen ones, up to
// five in the order of the list, become prices 1 to 5.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tarivox {

class TWinIngToscanaXLS : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinIngToscanaXLS(QWidget* owner, const std::string& caption);
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  // Opens the workbook and fills the available provinces; false after the
  // message when it cannot be read.
  bool ApriFoglio();
  void BtnAggiungiClick();
  void BtnRimuoviClick();
  void BtnSpostaSuClick();
  void BtnSpostaGiuClick();

  QWidget* PnlSetPrezzi = nullptr;
  QLabel* LblInformazione = nullptr;
  QLabel* LblProvince = nullptr;
  QLabel* LblProvSelected = nullptr;
  QListWidget* LsbProvince = nullptr;
  QListWidget* LsbProvSelect = nullptr;
  QPushButton* BtnAggiungi = nullptr;
  QPushButton* BtnRimuovi = nullptr;
  QPushButton* BtnSpostaSu = nullptr;
  QPushButton* BtnSpostaGiu = nullptr;

 protected:
  OpzioniRiga OpzioniForm() const override;

 private:
  void MostraPannello(bool mostra);
  static void Sposta(QListWidget* da, QListWidget* a, bool ordina);
};

}  // namespace tarivox
