/*
 * Text helpers and error texts shared by the Volare importer. Trimming feeds the one-line form,
 * which feeds the shortened description. Coefficients go out through FormattaQuantita and come in
 * through NumeroDelDriver. Errors are built from message texts joined to the bracketed error text
 * of TestoErroreVolare.
 */
#include "PTB/V2K_Funzioni.h"

#include <charconv>
#include <cmath>

#include "PTB/V2K_Constant.h"
#include "Platform/messagesink.h"
#include "Shared/controls/numberformat.h"
#include "PTB/WPTB_Volare.h"

namespace tarivox::v2k {

// Compares as unsigned char, so only bytes up to 0x20 are cut and Windows-1252 bytes above 127
// stay. "\t a \r\n" gives "a", and a text of blanks only gives "".
std::string Trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Bytes 0x80–0xBF (symbols and punctuation of the code page) are refused; from 0xC0 on, only the
// listed codes are refused.
bool CarattereNomeValido(char ch) {
  const unsigned char c = static_cast<unsigned char>(ch);
  if (c == ' ' || c == '(' || c == ')' || c == '-' || c == '.' || c == '_') return true;
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  if (c < 0xC0) return false;
  // The accented letters, less the ring, stroke, eth, thorn, sharp s and the
  // multiplication and division signs that share their rows.
  switch (c) {
    case 0xC5: case 0xD0: case 0xD7: case 0xD8: case 0xDE: case 0xDF:
    case 0xE5: case 0xF0: case 0xF7: case 0xF8: case 0xFE:
      return false;
    default:
      return true;
  }
}

// An empty name passes.
bool NomeFileValido(std::string_view nome) {
  for (char c : nome)
    if (!CarattereNomeValido(c)) return false;
  return true;
}

// CR and LF inside the text are dropped without a blank in their place, so "a\r\nb" gives "ab".
std::string TestoSuUnaRiga(std::string_view s) {
  std::string t = Trim(std::string(s) + " ");
  std::string r;
  r.reserve(t.size());
  for (char c : t)
    if (c != '\n' && c != '\r') r += c;
  return r;
}

std::string DescrizioneRidotta(std::string_view s) {
  std::string r = TestoSuUnaRiga(s);
  // Counts bytes, one per Windows-1252 character: a 121-character text becomes 57 + 5 + 58 = 120.
  if (r.size() > 120) r = r.substr(0, 57) + " ... " + r.substr(r.size() - 58);
  return r;
}

// Splits at the first "|$|" and does not trim the parts: "A |$| B" gives code "A " and description
// " B".
void DividiCodiceDescrizione(std::string_view s, std::string& codice, std::string& descrizione) {
  codice.clear();
  descrizione.clear();
  const std::string t = Trim(s);
  if (t.empty()) return;
  const size_t p = t.find("|$|");
  if (p == std::string::npos) {
    descrizione = t;
  } else {
    codice = t.substr(0, p);
    descrizione = t.substr(p + 3);
  }
}

// NaN and infinities print as zero. A small negative value that rounds to zero, such as
// -0.000000001, would print "-0.00000000" and is turned into "0.00000000". The 400-byte buffer
// holds the widest double in fixed form with eight decimals.
std::string FormattaQuantita(double x) {
  if (!std::isfinite(x)) x = 0;
  // Rounded half away from zero first, as the program's number formatting
  // rounds: to_chars alone rounds an exact half to even (0.001953125 would
  // give 0.00195312).
  x = ArrotondaDecimali(kDecimaliQuantita, x);
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, kDecimaliQuantita);
  std::string r(buf, res.ptr);
  if (r == "-0.00000000") r = "0.00000000";
  return r;
}

// The general format takes no leading "+" and no hexadecimal. "1e3" gives 1000, while a value
// beyond the double range fails with out_of_range and gives none.
std::optional<double> NumeroDelDriver(std::string_view testo) {
  const std::string t = Trim(testo);
  double v = 0;
  const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A linear scan; a class that is absent, such as 14, gives 0.
int TipoRisorsaClasse(long long codice) {
  // Volare's item classes (labour, materials, equipment, services, ...) as
  // the estimating product's resource types.
  static constexpr struct { int classe, tipo; } kTabella[] = {
      {0, 4}, {1, 4}, {2, 4}, {3, 2}, {4, 3}, {5, 3},  {6, 4},  {7, 3},
      {8, 1}, {9, 4}, {10, 3}, {11, 3}, {12, 3}, {13, 3}, {51, 4},
  };
  for (const auto& r : kTabella)
    if (r.classe == codice) return r.tipo;
  return 0;
}

// ("Falha", "timeout", true) gives "Falha\r\n\r\n[timeout]".
std::string TestoErroreVolare(std::string_view messaggio, std::string_view dettaglio, bool dueRighe) {
  std::string r(messaggio);
  r += dueRighe ? "\r\n\r\n" : "\r\n";
  r += kParentesiAperta;
  r += dettaglio;
  r += kParentesiChiusa;
  return r;
}

// A TarivoxError already shaped as Proprio keeps its full text and flags and only gets the Erro
// caption. Any other TarivoxError contributes its TestoCompleto, and any other exception its
// what(), inside the ErroInesperado text.
TarivoxError ErroVolare(const std::exception& e) {
  const auto* t = dynamic_cast<const TarivoxError*>(&e);
  if (t && t->Resa() == Forma::Proprio) return TarivoxError(t->TestoCompleto(), Didascalia::Erro).Proprio(t->Flags());
  return TarivoxError(TestoErroreVolare(TestoMessaggio(msg::ptb::ErroInesperado), t ? t->TestoCompleto() : std::string(e.what())),
                      Didascalia::Erro)
      .Proprio(mb::ICONERROR);
}

// Returns ShowMessage's result unchanged.
int MessaggioVolare(const std::string& testo, const std::string& titolo, unsigned flags) {
  return ShowMessage(testo, titolo, flags);
}

}  // namespace tarivox::v2k
