// Text encodings at the program's edges. Inside, every text is a std::string of
// Windows-1252 bytes; UTF-8 is used for XML and libraries, UTF-16 for Qt.
#pragma once

#include <string>
#include <string_view>

namespace tarivox {

// Windows-1252 byte -> Unicode code point. The five bytes the code page leaves
// undefined map to the C1 controls of the same value, so every byte round-trips.
char32_t Cp1252ToUnicode(unsigned char b);
// Unicode code point -> Windows-1252 byte; false when the code page lacks it.
bool UnicodeToCp1252(char32_t c, unsigned char& out);

std::string Cp1252ToUtf8(std::string_view s);
// Characters outside Windows-1252 and malformed UTF-8 bytes become "?".
std::string Utf8ToCp1252(std::string_view s);
// True when every byte of s is ASCII or part of a well-formed UTF-8 sequence.
bool IsValidUtf8(std::string_view s);

std::u16string Cp1252ToUtf16(std::string_view s);
// Characters outside Windows-1252 (and lone surrogates) become "?".
std::string Utf16ToCp1252(std::u16string_view s);
// The same, and whether every character was kept (no "?" put in).
std::string Utf16ToCp1252(std::u16string_view s, bool& intero);

// DOS code page 850 <-> Windows-1252, byte for byte, same length. A source
// declared as code page 437 is converted as 850, as a Western system does.
std::string Cp850ToCp1252(std::string_view s);
// The same where the bytes lie.
void Cp850ToCp1252InPlace(char* p, size_t n);
std::string Cp1252ToCp850(std::string_view s);

}  // namespace tarivox
