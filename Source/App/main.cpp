// The program: start-up in its fixed order, then the main window.
#include <QApplication>
#include <exception>
#include <iostream>

#include "App/formfactory.h"
#include "ES/forms/WES_BC3.h"
#include "Platform/messagesink.h"
#include "Platform/qt/qtmessagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Shared/core/shell/DlgAboutIniziale.h"
#include "Shared/core/shell/WMain.h"
#include "Shared/core/shell/l10n.h"
#include "Shared/core/shell/startup.h"

using namespace tarivox;

namespace {

int Avvia(QApplication& app, int argc, char** argv) {
  ImpostaPercorsoProgramma(PercorsoProgrammaAvviato(argc > 0 ? argv[0] : "", NomeEseguibile()));
  ImpostaArgomentoAvvio(argc > 1 ? argv[1] : "");
  InstallaSinkMessaggiQt();
  SetCursorHooks({&CursoreAttesaQt, &RipristinaCursoreQt});
  return AvviaProgramma([&app] {
    QApplication::setApplicationName(QStringLiteral("Tarivox"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tarivox"));
    TWinMain::ImpostaCreaForm(&CreaFormConvertitore);
    TWinMain::ImpostaBrowserBC3({[](QWidget* owner) -> QDialog* { return new TWinES_BC3(owner); },
                                 [](QDialog* d) { static_cast<TWinES_BC3*>(d)->LiberaKVDropSource(); }});
    TWinMain winMain;
    winMain.show();
    // The main window takes the focus, which also sends the splash away.
    winMain.activateWindow();
    return app.exec();
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  try {
    const int esito = Avvia(app, argc, argv);
    ChiudiSplash();
    LiberaKVL10n();
    return esito;
  } catch (const std::exception& e) {
    // The last catch: shown as every error is, by its own kind.
    MostraErrore(e);
  }
  return 1;
}
