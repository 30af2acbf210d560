// The wizard of Spon's XML price books: the source is a folder, every
// ".xml" file in it a book.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

namespace tarivox {

class TWinEN_Spon : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinEN_Spon(QWidget* owner, const std::string& caption);
  // Chooses the folder of the books.
  void BtnSfoglia_Click() override;

 protected:
  // The folder must exist; whether it holds books is the reader's check.
  void ControllaSorgente() override;
};

}  // namespace tarivox
