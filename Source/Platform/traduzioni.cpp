#include "traduzioni.h"

#include <mutex>

namespace tarivox {
namespace {
std::mutex g_mutex;
TraduttoreTesti g_traduttore;
}  // namespace

TraduttoreTesti ImpostaTraduttoreTesti(TraduttoreTesti t) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TraduttoreTesti vecchio = std::move(g_traduttore);
  g_traduttore = std::move(t);
  return vecchio;
}

std::string TestoTradotto(const std::string& sezione, const std::string& chiave, const std::string& italiano) {
  TraduttoreTesti t;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    t = g_traduttore;
  }
  if (t)
    if (const std::string* s = t(sezione, chiave)) return *s;
  return italiano;
}

std::string DidascaliaTradotta(const std::string& titolo) {
  static const std::pair<const char*, const char*> kDidascalie[] = {
      {"ERRORE", "DidascaliaErrore"},           {"ATTENZIONE!!!", "DidascaliaAttenzione"},
      {"ATTENZIONE", "DidascaliaAttenzioneBreve"}, {"INFORMAZIONE", "Informazione"},
      {"Messaggio", "DidascaliaMessaggio"},
  };
  for (const auto& [italiano, chiave] : kDidascalie)
    if (titolo == italiano) return TestoRisorsa(chiave, italiano);
  return titolo;
}

}  // namespace tarivox
