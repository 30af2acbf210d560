// The wizard of the Milan chamber of commerce's price list: a folder of
// four dBASE tables, then the chapters and up to five price columns.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QWidget;

namespace tarivox {

class TWinCCIAAMilano2004 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinCCIAAMilano2004(QWidget* owner, const std::string& caption);
  void BtnSfoglia_Click() override;
  // The first page has two steps: the folder, then the chapters and prices.
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  QWidget* PnlImpostazioni = nullptr;
  QLabel* LblCapToImport = nullptr;
  QListWidget* ChListBoxCapToImport = nullptr;
  QLabel* LblPrzToImport = nullptr;
  QCheckBox* ChBoxPrezzi[6] = {};  // Min 1, Max 1, Min 2, Max 2, Min 3, Max 3

 protected:
  void ControllaSorgente() override;
  OpzioniRiga OpzioniForm() const override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void ChBoxPrezzoClick(QCheckBox* box);
  int ContaPrezziScelti() const;
  bool CapitoloScelto() const;
};

}  // namespace tarivox
