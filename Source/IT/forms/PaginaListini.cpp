/*
 * Adds to the converter wizard a page of checkable table names for an Access database. On the
 * settings page, the first Next opens the database given by Sorgente(), fills the list and shows
 * it in place of the settings groups. A later Next refuses to go on while the joined "tabelle"
 * option is empty. Back on that page brings the settings groups back. The ticked names, in list
 * order, become the "tabelle" option.
 */
#include "IT/forms/PaginaListini.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include "IT/ApriMdb.h"
#include "Platform/messagesink.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinListiniMdb::TWinListiniMdb(QWidget* owner, const std::string& caption)
    : TWinConvertitore(owner, caption) {
  // The table page, hidden until the database has been opened.
  PnlListini = new QWidget(TbsImpostazioni);
  PnlListini->setObjectName(QStringLiteral("PnlListini"));
  auto* layout = new QVBoxLayout(PnlListini);
  ChListBox = new QListWidget(PnlListini);
  ChListBox->setObjectName(QStringLiteral("ChListBox"));
  layout->addWidget(ChListBox);
  // The panel is placed on the settings page only when that page's layout is a box layout.
  if (auto* imp = qobject_cast<QBoxLayout*>(TbsImpostazioni->layout())) imp->addWidget(PnlListini);
  PnlListini->hide();
}

// The panel covers the settings page: the other groups hide while it shows.
void TWinListiniMdb::MostraListini(bool mostra) {
  PnlListini->setVisible(mostra);
  GroupBox1->setVisible(!mostra);
  GroupBox3->setVisible(!mostra);
  // When AvviatoDaCalcoraForm is set, the export group's visibility is left as it is.
  if (!AvviatoDaCalcoraForm) GrpImpostExport->setVisible(!mostra);
}

bool TWinListiniMdb::CaricaListini() {
  std::vector<std::string> nomi;
  try {
    // The database is held only to read the names; it is released when the try block ends.
    std::unique_ptr<TableSource> db = ApriDatabaseMdb(Sorgente());
    nomi = db->TableNames();
  } catch (const TarivoxError& e) {
    MostraErrore(e);
    return false;
  }
  // The list is cleared only after a successful open, so a failed open keeps the earlier names and
  // ticks. Every name starts unticked.
  ChListBox->clear();
  for (const std::string& n : nomi) {
    auto* voce = new QListWidgetItem(QTesto(n), ChListBox);
    voce->setFlags(voce->flags() | Qt::ItemIsUserCheckable);
    voce->setCheckState(Qt::Unchecked);
  }
  return true;
}

void TWinListiniMdb::BtnAvantiClick() {
  const bool impostazioni = PgcMain->currentWidget() == TbsImpostazioni;
  // A hidden panel means the tables have not been listed yet. A failed load leaves the user on
  // this page after the error message.
  if (impostazioni && PnlListini->isHidden()) {
    if (CaricaListini()) {
      MostraListini(true);
      BtnIndietro->setEnabled(true);
    }
    return;
  }
  if (impostazioni && OpzioniForm().at("tabelle").empty()) {
    MostraAvviso("Nessun Listino selezionato", Didascalia::Attenzione, mb::ICONWARNING);
    return;
  }
  TWinConvertitore::BtnAvantiClick();
}

void TWinListiniMdb::BtnIndietroClick() {
  if (PgcMain->currentWidget() == TbsImpostazioni) {
    BtnAvanti->setText(QStringLiteral("Avanti >"));
    MostraListini(false);
    BtnIndietro->setEnabled(false);
    return;
  }
  TWinConvertitore::BtnIndietroClick();
  // Back from the conversion page to the table page.
  MostraListini(true);
  BtnIndietro->setEnabled(true);
}

OpzioniRiga TWinListiniMdb::OpzioniForm() const {
  // A table's name may hold a ",": the list escapes it.
  std::vector<std::string> tabelle;
  // The names go back to the program's text encoding before they are joined.
  for (int i = 0; i < ChListBox->count(); ++i) {
    const QListWidgetItem* voce = ChListBox->item(i);
    if (voce->checkState() == Qt::Checked) tabelle.push_back(TestoCp1252(voce->text()));
  }
  return {{"tabelle", UnisciLista(tabelle)}};
}

}  // namespace tarivox
