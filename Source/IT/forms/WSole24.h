// The wizard of Il Sole 24 Ore's analyses and prices: three dBASE tables
// chosen one after the other with the same button, written as a QXE file.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinSole24 : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinSole24(QWidget* owner, const std::string& caption);
  void FormShow() override;
  // "Componenti", then "Op. Finite", then "Comp. Op. Finite", and around again.
  void BtnSfoglia_Click() override;
  // The output is a ".qxe" file.
  void BtnSfogliaNew_Click() override;

 protected:
  void ControllaSorgente() override;
  DestinazioneDocumento Destinazione() const override;

 private:
  QString tabelle_[3];
};

}  // namespace tarivox
