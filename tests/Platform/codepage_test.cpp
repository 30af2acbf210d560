#include "Platform/codepage.h"

#include <gtest/gtest.h>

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

TEST(CodePage, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\xE4\xB8\xAD" "b"), "a?b");       // CJK character
  EXPECT_EQ(Utf8ToCp1252("a\xF0\x9F\x98\x80" "b"), "a?b");   // emoji, 4 bytes
  EXPECT_EQ(Utf8ToCp1252("a\xE0" "b"), "a?b");               // lone lead byte
  EXPECT_EQ(Utf16ToCp1252(u"x\xD83D\xDE00y"), "x?y");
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
