// The margins dialog of printing: four sides in millimetres.
#pragma once

#include <QDialog>

#include "Shared/core/shell/printing.h"

class QSpinBox;

namespace tarivox {

class TDialogEDMargini : public QDialog {
  Q_OBJECT
 public:
  TDialogEDMargini(QWidget* owner, const Margini& margini);
  Margini LeggiMargini() const;

  QSpinBox* EDSuperiore = nullptr;
  QSpinBox* EDInferiore = nullptr;
  QSpinBox* EDDestro = nullptr;
  QSpinBox* EDSinistro = nullptr;

 protected:
  void paintEvent(QPaintEvent* e) override;
};

}  // namespace tarivox
