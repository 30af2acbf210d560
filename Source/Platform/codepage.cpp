#include "codepage.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tarivox {
namespace {

// 0x80..0x9F of Windows-1252; the undefined bytes keep their own value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// 0x80..0xFF of code page 850.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Graphic characters of code page 850 have no Windows-1252 twin: they become
// the sign closest in shape that no source format uses as syntax. Vertical
// lines become the broken bar, not "|" (a field separator of many sources),
// and blocks become "_", not "#" (a comment mark).
unsigned char BestFit(char16_t c) {
  switch (c) {
    case 0x2502: case 0x2524: case 0x2563: case 0x2551: case 0x251C: case 0x2560:
      return 0xA6;
    case 0x2500: case 0x2550:
      return '-';
    case 0x2017:
      return '_';
    case 0x0131:
      return 'i';
    case 0x2591: case 0x2592: case 0x2593: case 0x2588: case 0x2584: case 0x2580: case 0x25A0:
      return '_';
    default:
      return '+';  // corners, tees and crossings
  }
}

struct Tables {
  std::array<unsigned char, 256> from850{};
  std::array<unsigned char, 256> to850{};
  Tables() {
    for (int i = 0; i < 256; ++i) to850[i] = '?';
    for (int i = 0; i < 128; ++i) {
      from850[i] = static_cast<unsigned char>(i);
      to850[i] = static_cast<unsigned char>(i);
    }
    for (int i = 0; i < 128; ++i) {
      unsigned char b;
      char16_t u = kCp850High[i];
      if (UnicodeToCp1252(u, b)) {
        from850[0x80 + i] = b;
        to850[b] = static_cast<unsigned char>(0x80 + i);
      } else {
        from850[0x80 + i] = BestFit(u);
      }
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
size_t DecodeUtf8(std::string_view s, size_t i, char32_t& c) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    c = b;
    return 1;
  }
  size_t n;
  char32_t min;
  if ((b & 0xE0) == 0xC0) {
    n = 2; c = b & 0x1F; min = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    n = 3; c = b & 0x0F; min = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    n = 4; c = b & 0x07; min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) return 0;
    c = (c << 6) | (cb & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  return n;
}

// The UTF-8 bytes of each Windows-1252 byte: one, two or three.
struct Utf8Seq {
  char byte[3];
  unsigned char len;
};

constexpr std::array<Utf8Seq, 256> TabellaUtf8() {
  std::array<Utf8Seq, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const char32_t c = (b >= 0x80 && b < 0xA0) ? kCp1252High[b - 0x80] : static_cast<char32_t>(b);
    if (c < 0x80) {
      t[b] = {{static_cast<char>(c), 0, 0}, 1};
    } else if (c < 0x800) {
      t[b] = {{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F)), 0}, 2};
    } else {
      t[b] = {{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
               static_cast<char>(0x80 | (c & 0x3F))},
              3};
    }
  }
  return t;
}

constexpr std::array<Utf8Seq, 256> kUtf8Of1252 = TabellaUtf8();

constexpr std::uint64_t kAlti = 0x8080808080808080ull;

// True when one of the eight bytes at p is not ASCII.
inline bool HaAlti(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return (w & kAlti) != 0;
}

// The end of the run of ASCII bytes that starts at p[i], eight bytes a step.
size_t AsciiRun(const unsigned char* p, size_t i, size_t n) {
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (const std::uint64_t alti = w & kAlti) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(alti) : std::countl_zero(alti);
      return i + static_cast<size_t>(bit / 8);
    }
    i += 8;
  }
  while (i < n && p[i] < 0x80) ++i;
  return i;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char b) {
  if (b >= 0x80 && b < 0xA0) return kCp1252High[b - 0x80];
  return b;
}

bool UnicodeToCp1252(char32_t c, unsigned char& out) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    out = static_cast<unsigned char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kCp1252High[i] == c) {
      out = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::string Cp1252ToUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = AsciiRun(p, 0, n);
  if (i == n) return std::string(s);
  // Sized first: eight ASCII bytes are passed over at a time, every other
  // byte adds its extra UTF-8 bytes.
  size_t size = n;
  for (size_t k = i; k < n;) {
    if (k + 8 <= n && !HaAlti(p + k)) {
      k += 8;
      continue;
    }
    size += kUtf8Of1252[p[k++]].len - 1u;
  }
  // One spare byte: every character from 0x80 on is written as three bytes
  // and the pointer moves by its own length.
  std::string out(size + 1, '\0');
  char* o = out.data();
  std::memcpy(o, p, i);
  o += i;
  while (i < n) {
    if (i + 8 <= n && !HaAlti(p + i)) {
      std::memcpy(o, p + i, 8);
      o += 8;
      i += 8;
      continue;
    }
    const unsigned char b = p[i++];
    if (b < 0x80) {
      *o++ = static_cast<char>(b);
    } else {
      const Utf8Seq& u = kUtf8Of1252[b];
      std::memcpy(o, u.byte, 3);
      o += u.len;
    }
  }
  out.resize(size);
  return out;
}

std::string Utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    char32_t c;
    size_t n = DecodeUtf8(s, i, c);
    if (n == 0) {
      out += '?';
      ++i;
      continue;
    }
    unsigned char b;
    out += UnicodeToCp1252(c, b) ? static_cast<char>(b) : '?';
    i += n;
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    char32_t c;
    size_t n = DecodeUtf8(s, i, c);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::u16string Cp1252ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (unsigned char b : s) out += static_cast<char16_t>(Cp1252ToUnicode(b));
  return out;
}

std::string Utf16ToCp1252(std::u16string_view s) {
  bool intero = true;
  return Utf16ToCp1252(s, intero);
}

std::string Utf16ToCp1252(std::u16string_view s, bool& intero) {
  intero = true;
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t u = s[i];
    if (u >= 0xD800 && u <= 0xDFFF) {
      // A surrogate pair is one character outside the code page.
      if (u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) ++i;
      out += '?';
      intero = false;
      continue;
    }
    unsigned char b;
    if (UnicodeToCp1252(u, b)) {
      out += static_cast<char>(b);
    } else {
      out += '?';
      intero = false;
    }
  }
  return out;
}

void Cp850ToCp1252InPlace(char* p, size_t n) {
  const auto& t = tables();
  for (size_t i = 0; i < n; ++i) p[i] = static_cast<char>(t.from850[static_cast<unsigned char>(p[i])]);
}

std::string Cp850ToCp1252(std::string_view s) {
  const auto& t = tables();
  std::string out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(t.from850[static_cast<unsigned char>(s[i])]);
  return out;
}

std::string Cp1252ToCp850(std::string_view s) {
  const auto& t = tables();
  std::string out(s.size(), '\0');
  for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<char>(t.to850[static_cast<unsigned char>(s[i])]);
  return out;
}

}  // namespace tarivox
