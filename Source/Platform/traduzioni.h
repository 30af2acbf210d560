// The texts of the running language edition, for every layer of the program:
// the language layer of the shell installs the lookup once it has loaded the
// edition's language file; until then (and in the Italian edition) every
// text is the program's own Italian one.
#pragma once

#include <functional>
#include <string>

namespace tarivox {

// A lookup of the language file: the text of `chiave` in `sezione`
// (Windows-1252), or nullptr when the file does not translate it.
using TraduttoreTesti = std::function<const std::string*(const std::string& sezione, const std::string& chiave)>;

// Installs the lookup (an empty one removes it) and returns the previous one.
TraduttoreTesti ImpostaTraduttoreTesti(TraduttoreTesti t);

// The text of `chiave` in `sezione` of the edition's language file;
// `italiano` when there is no such text.
std::string TestoTradotto(const std::string& sezione, const std::string& chiave, const std::string& italiano);

// A resource text: the key in the [Risorse] section and the Italian text.
inline std::string TestoRisorsa(const char* chiave, const char* italiano) {
  return TestoTradotto("Risorse", chiave, italiano);
}

// A message box's caption in the edition's language: the program's fixed
// Italian captions are resource texts; any other caption stays as it is.
std::string DidascaliaTradotta(const std::string& titolo);

}  // namespace tarivox
