// The browser's search panel: items by code and by description among those
// the price grid shows; a double click on a result leads to its item.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "ES/bc3database.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarivox {

class ModelloVociEP;

class PannelloRicercaBC3 : public QWidget {
  Q_OBJECT

 public:
  explicit PannelloRicercaBC3(QWidget* padre);

  // The database searched and the rows of the grid the search keeps to;
  // none: nothing to search.
  void Imposta(const DatabaseBC3* db, const ModelloVociEP* modello);

  QLineEdit* EdtTariffaCerca;
  QComboBox* CmbRicercaTar;
  QLineEdit* EdtDescrCerca;
  QComboBox* CmbRicercaDes;
  QPushButton* BtnCerca;
  QPushButton* BtnElimina;
  QPushButton* BtnResetta;
  QPushButton* BtnNascondi;
  QTableWidget* GrdRicerca;
  // Shown after a search that found nothing.
  QLabel* LblNessunRisultato;

  void BtnRicercaClick();
  void BtnEliminaClick();
  void BtnResettaClick();
  // The row of the item table of a result row; -1 for none.
  int RigaVoce(int risultato) const;

 signals:
  // A result row was chosen (double click).
  void RisultatoScelto(int risultato);

 private:
  void ColoraRisultato(int riga, bool focalizzata);

  const DatabaseBC3* db_ = nullptr;
  const ModelloVociEP* modello_ = nullptr;
  std::vector<size_t> risultati_;
};

}  // namespace tarivox
