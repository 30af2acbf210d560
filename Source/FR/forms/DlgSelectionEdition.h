// The choice among the Batiprix editions installed: one row per manifest.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tarivox {

class TDlgSelezionaEdizione : public QDialog {
  Q_OBJECT

 public:
  explicit TDlgSelezionaEdizione(QWidget* parent = nullptr);
  QListWidget* LsbSelezioneEdizione = nullptr;
  QPushButton* BtnOk = nullptr;
  // Shown in place of an empty list: why there is no edition to choose.
  QLabel* LblNessunaEdizione = nullptr;
  // The path, then the text, of the manifest being listed.
  std::string TestoManifesto;
  // Reads the file whole into TestoManifesto; throws TarivoxError.
  bool LeggiFile(const std::string& nomeFile);
  // The row of the manifest in TestoManifesto.
  void DescrizioneEdizione(std::string& riga) const;
};

// The manifest to convert among `elenco` (full paths): the only one without
// asking, otherwise the one the user picks with "Ok"; "" when the dialog is
// closed without choosing (its close box cancels, as a user expects). With
// no manifest at all the dialog says so, naming the folders `cercate` where
// they were looked for.
std::string SelezionaEdizione(QWidget* parent, const std::vector<std::string>& elenco,
                              const std::vector<std::string>& cercate = {});

}  // namespace tarivox
