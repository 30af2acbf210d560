// The one error type of the program. Readers, exporters and platform layers
// throw it with the user's message text (Windows-1252 bytes, as every text of
// the core); the edge of an operation catches it and shows it with its caption.
#pragma once

#include <stdexcept>
#include <string>

namespace tarivox {

// The fixed captions of the program's message boxes.
enum class Didascalia {
  Errore,       // "ERRORE"
  Attenzione,   // "ATTENZIONE!!!"
  Informazione, // "INFORMAZIONE"
  Messaggio,    // "Messaggio"
};

const char* TestoDidascalia(Didascalia d);

// Where an error happened in a source; empty fields and 0 mean "not known".
struct Luogo {
  std::string file;
  std::string tabella;
  long riga = 0;
  std::string campo;
};

class TarivoxError : public std::runtime_error {
 public:
  explicit TarivoxError(std::string messaggio, Didascalia didascalia = Didascalia::Errore, Luogo luogo = {});

  const std::string& Messaggio() const { return messaggio_; }
  Didascalia Caption() const { return didascalia_; }
  const Luogo& Dove() const { return luogo_; }

  // The message with the place of the error appended when it is known.
  std::string TestoCompleto() const;

 private:
  std::string messaggio_;
  Didascalia didascalia_;
  Luogo luogo_;
};

// The user stopped an operation: it ends quietly, without a message box.
class OperazioneAnnullata : public std::exception {
 public:
  const char* what() const noexcept override { return "operation cancelled"; }
};

}  // namespace tarivox
