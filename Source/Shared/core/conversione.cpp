/*
 * Runs a conversion around an exporter and turns its outcome into what the user sees.
 * EseguiConversioneExport and EseguiScritturaPropria open the exporter and call the caller's
 * reading or writing function. On every way out they either close the exporter or, through Scarta,
 * discard the document and then close it, and they report which way the run ended as an
 * EsitoConversione. Readers pass each item through ScriviVoce, which keeps the context's item
 * count; a count of zero marks a run that produced nothing. Errors reach the user through
 * MostraErrore, and the warnings gathered in the context are placed ahead of the success text.
 */
#include "Shared/core/conversione.h"

#include <algorithm>
#include <cstdio>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Shared/core/routines.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/messaggi.h"
#include "Shared/core/risorse.h"

namespace tarivox {

const char* const kMsgNomeNonValido =
    "Il nome del file/directory non \xE8 valido.\rSono ammessi solo: LETTERE (maiuscole e minuscole), SPAZIO, "
    "NUMERI, PARENTESI TONDE, TRATTINO [-], UNDERSCORE [_].";

const char* const kMsgNessunaVoce = "Nel file da convertire non \xE8 stata trovata nessuna voce di prezzario.";

namespace {

// Discards the document and releases the exporter; an error while doing so
// must not hide the one that ended the run.
void Scarta(TExportSuper& exp) {
  // Each call has its own try, so a failure while discarding still lets ChiudiDocumento run.
  try {
    exp.AnnullaDocumento();
  } catch (...) {
  }
  try {
    exp.ChiudiDocumento();
  } catch (...) {
  }
}

}  // namespace

void MostraErrore(const TarivoxError& e) {
  // A program's own message keeps its own icon and flags. Anything else is wrapped under the
  // unexpected-error text and always shows the error icon.
  if (e.Resa() == Forma::Proprio)
    MostraAvviso(e.TestoCompleto(), e.Caption(), e.Flags());
  else
    MostraAvviso(TestoErroreImprevisto(e.TestoCompleto()), e.Caption(), mb::ICONERROR);
}

void MostraErrore(const std::exception& e) {
  // A TarivoxError caught as std::exception still reaches the first overload with its own form.
  // Any other exception is rebuilt from what() before being shown.
  if (const auto* t = dynamic_cast<const TarivoxError*>(&e)) return MostraErrore(*t);
  MostraErrore(TarivoxError(e.what()));
}

void MostraAvviso(const std::string& testo, Didascalia didascalia, unsigned flags) {
  MostraAvviso(testo, TestoDidascalia(didascalia), flags);
}

void MostraAvviso(const std::string& testo, const std::string& didascalia, unsigned flags) {
  // The message sink takes 16-bit flags, so the flags are narrowed here.
  MostraMessaggio(testo, didascalia, static_cast<uint16_t>(flags));
}

// The text comes from the edition's message table, not from kMsgNessunaVoce, and is marked as the
// program's own message.
TarivoxError ErroreNessunaVoce() { return TarivoxError(TestoMessaggio(msg::NessunaVoce)).Proprio(mb::ICONERROR); }

std::string TestoRiuscitaConAvvisi(const std::vector<std::string>& avvisi, const std::string& testo) {
  std::string t;
  // With 23 warnings, the first 20 each take a CR LF line. AltriAvvisi then follows with %1
  // replaced by "3", and the success text comes last.
  const size_t mostrati = std::min(avvisi.size(), kAvvisiMostrati);
  for (size_t i = 0; i < mostrati; ++i) t += avvisi[i] + "\r\n";
  if (avvisi.size() > mostrati) {
    std::string altri = TestoRisorsa(ris::AltriAvvisi);
    SostituisciTutto("%1", std::to_string(avvisi.size() - mostrati), altri);
    t += altri + "\r\n";
  }
  return t + testo;
}

void AvvisaPrezzoNonNumero(ContestoConversione& ctx, std::string_view testo, std::string_view voce,
                           const Luogo& dove) {
  // %1 and %2 replaced in one pass: the source's own texts may hold them.
  const std::string modello = TestoRisorsa(voce.empty() ? ris::PrezzoNonNumero : ris::PrezzoNonNumeroVoce);
  std::string a;
  // A '%' not followed by 1 or 2 is copied as it is. With the model "%1 in %2" and the text "5%2",
  // the result is "5%2 in " followed by the item: the inserted text is never scanned again.
  for (size_t i = 0; i < modello.size(); ++i) {
    if (modello[i] == '%' && i + 1 < modello.size() && (modello[i + 1] == '1' || modello[i + 1] == '2')) {
      a += modello[++i] == '1' ? testo : voce;
      continue;
    }
    a += modello[i];
  }
  const std::string luogo = TestoLuogo(dove);
  // When the place yields no text, no empty parentheses are added.
  if (!luogo.empty()) a += " (" + luogo + ")";
  ctx.Avviso(std::move(a));
}

RisultatoConversione RisultatoDi(EsitoConversione esito, const ContestoConversione& ctx, std::string nome) {
  RisultatoConversione r;
  r.esito = esito;
  r.nome = std::move(nome);
  r.scritti = ctx.DocumentiScritti();
  r.avvisi = ctx.Avvisi();
  return r;
}

std::string TestoErroreImprevisto(const std::string& dettaglio) {
  std::string t = TestoMessaggio(msg::ErroreImprevisto);
  // An empty detail adds no line break, so the message ends with the standard text.
  if (!dettaglio.empty()) t += "\r\n" + dettaglio;
  return t;
}

std::string TestoConversioneRiuscitaXQXE(bool avviatoDaCalcora, const std::string& nomeFileRisultato) {
  if (avviatoDaCalcora)
    return TestoRisorsa(ris::HoConvertitoFile) + " " + "." + " " + TestoRisorsa(ris::ChiudereTarivox);
  return TestoRisorsa(ris::HoCreatoFile) + "\r\n" + NomeDocumentoXQXE(nomeFileRisultato) + "\r\n" +
         TestoRisorsa(ris::DaAprireConCalcora);
}

std::string NomeDocumentoXQXE(const std::string& nomeFileRisultato) {
  // Named as written, letter case and all: file names here are not folded,
  // so "/DATI/PROVA.XQXE" would name a file that does not exist.
  std::string nome = nomeFileRisultato;
  // The size test comes first because compare would throw when its position is past the end of the
  // string. "PROVA" becomes "PROVA.XQXE", but "x.xqxe" becomes "x.xqxe.XQXE".
  if (nome.size() < 5 || nome.compare(nome.size() - 5, 5, ".XQXE") != 0) nome += ".XQXE";
  return nome;
}


std::string TestoConversioneInterrottaStandard() { return TestoRisorsa(ris::ConversioneInterrotta); }

std::int32_t ScriviVoce(TExportSuper& exp, ContestoConversione& ctx) {
  // The exporter writes first. If it throws, neither the item count nor the progress moves.
  std::int32_t id = exp.ScriviVoceEP(exp.RecEP);
  ctx.VoceScritta();
  ctx.Avanza();
  return id;
}

EsitoConversione EseguiConversioneExport(TExportSuper& exp, std::int16_t tipo, FlagsRicalcolo ricalcolo,
                                         const std::function<void()>& leggi, ContestoConversione& ctx) {
  try {
    // A refused open is closed but not shown here; the exporter has already told the user why.
    if (!exp.ApriDocumento(tipo, ricalcolo)) {
      exp.ChiudiDocumento();
      return EsitoConversione::Rifiutata;
    }
    leggi();
    // The item check runs only after the reader returns normally. A run with no items is discarded
    // rather than saved as an empty document.
    if (ctx.VociScritte() == 0) {
      Scarta(exp);
      MostraErrore(ErroreNessunaVoce());
      return EsitoConversione::Errore;
    }
    // The exporter is closed whether or not the save succeeded; a failed save turns into Errore.
    bool salvato = exp.SalvaDocumento();
    exp.ChiudiDocumento();
    return salvato ? EsitoConversione::Riuscita : EsitoConversione::Errore;
  } catch (const OperazioneAnnullata&) {
    // A cancel is caught before the error handlers, so it discards the document without showing
    // any message.
    Scarta(exp);
    return EsitoConversione::Annullata;
  } catch (const TarivoxError& e) {
    Scarta(exp);
    MostraErrore(e);
    return EsitoConversione::Errore;
  } catch (const std::exception& e) {
    Scarta(exp);
    MostraErrore(e);
    return EsitoConversione::Errore;
  }
}

void ImpostaUscita(TExportSuper& exp, const std::string& cartella, const std::string& nome,
                   const std::string& sorgente) {
  exp.PathRisultato = cartella;
  exp.NomeRisultato = nome;
  exp.FileSorgente = sorgente;
}

EsitoConversione EseguiScritturaPropria(TExportSuper& exp, std::int16_t tipo, FlagsRicalcolo ricalcolo,
                                        const std::function<void()>& prepara, const std::function<void()>& scrivi) {
  try {
    // prepara runs before the exporter opens. An exception thrown there still goes through Scarta,
    // on an exporter that was never opened.
    prepara();
    if (!exp.ApriDocumento(tipo, ricalcolo)) {
      exp.ChiudiDocumento();
      return EsitoConversione::Rifiutata;
    }
    scrivi();
    exp.ChiudiDocumento();
    return EsitoConversione::Riuscita;
  } catch (const OperazioneAnnullata&) {
    Scarta(exp);
    return EsitoConversione::Annullata;
  } catch (const std::exception& e) {
    // The temporary file goes: no partial document is left.
    Scarta(exp);
    MostraErrore(e);
    return EsitoConversione::Errore;
  }
}

void ControllaFileLeggibile(const std::string& path, const std::string& nomeMostrato) {
  // A folder, a FIFO or a device is no source: refused with what it is,
  // before an open that could wait for ever.
  if (const char* cosa = CosaNonFileRegolare(path))
    throw TarivoxError("Il file da convertire \"" + (nomeMostrato.empty() ? path : nomeMostrato) +
                       "\" non pu\xF2 essere letto: " + cosa + ".")
        .Proprio(mb::ICONERROR);
  // EsisteFile is checked before opening, and the file is opened only to prove it is readable; it
  // is closed at once.
  std::FILE* f = EsisteFile(path) ? std::fopen(path.c_str(), "rb") : nullptr;
  if (!f)
    throw TarivoxError("Impossibile aprire il file da convertire \"" + (nomeMostrato.empty() ? path : nomeMostrato) +
                       "\".")
        .Proprio(mb::ICONERROR);
  std::fclose(f);
}

const char* const kMsgMancaUscita = "Inserire un path e un nome per salvare il file convertito";

void ControllaNomeRisultato(const std::string& nome) {
  // Once this passes, nome holds at least one character, so the nome[0] tests below stay in range.
  // A name made only of blanks is refused here as missing.
  if (TrimTesto(nome).empty())
    throw TarivoxError(TestoRisorsa(ris::InserirePathNome), Didascalia::Informazione).Proprio(mb::ICONINFORMATION);
  // A path ("../x") would write into another folder; a name beginning with
  // "." is hidden (".." is no file at all) and one beginning with "-" is
  // taken for an option by the tools that handle the document afterwards.
  if (nome.find('/') != std::string::npos || nome.find('\0') != std::string::npos || nome[0] == '.' ||
      nome[0] == '-')
    throw TarivoxError(TestoRisorsa(ris::NomeNonValido), Didascalia::Messaggio).Proprio(mb::ICONINFORMATION);
}

}  // namespace tarivox
