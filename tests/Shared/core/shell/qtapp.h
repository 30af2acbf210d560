// Support shared by the shell's tests: the application object, a program
// folder of their own, a message sink that records and answers, and the
// settings folder emptied between tests.
#pragma once

#include <QString>
#include <ostream>
#include <string>
#include <vector>

#include "support/testsupport.h"

namespace tarivox::test {

// The recording message sink is the shared test support's.
using Messaggio = SinkRegistrato::Messaggio;

// A program folder in a fresh temporary folder: the program file
// "<folder>/tarivox" (not created) and, when asked, the repository's
// Resources beside it. The process-wide program path, folder and the
// language singleton follow it; settings are emptied.
class CartellaProgramma {
 public:
  explicit CartellaProgramma(bool conRisorse = true);
  ~CartellaProgramma();
  const std::string& Cartella() const { return cartella_; }  // ends with "/"
  void Scrivi(const std::string& nome, const std::string& contenuto) const;
  // The language edition of the settings file (Calcora.RSYS), then the
  // start-up of the language and version values.
  void Edizione(const std::string& codice) const;

 private:
  std::string cartella_;
};

// The repository's Resources folder.
std::string Risorse();

}  // namespace tarivox::test

// Failures show Qt texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
