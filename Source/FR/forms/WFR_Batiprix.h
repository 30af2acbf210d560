// The wizard of a Batiprix edition: the folder of ".seq" tables, the
// edition (from the manifests installed) and a work package; one press on
// the forward button writes the whole document.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "FR/WFR_Batiprix.h"
#include "Shared/core/forms/winconvertitore.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace tarivox {

class TWinFR_Batiprix : public TWinConvertitore {
  Q_OBJECT

 public:
  TWinFR_Batiprix(QWidget* owner, const std::string& caption);
  void FormShow() override;
  // Chooses the folder of the tables, then the edition and its packages.
  void BtnSfoglia_Click() override;
  void BtnSfogliaNew_Click() override;
  // On the settings page a single press runs the conversion.
  void BtnAvantiClick() override;
  // The description of the package chosen, and whether the run can start.
  void CmbLOTPropertiesChange();
  // The edition's comment.
  void BtnInfoEditionClick();

  QLabel* LblSelectcLOT = nullptr;
  QComboBox* CmbLOT = nullptr;
  QPushButton* BtnInfoEdition = nullptr;
  QLabel* LblDescrizioneLOT = nullptr;

  // The folders where the manifests are looked for: the folder of the
  // tables, the program's, then the user's own (the program folder is
  // read-only, editions are added there).
  static std::vector<std::string> CartelleManifesti(const std::string& cartellaTabelle);

 protected:
  void ControllaSorgente() override;
  // The run writes its own document from the templates: where the form's
  // edits say, or where the estimating product's first argument does.
  DestinazioneDocumento Destinazione() const override;
  OpzioniRiga OpzioniForm() const override;

 private:
  // Lists the manifests, lets the user pick one, reads its packages and
  // offers those whose trades are all in the folder.
  void ScegliEdizione();
  // A folder typed into the source edit loads its editions as one browsed to.
  void CartellaDigitata();
  void AggiornaAvanti();

  std::string manifesto_;  // path of the chosen manifest
  std::string testoManifesto_;
  std::vector<LottoBatiprix> lotti_;
  std::vector<VoceLottoBatiprix> voci_;
  std::vector<std::pair<std::string, std::string>> descrizioni_;
  // The source folder whose editions the form offers.
  QString cartellaCaricata_;
};

}  // namespace tarivox
