/*
 * Builds the addresses of the maker's web pages from two site roots read from user settings. Sito
 * reads each root, falls back to a built-in host and strips trailing slashes, so each URL function
 * can append a path that begins with "/". The update URL adds query parameters, each form-encoded
 * by CodificaModulo, with the version number written by DecimaleCorto. An edition code outside the
 * handled set gives an empty string.
 */
#include "Shared/core/shell/webpages.h"

#include <charconv>

#include "Platform/settingsstore.h"

namespace tarivox {

namespace {
constexpr const char* kChiaveWeb = "\\SOFTWARE\\Kavro\\Tarivox\\Web";

std::string Sito(const char* nome, const char* predefinito) {
  std::optional<std::string> s = SettingsStore::Get(SettingsStore::Scope::User).ReadString(kChiaveWeb, nome);
  std::string r = s && !s->empty() ? *s : predefinito;
  while (!r.empty() && r.back() == '/') r.pop_back();
  return r;
}
}  // namespace

std::string CodificaModulo(const std::string& valore) {
  static const char kCifre[] = "0123456789abcdef";
  std::string r;
  for (unsigned char c : valore) {
    const bool tenuto = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        std::string_view("@!$'()*-._").find(static_cast<char>(c)) != std::string_view::npos;
    if (tenuto) r += static_cast<char>(c);
    else if (c == ' ') r += '+';
    else {
      r += '%';
      // c >> 4 is the high nibble and c & 15 the low one, so byte 0xE8 becomes "%e8".
      r += kCifre[c >> 4];
      r += kCifre[c & 15];
    }
  }
  return r;
}

std::string DecimaleCorto(double valore) {
  char buffer[64];
  const auto [fine, errore] = std::to_chars(buffer, buffer + sizeof buffer, valore);
  // to_chars without a format gives the shortest text that reads back as the same double: 6.26
  // gives "6.26" and 5.0 gives "5". If the conversion reports an error, the text is "0".
  return errore == std::errc() ? std::string(buffer, fine) : std::string("0");
}

std::string SitoItaliano() { return Sito("SitoItaliano", "https://www.kavro.it"); }
std::string SitoInternazionale() { return Sito("SitoInternazionale", "https://www.kavro.com"); }

std::string UrlAggiornamenti(const std::string& codice, double versione, const std::string& versioneStr,
                             const std::string& dirProgramma) {
  std::string pagina;
  // IT uses the Italian root with a fixed page. The four other codes use the international root
  // with the code as a path segment, so "FR" gives ".../FR/updatetarivox".
  if (codice == "IT") pagina = SitoItaliano() + "/aggiorna_programmi/GoAggiornamenti.asp";
  else if (codice == "FR" || codice == "EN" || codice == "ES" || codice == "PTB")
    pagina = SitoInternazionale() + "/" + codice + "/updatetarivox";
  else return "";
  // Version 6.26 goes out as KV_VERSIONE=6.26. A directory "C:\Prog Files" goes out as
  // "C%3a%5cProg+Files".
  return pagina + "?KV_PROGRAM_NAME=" + CodificaModulo("Tarivox") + "&KV_VERSIONE=" +
         CodificaModulo(DecimaleCorto(versione)) + "&KV_VERSIONESTR=" + CodificaModulo(versioneStr) +
         "&KV_DIRPROGRAMMA=" + CodificaModulo(dirProgramma);
}

std::string UrlRichiestaConversione(const std::string& codice) {
  if (codice == "IT") return SitoItaliano() + "/RichiestaConversioneDati";
  if (codice == "FR") return SitoInternazionale() + "/fr/ConversionDatos";
  if (codice == "ES") return SitoInternazionale() + "/es/ConversionDatos";
  if (codice == "PTB") return SitoInternazionale() + "/ptb/PedidoConversaoDados";
  // EN, like any unknown code, gets the empty string here.
  return "";
}

std::string UrlBancheDati() { return SitoInternazionale() + "/ptb/Orvalix-web"; }

}  // namespace tarivox
