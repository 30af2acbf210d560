/*
 * Windows-1252 letter case works one byte at a time, and the string forms map each byte through
 * the character forms, so the length never changes. ChiudiLettura is the closing step of a reader:
 * it sets the title and analysis data, writes the general data and then completes the context.
 * RichiediCartella and RichiediCampi check a reader's inputs and throw a TarivoxError with the
 * error icon when something is missing.
 */
#include "Shared/core/lettura.h"

#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"

namespace tarivox {

char MaiuscolaCp1252(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  // ASCII and the accented block map by a difference of 32, so 'a' (0x61) becomes 'A' (0x41).
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // à..þ but the division sign.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
  // These four letters have capitals in 0x80–0x9F, which the shift of 32 does not reach, so each
  // is mapped by hand.
  switch (b) {
    case 0x9A: return '\x8A';  // š
    case 0x9C: return '\x8C';  // œ
    case 0x9E: return '\x8E';  // ž
    case 0xFF: return '\x9F';  // ÿ
  }
  return c;
}

char MinuscolaCp1252(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
  // 0xD7, the multiplication sign, is left out just as the division sign is in MaiuscolaCp1252.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
  switch (b) {
    case 0x8A: return '\x9A';
    case 0x8C: return '\x9C';
    case 0x8E: return '\x9E';
    case 0x9F: return '\xFF';
  }
  return c;
}

std::string MaiuscoloCp1252(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MaiuscolaCp1252(c);
  return r;
}

std::string MinuscoloCp1252(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = MinuscolaCp1252(c);
  return r;
}

void ChiudiLettura(TExportLivelli& exp, ContestoConversione& ctx, const std::string& titolo) {
  // The title must be set before ScriviDatiGenerali so that it is part of what gets written;
  // Completa comes last so progress reaches its end only after the write.
  exp.RecDG.DesTarif = titolo;
  exp.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
  exp.ScriviDatiGenerali();
  ctx.Completa();
}

void RichiediCartella(const std::string& cartella) {
  if (!EsisteCartella(cartella))
    throw TarivoxError("La cartella \"" + cartella + "\" non esiste.", Didascalia::Errore).Proprio(mb::ICONERROR);
}

void RichiediCampi(const Table& tabella, std::initializer_list<std::string_view> campi,
                   const std::string& spiegazione) {
  std::string mancanti;
  std::string unico;
  int quanti = 0;
  // Missing names are collected in the order given, so {"A","B"} with both missing reads: i campi
  // "A", "B".
  for (std::string_view c : campi) {
    if (tabella.HasColumn(c)) continue;
    mancanti += (mancanti.empty() ? "\"" : ", \"") + std::string(c) + "\"";
    // Holds the last missing name, but it is used only when exactly one is missing.
    unico = c;
    ++quanti;
  }
  if (quanti == 0) return;
  std::string testo = "La tabella \"" + tabella.Name() + "\" non ha " + (quanti == 1 ? "il campo " : "i campi ") +
                      mancanti + (spiegazione.empty() ? "." : ": " + spiegazione);
  // One missing field is also the place of the error.
  throw TarivoxError(testo, Didascalia::Errore, Luogo{tabella.File(), tabella.Name(), 0, quanti == 1 ? unico : ""})
      .Proprio(mb::ICONERROR);
}

}  // namespace tarivox
