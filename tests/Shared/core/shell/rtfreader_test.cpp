/*
 * Feeds RTF strings to CaricaRTF and inspects the resulting QTextDocument. It checks the plain
 * text, bold and point size per fragment, block alignment and foreground colour, and that
 * truncated or malformed input still returns.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "Shared/core/shell/rtfreader.h"

namespace tarivox {
namespace {

struct Frammento {
  QString testo;
  bool grassetto;
  double punti;
};

// Flattens a document into its fragments in reading order, block by block, recording each
// fragment's text, whether its weight is bold, and its point size.
std::vector<Frammento> Frammenti(const QTextDocument& d) {
  std::vector<Frammento> r;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      r.push_back({it.fragment().text(), it.fragment().charFormat().fontWeight() == QFont::Bold,
                   it.fragment().charFormat().fontPointSize()});
  return r;
}

TEST(LettoreRTF, TextFormattingAndHiddenDestinations) {
  QTextDocument d;
  // RTF \fs counts half-points, so \fs28 gives the 14 pt title and \fs20 gives the 10 pt body. The
  // \info and \*\generator groups must not reach the text.
  CaricaRTF("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Times;}}{\\colortbl ;\\red255\\green0\\blue0;}"
            "{\\info{\\title Nascosto}{\\author X}}{\\*\\generator Y;}"
            "\\pard\\qc\\fs28\\b Titolo\\b0\\par "
            "\\pard\\fs20 Citt\\'e0 \\{a\\} \\\\ b\\tab c\\line d \\u8364?\\cf1 rosso\\par "
            "\\plain ultimo}}",
            &d);
  // The \u character's stand-in "?" is skipped; a line break reads as one in plain text.
  EXPECT_EQ(d.toPlainText(), QStringLiteral("Titolo\nCitt\u00E0 {a} \\ b\tc\nd \u20ACrosso\nultimo"));
  // toPlainText turns U+2028 into a newline, so the raw text is checked to tell the \line break
  // apart from a paragraph end.
  EXPECT_TRUE(d.toRawText().contains(QChar(0x2028)));
  const auto f = Frammenti(d);
  ASSERT_GE(f.size(), 3u);
  EXPECT_EQ(f[0].testo, QStringLiteral("Titolo"));
  EXPECT_TRUE(f[0].grassetto);
  EXPECT_EQ(f[0].punti, 14.0);
  EXPECT_FALSE(f[1].grassetto);
  EXPECT_EQ(f[1].punti, 10.0);
  // Only the horizontal bits are compared, since the alignment may also carry vertical flags.
  EXPECT_EQ(d.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(d.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  bool rosso = false;
  for (QTextBlock b = d.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().text().contains(QStringLiteral("rosso")))
        rosso = it.fragment().charFormat().foreground().color() == QColor(255, 0, 0);
  EXPECT_TRUE(rosso);
}

// Each truncated or malformed case only has to return. Afterwards, a stray closing brace
// mid-stream is skipped and reading goes on, giving "a b" on the first line.
TEST(LettoreRTF, BrokenInputIsReadAsFarAsItGoes) {
  const char* const casi[] = {"", "{", "}}}", "{\\rtf1 testo", "\\'", "\\'zz testo", "{\\rtf1 \\u", "\\"};
  for (const char* c : casi) {
    QTextDocument d;
    CaricaRTF(c, &d);  // no crash, no hang
  }
  QTextDocument d;
  CaricaRTF("{\\rtf1 a}} b\\par c", &d);
  EXPECT_EQ(d.toPlainText(), QStringLiteral("a b\nc"));
}

}  // namespace
}  // namespace tarivox
