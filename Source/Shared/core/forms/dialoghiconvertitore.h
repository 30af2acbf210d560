// The dialogs a converter form opens, each behind one function that can be
// switched: the program's own open/save/folder dialog (TDlgOpenSave), the
// standard open dialog of the source file and the end-of-conversion box.
// They show the real dialogs unless something else is installed; offscreen
// tests install scripted answers.
#pragma once

#include <QString>
#include <QStringList>
#include <QColor>
#include <functional>
#include <optional>

class QWidget;

namespace tarivox {

// What a caller sets on the program's open/save/folder dialog before Execute.
struct OpzioniDlgOpenSave {
  enum class Modo { Save, Open, OnlyDir };
  QString Caption;
  Modo DialogMode = Modo::Save;
  QString Filter;      // "description|mask|description|mask"
  QString InitialDir;  // "" or a missing folder: the home folder
  bool Preview = true;
  // Called for each listed file with its name and the texts of its row (the
  // first one is the name shown); the handler may change the texts.
  std::function<void(const QString& nomeFile, QStringList& testi)> OnAddFile;
};

struct EsitoDlgOpenSave {
  int Risultato = 2;           // 1 OK, 2 Cancel
  QString SelectedDir;         // ends with "/"
  QString SelectedFileName;    // empty for a folder choice
};

using FunzioneDlgOpenSave = std::function<EsitoDlgOpenSave(QWidget* parent, const OpzioniDlgOpenSave&)>;
// Installs the dialog behind EseguiDlgOpenSave and returns the previous one.
FunzioneDlgOpenSave ImpostaDlgOpenSave(FunzioneDlgOpenSave f);
EsitoDlgOpenSave EseguiDlgOpenSave(QWidget* parent, const OpzioniDlgOpenSave& opzioni);

// The standard open dialog of a source file.
struct OpzioniApriFile {
  QString InitialDir;
  QString Filter;    // "description|mask|..."
  QString FileName;  // the file chosen before, if any
};
// True with the chosen file in `file`; false when cancelled.
using FunzioneApriFile = std::function<bool(QWidget* parent, const OpzioniApriFile&, QString& file)>;
FunzioneApriFile ImpostaApriFile(FunzioneApriFile f);
bool EseguiApriFile(QWidget* parent, const OpzioniApriFile& opzioni, QString& file);

// The end-of-conversion box ("FINE CONVERSIONE") with the result text;
// after a completed conversion it takes the colours of the form.
struct ColoriForm {
  QColor bandaDa, bandaA, pannello;
};
using FunzioneBoxRisultato =
    std::function<void(QWidget* parent, const QString& testo, const std::optional<ColoriForm>& colori)>;
FunzioneBoxRisultato ImpostaBoxRisultato(FunzioneBoxRisultato f);
void MostraBoxRisultato(QWidget* parent, const QString& testo, const std::optional<ColoriForm>& colori);

// "File di Testo(*.txt)|*.txt|Tutti i Files (*.*)|*.*" as Qt name filters.
// Masks match ignoring case, as they did on the system the lists come from.
QStringList FiltriQt(const QString& filtro);

}  // namespace tarivox
