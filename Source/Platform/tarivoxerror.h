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
  // The Brazilian edition's own captions.
  Erro,         // "ERRO"
  Atencao,      // "ATEN\xC7\xC3O"
  Informacao,   // "INFORMA\xC7\xC3O"
};

const char* TestoDidascalia(Didascalia d);

// Where an error happened in a source; empty fields and 0 mean "not known".
struct Luogo {
  std::string file;
  std::string tabella;
  long riga = 0;
  std::string campo;
};

// Where a thing stands, as messages name it: "File: …, Tabella: …, Riga: n,
// Campo: …", each part only when known; empty when nothing is.
std::string TestoLuogo(const Luogo& luogo);

// How the edge of an operation shows an error.
enum class Forma {
  // The text of a failure: an operation shows it after its line "Errore
  // imprevisto", with an error icon.
  Imprevisto,
  // A message of the program's own, complete as it stands: shown as written,
  // with its caption and its icon (see Proprio).
  Proprio,
};

class TarivoxError : public std::runtime_error {
 public:
  explicit TarivoxError(std::string messaggio, Didascalia didascalia = Didascalia::Errore, Luogo luogo = {});

  // The same error as a message of the program's own, shown with the given
  // message-box flags (an icon, or 0 for none).
  TarivoxError Proprio(unsigned flags) const;

  const std::string& Messaggio() const { return messaggio_; }
  Didascalia Caption() const { return didascalia_; }
  const Luogo& Dove() const { return luogo_; }
  Forma Resa() const { return forma_; }
  unsigned Flags() const { return flags_; }
  // The same error, its place completed with what the caller knows (a
  // reader adds the file to an error of the table layer, say); what the
  // error already knows is kept.
  TarivoxError ConLuogo(const Luogo& luogo) const;

  // The message with the place of the error appended when it is known.
  std::string TestoCompleto() const;

 private:
  std::string messaggio_;
  Didascalia didascalia_;
  Luogo luogo_;
  Forma forma_ = Forma::Imprevisto;
  unsigned flags_ = 0x10;  // the error icon
};

// The user stopped an operation: it ends quietly, without a message box.
class OperazioneAnnullata : public std::exception {
 public:
  const char* what() const noexcept override { return "operation cancelled"; }
};

}  // namespace tarivox
