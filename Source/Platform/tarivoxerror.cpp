#include "tarivoxerror.h"

#include "traduzioni.h"

namespace tarivox {

const char* TestoDidascalia(Didascalia d) {
  switch (d) {
    case Didascalia::Errore: return "ERRORE";
    case Didascalia::Attenzione: return "ATTENZIONE!!!";
    case Didascalia::Informazione: return "INFORMAZIONE";
    case Didascalia::Messaggio: return "Messaggio";
    case Didascalia::Erro: return "ERRO";
    case Didascalia::Atencao: return "ATEN\xC7\xC3O";
    case Didascalia::Informacao: return "INFORMA\xC7\xC3O";
  }
  return "ERRORE";
}

TarivoxError::TarivoxError(std::string messaggio, Didascalia didascalia, Luogo luogo)
    : std::runtime_error(messaggio), messaggio_(std::move(messaggio)), didascalia_(didascalia), luogo_(std::move(luogo)) {}

TarivoxError TarivoxError::Proprio(unsigned flags) const {
  TarivoxError e(*this);
  e.forma_ = Forma::Proprio;
  e.flags_ = flags;
  return e;
}

TarivoxError TarivoxError::ConLuogo(const Luogo& luogo) const {
  TarivoxError e(*this);
  if (e.luogo_.file.empty()) e.luogo_.file = luogo.file;
  if (e.luogo_.tabella.empty()) e.luogo_.tabella = luogo.tabella;
  if (e.luogo_.riga == 0) e.luogo_.riga = luogo.riga;
  if (e.luogo_.campo.empty()) e.luogo_.campo = luogo.campo;
  return e;
}

std::string TestoLuogo(const Luogo& luogo) {
  // The words are the [Messaggi] texts of the core's place parts.
  auto parola = [](const char* chiave, const char* italiano) { return TestoTradotto("Messaggi", chiave, italiano); };
  std::string dove;
  if (!luogo.file.empty()) dove += parola("LuogoFile", "File") + ": " + luogo.file;
  if (!luogo.tabella.empty()) dove += (dove.empty() ? "" : ", ") + parola("LuogoTabella", "Tabella") + ": " + luogo.tabella;
  if (luogo.riga > 0) dove += (dove.empty() ? "" : ", ") + parola("LuogoRiga", "Riga") + ": " + std::to_string(luogo.riga);
  if (!luogo.campo.empty()) dove += (dove.empty() ? "" : ", ") + parola("LuogoCampo", "Campo") + ": " + luogo.campo;
  return dove;
}

std::string TarivoxError::TestoCompleto() const {
  std::string s = messaggio_;
  const std::string dove = TestoLuogo(luogo_);
  if (!dove.empty()) s += "\r\n(" + dove + ")";
  return s;
}

}  // namespace tarivox
