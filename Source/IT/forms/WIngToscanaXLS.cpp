#include "IT/forms/WIngToscanaXLS.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

#include "IT/WIngToscanaXLS.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/registroform.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {
constexpr int kMaxProvince = 5;
}

TWinIngToscanaXLS::TWinIngToscanaXLS(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  PnlSetPrezzi = new QWidget(TbsImpostazioni);
  PnlSetPrezzi->setObjectName(QStringLiteral("PnlSetPrezzi"));
  auto* layout = new QVBoxLayout(PnlSetPrezzi);
  LblInformazione = new QLabel(
      QTesto("Aggiungere in \"Province da importare\" la provincia o le province (max 5) di cui si vogliono "
             "importare i prezzi. In Calcora i prezzi verranno inseriti nell'ordine riportato nella lista da "
             "\"Prezzo1\" a \"Prezzo5\"."),
      PnlSetPrezzi);
  LblInformazione->setObjectName(QStringLiteral("LblInformazione"));
  LblInformazione->setWordWrap(true);
  layout->addWidget(LblInformazione);
  auto* bevel = new QFrame(PnlSetPrezzi);
  bevel->setObjectName(QStringLiteral("Bevel1"));
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  layout->addWidget(bevel);

  auto* righe = new QHBoxLayout;
  auto* sinistra = new QVBoxLayout;
  LblProvince = new QLabel(QStringLiteral("Province disponibili"), PnlSetPrezzi);
  LblProvince->setObjectName(QStringLiteral("LblProvince"));
  LsbProvince = new QListWidget(PnlSetPrezzi);
  LsbProvince->setObjectName(QStringLiteral("LsbProvince"));
  sinistra->addWidget(LblProvince);
  sinistra->addWidget(LsbProvince);
  auto* centro = new QVBoxLayout;
  BtnAggiungi = new QPushButton(QStringLiteral("  Aggiungi ->  "), PnlSetPrezzi);
  BtnAggiungi->setObjectName(QStringLiteral("BtnAggiungi"));
  BtnRimuovi = new QPushButton(QStringLiteral("  <- Rimuovi  "), PnlSetPrezzi);
  BtnRimuovi->setObjectName(QStringLiteral("BtnRimuovi"));
  centro->addStretch();
  centro->addWidget(BtnAggiungi);
  centro->addWidget(BtnRimuovi);
  centro->addStretch();
  auto* destra = new QVBoxLayout;
  LblProvSelected = new QLabel(QStringLiteral("Province da importare"), PnlSetPrezzi);
  LblProvSelected->setObjectName(QStringLiteral("LblProvSelected"));
  LsbProvSelect = new QListWidget(PnlSetPrezzi);
  LsbProvSelect->setObjectName(QStringLiteral("LsbProvSelect"));
  destra->addWidget(LblProvSelected);
  destra->addWidget(LsbProvSelect);
  auto* frecce = new QVBoxLayout;
  BtnSpostaSu = new QPushButton(PnlSetPrezzi);
  BtnSpostaSu->setObjectName(QStringLiteral("BtnSpostaSu"));
  BtnSpostaSu->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  BtnSpostaGiu = new QPushButton(PnlSetPrezzi);
  BtnSpostaGiu->setObjectName(QStringLiteral("BtnSpostaGiu"));
  BtnSpostaGiu->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  frecce->addStretch();
  frecce->addWidget(BtnSpostaSu);
  frecce->addWidget(BtnSpostaGiu);
  frecce->addStretch();
  righe->addLayout(sinistra);
  righe->addLayout(centro);
  righe->addLayout(destra);
  righe->addLayout(frecce);
  layout->addLayout(righe);
  if (auto* imp = qobject_cast<QBoxLayout*>(TbsImpostazioni->layout())) imp->addWidget(PnlSetPrezzi);
  // The panel keeps its full size (lists as tall as the header's eleven
  // provinces, the information text on few lines): shown, it grows the
  // window, as the panels of the other forms do, rather than being
  // squeezed into a page that scrolls; the pages scroll only where the
  // screen is too small for it.
  PnlSetPrezzi->setMinimumSize(PnlSetPrezzi->sizeHint());
  PnlSetPrezzi->hide();

  connect(BtnAggiungi, &QPushButton::clicked, this, [this] { BtnAggiungiClick(); });
  connect(LsbProvince, &QListWidget::itemDoubleClicked, this, [this] { BtnAggiungiClick(); });
  connect(BtnRimuovi, &QPushButton::clicked, this, [this] { BtnRimuoviClick(); });
  connect(LsbProvSelect, &QListWidget::itemDoubleClicked, this, [this] { BtnRimuoviClick(); });
  connect(BtnSpostaSu, &QPushButton::clicked, this, [this] { BtnSpostaSuClick(); });
  connect(BtnSpostaGiu, &QPushButton::clicked, this, [this] { BtnSpostaGiuClick(); });
}

bool TWinIngToscanaXLS::ApriFoglio() {
  std::vector<std::pair<std::string, int>> province;
  try {
    province = ProvinceIngToscanaXLS(Sorgente());
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return false;
  }
  LsbProvince->clear();
  LsbProvSelect->clear();
  // The leading blank is part of each entry, as the list has always shown it.
  for (const auto& p : province) LsbProvince->addItem(QTesto(" " + p.first));
  LsbProvince->sortItems();
  return true;
}

// The panel covers the settings page: the other groups hide while it shows.
void TWinIngToscanaXLS::MostraPannello(bool mostra) {
  PnlSetPrezzi->setVisible(mostra);
  GroupBox1->setVisible(!mostra);
  GroupBox3->setVisible(!mostra);
  if (!AvviatoDaCalcoraForm) GrpImpostExport->setVisible(!mostra);
}

void TWinIngToscanaXLS::BtnAvantiClick() {
  const bool impostazioni = PgcMain->currentWidget() == TbsImpostazioni;
  if (impostazioni && PnlSetPrezzi->isHidden() && BtnAvanti->text() != QStringLiteral("Annulla")) {
    if (ApriFoglio()) {
      MostraPannello(true);
      BtnIndietro->setEnabled(true);
    }
    return;
  }
  if (impostazioni && LsbProvSelect->count() == 0) {
    MostraAvviso(kNessunaProvinciaIngToscana, Didascalia::Informazione, mb::ICONINFORMATION);
    return;
  }
  TWinConvertitore::BtnAvantiClick();
}

void TWinIngToscanaXLS::BtnIndietroClick() {
  if (PgcMain->currentWidget() == TbsImpostazioni) {
    BtnAvanti->setText(QStringLiteral("Avanti >"));
    MostraPannello(false);
    BtnIndietro->setEnabled(false);
    return;
  }
  TWinConvertitore::BtnIndietroClick();
  // Back from the conversion page to the province panel.
  MostraPannello(true);
  BtnIndietro->setEnabled(true);
}

// Moves the selected entry of one list to the other; the selection of the
// source goes to the entry before it, or away when the list is empty.
void TWinIngToscanaXLS::Sposta(QListWidget* da, QListWidget* a, bool ordina) {
  const int riga = da->currentRow();
  if (riga < 0) return;
  QListWidgetItem* voce = da->takeItem(riga);
  a->addItem(voce);
  if (ordina) a->sortItems();
  if (da->count() == 0)
    da->setCurrentRow(-1);
  else
    da->setCurrentRow(std::max(0, riga - 1));
}

void TWinIngToscanaXLS::BtnAggiungiClick() {
  // A sixth province is ignored.
  if (LsbProvSelect->count() >= kMaxProvince) return;
  Sposta(LsbProvince, LsbProvSelect, false);
}

void TWinIngToscanaXLS::BtnRimuoviClick() { Sposta(LsbProvSelect, LsbProvince, true); }

void TWinIngToscanaXLS::BtnSpostaSuClick() {
  const int riga = LsbProvSelect->currentRow();
  if (riga <= 0) return;
  LsbProvSelect->insertItem(riga - 1, LsbProvSelect->takeItem(riga));
  LsbProvSelect->setCurrentRow(riga - 1);
}

void TWinIngToscanaXLS::BtnSpostaGiuClick() {
  const int riga = LsbProvSelect->currentRow();
  if (riga < 0 || riga + 1 >= LsbProvSelect->count()) return;
  LsbProvSelect->insertItem(riga + 1, LsbProvSelect->takeItem(riga));
  LsbProvSelect->setCurrentRow(riga + 1);
}

OpzioniRiga TWinIngToscanaXLS::OpzioniForm() const {
  // A province is named as the header row writes it, "," included: the list escapes it.
  std::vector<std::string> province;
  for (int i = 0; i < LsbProvSelect->count(); ++i)
    province.push_back(TestoCp1252(LsbProvSelect->item(i)->text()).substr(1));
  return {{"province", UnisciLista(province)}};
}

TARIVOX_FORM_CONVERTITORE(TWinIngToscanaXLS)

}  // namespace tarivox
