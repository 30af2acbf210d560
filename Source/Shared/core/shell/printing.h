// Printing the help pane inside margins chosen in millimetres.
#pragma once

#include <QRect>
#include <functional>

class QPrinter;
class QTextDocument;
class QWidget;

namespace tarivox {

// Millimetres.
struct Margini {
  int sinistro = 20, superiore = 20, destro = 20, inferiore = 20;
};

// What the printer says of its page, in printer pixels.
struct GeometriaStampante {
  int larghezzaFisica = 0, altezzaFisica = 0;          // the whole sheet
  int larghezzaStampabile = 0, altezzaStampabile = 0;  // the area it can print
  int offsetX = 0, offsetY = 0;                        // of that area on the sheet
  int dpiX = 0, dpiY = 0;
};

enum class EsitoPagina { Ok, MarginiOrizzontali, MarginiVerticali };

struct PaginaStampa {
  EsitoPagina esito = EsitoPagina::Ok;
  // The text's rectangle in printer pixels, relative to the printable area.
  QRect rettangolo;
};

// The text's rectangle for the margins: a margin never comes inside the
// part of the sheet the printer cannot print.
PaginaStampa CalcolaPaginaStampa(const Margini& margini, const GeometriaStampante& g);
GeometriaStampante GeometriaDi(QPrinter& stampante);

// Prints the document as one job named "Help Tarivox". False, after the
// "Margini errati" message, when the margins leave no room.
bool StampaDocumento(const QTextDocument& documento, QPrinter& stampante, const Margini& margini);

// The print dialog, where a person picks a printer or printing to a PDF
// file; true when confirmed. Tests install their own.
using FunzioneDialogoStampa = std::function<bool(QPrinter& stampante, QWidget* parent)>;
FunzioneDialogoStampa ImpostaDialogoStampa(FunzioneDialogoStampa f);

// The printer of a print command: the system's default printer when one is
// set up; otherwise the print dialog, with a PDF file in the user's
// documents folder proposed. False when the user cancels.
bool PreparaStampante(QPrinter& stampante, QWidget* parent);

}  // namespace tarivox
