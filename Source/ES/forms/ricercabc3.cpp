/*
 * Builds the search panel and wires its controls: a search runs CercaVoci over the rows the price
 * grid shows and fills GrdRicerca, keeping in risultati_ the item-table row of each result row so
 * that RigaVoce can map a chosen result back. Imposta must follow each change of database and
 * clears the previous results first. Elimina drops the results and Resetta also the search words
 * and modes; the two buttons are enabled only while there is something for them to drop or reset.
 * Code cells use the price grid's ColoriCodice colours, darker on the current result.
 */
#include "ES/forms/ricercabc3.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ES/bc3ricerca.h"
#include "ES/forms/modellovocibc3.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/qtesto.h"

namespace tarivox {

namespace {
// The panel's texts are the window's, in the edition's language.
QString Testo(const char* chiave, const char* italiano) {
  // Looked up under the window's form name, so the panel shares the window's translations.
  return QS(KVL10n().TestoForm("TWinES_BC3", chiave, italiano));
}
}  // namespace

PannelloRicercaBC3::PannelloRicercaBC3(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("PnlCerca"));
  setMaximumWidth(300);
  setMinimumWidth(180);
  auto* cerca = new QVBoxLayout(this);
  EdtTariffaCerca = new QLineEdit(this);
  EdtTariffaCerca->setPlaceholderText(Testo("EdtTariffaCerca.Testo", "Cerca per codice"));
  CmbRicercaTar = new QComboBox(this);
  CmbRicercaTar->addItems({Testo("CmbRicercaTar.Voce1", "Uguale"), Testo("CmbRicercaTar.Voce2", "Inizia Con"),
                           Testo("CmbRicercaTar.Voce3", "Contiene")});
  EdtDescrCerca = new QLineEdit(this);
  EdtDescrCerca->setPlaceholderText(Testo("EdtDescrCerca.Testo", "Cerca per descrizione"));
  CmbRicercaDes = new QComboBox(this);
  CmbRicercaDes->addItems({Testo("CmbRicercaDes.Voce1", "Contiene tutte le parole"),
                           Testo("CmbRicercaDes.Voce2", "Contiene almeno una delle parola"),
                           Testo("CmbRicercaDes.Voce3", "Contiene l'intera frase")});
  // Index 2 ("Contiene" and the whole phrase) is the default that BtnEliminaClick and
  // BtnResettaClick compare with and restore.
  CmbRicercaTar->setCurrentIndex(2);
  CmbRicercaDes->setCurrentIndex(2);
  // Two rows of buttons: the panel stays narrow beside the views.
  auto* pulsanti = new QGridLayout;
  BtnNascondi = new QPushButton(QStringLiteral("Nascondi"), this);
  BtnCerca = new QPushButton(QStringLiteral("Cerca"), this);
  BtnElimina = new QPushButton(QStringLiteral("Elimina"), this);
  BtnResetta = new QPushButton(QStringLiteral("Resetta"), this);
  BtnNascondi->setObjectName(QStringLiteral("BtnNascondi"));
  BtnCerca->setObjectName(QStringLiteral("BtnCerca"));
  BtnElimina->setObjectName(QStringLiteral("BtnElimina"));
  BtnResetta->setObjectName(QStringLiteral("BtnResetta"));
  // Both stay disabled until a search has run.
  BtnElimina->setEnabled(false);
  BtnResetta->setEnabled(false);
  pulsanti->addWidget(BtnCerca, 0, 0);
  pulsanti->addWidget(BtnNascondi, 0, 1);
  pulsanti->addWidget(BtnElimina, 1, 0);
  pulsanti->addWidget(BtnResetta, 1, 1);
  cerca->addLayout(pulsanti);
  cerca->addWidget(EdtTariffaCerca);
  cerca->addWidget(CmbRicercaTar);
  cerca->addWidget(EdtDescrCerca);
  cerca->addWidget(CmbRicercaDes);
  auto* risultato = new QLabel(QStringLiteral("Risultato della ricerca"), this);
  risultato->setObjectName(QStringLiteral("LblRisultatoRicerca"));
  cerca->addWidget(risultato);
  LblNessunRisultato = new QLabel(Testo("LblNessunRisultato.Caption", "Nessuna voce trovata."), this);
  LblNessunRisultato->setObjectName(QStringLiteral("LblNessunRisultato"));
  LblNessunRisultato->setWordWrap(true);
  LblNessunRisultato->hide();
  cerca->addWidget(LblNessunRisultato);
  GrdRicerca = new QTableWidget(0, 2, this);
  GrdRicerca->setObjectName(QStringLiteral("GrdRicerca"));
  GrdRicerca->setHorizontalHeaderLabels({Testo("GrdRicerca.Colonna1", "Tariffa"), Testo("GrdRicerca.Colonna2", "Descrizione")});
  GrdRicerca->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdRicerca->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrdRicerca->verticalHeader()->hide();
  GrdRicerca->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  // The delegate keeps the code cell's item colours under the row selection, and the selection
  // itself is painted in the given colours.
  GrdRicerca->setItemDelegate(new DelegatoCodice(GrdRicerca));
  ColoriSelezione(GrdRicerca, QColor(0x628ED2), ColoreFinestra());
  cerca->addWidget(GrdRicerca, 1);

  connect(BtnNascondi, &QPushButton::clicked, this, &QWidget::hide);
  connect(BtnCerca, &QPushButton::clicked, this, &PannelloRicercaBC3::BtnRicercaClick);
  connect(BtnElimina, &QPushButton::clicked, this, &PannelloRicercaBC3::BtnEliminaClick);
  connect(BtnResetta, &QPushButton::clicked, this, &PannelloRicercaBC3::BtnResettaClick);
  // The previous current row is recoloured as unfocused before the new one darkens; a previous row
  // of -1 is ignored by ColoraRisultato.
  connect(GrdRicerca, &QTableWidget::currentCellChanged, this, [this](int r, int, int prima) {
    ColoraRisultato(prima, false);
    ColoraRisultato(r, true);
  });
  // The signal carries the result row; the window maps it to an item through RigaVoce.
  connect(GrdRicerca, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { emit RisultatoScelto(r); });
}

void PannelloRicercaBC3::Imposta(const DatabaseBC3* db, const ModelloVociEP* modello) {
  // The results and the search's words belong to the database they were
  // found in: another database starts with none (a result of the last one
  // would name a row of this one).
  BtnResettaClick();
  db_ = db;
  modello_ = modello;
}

void PannelloRicercaBC3::BtnRicercaClick() {
  // Nothing to search until Imposta has given a database and a model.
  if (!db_ || !modello_) return;
  const std::string codice = CP(EdtTariffaCerca->text()), descrizione = CP(EdtDescrCerca->text());
  // With both fields blank no search runs and the previous results stay.
  if (QS(codice).trimmed().isEmpty() && QS(descrizione).trimmed().isEmpty()) return;
  // The arrays follow the combo boxes' item order, so the current index picks the mode.
  static const ModoCodice modiCodice[] = {ModoCodice::Uguale, ModoCodice::IniziaCon, ModoCodice::Contiene};
  static const ModoDescrizione modiDes[] = {ModoDescrizione::TutteLeParole, ModoDescrizione::AlmenoUnaParola,
                                            ModoDescrizione::InteraFrase};
  // Only the rows the grid currently shows are searched, so results follow the grid's current
  // selection of items.
  const auto risultati = CercaVoci(*db_, modello_->RigheMostrate(), codice, modiCodice[CmbRicercaTar->currentIndex()],
                                   descrizione, modiDes[CmbRicercaDes->currentIndex()]);
  risultati_.clear();
  // Rows and risultati_ are rebuilt together, so result row i names item-table row risultati_[i].
  GrdRicerca->setRowCount(static_cast<int>(risultati.size()));
  for (size_t i = 0; i < risultati.size(); ++i) {
    risultati_.push_back(risultati[i].riga);
    GrdRicerca->setItem(static_cast<int>(i), 0, new QTableWidgetItem(QS(risultati[i].Tariffa)));
    GrdRicerca->setItem(static_cast<int>(i), 1, new QTableWidgetItem(QS(risultati[i].Descrizione)));
    ColoraRisultato(static_cast<int>(i), false);
  }
  if (!risultati.empty()) {
    // The explicit colouring is needed when the current cell was already (0,0): no
    // currentCellChanged is emitted then.
    GrdRicerca->setCurrentCell(0, 0);
    ColoraRisultato(0, true);
    GrdRicerca->scrollToTop();
  }
  LblNessunRisultato->setVisible(risultati.empty());
  // Both buttons are enabled even when nothing was found, since the words and the message remain
  // to be cleared.
  BtnElimina->setEnabled(true);
  BtnResetta->setEnabled(true);
}

void PannelloRicercaBC3::ColoraRisultato(int riga, bool focalizzata) {
  // Out-of-range rows, including -1 from the selection signal, are ignored.
  if (!db_ || riga < 0 || static_cast<size_t>(riga) >= risultati_.size()) return;
  QTableWidgetItem* codice = GrdRicerca->item(riga, 0);
  if (!codice) return;
  // risultati_ holds item-table rows, so the colours come from the item itself, whatever order the
  // results have.
  const auto c = ColoriCodice(*db_, db_->Cds_EP[risultati_[static_cast<size_t>(riga)]], focalizzata);
  codice->setBackground(c.first);
  codice->setForeground(c.second);
}

void PannelloRicercaBC3::BtnEliminaClick() {
  GrdRicerca->setRowCount(0);
  risultati_.clear();
  LblNessunRisultato->hide();
  BtnElimina->setEnabled(false);
  // Resetta stays enabled while either mode differs from its default, as there is still something
  // to reset.
  if (CmbRicercaTar->currentIndex() == 2 && CmbRicercaDes->currentIndex() == 2) BtnResetta->setEnabled(false);
}

void PannelloRicercaBC3::BtnResettaClick() {
  // The words and modes go back to their defaults before the results are dropped.
  EdtTariffaCerca->clear();
  EdtDescrCerca->clear();
  CmbRicercaTar->setCurrentIndex(2);
  CmbRicercaDes->setCurrentIndex(2);
  BtnEliminaClick();
  BtnResetta->setEnabled(false);
}

int PannelloRicercaBC3::RigaVoce(int risultato) const {
  // Out-of-range result rows give -1, the same "none" as the window's RigaVoce.
  if (risultato < 0 || static_cast<size_t>(risultato) >= risultati_.size()) return -1;
  return static_cast<int>(risultati_[static_cast<size_t>(risultato)]);
}

}  // namespace tarivox
