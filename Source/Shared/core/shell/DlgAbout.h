// The about box of the program.
#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;

namespace tarivox {

// The about box; its labels are owned by the dialog, and PosCursore keeps the cursor position from
// construction for the opening animation.
class TDlgAboutTarivox : public QDialog {
  Q_OBJECT
 public:
  explicit TDlgAboutTarivox(QWidget* owner);

  QLabel* ImgLogo = nullptr;
  QLabel* lblTarivox = nullptr;
  QLabel* LblVers = nullptr;
  QLabel* LblCrediti = nullptr;
  QLabel* LblInfo = nullptr;
  QPoint PosCursore;

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace tarivox
