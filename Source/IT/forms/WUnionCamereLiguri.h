// The wizard of the Ligurian chambers' price lists: after the database is
// chosen, a page of its tables to tick, read one after the other.
#pragma once

#include "Shared/core/forms/winconvertitore.h"

class QListWidget;

namespace tarivox {

class TWinUnionCamereLiguri : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinUnionCamereLiguri(QWidget* owner, const std::string& caption);
  void FormShow() override;
  void BtnAvantiClick() override;
  void BtnIndietroClick() override;

  // Lists the database's tables in the check list; false after the message
  // when the database cannot be opened.
  bool CaricaListini();

  QWidget* PnlListini = nullptr;
  QListWidget* ChListBox = nullptr;

 protected:
  OpzioniRiga OpzioniForm() const override;

 private:
  void MostraListini(bool mostra);
};

}  // namespace tarivox
