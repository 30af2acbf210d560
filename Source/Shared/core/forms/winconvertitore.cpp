#include "Shared/core/forms/winconvertitore.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinConvertitore::TWinConvertitore(QWidget* owner, const std::string& caption) : TWinTarivox(owner) {
  setWindowTitle(QTesto(caption));
}

TWinConvertitore::~TWinConvertitore() = default;

std::string TWinConvertitore::Sorgente() const { return PercorsoDiSistema(EdtFileToConv->text()); }

void TWinConvertitore::RichiestaAnnullamento() {
  Interrompi = true;
  if (contesto_) contesto_->RichiediAnnullamento();
}

void TWinConvertitore::BtnAvantiClick() {
  if (BtnAvanti->text() == QLatin1String("Annulla")) {
    RichiestaAnnullamento();
    return;
  }
  TWinTarivox::BtnAvantiClick();
}

void TWinConvertitore::CreaExport() { FExport.reset(CreaExportXQXE()); }

void TWinConvertitore::ControllaSorgente() { ControllaFileLeggibile(Sorgente(), TestoCp1252(EdtFileToConv->text())); }

bool TWinConvertitore::EseguiConversione() {
  TWinTarivox::EseguiConversione();
  try {
    ControllaSorgente();
  } catch (const TarivoxError& e) {
    // Nothing has been asked or opened yet: the user picks another source.
    MostraMessaggio(e.TestoCompleto(), TestoDidascalia(Didascalia::Errore), mb::ICONERROR);
    return false;
  }
  CreaExport();
  if (!FExport) return false;  // the factory has shown why
  if (politica_.AzzeraInterrompiAllAvvio) Interrompi = false;
  BtnAvanti->setText(QStringLiteral("Annulla"));
  NomeFileRisultato = TestoCp1252(EdtPathCalcora->text()) + TestoCp1252(EdtFileResult->text());

  ContestoConversione ctx;
  ctx.AlMassimo = [this](long massimo) {
    PgbConversione->setRange(0, static_cast<int>(std::max(0L, massimo)));
  };
  ctx.AllaPosizione = [this](long posizione) {
    int attuale = PgbConversione->property("posizione").toInt();
    if (posizione == attuale + 1) {
      AvanzaProgresso();
    } else {
      PgbConversione->setProperty("posizione", static_cast<int>(posizione));
      PgbConversione->setValue(static_cast<int>(std::min<long>(posizione, PgbConversione->maximum())));
    }
  };
  ctx.ElaboraEventi = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
  if (Interrompi) ctx.RichiediAnnullamento();
  contesto_ = &ctx;
  EsitoConversione esito = EseguiConversioneExport(
      *FExport, 0, FgsRicalcolo,
      [&] {
        // The wait cursor covers the reading only: it is back to normal on
        // every way out, before any message about the run is shown.
        struct CursoreDurataLettura {
          CursoreDurataLettura() { CursoreAttesa(); }
          ~CursoreDurataLettura() { RipristinaCursore(); }
        } cursore;
        LeggiPrezzario(*FExport, ctx);
      },
      ctx);
  contesto_ = nullptr;

  bool riuscita = esito == EsitoConversione::Riuscita;
  if (riuscita) NomeFileRisultato = TestoCp1252(QPercorso(FExport->PathRisultato + FExport->NomeRisultato));
  FExport.reset();
  if (esito != EsitoConversione::Errore || politica_.ChiudiDopoErrore) ChiudiAlTermine();
  return riuscita;
}

}  // namespace tarivox
