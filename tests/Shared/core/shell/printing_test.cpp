/*
 * Checks how the page rectangle is derived from the margins and the printer's geometry, and when
 * margins or an unopenable printer are refused with a message. It also covers the print-dialog
 * hook used when the system has no printer, and prints a help block to PDF, which pdftotext reads
 * back. Each output goes to a QTemporaryDir, and SinkRegistrato collects any message.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include "Shared/core/shell/helptext.h"
#include "Shared/core/shell/printing.h"
#include "Shared/core/shell/rtfreader.h"
#include "qtapp.h"

namespace tarivox {
namespace {

// An A4 sheet (210 by 297 mm) at 600 dots per inch whose printer cannot
// print the outer `bordo` millimetres.
GeometriaStampante A4(double bordo) {
  // Rounds millimetres to dots: 210 mm is 4960.6, so 4961 dots; a 4 mm border is 94.5 plus 0.5, so
  // 95 dots; the printable width of 202 mm is 4772 dots.
  GeometriaStampante g;
  g.dpiX = g.dpiY = 600;
  auto px = [](double mm) { return static_cast<int>(mm / 25.4 * 600 + 0.5); };
  g.larghezzaFisica = px(210);
  g.altezzaFisica = px(297);
  g.offsetX = g.offsetY = px(bordo);
  g.larghezzaStampabile = px(210 - 2 * bordo);
  g.altezzaStampabile = px(297 - 2 * bordo);
  return g;
}

TEST(Stampa, PageRectangleLiesInsideTheMargins) {
  // The rectangle is measured from the printable area's origin, so a 20 mm margin lands at 20 - 4
  // = 16 mm and the width is 210 - 40 = 170 mm.
  const PaginaStampa p = CalcolaPaginaStampa(Margini{}, A4(4));
  ASSERT_EQ(p.esito, EsitoPagina::Ok);
  // 20 mm margins on a sheet with a 4 mm border: 16 mm inside the printable area.
  EXPECT_NEAR(p.rettangolo.left(), 16 / 25.4 * 600, 1);
  EXPECT_NEAR(p.rettangolo.top(), 16 / 25.4 * 600, 1);
  EXPECT_NEAR(p.rettangolo.width(), 170 / 25.4 * 600, 2);
  EXPECT_NEAR(p.rettangolo.height(), 257 / 25.4 * 600, 2);
  // A margin smaller than the border is the border.
  const PaginaStampa q = CalcolaPaginaStampa(Margini{0, 0, 0, 0}, A4(4));
  EXPECT_EQ(q.rettangolo.left(), 0);
  EXPECT_NEAR(q.rettangolo.width(), 202 / 25.4 * 600, 2);
}

TEST(Stampa, MarginsThatLeaveNoRoomAreRefused) {
  // 110 + 110 = 220 mm exceeds the 210 mm width, and 150 + 150 = 300 mm exceeds the 297 mm height,
  // so each axis gets its own refusal.
  EXPECT_EQ(CalcolaPaginaStampa(Margini{110, 20, 110, 20}, A4(4)).esito, EsitoPagina::MarginiOrizzontali);
  EXPECT_EQ(CalcolaPaginaStampa(Margini{20, 150, 20, 150}, A4(4)).esito, EsitoPagina::MarginiVerticali);
  test::CartellaProgramma p(false);
  test::SinkRegistrato sink;
  QTemporaryDir dir;
  QPrinter stampante(QPrinter::HighResolution);
  stampante.setOutputFormat(QPrinter::PdfFormat);
  stampante.setOutputFileName(dir.filePath(QStringLiteral("no.pdf")));
  QTextDocument d;
  d.setPlainText(QStringLiteral("x"));
  // Bad margins are refused before the printer is opened: one INFORMAZIONE message and no PDF file
  // on disk.
  EXPECT_FALSE(StampaDocumento(d, stampante, Margini{110, 20, 110, 20}));
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Margini errati\r\nControllare il valore del margine sinistro e destro.");
  EXPECT_EQ(sink.messaggi[0].titolo, "INFORMAZIONE");
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("no.pdf"))));
}

TEST(Stampa, PrinterThatCannotBeOpenedIsAnError) {
  test::CartellaProgramma p(false);
  test::SinkRegistrato sink;
  QTemporaryDir dir;
  QPrinter stampante(QPrinter::HighResolution);
  stampante.setOutputFormat(QPrinter::PdfFormat);
  // The PDF path lies in a folder that does not exist, so opening the printer fails.
  stampante.setOutputFileName(dir.filePath(QStringLiteral("manca/aiuto.pdf")));
  QTextDocument d;
  d.setPlainText(QStringLiteral("x"));
  EXPECT_FALSE(StampaDocumento(d, stampante, Margini{}));
  ASSERT_EQ(sink.messaggi.size(), 1u);
  EXPECT_EQ(sink.messaggi[0].testo, "Non riesco a stampare sulla stampante scelta.");
  EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
  // The icon bits of the message flags must be the error icon.
  EXPECT_EQ(sink.messaggi[0].flags & 0xF0u, static_cast<unsigned>(mb::ICONERROR));
}

// Without a printer of the system the print dialog is offered, with a PDF
// file proposed; what the user confirms there prints, a cancel prints nothing.
TEST(Stampa, WithoutAPrinterTheDialogOffersAPdfFile) {
  // The dialog is offered only when the system lists no printer, so a machine with one cannot run
  // this test.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
  test::CartellaProgramma p(false);
  test::SinkRegistrato sink;
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("aiuto.pdf"));
  int dialoghi = 0;
  QString proposto;
  // ImpostaDialogoStampa installs the hook and returns the previous one, which is restored at the
  // end. This hook counts its calls, records the proposed file name, redirects output to the
  // temporary PDF and confirms.
  const auto prima = ImpostaDialogoStampa([&](QPrinter& stampante, QWidget*) {
    ++dialoghi;
    proposto = stampante.outputFileName();
    stampante.setOutputFileName(pdf);
    return true;
  });
  {
    // The printer lives in this block, so it is destroyed and the PDF is finished before its size
    // is checked.
    QPrinter stampante(QPrinter::HighResolution);
    ASSERT_TRUE(PreparaStampante(stampante, nullptr));
    EXPECT_EQ(dialoghi, 1);
    EXPECT_TRUE(proposto.endsWith(QStringLiteral(".pdf"))) << proposto.toStdString();
    QTextDocument d;
    d.setPlainText(QStringLiteral("x"));
    EXPECT_TRUE(StampaDocumento(d, stampante, Margini{}));
  }
  EXPECT_TRUE(QFileInfo(pdf).size() > 0);
  EXPECT_TRUE(sink.messaggi.empty());
  // A hook returning false acts as the user cancelling: PreparaStampante fails.
  ImpostaDialogoStampa([](QPrinter&, QWidget*) { return false; });
  QPrinter stampante(QPrinter::HighResolution);
  EXPECT_FALSE(PreparaStampante(stampante, nullptr));
  ImpostaDialogoStampa(prima);
}

TEST(Stampa, HelpBlockPrintedToPdfKeepsItsText) {
  test::CartellaProgramma p(false);
  TestoAiuto aiuto;
  // Only the "Prezzario di prova" block is taken, cut at the next PROCEDURA marker. Neither the
  // general text nor "Altro" may appear on the page.
  aiuto.Carica(
      "{\\rtf1\\ansi INFORMAZIONI GENERALI\\par Generale.\\par \r\n"
      "\\pard\\fs28\\b PROCEDURA:Prezzario di prova\\b0\\par \r\n"
      "\\pard\\fs20 Sorgente: un file di testo separato da tabulazioni.\\par \r\n"
      "\\pard\\fs28\\b PROCEDURA:Altro\\b0\\par Altro testo.\\par }");
  const auto rtf = aiuto.Blocco("IT", "PROCEDURA:Prezzario di prova");
  ASSERT_TRUE(rtf);
  QTextDocument d;
  CaricaRTF(*rtf, &d);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("aiuto.pdf"));
  {
    // Scoped so the PDF is written out when the printer is destroyed, before pdftotext reads it.
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(pdf);
    stampante.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(StampaDocumento(d, stampante, Margini{}));
  }
  QProcess testo;
  // "-" sends the extracted text to standard output, which is read below.
  testo.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(testo.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed to read the printed page";
  // Compatibility forms undo the ligatures of the PDF text ("ﬁ").
  const QString pagina =
      QString::fromUtf8(testo.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
  EXPECT_EQ(pagina, QStringLiteral("Prezzario di prova Sorgente: un file di testo separato da tabulazioni."));
}

}  // namespace
}  // namespace tarivox
