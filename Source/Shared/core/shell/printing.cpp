/*
 * Prints a rich-text document inside margins the user sets. CalcolaPaginaStampa works in tenths of
 * a millimetre. It widens each margin to at least the printer's unprintable strip, then gives the
 * rectangle in device pixels or the direction that left no room. StampaDocumento takes the
 * geometry from GeometriaDi and lays a clone of the document out in pages of that rectangle.
 * PreparaStampante sets a PDF file name and shows the replaceable print dialog when no usable
 * printer is there.
 */
#include "Shared/core/shell/printing.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTextFrame>
#include <cmath>
#include <memory>

#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/l10n.h"

namespace tarivox {

namespace {
// a * b / c rounded to the nearest integer, halves away from zero.
int MulDiv(long long a, long long b, long long c) {
  if (c == 0) return -1;
  const long long p = a * b;
  // Halves round away from zero: MulDiv(5, 1, 2) is 3 and MulDiv(-5, 1, 2) is -3. A zero divisor
  // gives -1.
  const long long q = (std::llabs(p) + std::llabs(c) / 2) / std::llabs(c);
  return static_cast<int>(((p < 0) != (c < 0)) ? -q : q);
}
}  // namespace

PaginaStampa CalcolaPaginaStampa(const Margini& m, const GeometriaStampante& g) {
  PaginaStampa r;
  // Tenths of a millimetre; the sheet is a whole number of millimetres.
  const int W = static_cast<int>(std::nearbyint(static_cast<double>(g.larghezzaFisica) / g.dpiX * 254.0 / 10.0)) * 10;
  const int H = static_cast<int>(std::nearbyint(static_cast<double>(g.altezzaFisica) / g.dpiY * 254.0 / 10.0)) * 10;
  const int SW = MulDiv(g.larghezzaStampabile, 254, g.dpiX);
  const int SH = MulDiv(g.altezzaStampabile, 254, g.dpiY);
  const int OX = MulDiv(g.offsetX, 254, g.dpiX);
  const int OY = MulDiv(g.offsetY, 254, g.dpiY);
  // Each side takes the larger of the user margin (millimetres times 10) and the strip the printer
  // cannot reach. The right and bottom strips are the sheet left past the printable area.
  const int L = std::max(m.sinistro * 10, OX);
  const int Tp = std::max(m.superiore * 10, OY);
  const int R = std::max(m.destro * 10, W - SW - OX);
  const int Bt = std::max(m.inferiore * 10, H - SH - OY);
  const int larghezza = W - L - R;
  const int altezza = H - Tp - Bt;
  // Width is checked first, so when both directions fail only the horizontal outcome is reported.
  if (larghezza <= 0) {
    r.esito = EsitoPagina::MarginiOrizzontali;
    return r;
  }
  if (altezza <= 0) {
    r.esito = EsitoPagina::MarginiVerticali;
    return r;
  }
  // Back in device pixels, measured from the printable area's corner. Example: a 100-tenth left
  // margin with OX 42 at 600 dpi gives MulDiv(58, 600, 254), which is 137.
  const int sinistra = MulDiv(L - OX, g.dpiX, 254);
  const int alto = MulDiv(Tp - OY, g.dpiY, 254);
  const int destra = MulDiv(L + larghezza - OX, g.dpiX, 254);
  const int basso = MulDiv(Tp + altezza - OY, g.dpiY, 254);
  // QRect's bottom-right corner is inclusive, hence the -1, which keeps the width at destra minus
  // sinistra.
  r.rettangolo = QRect(QPoint(sinistra, alto), QPoint(destra - 1, basso - 1));
  return r;
}

GeometriaStampante GeometriaDi(QPrinter& stampante) {
  GeometriaStampante g;
  const QRectF foglio = stampante.paperRect(QPrinter::DevicePixel);
  const QRectF area = stampante.pageRect(QPrinter::DevicePixel);
  g.larghezzaFisica = static_cast<int>(std::lround(foglio.width()));
  g.altezzaFisica = static_cast<int>(std::lround(foglio.height()));
  g.larghezzaStampabile = static_cast<int>(std::lround(area.width()));
  g.altezzaStampabile = static_cast<int>(std::lround(area.height()));
  g.offsetX = static_cast<int>(std::lround(area.left() - foglio.left()));
  g.offsetY = static_cast<int>(std::lround(area.top() - foglio.top()));
  g.dpiX = stampante.logicalDpiX();
  g.dpiY = stampante.logicalDpiY();
  return g;
}

bool StampaDocumento(const QTextDocument& documento, QPrinter& stampante, const Margini& margini) {
  const PaginaStampa pagina = CalcolaPaginaStampa(margini, GeometriaDi(stampante));
  if (pagina.esito != EsitoPagina::Ok) {
    const TKVL10n& l = KVL10n();
    const Risorsa& lato =
        pagina.esito == EsitoPagina::MarginiOrizzontali ? ris::MarginiOrizzontali : ris::MarginiVerticali;
    MostraAvviso(l.Testo(ris::MarginiErrati) + "\r\n" + l.Testo(lato), l.Testo(ris::Informazione),
                mb::ICONINFORMATION);
    return false;
  }
  stampante.setDocName(QStringLiteral("Help Tarivox"));
  QPainter pittore;
  if (!pittore.begin(&stampante)) {
    // The printer (or the file it prints to) cannot be opened.
    MostraAvviso(KVL10n().Testo(ris::NoStampa), Didascalia::Errore, mb::ICONERROR);
    return false;
  }
  // The document is laid out again for the printer's resolution, in pages of
  // the rectangle's size.
  std::unique_ptr<QTextDocument> copia(documento.clone());
  copia->documentLayout()->setPaintDevice(&stampante);
  QTextFrameFormat cornice = copia->rootFrame()->frameFormat();
  // With no frame margin, the text fills the rectangle edge to edge.
  cornice.setMargin(0);
  copia->rootFrame()->setFrameFormat(cornice);
  const QRect r = pagina.rettangolo;
  copia->setPageSize(QSizeF(r.width(), r.height()));
  // At least one page, so an empty document still prints a blank sheet.
  const int pagine = std::max(1, copia->pageCount());
  for (int i = 0; i < pagine; ++i) {
    if (i > 0) stampante.newPage();
    pittore.save();
    // Page i is the layout slice that starts at i times the rectangle's height. It is shifted up
    // to the rectangle's top and clipped, so the next page's lines do not spill below.
    pittore.translate(r.left(), r.top() - i * r.height());
    const QRectF taglio(0, i * r.height(), r.width(), r.height());
    pittore.setClipRect(taglio);
    QAbstractTextDocumentLayout::PaintContext contesto;
    contesto.clip = taglio;
    copia->documentLayout()->draw(&pittore, contesto);
    pittore.restore();
  }
  pittore.end();
  return true;
}

namespace {
FunzioneDialogoStampa& DialogoStampa() {
  static FunzioneDialogoStampa f = [](QPrinter& stampante, QWidget* parent) {
    QPrintDialog scelta(&stampante, parent);
    return scelta.exec() == QDialog::Accepted;
  };
  return f;
}
}  // namespace

FunzioneDialogoStampa ImpostaDialogoStampa(FunzioneDialogoStampa f) {
  // Returns the replaced function so the caller can put it back.
  FunzioneDialogoStampa vecchia = std::move(DialogoStampa());
  DialogoStampa() = std::move(f);
  return vecchia;
}

bool PreparaStampante(QPrinter& stampante, QWidget* parent) {
  // Without a printer of the system Qt gives a PDF printer with no file,
  // which cannot print: the dialog lets the user print to a file instead.
  const bool senzaStampante = QPrinterInfo::availablePrinterNames().isEmpty() || !stampante.isValid() ||
                              (stampante.outputFormat() == QPrinter::PdfFormat && stampante.outputFileName().isEmpty());
  // A real printer is used as it is, with no dialog.
  if (!senzaStampante) return true;
  // A file name already set is kept. Otherwise the PDF goes in the documents folder, or in the
  // home folder when that is missing.
  if (stampante.outputFileName().isEmpty()) {
    QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (cartella.isEmpty() || !QDir(cartella).exists()) cartella = QDir::homePath();
    stampante.setOutputFileName(QDir(cartella).filePath(QStringLiteral("Help Tarivox.pdf")));
  }
  return DialogoStampa()(stampante, parent);
}

}  // namespace tarivox
