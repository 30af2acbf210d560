// The wizard of the earlier Trento price list: the price column (lire or
// euro) and whether short descriptions are built.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;
class QRadioButton;

namespace tarivox {

class TWinTrento98 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinTrento98(QWidget* owner, const std::string& caption);

  QRadioButton* RdBtnLire = nullptr;  // "Lire"
  QRadioButton* RdBtnEuro = nullptr;  // "Euro"
  QCheckBox* ChbRid = nullptr;        // "Crea Sintetica"

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
