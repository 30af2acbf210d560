// The wizard of the Pavia chamber of commerce's text price lists: two radio
// buttons choose the layout of the first or second half of 2006; opened
// from the 2012 node they are hidden and the second layout is read.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QRadioButton;

namespace tarivox {

class TWinPavia99 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinPavia99(QWidget* owner, const std::string& caption);
  void FormShow() override;

  QRadioButton* RGrpPrimoSemestre = nullptr;
  QRadioButton* RGrpSecondoSemestre = nullptr;

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
