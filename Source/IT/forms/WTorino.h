// The wizard of the City of Turin's price lists: one text file written as a
// works QXE file and, when "Materiali" is ticked, a materials QXE file.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QCheckBox;

namespace tarivox {

class TWinTorino : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinTorino(QWidget* owner, const std::string& caption);
  void FormShow() override;
  // The output is a ".qxe" file.
  void BtnSfogliaNew_Click() override;
  // The checks of the output folder and name always apply, also when the
  // estimating product started the program: the files go where the form's
  // edits say.
  void BtnAvantiClick() override;

  QCheckBox* CheBoxMat = nullptr;

 protected:
  OpzioniRiga OpzioniForm() const override;
};

}  // namespace tarivox
