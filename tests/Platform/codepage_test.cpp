#include "Platform/codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

using namespace tarivox;

TEST(CodePage, EveryWindows1252ByteRoundTripsThroughUtf8AndUtf16) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Utf16ToCp1252(Cp1252ToUtf16(all)), all);
  // The undefined bytes stand for the C1 controls of the same value.
  EXPECT_EQ(Cp1252ToUnicode(0x81), U'\x81');
  EXPECT_EQ(Cp1252ToUnicode(0x9D), U'\x9D');
}

TEST(CodePage, KnownCharacters) {
  struct Case { std::string cp1252; std::string utf8; } cases[] = {
      {"\x80", "\xE2\x82\xAC"},        // euro sign
      {"\xE0", "\xC3\xA0"},            // a grave
      {"Citt\xE0", "Citt\xC3\xA0"},
      {"\x96", "\xE2\x80\x93"},        // en dash
      {"\x9C", "\xC5\x93"},            // oe ligature
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
}

namespace {

// UTF-8 of one code point, written out here apart from the converter's table.
std::string Utf8Di(char32_t c) {
  std::string r;
  if (c < 0x80) {
    r += static_cast<char>(c);
  } else if (c < 0x800) {
    r += static_cast<char>(0xC0 | (c >> 6));
    r += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    r += static_cast<char>(0xE0 | (c >> 12));
    r += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    r += static_cast<char>(0x80 | (c & 0x3F));
  }
  return r;
}

std::string Utf8Atteso(const std::string& s) {
  std::string r;
  for (unsigned char b : s) r += Utf8Di(Cp1252ToUnicode(b));
  return r;
}

}  // namespace

TEST(CodePage, Cp1252ToUtf8GivesEachByteItsCharacterWhereverItStands) {
  for (int b = 0; b < 256; ++b)
    EXPECT_EQ(Cp1252ToUtf8(std::string(1, static_cast<char>(b))), Utf8Di(Cp1252ToUnicode(b))) << "byte " << b;
  // The converter copies ASCII runs eight bytes a step: a non-ASCII byte at
  // every place of such a step, at the start and the end of a text, and runs
  // of them next to each other, over texts of every length up to three steps.
  const char altri[] = {'\x80', '\xE0', '\x81', '\xFF', '\x9D', '\xA0'};
  for (size_t n = 0; n <= 24; ++n)
    for (size_t pos = 0; pos < n; ++pos)
      for (char c : altri) {
        std::string s(n, 'a');
        s[pos] = c;
        EXPECT_EQ(Cp1252ToUtf8(s), Utf8Atteso(s)) << "length " << n << " at " << pos;
        s.replace(pos, std::min<size_t>(3, n - pos), std::min<size_t>(3, n - pos), c);
        EXPECT_EQ(Cp1252ToUtf8(s), Utf8Atteso(s)) << "length " << n << " run at " << pos;
      }
  // Mixed texts, every byte value in them, with NUL bytes.
  std::uint32_t x = 12345;
  for (int k = 0; k < 200; ++k) {
    std::string s;
    const int len = k % 70;
    for (int i = 0; i < len; ++i) {
      x = x * 1103515245u + 12345u;
      const unsigned v = (x >> 16) & 0xFF;
      s += static_cast<char>((x >> 8) % 4 == 0 ? v : v & 0x7F);
    }
    EXPECT_EQ(Cp1252ToUtf8(s), Utf8Atteso(s)) << "text " << k;
  }
}

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD" "b"), "a?b");       // CJK character
  EXPECT_EQ(Utf8ToCp1252("a\xF0\x9F\x98\x80" "b"), "a?b");   // emoji, 4 bytes
  EXPECT_EQ(Utf8ToCp1252("a\xE0" "b"), "a?b");               // lone lead byte
  EXPECT_EQ(Utf16ToCp1252(u"x\xD83D\xDE00y"), "x?y");
  // Whether a "?" was put in: a question mark of the text itself is no loss.
  struct {
    std::u16string testo;
    const char* atteso;
    bool intero;
  } casi[] = {{u"di\u00E2metro \u20AC?", "di\xE2metro \x80?", true},
              {u"\u2265 10", "? 10", false},
              {u"x\xD83D\xDE00y", "x?y", false},
              {u"lone \xDC00", "lone ?", false}};
  for (const auto& c : casi) {
    bool intero = !c.intero;
    EXPECT_EQ(Utf16ToCp1252(c.testo, intero), c.atteso);
    EXPECT_EQ(intero, c.intero) << c.atteso;
  }
  EXPECT_TRUE(IsValidUtf8("Citt\xC3\xA0"));
  EXPECT_FALSE(IsValidUtf8("Citt\xE0"));
}

TEST(CodePage, Cp850ConvertsLettersBothWays) {
  // 850: 0x85 a grave, 0x8A e grave, 0x82 e acute, 0xA4 n tilde, 0xF8 degree
  std::string dos = "\x85\x8A\x82\xA4\xF8\x9C";
  std::string win = "\xE0\xE8\xE9\xF1\xB0\xA3";
  EXPECT_EQ(Cp850ToCp1252(dos), win);
  EXPECT_EQ(Cp1252ToCp850(win), dos);
  // Box drawing has no Windows twin: it becomes a plain sign of the same length.
  EXPECT_EQ(Cp850ToCp1252("\xC4\xB3\xDA\xDB"), "-\xA6+_");
  EXPECT_EQ(Cp1252ToCp850("\xA6"), "\xDD");
  // Windows characters outside 850 become "?".
  EXPECT_EQ(Cp1252ToCp850("\x80"), "?");
  EXPECT_EQ(Cp850ToCp1252("plain ASCII"), "plain ASCII");
}

TEST(CodePage, Cp850LettersRoundTrip) {
  for (int b = 0x80; b < 256; ++b) {
    std::string s(1, static_cast<char>(b));
    std::string w = Cp850ToCp1252(s);
    unsigned char wb = static_cast<unsigned char>(w[0]);
    // Letters and signs with a Windows twin come back; box lines drawn as the
    // broken bar come back as the broken bar of 850 (0xDD).
    if (wb >= 0x80 && wb != 0xA6) {
      EXPECT_EQ(Cp1252ToCp850(w), s) << "byte " << b;
    }
  }
}
