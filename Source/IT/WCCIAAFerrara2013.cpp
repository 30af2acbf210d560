#include "IT/WCCIAAFerrara2013.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

// The printed list has a few rows whose layout breaks the general rules;
// they are named here by code, one list per exception.

// Items printed with neither unit nor price: unit "-" and price 0.
constexpr std::string_view kSenzaUnitaEPrezzo[] = {"B.06.03.05.01", "D.09.04.01.01"};

// Parent items whose description lacks the closing colon that the parent
// tests look for: it is added.
constexpr std::string_view kConDuePunti[] = {
    "B.09.02.01.11",    "B.10.01.01",       "B.10.01.02",       "B.10.01.03",       "B.10.01.04",
    "C.01.02.01.03",    "C.01.02.01.07",    "C.03.01.01",       "D.01.04.08",       "D.08.02.10",
    "D.09.03.02.04",    "D.08.08.01",       "D.09.03.05.01",    "D.09.03.05.02",    "D.09.03.05.03",
    "D.09.03.05.04",    "D.09.03.05.05",    "D.09.03.05.06",    "D.09.03.05.07",    "D.09.03.05.08",
    "D.09.03.05.09",    "D.09.03.05.10",    "D.09.03.05.11",    "D.09.03.05.12",    "D.09.03.05.13",
    "D.09.03.05.14",    "D.09.03.05.15",    "D.09.03.05.16",    "D.09.03.05.17",    "D.09.03.06.01",
    "D.09.03.06.02",    "D.09.03.06.02.01", "D.09.03.06.02.02", "D.09.03.06.02.03", "D.09.03.06.02.04",
    "D.09.03.06.02.05", "D.09.03.06.02.07", "D.09.03.06.02.08", "D.09.03.06.02.09", "D.09.03.06.03",
    "D.10.02.06.01",    "E.02.10.01",
};

// A row that carries a unit it must not have: it is a parent, never an item.
constexpr std::string_view kSenzaUnita = "D.09.04.01.10";

// Parent items whatever their texts say.
constexpr std::string_view kPadriFissi[] = {"C.01.02.01.13", "A.01.04.10.01.02", "B.09.02.01.02", "B.10.01.01"};

// A parent whose layout the parent tests do not recognise otherwise.
constexpr std::string_view kPadreSpeciale = "B.04.02.02.02";

// Items whose description goes on in the next row.
constexpr std::string_view kDescrizioneSegue[] = {"C.05.01.02.01", "D.08.02.04.03"};

template <size_t N>
bool InLista(const std::string_view (&lista)[N], std::string_view codice) {
  return std::find(std::begin(lista), std::end(lista), codice) != std::end(lista);
}

bool Vuoto(const std::string& s) { return TrimTesto(s).empty(); }

bool HaMinuscole(const std::string& s) { return !SenzaMinuscole(s); }

bool FiniscePerDuePunti(const std::string& s) {
  std::string t = TrimTesto(s);
  return !t.empty() && t.back() == ':';
}

// A code occurs in another only when it is not empty.
bool Contiene(const std::string& testo, const std::string& codice) {
  return !codice.empty() && testo.find(codice) != std::string::npos;
}

struct Riga {
  std::string codice, descrizione, unita, prezzo;
  bool Vuota() const { return Vuoto(codice) && Vuoto(descrizione) && Vuoto(unita) && Vuoto(prezzo); }
  // A row that only carries the text of the row above it.
  bool SoloDescrizione() const { return Vuoto(codice) && !Vuoto(descrizione) && Vuoto(unita) && Vuoto(prezzo); }
};

class Lettore {
 public:
  Lettore(const xls::Worksheet& foglio, const std::string& file, TExportLivelli& exp, ContestoConversione& ctx)
      : foglio_(foglio), file_(file), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    const int ultima = foglio_.LastRow();
    ctx_.ImpostaMassimo(ultima);
    // Rows 1 and 2 are the list's headings.
    int riga = 3;
    while (riga <= ultima) {
      ctx_.ControllaAnnullamento();
      riga = Gestisci(riga);
    }
    exp_.RecDG.Comune.clear();
    exp_.RecDG.Provincia.clear();
    exp_.RecDG.DesTarif = "Prezzario C.C.I.A.A. Ferrara";
    exp_.ImpostaValoreDG(ElementoDG::DGAnalisi, "SpeseUtili", "-1");
    exp_.ScriviDatiGenerali();
    ctx_.Completa();
  }

 private:
  Riga Leggi(int riga) const {
    return {foglio_.Text(riga, 1), foglio_.Text(riga, 2), foglio_.Text(riga, 3), foglio_.Text(riga, 4)};
  }

  // The heading style is plain bold: a bold code that is also italic or
  // struck out belongs to a different kind of row.
  bool Grassetto(int riga) const {
    xls::FontStyle f = foglio_.Font(riga, 1);
    return f.bold && !f.italic && !f.strikeOut && !f.superscript && !f.subscript;
  }

  // Handles one row; returns the row that comes next.
  int Gestisci(int riga) {
    Riga r = Leggi(riga);
    if (r.Vuota()) return riga + 1;
    const std::string t = TrimTesto(r.codice);
    const bool grassetto = Grassetto(riga);

    if (InLista(kSenzaUnitaEPrezzo, t)) {
      r.unita = "-";
      r.prezzo = "0";
    }
    if (InLista(kConDuePunti, t)) r.descrizione += ":";
    if (t == kSenzaUnita) r.unita.clear();

    // A bold heading in capitals below the sub-chapter level only repeats the
    // printed page's banner; with it goes the text row that follows it.
    if (grassetto && !HaMinuscole(r.descrizione) && t.size() > 7 && !FiniscePerDuePunti(r.descrizione) &&
        r.unita.empty())
      return Leggi(riga + 1).SoloDescrizione() ? riga + 2 : riga + 1;

    if (grassetto) {
      const int punti = ContaCarattere('.', r.codice);
      const bool superCapitolo = t.size() == 1 && punti == 0;
      const bool capitolo = t.size() == 4 && punti == 1;
      const bool subCapitolo = t.size() == 7 && punti == 2 && t != ultimoSubCapitolo_;
      if (superCapitolo || capitolo || subCapitolo) {
        // The level's long text is the text row right below it, when there is one.
        Riga seguente = Leggi(riga + 1);
        std::string estesa;
        int prossima = riga + 1;
        if (seguente.SoloDescrizione()) {
          estesa = seguente.descrizione;
          prossima = riga + 2;
        }
        TRecEP& rec = exp_.RecEP;
        if (superCapitolo) {
          rec.IDSpCap = exp_.AggiungiSuperCapitolo(t, r.descrizione, estesa);
          rec.IDCap = 0;
          rec.IDSbCap = 0;
        } else if (capitolo) {
          rec.IDCap = exp_.AggiungiCapitolo(r.codice, r.descrizione, estesa);
          rec.IDSbCap = 0;
        } else {
          ultimoSubCapitolo_ = t;
          rec.IDSbCap = exp_.AggiungiSubCapitolo(t, r.descrizione, estesa);
        }
        padre_ = {};
        subPadre_ = {};
        return prossima;
      }
    }

    // A text ending with a colon below an active parent refines it for the
    // items that follow.
    if (padre_.attivo && Contiene(r.codice, padre_.codice) && !Vuoto(t) && !Vuoto(r.descrizione) && Vuoto(r.unita) &&
        Vuoto(r.prezzo) && FiniscePerDuePunti(r.descrizione)) {
      subPadre_ = {r.codice, r.descrizione, false};
      return riga + 1;
    }

    Riga dopo = Leggi(riga + 1);
    for (std::string* s : {&dopo.codice, &dopo.descrizione, &dopo.unita, &dopo.prezzo}) *s = TogliSpazi(*s);
    const bool dopoSoloTesto =
        dopo.codice.empty() && dopo.unita.empty() && dopo.prezzo.empty() && !dopo.descrizione.empty();

    if (Padre(r, t, dopo, dopoSoloTesto)) {
      padre_.codice = t;
      padre_.testo = r.descrizione;
      if (dopoSoloTesto) padre_.testo += " " + dopo.descrizione;
      padre_.attivo = true;
      subPadre_ = {};
      return riga + 1;
    }

    if (!r.codice.empty() && !r.descrizione.empty() && !r.unita.empty()) {
      int prossima = riga + 1;
      if (InLista(kDescrizioneSegue, t)) {
        r.descrizione += " " + dopo.descrizione;
        prossima = riga + 2;
      }
      ScriviVoce(r, t, riga);
      return prossima;
    }
    return riga + 1;
  }

  bool Padre(const Riga& r, const std::string& t, const Riga& dopo, bool dopoSoloTesto) const {
    if (InLista(kPadriFissi, t)) return true;
    const bool testoDaPadre =
        HaMinuscole(r.descrizione) || (!r.descrizione.empty() && FiniscePerDuePunti(r.descrizione));
    if (testoDaPadre) {
      if (r.codice == kPadreSpeciale) return true;
      if (!r.codice.empty() && !r.descrizione.empty() && r.unita.empty() && r.prezzo.empty()) {
        const bool seguitoDaFiglio = !dopo.codice.empty() && !dopo.descrizione.empty() && !dopo.unita.empty() &&
                                     !dopo.prezzo.empty() && Contiene(dopo.codice, r.codice);
        if (seguitoDaFiglio || FiniscePerDuePunti(r.descrizione) ||
            (dopo.descrizione.size() >= 2 && dopo.descrizione[1] == '-') || dopoSoloTesto)
          return true;
      }
    }
    return !Vuoto(t) && Vuoto(r.unita) && Vuoto(r.prezzo) && !dopo.descrizione.empty() &&
           dopo.descrizione.back() == ':' && Vuoto(dopo.unita) && Vuoto(dopo.prezzo);
  }

  void ScriviVoce(Riga& r, const std::string& t, int riga) {
    SostituisciTutto(",", ".", r.prezzo);
    SostituisciTutto("\x80", "", r.prezzo);  // the euro sign
    SostituisciTutto("%", "", r.prezzo);
    if (r.unita == "%") {
      r.descrizione += " ( Percentuale del " + (r.prezzo.empty() ? std::string("0") : r.prezzo) + " " + r.unita + " )";
      r.unita = "0";
      r.prezzo = "0";
    }

    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = TogliSpazi(r.codice);
    SostituisciTutto("\xA0", "", rec.Tariffa);  // non-breaking blanks

    if (!Contiene(t, TrimTesto(padre_.codice))) {
      rec.DesEstesa = r.descrizione;
      padre_.attivo = false;
    } else if (Contiene(t, subPadre_.codice)) {
      rec.DesEstesa = padre_.testo + " " + subPadre_.testo + " " + r.descrizione;
    } else {
      rec.DesEstesa = padre_.testo + " " + r.descrizione;
    }
    rec.DesRidotta.clear();
    rec.UnMisura = r.unita;

    // Blanks around the number are allowed, blanks inside it are not.
    const std::string prezzo = TogliSpazi(r.prezzo).empty() ? std::string("0") : r.prezzo;
    if (!IsNumero(prezzo))
      throw TarivoxError(
          "Il prezzo \"" + TrimTesto(r.prezzo) + "\" della voce \"" + t + "\" non \xE8 un numero valido.",
          Didascalia::Errore, Luogo{file_, foglio_.Name(), riga, "D"});
    rec.Prezzo1 = static_cast<double>(StrToFloatZero(prezzo));
    rec.Prezzo2 = rec.Prezzo3 = rec.Prezzo4 = rec.Prezzo5 = 0;
    tarivox::ScriviVoce(exp_, ctx_);
  }

  struct Padre_ {
    std::string codice, testo;
    bool attivo = false;
  };

  const xls::Worksheet& foglio_;
  const std::string& file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::string ultimoSubCapitolo_;
  Padre_ padre_;
  Padre_ subPadre_;
};

}  // namespace

void LeggiPrezzarioCCIAAFerrara2013(const OpzioniCCIAAFerrara2013&, const std::string& sorgente, TExportLivelli& exp,
                                    ContestoConversione& ctx) {
  xls::Workbook libro = xls::Workbook::Open(sorgente);
  Lettore(libro.ActiveSheet(), sorgente, exp, ctx).Leggi();
}

}  // namespace tarivox
