/*
 * Tests the shared Qt widgets by rendering them into images and reading single pixels, and by
 * driving them with QTest key and mouse events or directly sent events. Dipingi renders a widget
 * over a magenta background, and Pixel turns a pixel back into a ColoreWin so it can be compared
 * with the widgets' colour accessors and plain colour constants. Timer-driven behaviour, such as
 * button auto-repeat and the opening animation, is waited for with QTest::qWait and then checked.
 * The colour-scheme test changes a scheme shared by all panels and sets it back to 0 before it
 * ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "Shared/controls/widgets/AnimazioneApertura.h"
#include "Shared/controls/widgets/EditKavro.h"
#include "Shared/controls/widgets/Shader.h"
#include "Shared/controls/widgets/VsButton.h"
#include "Shared/controls/widgets/VsColori.h"
#include "Shared/controls/widgets/VsPanel.h"

using namespace tarivox;

namespace {
// Magenta is filled first so any pixel the widget does not paint is easy to spot instead of
// holding stale memory.
QImage Dipingi(QWidget& w) {
  QImage img(w.size(), QImage::Format_RGB32);
  img.fill(Qt::magenta);
  w.render(&img);
  return img;
}
ColoreWin Pixel(const QImage& img, int x, int y) { return DaColoreQt(img.pixelColor(x, y)); }
}  // namespace

TEST(Colori, MixAndGradient) {
  // The percentage weights the first colour: 100 gives the first, 0 the second.
  EXPECT_EQ(MescolaColori(0x000000, 0xFFFFFF, 100), 0x000000u);
  EXPECT_EQ(MescolaColori(0x000000, 0xFFFFFF, 0), 0xFFFFFFu);
  // Half of 255 is 127.5, which rounds up to 128, that is 0x80.
  EXPECT_EQ(MescolaColori(0x0000FF, 0x000000, 50), 0x000080u);  // 127.5 rounds to 128
  // 51 is 20% of 255, the amount black gains per channel here.
  EXPECT_EQ(Schiarisci(0x000000, 80), 0x333333u);                // black lightened 80: 51 each

  // A 300-pixel band uses 256 bands: first A, last exactly Z, never more than 256 distinct rows.
  QImage img(10, 300, QImage::Format_RGB32);
  QPainter p(&img);
  GradienteVerticale(p, QRect(0, 0, 10, 300), 0x000000, 0x0000FF);
  p.end();
  EXPECT_EQ(Pixel(img, 0, 0), 0x000000u);
  EXPECT_EQ(Pixel(img, 0, 299), 0x0000FFu);
  int cambi = 0;
  // Counting changes between adjacent rows: 255 changes means exactly 256 distinct rows, even
  // though the rect is 300 pixels tall.
  for (int y = 1; y < 300; ++y) cambi += Pixel(img, 0, y) != Pixel(img, 0, y - 1);
  EXPECT_EQ(cambi, 255);
}

TEST(VsPanel, BackgroundCardAndCorners) {
  TVsPanel panel;
  panel.resize(200, 150);
  panel.SetCaption(QStringLiteral("Titolo"));

  // Without the card only the background: gradient on top, BackColorTo below.
  panel.SetDrowPanel(false);
  QImage img = Dipingi(panel);
  EXPECT_EQ(Pixel(img, 100, 0), panel.BackColor());
  EXPECT_EQ(Pixel(img, 100, 100), panel.BackColorTo());
  // Two points on the same row at different x match only when no caption text is painted between
  // them.
  EXPECT_EQ(Pixel(img, 30, 15), Pixel(img, 150, 15)) << "no title is drawn";

  // With a gradient size of 0 the background is BackColorTo right from the top row.
  panel.SetBackGradientSize(0);
  img = Dipingi(panel);
  EXPECT_EQ(Pixel(img, 100, 0), panel.BackColorTo());

  // With the card: the body colour inside, the border at the edge.
  panel.SetDrowPanel(true);
  img = Dipingi(panel);
  EXPECT_EQ(Pixel(img, 100, 100), panel.Color());
  EXPECT_EQ(Pixel(img, 100, 10), panel.BorderColor());
  // (5,5) lies outside the card, so the card is inset from the widget's edges; (10,10) below falls
  // on its border corner.
  EXPECT_EQ(Pixel(img, 5, 5), panel.BackColorTo()) << "outside the card";

  // Square corners with RoundSize 0: the very corner pixel belongs to the card.
  panel.SetRoundSize(0);
  img = Dipingi(panel);
  EXPECT_EQ(Pixel(img, 10, 10), panel.BorderColor());
  panel.SetRoundSize(10);
  img = Dipingi(panel);
  // With RoundSize 10 the rounded corner no longer covers the pixel at (10,10).
  EXPECT_NE(Pixel(img, 10, 10), panel.BorderColor());
}

// ImpostaSchemaDesktop is static, so the scheme applies to every panel that adapts to the theme,
// including panels created earlier.
TEST(VsPanel, ThemeColours) {
  TVsPanel panel;
  TVsPanel::ImpostaSchemaDesktop(2);
  panel.SetAutoThemeAdapt(true);
  EXPECT_EQ(panel.BackColor(), 0x94DAD4u);
  EXPECT_EQ(panel.HeaderColorTo(), 0x4EA297u);
  EXPECT_EQ(panel.Color(), 0xF7F7F7u) << "a scheme leaves the body colour";

  // With scheme 0 the panel falls back to the palette's Button colour; setting 0 here also leaves
  // the shared scheme cleared for later tests.
  TVsPanel::ImpostaSchemaDesktop(0);
  TVsPanel senza;
  senza.SetAutoThemeAdapt(true);
  EXPECT_EQ(senza.BackColor(), DaColoreQt(senza.palette().color(QPalette::Button)));

  TVsPanel copia;
  // CopiaColori takes the theme colours from another panel, so the copy matches without adapting
  // itself.
  copia.CopiaColori(panel);
  EXPECT_EQ(copia.BackColor(), 0x94DAD4u);
}

// Traced through the rows: vspaTop centres horizontally, (100-20)/2 = 40, and sits at the margin,
// 3; vspaLeft gives x = 3 and y = (50-10)/2 = 20; vspaBottom gives y = 50-10-3 = 37; an item
// larger than the button gives (10-21)/2 = -5.5, which becomes -5.
TEST(VsButton, PlacementTable) {
  struct Caso { QSize client, item; TVsPictureAlign a; int margin; QPoint atteso; } casi[] = {
      {{25, 25}, {16, 16}, TVsPictureAlign::vspaRight, 4, {4, 4}},
      {{25, 25}, {17, 16}, TVsPictureAlign::vspaRight, 4, {4, 4}},
      {{100, 50}, {20, 10}, TVsPictureAlign::vspaTop, 3, {40, 3}},
      {{100, 50}, {20, 10}, TVsPictureAlign::vspaLeft, 3, {3, 20}},
      {{100, 50}, {20, 10}, TVsPictureAlign::vspaBottom, 3, {40, 37}},
      {{10, 10}, {21, 21}, TVsPictureAlign::vspaTop, 0, {-5, 0}},  // larger than the button: truncated towards zero
  };
  for (const auto& c : casi)
    EXPECT_EQ(PosizioneAllineata(c.client, c.item, c.a, c.margin), c.atteso) << c.client.width() << "x" << c.item.width();
}

TEST(VsButton, PictureAndFontFollowTheState) {
  TVsButton b;
  QPixmap normale(8, 8), hot(8, 8);
  normale.fill(Qt::red);
  hot.fill(Qt::green);
  b.SetPicture(normale);
  b.SetPictureHot(hot);
  // A disabled button with no picture of its own shows the normal one; cacheKey compares pixmap
  // identity, not pixel contents.
  b.setEnabled(false);
  EXPECT_EQ(b.PicturaCorrente().cacheKey(), normale.cacheKey()) << "disabled without its own picture";
  b.setEnabled(true);

  QFont f, fHot;
  fHot.setBold(true);
  b.SetFont(f);
  b.SetFontHot(fHot);
  b.SetCaption(QStringLiteral("Esci"));
  b.show();
  // Sending an enter event directly puts the button in the Hot state without real mouse movement.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&b, &enter);
  EXPECT_EQ(b.Stato(), TVsButton::StatoMouse::Hot);
  EXPECT_TRUE(b.FontCorrente().bold());
  EXPECT_EQ(b.PicturaCorrente().cacheKey(), hot.cacheKey());
  b.SetDown(true);
  EXPECT_TRUE(b.FontCorrente().bold()) << "Down alone does not change the font";

  // QSignalSpy counts emissions, so exactly one clicked signal must follow a single
  // press-and-release.
  QSignalSpy clic(&b, &TVsButton::clicked);
  QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clic.count(), 1);
}

TEST(Shader, Bands) {
  TShader s;
  EXPECT_EQ(s.Version(), QStringLiteral("1.1.0.0"));
  s.SetFromColor(0xFFFFFF);
  s.SetToColor(0x000000);
  // 20 bands over 200 pixels give 10 pixels each; the colour drops by 255/20 = 12.75 per band, so
  // band 19 is 255 - 19 × 12.75 = 12.75, which becomes 13, or 0x0D.
  auto bande = s.Bande(QSize(10, 200));
  ASSERT_EQ(bande.size(), 20);
  EXPECT_EQ(bande.first().colore, 0xFFFFFFu);
  EXPECT_EQ(bande.last().colore, 0x0D0D0Du) << "the last band stops a step short of ToColor";
  EXPECT_EQ(bande[1].rettangolo.top(), 10);
  // QRect::bottom() is top + height - 1, so a bottom of 10 means a height of 11, one row into the
  // next band.
  EXPECT_EQ(bande[0].rettangolo.bottom(), 10) << "bands overlap by one pixel";

  // A step count of 0 is raised to 1, leaving one band in the starting colour.
  s.SetSteps(0);
  bande = s.Bande(QSize(10, 200));
  EXPECT_EQ(s.Steps(), 1);
  ASSERT_EQ(bande.size(), 1);
  EXPECT_EQ(bande[0].colore, 0xFFFFFFu);

  // Horizontal with 300 steps over 50 pixels: there are more bands than columns, and each stays at
  // most 2 pixels wide.
  s.SetSteps(300);
  s.SetDirection(true);
  bande = s.Bande(QSize(50, 10));
  ASSERT_EQ(bande.size(), 300);
  for (const auto& b : bande) EXPECT_LE(b.rettangolo.width(), 2);
}

TEST(SpinIntEdit, ClampingAndReading) {
  TSpinIntEdit e;
  e.SetMinValue(1);
  e.SetMaxValue(10);
  e.show();
  e.setFocus();
  e.clear();
  // Typing is not clamped; the limits apply only when focus leaves the field.
  QTest::keyClicks(&e, "25");
  EXPECT_EQ(e.text(), QStringLiteral("25"));
  QFocusEvent out(QEvent::FocusOut);
  QApplication::sendEvent(&e, &out);
  EXPECT_EQ(e.text(), QStringLiteral("10"));

  // A lone sign reads as the minimum, and reading also rewrites the text to that value.
  e.setText(QStringLiteral("-"));
  EXPECT_EQ(e.Value(), 1);
  EXPECT_EQ(e.text(), QStringLiteral("1"));

  // With MinValue equal to MaxValue no limit is applied, and text that is not a number reads as 0.
  TIntEdit libero;
  libero.setText(QStringLiteral("-12345"));
  EXPECT_EQ(libero.Value(), -12345) << "MinValue = MaxValue: no limit";
  libero.setText(QStringLiteral("12a"));
  EXPECT_EQ(libero.Value(), 0);
}

TEST(SpinIntEdit, KeysAndButtons) {
  TSpinIntEdit e;
  e.SetMinValue(0);
  e.SetMaxValue(100);
  e.SetIncrement(5);
  e.show();
  e.setText(QStringLiteral("10"));
  e.setCursorPosition(2);
  // Letters, '/' and the blank are dropped as they are typed, so only "3" is added after the
  // cursor.
  QTest::keyClicks(&e, "x/ 3");
  EXPECT_EQ(e.text(), QStringLiteral("103")) << "only digits and signs are typed";
  e.setText(QStringLiteral("10"));

  // With the editor off, typing and Backspace are ignored, but the arrow keys still step by the
  // increment: 10 + 5 = 15, then 15 - 5 - 5 = 5.
  e.SetEditorEnabled(false);
  QTest::keyClicks(&e, "7");
  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.text(), QStringLiteral("10"));
  QTest::keyClick(&e, Qt::Key_Up);
  EXPECT_EQ(e.Value(), 15);
  QTest::keyClick(&e, Qt::Key_Down);
  QTest::keyClick(&e, Qt::Key_Down);
  EXPECT_EQ(e.Value(), 5);

  // Pasted text is not filtered; reading it falls back to the minimum.
  e.SetEditorEnabled(true);
  e.setText(QStringLiteral("abc"));
  EXPECT_EQ(e.Value(), 0);
  EXPECT_EQ(e.text(), QStringLiteral("0"));

  // A read-only field ignores the spin buttons as well.
  e.setReadOnly(true);
  e.UpClick();
  EXPECT_EQ(e.Value(), 0);
}

// Enter in a number field reaches the dialog's default button (the wizard's
// "Avanti"), with either editor switch, and types nothing.
TEST(SpinIntEdit, EnterGoesOnToTheDefaultButton) {
  // Both editor settings are tried, each in a fresh dialog with its own default button.
  for (bool editor : {true, false}) {
    QDialog d;
    auto* l = new QVBoxLayout(&d);
    auto* spin = new TSpinIntEdit(&d);
    auto* intero = new TIntEdit(&d);
    auto* avanti = new QPushButton(QStringLiteral("Avanti >"), &d);
    l->addWidget(spin);
    l->addWidget(intero);
    l->addWidget(avanti);
    avanti->setDefault(true);
    int premuto = 0;
    // Counts presses of the default button; checking the count before and after each key shows
    // every key press is forwarded once.
    QObject::connect(avanti, &QPushButton::clicked, [&] { ++premuto; });
    d.show();
    // Both widget kinds are driven through their common base class.
    for (TIntEditBase* e : std::initializer_list<TIntEditBase*>{spin, intero}) {
      e->SetEditorEnabled(editor);
      e->setText(QStringLiteral("42"));
      e->setFocus();
      for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter}) {
        const int prima = premuto;
        QTest::keyClick(e, k);
        EXPECT_EQ(premuto, prima + 1) << "editor " << editor << " key " << k;
        EXPECT_EQ(e->text(), QStringLiteral("42"));
      }
    }
  }
}

TEST(SpinIntEdit, HeldButtonRepeats) {
  TSpinIntEdit e;
  e.show();
  // The up button's timer starts at 400 ms on press and switches to 100 ms once repeating, so 650
  // ms is enough for at least one repeat step.
  TTimerSpeedBtn* up = e.Button()->UpButton();
  QTest::mousePress(up, Qt::LeftButton, {}, QPoint(2, 2));
  ASSERT_NE(up->Timer(), nullptr);
  EXPECT_EQ(up->Timer()->interval(), 400);
  EXPECT_EQ(e.Value(), 0) << "a click happens at the release";
  QTest::qWait(650);
  EXPECT_EQ(up->Timer()->interval(), 100);
  int duranteLaPressione = e.Value();
  EXPECT_GE(duranteLaPressione, 1);
  QTest::mouseRelease(up, Qt::LeftButton, {}, QPoint(2, 2));
  // Releasing adds the ordinary click on top of the repeats and stops the timer.
  EXPECT_EQ(e.Value(), duranteLaPressione + 1);
  EXPECT_FALSE(up->Timer()->isActive());
}

TEST(AnimazioneApertura, GrowsFromTheCursorToTheCentredDialogAndGoes) {
  // The start rectangle is a 40×30 box with its corner at the cursor.
  EXPECT_EQ(RettangoloInizialeAnimazione(QPoint(100, 50)), QRect(100, 50, 40, 30));
  // Halved toward zero: (1025 - 400) / 2 = 312, (768 - 301) / 2 = 233.
  EXPECT_EQ(RettangoloFinaleAnimazione(QSize(400, 301), QRect(0, 0, 1025, 768)), QRect(312, 233, 400, 301));
  // The final rectangle is centred in the given screen rect, offset by its origin: 1920 +
  // (1000-400)/2 = 2220, and (800-300)/2 = 250.
  EXPECT_EQ(RettangoloFinaleAnimazione(QSize(400, 300), QRect(1920, 0, 1000, 800)), QRect(2220, 250, 400, 300));

  QWidget dialogo;
  dialogo.resize(300, 200);
  AnimazioneApertura(&dialogo, QPoint(10, 10));
  // Counts the visible child widgets named "AnimazioneApertura", which is the transient rectangle
  // being animated.
  auto transitori = [&] {
    int n = 0;
    for (QWidget* w : dialogo.findChildren<QWidget*>(QStringLiteral("AnimazioneApertura")))
      if (w->isVisible()) ++n;
    return n;
  };
  EXPECT_EQ(transitori(), 1);
  // Waits at most 100 × 20 ms = 2 s, stopping as soon as the rectangle is gone.
  for (int i = 0; i < 100 && transitori() > 0; ++i) QTest::qWait(20);
  EXPECT_EQ(transitori(), 0) << "the rectangle goes when the animation ends";
}
