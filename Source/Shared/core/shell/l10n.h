// The language edition: read once at start from the estimating product's
// settings, checked against the resource files, and the translations of the
// forms and resource texts loaded from the edition's language file.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Shared/core/messaggi.h"
#include "Shared/core/risorse.h"

class QWidget;

namespace tarivox {


// Every resource text, for the check that each language file translates all.
const std::vector<Risorsa>& TutteLeRisorse();

class TKVL10n {
 public:
  TKVL10n() = default;
  TKVL10n(const TKVL10n&) = delete;
  TKVL10n& operator=(const TKVL10n&) = delete;
  ~TKVL10n();

  std::string Codice = "IT";
  std::string CodiceBreve = "IT";

  // Reads the language and loads its resources. False when they are missing
  // or cannot be loaded: the message (caption "ATTENTION") has been shown
  // and the program must end once start-up is over.
  bool Inizializza();

  // The language code of the settings files of the program folder.
  std::string LeggiCurLang() const;
  // Checks the resource files of Codice (throws TarivoxError); sets
  // CodiceBreve to Codice.
  std::string VerificaRisorse();
  // Resources/<codice>/<name>.<codice>.<ext> in the program folder for the
  // name part of `file`, found ignoring case; "" for "IT". Throws when
  // the file does not exist.
  std::string FileRisorsa(const std::string& file, const std::string& codice) const;
  std::string FileRisorsaLingua(const std::string& file) const;

  // Loads a language file (UTF-8, INI-like) as the program's translations;
  // throws TarivoxError when it cannot be read.
  void CaricaTraduzioni(const std::string& percorso);

  // The resource text in the language of the edition (Windows-1252).
  std::string Testo(const Risorsa& r) const;
  // A form text: section = the form's class, key = "Caption" for the form's
  // own caption or "<control>.<Caption|Hint>"; `italiano` when untranslated.
  std::string TestoForm(const std::string& form, const std::string& chiave, const std::string& italiano) const;
  // Translates the captions and hints of a form and of its controls (found
  // by object name) from the section of the form's class.
  void TraduciForm(QWidget* form, const std::string& sezione) const;

 private:
  // section -> key -> Windows-1252 text
  std::map<std::string, std::map<std::string, std::string>> traduzioni_;
  bool traduttoreInstallato_ = false;
};

// Installs Qt's own translations (the standard dialogs' buttons and labels,
// context menus) for the language of an edition ("IT", "FR", "EN", "ES",
// "PTB"), replacing those installed before. False when the edition has no
// such language or Qt's translation file is not installed.
bool CaricaTraduzioniQt(const std::string& codice);

// The singleton, created on first use.
TKVL10n& KVL10n();
// Frees the singleton (the next call creates a new one: tests).
void LiberaKVL10n();


}  // namespace tarivox
