/*
 * Tests the start-up splash window. It checks whether MostraSplash shows the splash for a given
 * first argument, whether ScriviVersioneSplash pauses, and that a second show reuses the open
 * splash. It also covers closing through ChiudiSplash or a click, suppression when another
 * instance answers, and where the version text is drawn. Each test first builds a
 * CartellaProgramma with the Italian edition. A scoped Qt message handler collects warnings while
 * the splash closes, and a pixel comparison locates the drawn version text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QMouseEvent>
#include <future>

#include "Platform/qt/singleinstance.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/shell/DlgAboutIniziale.h"
#include "Shared/core/shell/startup.h"
#include "qtapp.h"

namespace tarivox {
namespace {

using test::CartellaProgramma;

// Warnings of Qt while it lives.
class AvvisiQt {
 public:
  // Keeps the previous handler so the destructor can restore it. Only one previous handler is
  // saved, so instances must not overlap.
  AvvisiQt() { vecchio_ = qInstallMessageHandler(&AvvisiQt::Registra); }
  ~AvvisiQt() { qInstallMessageHandler(vecchio_); }
  // A function-local static list shared by every instance and kept between them, so callers clear
  // it before each use.
  static QStringList& Avvisi() {
    static QStringList a;
    return a;
  }

 private:
  static void Registra(QtMsgType tipo, const QMessageLogContext&, const QString& testo) {
    // Debug and info messages are dropped, as are any that mention raise().
    if (tipo != QtDebugMsg && tipo != QtInfoMsg && !testo.contains(QLatin1String("raise()"))) Avvisi() << testo;
  }
  QtMessageHandler vecchio_;
};

// The rows and columns where two pictures of one size differ.
QRect Differenza(const QImage& a, const QImage& b) {
  // Starts as an empty rectangle. Uniting it with each differing 1x1 rect grows it to the bounding
  // box of the changes, and it stays empty when the images match.
  QRect r;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

TEST(Splash, ShownAndPausedByTheFirstArgument) {
  struct Caso {
    const char* argomento;
    bool mostrato;
    bool pausa;
  };
  // Only the exact "/noCtrlEsec" hides the splash. Its lowercase form and a document name both
  // show it and make the version write pause for at least one second. The empty argument and
  // "calcora" in either case show it without a pause.
  const Caso casi[] = {{"", true, false},
                       {"calcora", true, false},
                       {"CalCora", true, false},
                       {"/noCtrlEsec", false, false},
                       {"/noctrlesec", true, true},
                       {"documento.xqxe", true, true}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.argomento);
    CartellaProgramma p;
    p.Edizione("IT");
    ImpostaArgomentoAvvio(c.argomento);
    MostraSplash();
    ASSERT_EQ(DlgAboutInit() != nullptr, c.mostrato);
    QElapsedTimer tempo;
    tempo.start();
    ScriviVersioneSplash();
    if (c.pausa) EXPECT_GE(tempo.elapsed(), 1000);
    else EXPECT_LT(tempo.elapsed(), 900);
    if (!c.mostrato) continue;
    EXPECT_TRUE(DlgAboutInit()->isVisible());
    // A second show reuses the open splash.
    TDlgAboutInit* primo = DlgAboutInit();
    MostraSplash();
    EXPECT_EQ(DlgAboutInit(), primo);
    // Closing hides it, which deactivates it and closes it once more.
    AvvisiQt::Avvisi().clear();
    {
      AvvisiQt avvisi;
      ChiudiSplash();
    }
    EXPECT_EQ(DlgAboutInit(), nullptr);
    // Any warning other than debug or info raised during closing fails the test and is printed.
    EXPECT_TRUE(AvvisiQt::Avvisi().isEmpty()) << AvvisiQt::Avvisi().join(QLatin1Char('\n')).toStdString();
  }
}

TEST(Splash, ClickClosesIt) {
  CartellaProgramma p;
  p.Edizione("IT");
  MostraSplash();
  ASSERT_NE(DlgAboutInit(), nullptr);
  // sendEvent delivers the press synchronously, so the splash is already closed when the next line
  // checks.
  QMouseEvent clic(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                   Qt::NoModifier);
  QApplication::sendEvent(DlgAboutInit(), &clic);
  EXPECT_EQ(DlgAboutInit(), nullptr);
}

TEST(Splash, NotShownWhenAnotherInstanceAnswered) {
  CartellaProgramma p;
  p.Edizione("IT");
  // A server listening on this process's own message name, whose handler returns true, makes
  // ControllaIstanza see a running instance.
  ServerIstanza altra(QString::fromStdString(MessaggioIstanza()), [] { return true; });
  ASSERT_TRUE(altra.Ascolta());
  // The check runs on another thread while this thread processes events every 10 ms, so the server
  // created on this thread is serviced while the check waits.
  auto risposta = std::async(std::launch::async, [] { return ControllaIstanza(); });
  while (risposta.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) QApplication::processEvents();
  ASSERT_TRUE(risposta.get());
  ASSERT_TRUE(AltraIstanzaAttiva());
  MostraSplash();
  EXPECT_EQ(DlgAboutInit(), nullptr);
}

// "v." and the version end 15 pixels from the right edge, on a baseline 60
// pixels plus the type's size below the top.
TEST(Splash, VersionIsDrawnAtItsPlace) {
  CartellaProgramma p;
  p.Edizione("IT");
  MostraSplash();
  ASSERT_NE(DlgAboutInit(), nullptr);
  const QImage prima = DlgAboutInit()->Immagine().toImage();
  ScriviVersioneSplash();  // "v.6.26": no letter goes below the baseline
  const QImage dopo = DlgAboutInit()->Immagine().toImage();
  ChiudiSplash();
  const QRect testo = Differenza(prima, dopo);
  ASSERT_FALSE(testo.isEmpty());
  QFont f(QStringLiteral("Arial"));
  f.setPointSize(8);
  // For example, if 8-point Arial measures 11 pixels, the baseline is row 71 and the text's bottom
  // must fall in rows 69 to 71.
  const int base = 60 + QFontInfo(f).pixelSize();
  EXPECT_GE(testo.bottom(), base - 2);
  EXPECT_LE(testo.bottom(), base);
  EXPECT_LE(testo.right(), prima.width() - 15);
  // The right edge may sit up to three pixels inside the 15-pixel margin.
  EXPECT_GE(testo.right(), prima.width() - 18);
}

}  // namespace
}  // namespace tarivox
