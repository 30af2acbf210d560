// Helpers of the offscreen form tests: the dialogs replaced by scripted
// answers and small file helpers. The application object, the recording
// message sink and the self-cleaning folders are the shared test support's,
// under the names these tests know them by.
#pragma once

#include <QApplication>
#include <QString>
#include <fstream>
#include <string>
#include <vector>

#include "Shared/core/argomentoavvio.h"
#include "Shared/core/forms/dialoghiconvertitore.h"
#include "support/qtapp.h"
#include "support/testsupport.h"

namespace tarivox::test {

using MessaggioRegistrato = SinkRegistrato::Messaggio;
using Sink = SinkRegistrato;

// The dialogs of the forms, answered by the test; the result boxes recorded.
class DialoghiFinti {
 public:
  DialoghiFinti() {
    apri_ = ImpostaApriFile([this](QWidget*, const OpzioniApriFile& o, QString& file) {
      aperture.push_back(o);
      if (fileDaAprire.isEmpty()) return false;
      file = fileDaAprire;
      return true;
    });
    salva_ = ImpostaDlgOpenSave([this](QWidget*, const OpzioniDlgOpenSave& o) {
      salvataggi.push_back(o);
      return esitoSalva;
    });
    box_ = ImpostaBoxRisultato([this](QWidget*, const QString& testo, const std::optional<ColoriForm>& colori) {
      risultati.push_back(testo);
      coloriDellaForm.push_back(colori.has_value());
    });
  }
  ~DialoghiFinti() {
    ImpostaApriFile(apri_);
    ImpostaDlgOpenSave(salva_);
    ImpostaBoxRisultato(box_);
  }
  QString fileDaAprire;  // empty: the open dialog is cancelled
  EsitoDlgOpenSave esitoSalva;
  std::vector<OpzioniApriFile> aperture;
  std::vector<OpzioniDlgOpenSave> salvataggi;
  std::vector<QString> risultati;
  std::vector<bool> coloriDellaForm;  // the result box took the form's colours

 private:
  FunzioneApriFile apri_;
  FunzioneDlgOpenSave salva_;
  FunzioneBoxRisultato box_;
};

// Sets the program's first argument for the life of the object.
class Argomento {
 public:
  explicit Argomento(std::string a) : prima_(ArgomentoAvvio()) { ImpostaArgomentoAvvio(std::move(a)); }
  ~Argomento() { ImpostaArgomentoAvvio(prima_); }

 private:
  std::string prima_;
};

// A fresh folder of the test process, removed when the process ends.
inline std::string CartellaNuova(const std::string& nome) { return CartellaDiTest(nome); }

inline void ScriviFile(const std::string& path, const std::string& contenuto) {
  std::ofstream f(path, std::ios::binary);
  f << contenuto;
}

inline std::string LeggiTutto(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace tarivox::test
