#include "IT/WCCIAACuneo.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

// "segue" followed by the ellipsis of the Windows code page marks a text that
// goes on in the next line.
const std::string kSegue = "segue\x85";

// The price column as the note of a percentage gives it: decimal comma made
// a point, thousands written with points or blanks dropped.
std::string TestoPrezzo(std::string_view campo) {
  std::string t;
  t.reserve(campo.size());
  for (char c : campo) {
    if (c == ' ' || c == '.') continue;
    t.push_back(c == ',' ? '.' : c);
  }
  return t;
}

// The value of the price column, read the Italian way once the blanks that
// group thousands are dropped; 0 when it is empty, nothing when it is a text
// that is no number.
std::optional<double> ValorePrezzo(std::string_view campo) {
  if (campo.find(' ') == std::string_view::npos) return campo.empty() ? std::optional<double>(0.0) : NumeroItaliano(campo);
  std::string t;
  t.reserve(campo.size());
  for (char c : campo)
    if (c != ' ') t.push_back(c);
  if (t.empty()) return 0.0;
  return NumeroItaliano(t);
}

}  // namespace

void LeggiPrezzarioCCIAACuneo(const OpzioniCCIAACuneo&, const std::string& sorgente,
                              TExportLivelli& exp, ContestoConversione& ctx) {
  TextFileReader file(sorgente);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  // Every item is complete when it is handed over: the record is filled
  // line by line and nothing goes back to an item once written.
  exp.VociDefinitive();

  std::string linea;
  std::vector<std::string_view> campi;
  // A super-chapter is keyed by the second code part; the position of a key
  // in the order of first appearance, plus 1, is its super-chapter's ID.
  std::unordered_map<std::string, int> chiaviSuperCapitoli;
  std::string f1Precedente;
  std::string ultimoCapitolo;
  std::string descrizioneCorrente;
  // The article whose text descrizioneCorrente is: only its sub-items take it.
  std::string articoloDescrizione;
  std::string testoSegue;
  bool continua = false;
  long riga = 0;
  TRecEP& rec = exp.RecEP;
  // The description line that sub-items have not yet taken: named when
  // another description replaces it or the file ends.
  struct Attesa {
    std::string codice;
    long riga = 0;
    bool presa = true;
  } attesa;
  auto avvisa = [&](const std::string& codice, long dove, const std::string& cosa) {
    ctx.Avviso("La riga " + (codice.empty() ? std::string("senza codice") : "\"" + codice + "\"") + " " + cosa +
               ". (" + TestoLuogo(Luogo{sorgente, "", dove, ""}) + ")");
  };
  auto descrizioneNonPresa = [&] {
    if (!attesa.presa)
      avvisa(attesa.codice, attesa.riga, "\xE8 una descrizione che nessuna sottovoce riprende: non \xE8 stata convertita");
    attesa.presa = true;
  };

  while (!file.AtEnd()) {
    ctx.ControllaAnnullamento();
    LeggiRigaCampi(file, '\t', linea, campi);
    ++riga;
    // Fields a line does not have read as empty: the list ends lines early
    // when their last columns are blank.
    auto F = [&campi](size_t i) { return i < campi.size() ? campi[i] : std::string_view(); };

    bool primiVuoti = F(0).empty() && F(1).empty() && F(2).empty() && F(3).empty() && F(4).empty();
    if (primiVuoti && F(5).empty() && F(6).empty()) continue;  // blank line

    if (primiVuoti) {
      if (!SpuntaTesto(F(6)).empty() || !SpuntaTesto(F(7)).empty())
        avvisa("", riga, "ha unit\xE0 o prezzo ma nessun codice: \xE8 letta come capitolo");
      // A chapter line: "SUPER-CHAPTER - Chapter"; the first half names the
      // super-chapter that the next code lines open.
      ultimoCapitolo = F(5);
      size_t trattino = ultimoCapitolo.find(" - ");
      std::string titolo = trattino != std::string::npos ? ultimoCapitolo.substr(trattino + 3)
                                                          : (ultimoCapitolo.size() > 2 ? ultimoCapitolo.substr(2) : "");
      rec.IDCap = exp.AggiungiCapitolo("", titolo, titolo);
      rec.IDSbCap = 0;
      ctx.Avanza();
      continue;
    }
    if (SpuntaTesto(F(0)) == "Capitolo") continue;  // the heading line of the columns
    if (campi.size() < 4) {
      // A title or a date passes over; a code with more beside it is a
      // record cut short.
      bool altro = false;
      for (size_t i = 1; i < campi.size(); ++i) altro = altro || !SpuntaTesto(F(i)).empty();
      if (!SpuntaTesto(F(0)).empty() && altro) avvisa(std::string(SpuntaTesto(F(0))), riga, "ha meno campi di una voce");
      continue;
    }
    // A one-character article heads a sub-chapter, unless the line has a
    // unit or a price of its own: then it is an item.
    if (SpuntaTesto(F(3)).size() == 1 && SpuntaTesto(F(6)).empty() && SpuntaTesto(F(7)).empty()) {
      const std::string titolo(F(5));
      rec.IDSbCap = exp.AggiungiSubCapitolo("", titolo, titolo);
      ctx.Avanza();
      continue;
    }

    // A code line.
    const std::string_view f1 = SpuntaTesto(F(1));
    if (f1 != f1Precedente) {
      f1Precedente.assign(f1);
      auto trovata = chiaviSuperCapitoli.find(f1Precedente);
      if (trovata == chiaviSuperCapitoli.end()) {
        size_t trattino = ultimoCapitolo.find(" - ");
        // Up to and including the blank before the dash.
        std::string titolo = trattino != std::string::npos ? ultimoCapitolo.substr(0, trattino + 1) : "";
        rec.IDSpCap = exp.AggiungiSuperCapitolo("", titolo, titolo);
        chiaviSuperCapitoli.emplace(f1Precedente, rec.IDSpCap);
      } else {
        rec.IDSpCap = trovata->second;
      }
    }

    // A description that goes on in the next line: the mark moves from the
    // unit column to the end of the text, with or without the price column
    // after it.
    const bool segue = F(6) == kSegue;
    if (segue) testoSegue.assign(F(5)).append(" ").append(kSegue);
    const std::string_view f5 = segue ? std::string_view(testoSegue) : F(5);
    const std::string_view f6 = segue ? std::string_view() : F(6);
    const std::string_view f4 = F(4);
    const std::string_view f7 = F(7);

    // A line with neither unit nor price is a description; a price written
    // with a decimal comma is a price, so the line is an item. A line with a
    // sub-item code is a sub-item however early it ends.
    const std::optional<double> valore = ValorePrezzo(f7);
    bool descrizione = (campi.size() < 7 && f4.empty() && !SpuntaTesto(f5).empty()) ||
                       (f4.empty() && f6.empty() && valore && *valore == 0);
    if (descrizione) {
      if (continua) {
        descrizioneCorrente.append(" ").append(f5);
        // A line that goes on with the text under a code of its own: its
        // text joins the description, its code is named.
        std::string codice;
        codice.assign(F(0)).append(".").append(f1).append(".").append(F(2)).append(".").append(F(3));
        if (codice != articoloDescrizione)
          avvisa(codice, riga, "continua la descrizione di \"" + articoloDescrizione +
                                   "\": il suo testo vi \xE8 unito, il suo codice non \xE8 convertito");
      } else {
        descrizioneNonPresa();
        descrizioneCorrente.assign(f5);
        attesa.codice.assign(F(0)).append(".").append(f1).append(".").append(F(2)).append(".").append(F(3));
        articoloDescrizione = attesa.codice;
        attesa.riga = riga;
        attesa.presa = false;
      }
      if (descrizioneCorrente.find(kSegue) != std::string::npos) {
        SostituisciTutto(kSegue, " ", descrizioneCorrente);
        continua = true;
      } else {
        continua = false;
      }
      ctx.Avanza();
      continue;
    }

    rec.Tariffa.assign(F(0)).append(".").append(f1).append(".").append(F(2)).append(".").append(F(3));
    if (f4.empty()) {
      continua = false;
      descrizioneNonPresa();
      rec.DesEstesa.assign(f5);
      rec.UnMisura.assign(f6);
    } else {
      // A sub-item of an article without a text of its own keeps its own text.
      if (rec.Tariffa == articoloDescrizione) {
        attesa.presa = true;
        rec.DesEstesa.assign(descrizioneCorrente).append(" ").append(f5);
      } else {
        rec.DesEstesa.assign(f5);
      }
      rec.Tariffa.append(".").append(f4);
      rec.UnMisura.assign(SpuntaTesto(f6));
    }
    // A price that is no number is 0, named by a warning.
    // The rate of a percentage may carry its own sign ("10%").
    std::string_view cella = f7;
    std::optional<double> letto = valore;
    if (rec.UnMisura == "%" && !cella.empty() && cella.back() == '%') {
      cella.remove_suffix(1);
      while (!cella.empty() && cella.back() == ' ') cella.remove_suffix(1);
      letto = ValorePrezzo(cella);
    }
    rec.Prezzo1 = letto ? *letto : PrezzoItaliano(cella, rec.Tariffa, Luogo{sorgente, "", riga, ""}, ctx);
    if (rec.UnMisura == "%") {
      std::string prezzo = TestoPrezzo(cella);
      // A point before one or two digits was a decimal point: the note says
      // the price that was read.
      if (static_cast<double>(StrToFloatZero(prezzo)) != rec.Prezzo1) prezzo = RealToText(rec.Prezzo1);
      rec.DesEstesa += " (in percentuale " + prezzo + "%)";
      rec.UnMisura.clear();
      rec.Prezzo1 = 0;
    }
    ScriviVoce(exp, ctx);
    // A sub-item extends the text of the item above it, note included.
    if (f4.empty()) {
      descrizioneCorrente = rec.DesEstesa;
      articoloDescrizione = rec.Tariffa;
    }
  }

  descrizioneNonPresa();
  ChiudiLettura(exp, ctx, "Prezzario  C.C.I.A.A. Cuneo");
}

}  // namespace tarivox
