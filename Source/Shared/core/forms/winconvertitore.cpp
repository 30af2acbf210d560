/*
 * Implements the generic converter form, which takes its behaviour from the registry row found by
 * its class name: source kind, filter, start folder, substitutions, success text, reader and, for
 * some rows, its own writer. EseguiConversione runs the base preparation and checks the source. It
 * then either hands the run to the row's writer (EseguiDocumentoProprio) or builds the XQXE
 * exporter and runs the row's reader inside EseguiConversioneExport. Both paths link a
 * ContestoConversione to the progress bar and the event loop, and keep it in contesto_ only for
 * the run's length so that a cancel from the forward button reaches it.
 */
#include "Shared/core/risorse.h"
#include "Shared/core/forms/winconvertitore.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/traduzioni.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/routines.h"

namespace tarivox {

TWinConvertitore::TWinConvertitore(QWidget* owner, const std::string& caption) : TWinTarivox(owner) {
  setWindowTitle(QTesto(caption));
}

TWinConvertitore::~TWinConvertitore() = default;

std::string TWinConvertitore::Sorgente() const { return PercorsoDiSistema(EdtFileToConv->text()); }

bool TWinConvertitore::SorgenteEsistente(const QString& testo) const {
  const DescrittoreConvertitore* d = Descrittore();
  // Without a registry row, or with an empty text, the base form's rule decides.
  if (!d || testo.isEmpty()) return TWinTarivox::SorgenteEsistente(testo);
  switch (d->sorgente) {
    case TipoSorgente::File: return EsisteFile(PercorsoDiSistema(testo));
    case TipoSorgente::Cartella: return EsisteCartella(PercorsoDiSistema(testo));
    case TipoSorgente::FileMultipli:
      // A multiple-file source is a ';'-separated list and every part must exist.
      for (const QString& parte : testo.split(QLatin1Char(';')))
        if (!EsisteFile(PercorsoDiSistema(parte))) return false;
      return true;
    // A server source has no path to check, so any non-empty text is accepted.
    case TipoSorgente::Server: return true;
  }
  return false;
}

void TWinConvertitore::RichiestaAnnullamento() {
  // A flag set before a run reaches that run's context through CollegaContesto, unless the row's
  // policy clears it at the start.
  Interrompi = true;
  if (contesto_) contesto_->RichiediAnnullamento();
}

void TWinConvertitore::BtnAvantiClick() {
  // While a run is in progress the forward button carries the cancel text, so its click asks to
  // stop instead of moving on.
  if (BtnAvanti->text() == QTesto(TestoRisorsa(ris::Annulla))) {
    RichiestaAnnullamento();
    return;
  }
  TWinTarivox::BtnAvantiClick();
}

void TWinConvertitore::CreaExport() { FExport.reset(CreaExportXQXE()); }

const DescrittoreConvertitore* TWinConvertitore::Descrittore() const {
  std::string classe = metaObject()->className();
  // The meta-object name includes the namespace ("tarivox::TWinCCIAACuneo"); only the part after
  // the last "::" is looked up.
  if (size_t p = classe.rfind("::"); p != std::string::npos) classe.erase(0, p + 2);
  return TrovaConvertitore(classe);
}

void TWinConvertitore::FormShow() {
  TWinTarivox::FormShow();
  // The filter's names are texts of the form, in the edition's language.
  if (const DescrittoreConvertitore* d = Descrittore(); d && d->filtro)
    OpDlg.Filter = QTesto(TestoTradotto(d->form, "OpDlg.Filter", d->filtro));
  OpDlg.InitialDir = CartellaInizialeSorgente();
}

QString TWinConvertitore::CartellaInizialeSorgente() const {
  const DescrittoreConvertitore* d = Descrittore();
  if (!d || !d->cartellaIniziale) return TWinTarivox::CartellaInizialeSorgente();
  // Casa and Nessuna both give an empty folder, which leaves the start to the dialog.
  switch (*d->cartellaIniziale) {
    case CartellaIniziale::Ultima: return QTesto(LeggiUltimaCartella());
    case CartellaIniziale::Casa:
    case CartellaIniziale::Nessuna: return QString();
  }
  return QString();
}

void TWinConvertitore::CaricaTabSostituzioni() {
  TWinTarivox::CaricaTabSostituzioni();
  if (const DescrittoreConvertitore* d = Descrittore()) ApplicaSostituzioni(*d, *this);
}

std::string TWinConvertitore::TestoConversioneRiuscita(const RisultatoConversione& risultato) {
  if (const DescrittoreConvertitore* d = Descrittore())
    return TestoRiuscitaConvertitore(*d, AvviatoDaCalcoraForm, NomeFileRisultato, risultato);
  return TWinTarivox::TestoConversioneRiuscita(risultato);
}

void TWinConvertitore::LeggiPrezzario(TExportLivelli& exp, ContestoConversione& ctx) {
  const DescrittoreConvertitore* d = Descrittore();
  // A registry row without a reader is a programming error rather than a user's, so it throws
  // logic_error instead of showing a message.
  if (!d || !d->leggi) throw std::logic_error("converter form without a reader in the registry");
  RichiestaLettura r{TestoCp1252(windowTitle()), Sorgente(), CompletaOpzioni(*d, OpzioniForm()), d};
  d->leggi(r, exp, ctx);
}

void TWinConvertitore::ControllaSorgente() { ControllaFileLeggibile(Sorgente(), TestoCp1252(EdtFileToConv->text())); }

DestinazioneDocumento TWinConvertitore::Destinazione() const {
  DestinazioneDocumento d;
  d.cartella = CartellaConBarra(PercorsoDiSistema(EdtPathCalcora->text()));
  d.nome = PercorsoDiSistema(EdtFileResult->text());
  return d;
}

DestinazioneDocumento TWinConvertitore::DestinazioneDaAvvio(bool senzaEstensione) const {
  DestinazioneDocumento d;
  const std::string arg = ArgomentoAvvio();
  const size_t barra = arg.rfind('/');
  // Example: "/doc/Lavoro.XQXE" gives folder "/doc/" and name "Lavoro.XQXE", or "Lavoro" without
  // extension; an argument with no '/' is all name and no folder.
  d.cartella = barra == std::string::npos ? std::string() : arg.substr(0, barra + 1);
  d.nome = barra == std::string::npos ? arg : arg.substr(barra + 1);
  if (senzaEstensione)
    if (const size_t punto = d.nome.rfind('.'); punto != std::string::npos) d.nome.resize(punto);
  return d;
}

namespace {
// The form's context pointer never outlives the run's context, whatever way
// the run ends.
struct ContestoDellaCorsa {
  // A reference to the form's own pointer, so the destructor clears the member itself.
  ContestoConversione*& contesto;
  ~ContestoDellaCorsa() { contesto = nullptr; }
};
}  // namespace

void TWinConvertitore::CollegaContesto(ContestoConversione& ctx) {
  ctx.AlMassimo = [this](long massimo) {
    // Negative maxima are clamped to 0 so the bar's range stays valid.
    PgbConversione->setRange(0, static_cast<int>(std::max(0L, massimo)));
  };
  // Lets the reader keep the window responsive and notice a cancel click during the run.
  ctx.ElaboraEventi = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
  if (Interrompi) ctx.RichiediAnnullamento();
  contesto_ = &ctx;
}

RisultatoConversione TWinConvertitore::EseguiConversione() {
  // The base call's result is dropped; it is called only to prepare the flags and tables.
  TWinTarivox::EseguiConversione();
  const DescrittoreConvertitore* riga = Descrittore();
  const bool proprio = riga && riga->documento == TipoDocumento::Proprio;
  if (riga) {
    // Two policy fields come from the row; ChiudiDopoSorgenteRifiutata keeps the value the form
    // has set.
    politica_.AzzeraInterrompiAllAvvio = riga->azzeraInterrompiAllAvvio;
    politica_.ChiudiDopoErrore = riga->chiudiDopoErrore;
  }
  RichiestaLettura richiesta;
  try {
    ControllaSorgente();
    if (proprio)
      richiesta = RichiestaLettura{TestoCp1252(windowTitle()), Sorgente(), CompletaOpzioni(*riga, OpzioniForm()), riga};
  } catch (const TarivoxError& e) {
    // Nothing has been asked or opened yet: the user picks another source.
    MostraErrore(e);
    if (politica_.ChiudiDopoSorgenteRifiutata) ChiudiAlTermine();
    return {};
  }
  if (proprio) return EseguiDocumentoProprio(*riga, richiesta);
  CreaExport();
  if (!FExport) return {};  // the factory has shown why
  if (politica_.AzzeraInterrompiAllAvvio) Interrompi = false;
  BtnAvanti->setText(QTesto(TestoRisorsa(ris::Annulla)));
  // A provisional name from the edits, replaced by the exporter's path once the run succeeds.
  NomeFileRisultato = TestoCp1252(EdtPathCalcora->text()) + TestoCp1252(EdtFileResult->text());

  ContestoConversione ctx;
  // A step of exactly one goes through AvanzaProgresso, with the counter and any converter
  // override; any other jump sets the bar alone. Example: at 41, position 42 advances, while 50
  // sets the bar to 50.
  ctx.AllaPosizione = [this](long posizione) {
    if (posizione == PosizioneProgresso() + 1)
      AvanzaProgresso();
    else
      ImpostaPosizioneProgresso(static_cast<int>(posizione), false);
  };
  CollegaContesto(ctx);
  EsitoConversione esito;
  {
    // contesto_ is cleared on leaving this block, even when the run throws, so a later cancel
    // never reaches a dead context.
    const ContestoDellaCorsa corsa{contesto_};
    esito = EseguiConversioneExport(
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
  }

  // Read here, before FExport is reset below.
  const std::string nome = FExport->PathRisultato + FExport->NomeRisultato;
  if (esito == EsitoConversione::Riuscita) {
    NomeFileRisultato = TestoCp1252(QPercorso(nome));
    // Where the writer put it: the document the estimating product named,
    // its extension made ".XQXE", or the output folder and name with ".XQXE".
    std::string scritto = CartellaConBarra(FExport->PathRisultato) + FExport->NomeRisultato;
    if (AvviatoDaCalcoraForm) {
      scritto = ArgomentoAvvio();
      const size_t barra = scritto.rfind('/'), punto = scritto.rfind('.');
      // A dot counts only after the last '/', so "/a.b/doc" keeps its whole name and becomes
      // "/a.b/doc.XQXE".
      if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) scritto.resize(punto);
    }
    ctx.DocumentoScritto(scritto + ".XQXE");
  }
  FExport.reset();
  // A run that failed leaves the form open for another try, unless the row's policy closes it
  // after errors.
  if (esito != EsitoConversione::Errore || politica_.ChiudiDopoErrore) ChiudiAlTermine();
  return RisultatoDi(esito, ctx, nome);
}

RisultatoConversione TWinConvertitore::EseguiDocumentoProprio(const DescrittoreConvertitore& riga,
                                                              const RichiestaLettura& richiesta) {
  // Checked before the button turns into a cancel button and before any context is linked.
  if (!riga.esegui) throw std::logic_error("converter form without its writer in the registry");
  DestinazioneDocumento d = Destinazione();
  d.proprietario = this;
  if (politica_.AzzeraInterrompiAllAvvio) Interrompi = false;
  BtnAvanti->setText(QTesto(TestoRisorsa(ris::Annulla)));

  ContestoConversione ctx;
  // A run with its own writer moves the bar only; the item counter beside
  // it is left as it stands.
  ctx.AllaPosizione = [this](long posizione) {
    // Positions past the bar's maximum are capped at it.
    PgbConversione->setValue(static_cast<int>(std::min<long>(posizione, PgbConversione->maximum())));
  };
  CollegaContesto(ctx);
  EsitoConversione esito;
  {
    const ContestoDellaCorsa corsa{contesto_};
    esito = riga.esegui(richiesta, d, ctx);
  }
  NomeFileRisultato = TestoCp1252(QPercorso(d.cartella + d.nome));
  // A run with its own writer closes the form whatever its outcome.
  ChiudiAlTermine();
  return RisultatoDi(esito, ctx, d.cartella + d.nome);
}

}  // namespace tarivox
