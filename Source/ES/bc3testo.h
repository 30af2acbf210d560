// Small text helpers of the parametric interpreter: 1-based search, all-
// occurrence replacement, fields and numbers as the database's statements use
// them; and the wrapping of the texts the browser's views show.
#pragma once

#include <string>
#include <string_view>

namespace tarivox::bc3 {

// Position (from 1) of the first `sub` in `s` at or after `da`; 0 when absent.
inline size_t Pos(std::string_view sub, std::string_view s, size_t da = 1) {
  if (da == 0) da = 1;
  if (da > s.size() + 1) return 0;
  size_t p = s.find(sub, da - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}
inline bool Ha(std::string_view s, std::string_view sub) { return s.find(sub) != std::string_view::npos; }
inline bool Ha(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }
// Copy(s, da, n) with positions from 1: out-of-range parts are simply empty.
inline std::string Copia(std::string_view s, long da, long n) {
  if (da < 1) da = 1;
  if (n <= 0 || static_cast<size_t>(da) > s.size()) return {};
  return std::string(s.substr(static_cast<size_t>(da - 1), static_cast<size_t>(n)));
}
// Every occurrence, case-sensitive.
std::string Sostituisci(std::string s, std::string_view da, std::string_view a);
// Every occurrence, letter case ignored.
std::string SostituisciI(std::string s, std::string_view da, std::string_view a);
// The first occurrence only.
std::string SostituisciPrimo(std::string s, std::string_view da, std::string_view a);
std::string Taglia(std::string_view s);
std::string Maiuscolo(std::string s);
// A Windows-1252 text as the item search compares it: capitals, accents
// dropped ("\xE1" and "\xC1" are "A", "\xFC" is "U"); "\xF1" stays a letter of
// its own ("\xD1"), as in Spanish it is not an accented "n".
std::string PerConfronto(std::string_view s);
// A plain number: the program's syntax, "," read as ".".
bool IsNumeroBC3(std::string_view s);
double NumeroDi(std::string_view s);
// The evaluator on a text: false on any error.
bool Valuta(std::string_view s, double& v);
// Holds a number placeholder of a parameter, "%A" to "%K" but "%E" (either case).
bool HaSegnaposto(std::string_view s);
// The general form of a real (FloatToStr).
std::string Reale(double v);

// An analysis row's description as the grid shows it: a line break after a
// blank, TAB, "-" or "." so that no line is longer than `larghezza`; a word
// longer than a line is cut where the line ends.
std::string DescrizioneAcapo(const std::string& testo, size_t larghezza = 70);

}  // namespace tarivox::bc3
