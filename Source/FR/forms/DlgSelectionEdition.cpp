/*
 * Lets the user pick one Batiprix manifest among several. SelezionaEdizione builds the dialog and
 * adds one row per path, in the order of the list. It runs the dialog modally and turns the chosen
 * row back into its path by index. The dialog's LeggiFile and DescrizioneEdizione share
 * TestoManifesto, so each row's file must be read before its description is taken. The Ok button
 * stays disabled until a row is clicked.
 */
#include "FR/forms/DlgSelectionEdition.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "FR/WFR_Batiprix.h"
#include "Platform/fileutil.h"
#include "Shared/core/forms/WTarivox.h"

namespace tarivox {

TDlgSelezionaEdizione::TDlgSelezionaEdizione(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TDlgSelezionaEdizione"));
  setWindowTitle(QTesto("S\xE9lection de l'\xE9" "dition"));
  setFixedSize(354, 260);
  auto* principale = new QVBoxLayout(this);
  auto* pannello = new QGroupBox(QTesto("\xC9" "dition Batiprix install\xE9" "es"), this);
  auto* lp = new QVBoxLayout(pannello);
  LsbSelezioneEdizione = new QListWidget(pannello);
  LsbSelezioneEdizione->setObjectName(QStringLiteral("LsbSelezioneEdizione"));
  lp->addWidget(LsbSelezioneEdizione);
  LblNessunaEdizione = new QLabel(pannello);
  LblNessunaEdizione->setObjectName(QStringLiteral("LblNessunaEdizione"));
  LblNessunaEdizione->setWordWrap(true);
  LblNessunaEdizione->hide();
  lp->addWidget(LblNessunaEdizione);
  principale->addWidget(pannello);
  auto* riga = new QHBoxLayout();
  riga->addStretch();
  BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
  BtnOk->setObjectName(QStringLiteral("BtnOk"));
  BtnOk->setEnabled(false);
  riga->addWidget(BtnOk);
  principale->addLayout(riga);
  // Ok becomes usable only after a click on a row. With an empty list nothing can be clicked, so
  // closing the dialog is the only way out.
  connect(LsbSelezioneEdizione, &QListWidget::itemClicked, this, [this] { BtnOk->setEnabled(true); });
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

bool TDlgSelezionaEdizione::LeggiFile(const std::string& nomeFile) {
  // The qualified name calls the namespace function; an unqualified call would find this member
  // and recurse. Failures come as TarivoxError, so the result is always true.
  TestoManifesto = tarivox::LeggiFile(nomeFile);
  return true;
}

void TDlgSelezionaEdizione::DescrizioneEdizione(std::string& riga) const {
  // Qualified for the same reason as LeggiFile: the free function with the text just read.
  riga = tarivox::DescrizioneEdizione(TestoManifesto);
}

std::string SelezionaEdizione(QWidget* parent, const std::vector<std::string>& elenco,
                              const std::vector<std::string>& cercate) {
  // A single manifest is returned without being read, so a broken one is still chosen.
  if (elenco.size() == 1) return elenco.front();
  TDlgSelezionaEdizione dlg(parent);
  if (elenco.empty()) {
    // An empty list alone would not tell the user what is missing.
    std::string cartelle;
    // Each folder goes on a line of its own after " :". With no folders the sentence ends with a
    // period instead.
    for (const std::string& c : cercate) cartelle += "\r\n" + c;
    dlg.LblNessunaEdizione->setText(
        QTesto("Aucune \xE9" "dition Batiprix n'est install\xE9" "e : aucun fichier \"manifest-*.xml\" n'a \xE9t\xE9 "
               "trouv\xE9 dans les dossiers" + (cartelle.empty() ? std::string(".") : " :" + cartelle)));
    dlg.LsbSelezioneEdizione->hide();
    dlg.LblNessunaEdizione->show();
  }
  // Rows are added in the order of elenco, which the index lookup after exec relies on: row r is
  // elenco[r].
  for (const std::string& m : elenco) {
    std::string riga;
    try {
      dlg.LeggiFile(m);
      dlg.DescrizioneEdizione(riga);
    } catch (const TarivoxError&) {
      // An unreadable or broken manifest is listed by its file name, so
      // that the user still sees every edition installed.
      riga = m.substr(m.rfind('/') + 1);
    }
    dlg.LsbSelezioneEdizione->addItem(QTesto(riga));
  }
  // Any way of closing other than Ok yields "".
  if (dlg.exec() != QDialog::Accepted) return "";
  const int r = dlg.LsbSelezioneEdizione->currentRow();
  // The range test also covers -1, when no row is current.
  return r >= 0 && r < static_cast<int>(elenco.size()) ? elenco[static_cast<size_t>(r)] : std::string();
}

}  // namespace tarivox
