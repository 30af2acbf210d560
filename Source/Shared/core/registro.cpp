/*
 * Checks the options given for a converter row and fills in their defaults, packs a list option
 * into one escaped text and back, answers a reader's questions about its options, and runs a row
 * without its window. CompletaOpzioni builds the map that a RichiestaLettura carries. The
 * request's accessors then refuse any key its row does not declare, but only once `riga` is set,
 * as EseguiConvertitoreSenzaForm does on its own copy. That run loads the owner's substitution
 * table before putting in the row's pairs, then either calls the row's own writer or reads the row
 * into an XQXE exporter.
 */
#include "Shared/core/registro.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "Shared/core/exportxqxe.h"
#include "Shared/core/messaggi.h"

namespace tarivox {

namespace {

// An empty text gives no parts; otherwise n separators give n+1 parts, keeping empty ones, e.g.
// "a;;b;" splits into "a", "", "b", "".
std::vector<std::string> Dividi(const std::string& s, char separatore) {
  std::vector<std::string> parti;
  if (s.empty()) return parti;
  size_t inizio = 0;
  while (true) {
    size_t fine = s.find(separatore, inizio);
    parti.push_back(s.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
    if (fine == std::string::npos) break;
    inizio = fine + 1;
  }
  return parti;
}

// Joins with "|" only for the texts of error messages, e.g. {"si","no"} becomes "si|no".
std::string Elenco(const std::vector<std::string>& valori) {
  std::string t;
  for (const std::string& v : valori) t += (t.empty() ? "" : "|") + v;
  return t;
}

// A "\\" not followed by "," or "\\": a value no form joins.
bool EscapeNonValido(const std::string& valore) {
  // Each escape pair is stepped over whole, so in "a\\\\,b" the second backslash is taken as
  // escaped and the comma after it is not examined; "a\\b" or a trailing "\\" returns true.
  for (size_t i = 0; i < valore.size(); ++i) {
    if (valore[i] != '\\') continue;
    if (i + 1 == valore.size() || (valore[i + 1] != ',' && valore[i + 1] != '\\')) return true;
    ++i;
  }
  return false;
}

// Digits only (a "-" first for a negative bound), as the edit holds them.
bool NumeroNellIntervallo(const std::string& testo, const IntervalloNumeri& intervallo) {
  // The empty check must come first, because testo[0] is read only after it; from_chars accepts a
  // leading "-" but no spaces, and an overflowing number gives an error instead of a wrapped
  // value.
  long long n = 0;
  const char* fine = testo.data() + testo.size();
  auto [dove, errore] = std::from_chars(testo.data(), fine, n);
  // dove == fine rejects trailing text, so "12a" fails; "007" reads as 7 and passes if 7 lies in
  // the bounds.
  return !testo.empty() && testo[0] != '+' && errore == std::errc() && dove == fine && n >= intervallo.minimo &&
         n <= intervallo.massimo;
}

}  // namespace

// Escapes each "," and "\\" inside an element, e.g. {"a,b","c"} gives "a\\,b,c"; an empty vector
// gives "".
std::string UnisciLista(const std::vector<std::string>& elementi) {
  std::string valore;
  for (size_t i = 0; i < elementi.size(); ++i) {
    if (i > 0) valore += ',';
    for (char c : elementi[i]) {
      if (c == ',' || c == '\\') valore += '\\';
      valore += c;
    }
  }
  return valore;
}

std::vector<std::string> DividiLista(const std::string& valore) {
  std::vector<std::string> elementi;
  if (valore.empty()) return elementi;
  std::string elemento;
  for (size_t i = 0; i < valore.size(); ++i) {
    const char c = valore[i];
    // Only "\\," and "\\\\" are taken as escapes; a backslash before any other character is kept
    // as it stands.
    if (c == '\\' && i + 1 < valore.size() && (valore[i + 1] == ',' || valore[i + 1] == '\\')) {
      elemento += valore[++i];
    } else if (c == ',') {
      elementi.push_back(std::move(elemento));
      elemento.clear();
    } else {
      elemento += c;
    }
  }
  // The element after the last unescaped comma is always pushed, so "a," gives "a" and "", and ","
  // gives two empty elements.
  elementi.push_back(std::move(elemento));
  return elementi;
}

namespace {

void ChiaveDichiarata(const DescrittoreConvertitore* riga, const std::string& chiave) {
  // A request with no row set skips the check, so it reads undeclared keys as absent instead of
  // throwing.
  if (!riga) return;
  for (const OpzioneConvertitore& o : riga->opzioni)
    if (o.chiave == chiave) return;
  throw std::logic_error(std::string("the reader of ") + riga->form + " asks for the option \"" + chiave +
                         "\", which its row does not declare");
}

}  // namespace

const std::string& RichiestaLettura::Opzione(const std::string& chiave) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kVuota;
  ChiaveDichiarata(riga, chiave);
  auto it = opzioni.find(chiave);
  return it == opzioni.end() ? kVuota : it->second;
}

bool RichiestaLettura::Data(const std::string& chiave) const {
  ChiaveDichiarata(riga, chiave);
  return opzioni.count(chiave) > 0;
}

std::vector<std::string> RichiestaLettura::Lista(const std::string& chiave) const {
  return DividiLista(Opzione(chiave));
}

std::vector<std::string> RichiestaLettura::ParteSorgente() const { return Dividi(sorgente, ';'); }

OpzioniRiga CompletaOpzioni(const DescrittoreConvertitore& d, const OpzioniRiga& date) {
  OpzioniRiga complete;
  for (const auto& [chiave, valore] : date) {
    auto o = std::find_if(d.opzioni.begin(), d.opzioni.end(),
                          [&](const OpzioneConvertitore& x) { return x.chiave == chiave; });
    // In the language of the running edition, as every message of a run.
    if (o == d.opzioni.end()) {
      std::vector<std::string> chiavi;
      for (const OpzioneConvertitore& x : d.opzioni) chiavi.push_back(x.chiave);
      // A row that declares no options gets the message without a list; otherwise the message
      // names every key the row declares.
      throw ErroreOpzione(chiavi.empty() ? TestoMessaggio(msg::OpzioneSconosciutaSenzaOpzioni, {d.form, chiave})
                                         : TestoMessaggio(msg::OpzioneSconosciuta, {d.form, chiave, Elenco(chiavi)}));
    }
    // A malformed escape is rejected before the values are checked, so DividiLista never has to
    // make sense of it.
    if (o->lista && EscapeNonValido(valore))
      throw ErroreOpzione(TestoMessaggio(msg::OpzioneListaNonAmmessa, {chiave, valore}));
    if (!o->valori.empty()) {
      // A plain option is checked as a single element: the whole text has to be one of `valori`.
      std::vector<std::string> elementi = o->lista ? DividiLista(valore) : std::vector<std::string>{valore};
      for (const std::string& e : elementi)
        if (std::find(o->valori.begin(), o->valori.end(), e) == o->valori.end())
          throw ErroreOpzione(TestoMessaggio(msg::OpzioneValoreNonAmmesso, {chiave, e, Elenco(o->valori)}));
    }
    if (o->numero && !NumeroNellIntervallo(valore, *o->numero))
      throw ErroreOpzione(TestoMessaggio(msg::OpzioneNumeroNonAmmesso, {chiave, valore, std::to_string(o->numero->minimo),
                                                                        std::to_string(o->numero->massimo)}));
    // Stores the value exactly as it was given; escaped lists stay packed until a reader calls
    // Lista.
    complete[chiave] = valore;
  }
  for (const OpzioneConvertitore& o : d.opzioni)
    if (o.predefinito) complete.emplace(o.chiave, *o.predefinito);
  return complete;
}

std::string TestoRiuscitaConvertitore(const DescrittoreConvertitore& d, bool avviatoDaCalcora,
                                      const std::string& nomeFileRisultato, const RisultatoConversione& risultato) {
  // A row without its own text falls back to the standard XQXE success text.
  if (d.testoRiuscita) return d.testoRiuscita(avviatoDaCalcora, nomeFileRisultato, risultato);
  return TestoConversioneRiuscitaXQXE(avviatoDaCalcora, nomeFileRisultato);
}

void ApplicaSostituzioni(const DescrittoreConvertitore& d, ProprietarioExportStandard& proprietario) {
  // Replaces the whole of TabSostituzioni0 with the row's pairs, so anything held there before is
  // dropped.
  proprietario.TabSostituzioni0.assign(d.sostituzioni.begin(), d.sostituzioni.end());
}

RisultatoConversione EseguiConvertitoreSenzaForm(const DescrittoreConvertitore& d, const RichiestaLettura& richiesta,
                                                 const std::string& cartella, const std::string& nome,
                                                 ProprietarioExportStandard& proprietario, ContestoConversione& ctx) {
  // The table is loaded first; loading it after ApplicaSostituzioni would risk losing the row's
  // pairs.
  proprietario.CaricaTabSostituzioni();
  ApplicaSostituzioni(d, proprietario);
  // A copy, so that the caller's request keeps its own `riga` while this run checks keys against
  // d.
  RichiestaLettura dellaRiga = richiesta;
  dellaRiga.riga = &d;
  // `confermata` stays false, so a writer that checks names or asks before replacing a document
  // does so here.
  if (d.documento == TipoDocumento::Proprio)
    return RisultatoDi(d.esegui(dellaRiga, DestinazioneDocumento{cartella, nome, &proprietario}, ctx), ctx,
                       cartella + nome);
  TExportFormatoXQXE exp(&proprietario);
  ImpostaUscita(exp, cartella, nome, richiesta.sorgente);
  exp.ContaVociEP = 1;
  EsitoConversione esito = EseguiConversioneExport(exp, 0, 0, [&] { d.leggi(dellaRiga, exp, ctx); }, ctx);
  // Only a successful run reports its document to ctx; a failed or interrupted one records nothing
  // written.
  if (esito == EsitoConversione::Riuscita) ctx.DocumentoScritto(cartella + exp.NomeRisultato + ".XQXE");
  return RisultatoDi(esito, ctx, exp.PathRisultato + exp.NomeRisultato);
}

}  // namespace tarivox
