// Helpers of the offscreen form tests: the application object, a message
// sink that records and answers from a script, the dialogs replaced by
// scripted answers, and fresh folders.
#pragma once

#include <QApplication>
#include <QString>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "Platform/messagesink.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/forms/dialoghiconvertitore.h"

namespace tarivox::test {

inline QApplication& App() {
  // Forms are tested offscreen, also when the runner's environment does not say so.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char nome[] = "form_tests";
  static char* argv[] = {nome, nullptr};
  // Never destroyed: a QApplication torn down among the exit-time destructors
  // of the other statics can crash after the test has passed.
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct MessaggioRegistrato {
  std::string testo, titolo;
  unsigned flags;
};

// Records every message box; answers from the script, then OK.
class Sink {
 public:
  explicit Sink(std::vector<int> risposte = {}) : risposte_(std::move(risposte)) {
    precedente_ = SetMessageSink([this](const std::string& testo, const std::string& titolo, unsigned flags) {
      messaggi.push_back({testo, titolo, flags});
      if (risposte_.empty()) return id::OK;
      int r = risposte_.front();
      risposte_.erase(risposte_.begin());
      return r;
    });
  }
  ~Sink() { SetMessageSink(precedente_); }
  std::vector<MessaggioRegistrato> messaggi;

 private:
  std::vector<int> risposte_;
  MessageSink precedente_;
};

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

inline std::string CartellaNuova(const std::string& nome) {
  static std::atomic<int> n{0};
  namespace fs = std::filesystem;
  fs::path p = fs::temp_directory_path() /
               ("tarivox-form-" + std::to_string(getpid()) + "-" + std::to_string(n++) + "-" + nome);
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string() + "/";
}

inline void ScriviFile(const std::string& path, const std::string& contenuto) {
  std::ofstream f(path, std::ios::binary);
  f << contenuto;
}

inline std::string LeggiTutto(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace tarivox::test
