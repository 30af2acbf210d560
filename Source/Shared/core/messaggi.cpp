/*
 * Language files are read as INI-like text with sections, keys and backslash escapes, and
 * CaricaFileLingua installs the result as the program's text translator. TestoMessaggio fetches a
 * message's translated template and puts the caller's parts in place of %1 to %9. MessaggiComuni
 * lists the shared messages so that each language file can be checked against them.
 */
#include "Shared/core/messaggi.h"

#include <memory>
#include <mutex>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Platform/traduzioni.h"

namespace tarivox {

namespace {

// Strips spaces, tabs, CR and LF from both ends; a line of blanks becomes empty.
std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

}  // namespace

std::string TestoMessaggio(const Messaggio& m, std::initializer_list<std::string_view> parti) {
  const std::string modello = TestoTradotto("Messaggi", m.chiave, m.italiano);
  std::string t;
  t.reserve(modello.size());
  for (std::size_t i = 0; i < modello.size(); ++i) {
    if (modello[i] == '%' && i + 1 < modello.size() && modello[i + 1] >= '1' && modello[i + 1] <= '9') {
      // %1 takes part 0. A number past the count of parts is copied as written, and "%10" becomes
      // part 0 followed by "0".
      const std::size_t n = static_cast<std::size_t>(modello[i + 1] - '1');
      if (n < parti.size()) {
        t += *(parti.begin() + n);
        // Skips the digit; the part's own text is not scanned again, so a "%1" inside it stays.
        ++i;
        continue;
      }
    }
    t += modello[i];
  }
  return t;
}

std::map<std::string, std::map<std::string, std::string>> LeggiFileLingua(const std::string& testoUtf8) {
  std::map<std::string, std::map<std::string, std::string>> sezioni;
  std::string testo = testoUtf8;
  // Without removing the UTF-8 byte order mark, the first line's section or key would begin with
  // it.
  if (testo.rfind("\xEF\xBB\xBF", 0) == 0) testo.erase(0, 3);
  std::string sezione;
  std::size_t i = 0;
  while (i < testo.size()) {
    std::size_t fine = testo.find('\n', i);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = Trim(testo.substr(i, fine - i));
    // At the last line fine equals the size, so the loop ends. A CR left from a CRLF line is
    // removed by Trim.
    i = fine + 1;
    if (riga.empty() || riga[0] == ';' || riga[0] == '#') continue;
    // Keys that come before any header go into the section named "".
    if (riga.front() == '[' && riga.back() == ']') {
      sezione = Trim(riga.substr(1, riga.size() - 2));
      continue;
    }
    const auto uguale = riga.find('=');
    if (uguale == std::string::npos) continue;
    const std::string chiave = Trim(riga.substr(0, uguale));
    // The value is trimmed before escapes are read, so "\s" keeps a blank at either end.
    const std::string grezzo = Trim(riga.substr(uguale + 1));
    std::string valore;
    for (std::size_t k = 0; k < grezzo.size(); ++k) {
      // A backslash at the very end of a value has nothing after it and is kept as written.
      if (grezzo[k] == '\\' && k + 1 < grezzo.size()) {
        const char n = grezzo[++k];
        if (n == 'n') valore += "\r\n";
        else if (n == 'r') valore += '\r';  // a lone CR, as some message texts have
        else if (n == 't') valore += '\t';
        else if (n == 's') valore += ' ';  // a blank kept at either end of a value
        else valore += n;
      } else {
        valore += grezzo[k];
      }
    }
    // A key given twice keeps its later value. Conversion runs after unescaping, on the whole
    // value.
    sezioni[sezione][chiave] = Utf8ToCp1252(valore);
  }
  return sezioni;
}

void CaricaFileLingua(const std::string& percorso) {
  const std::string testo = LeggiFile(percorso);
  // An invalid file throws before anything is replaced, so the texts already installed stay in
  // use.
  if (!IsValidUtf8(testo)) throw TarivoxError("L10n - Invalid language file: \r\n" + percorso);
  // Kept for the life of the program: the lookup reads it from every layer.
  static std::shared_ptr<const std::map<std::string, std::map<std::string, std::string>>> caricate;
  auto sezioni = std::make_shared<const std::map<std::string, std::map<std::string, std::string>>>(
      LeggiFileLingua(testo));
  caricate = sezioni;
  // The lambda holds its own copy of the pointer, so the strings it returns live as long as it is
  // installed. It returns nullptr when the section or the key is missing.
  ImpostaTraduttoreTesti([sezioni](const std::string& sezione, const std::string& chiave) -> const std::string* {
    const auto s = sezioni->find(sezione);
    if (s == sezioni->end()) return nullptr;
    const auto t = s->second.find(chiave);
    return t == s->second.end() ? nullptr : &t->second;
  });
}

const std::vector<Messaggio>& MessaggiComuni() {
  static const std::vector<Messaggio> tutti = {
      msg::ErroreImprevisto,      msg::CartellaNonEsiste,      msg::NessunFileValido,
      msg::NessunaVoce,           msg::ElementoXMLMalformato,  msg::AttributoXMLMalformato,
      msg::AttributoNonIntero,    msg::AttributoNonBooleano,   msg::LuogoFile,
      msg::LuogoTabella,          msg::LuogoRiga,              msg::LuogoCampo,
      msg::OpzioneSconosciuta,    msg::OpzioneSconosciutaSenzaOpzioni, msg::OpzioneValoreNonAmmesso,
      msg::OpzioneNumeroNonAmmesso, msg::OpzioneListaNonAmmessa, msg::UsoRiga,
      msg::UsoLista,              msg::UsoArgomento,           msg::UsoMancaValore,
      msg::UsoServono,            msg::UsoNessunaProcedura,    msg::UsoNonConvertitore,
      msg::UsoNonDisponibile,
  };
  return tutti;
}

}  // namespace tarivox
