// The wizard of the telephone company's R15 price list: two Paradox tables,
// chosen one after the other with the same button.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;

namespace tarivox {

class TWinTelecom2000 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinTelecom2000(QWidget* owner, const std::string& caption);
  void FormShow() override;
  // First the data table ("Dati"), then the unit table ("Un. Misura").
  void BtnSfoglia_Click() override;

  QCheckBox* ChBoxSommaDes = nullptr;  // "Somma descrizione"

 protected:
  void ControllaSorgente() override;
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
