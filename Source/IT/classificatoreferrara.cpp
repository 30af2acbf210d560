#include "IT/classificatoreferrara.h"

#include <algorithm>

#include "IT/numeroitaliano.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Platform/xls/xlsworkbook.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"

namespace tarivox {

namespace {

bool InLista(const std::vector<std::string_view>& lista, std::string_view codice) {
  return std::find(lista.begin(), lista.end(), codice) != lista.end();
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
  Lettore(const EdizioneFerrara& ed, const xls::Worksheet& foglio, const std::string& file, TExportLivelli& exp,
          ContestoConversione& ctx)
      : ed_(ed), foglio_(foglio), file_(file), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    const int ultima = UltimaRiga();
    ultima_ = ultima;
    ctx_.ImpostaMassimo(ultima);
    int riga = ed_.primaRiga;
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
  int UltimaRiga() const {
    if (ed_.fine == EdizioneFerrara::Fine::UltimaRigaUsata) return foglio_.LastRow();
    // The older workbooks carry formatted blank rows far below the list:
    // the list ends at the first run of ten blank cells of one column.
    const int colonna = ed_.colonnaCodice + (ed_.fine == EdizioneFerrara::Fine::DieciDescrizioniVuote ? 1 : 0);
    int ultima = 0;
    int vuote = 0;
    for (int riga = 1; vuote < 10; ++riga) {
      if (Vuoto(foglio_.Text(riga, colonna))) {
        ++vuote;
      } else {
        vuote = 0;
        ultima = riga;
      }
    }
    return ultima;
  }

  Riga LeggiCome(int riga, bool trimmata) const {
    const int c = ed_.colonnaCodice;
    Riga r{foglio_.Text(riga, c), foglio_.Text(riga, c + 1), foglio_.Text(riga, c + 2), foglio_.Text(riga, c + 3)};
    if (trimmata)
      for (std::string* s : {&r.codice, &r.descrizione, &r.unita, &r.prezzo}) *s = TrimTesto(*s);
    return r;
  }
  Riga Leggi(int riga) const { return LeggiCome(riga, ed_.celleTrimmate); }

  // The heading style is plain bold: a bold code that is also italic or
  // struck out belongs to a different kind of row.
  bool Grassetto(int riga) const {
    if (!ed_.grassettoDalFont) return true;
    xls::FontStyle f = foglio_.Font(riga, ed_.colonnaCodice);
    return f.bold && !f.italic && !f.strikeOut && !f.superscript && !f.subscript;
  }

  // Handles one row; returns the row that comes next.
  int Gestisci(int riga) {
    Riga r = Leggi(riga);
    if (r.Vuota()) return riga + 1;
    std::string t = TrimTesto(r.codice);
    const bool grassetto = Grassetto(riga);

    // The printed list has a few rows whose layout breaks the general
    // rules; each edition names them by code.
    if (InLista(ed_.unitaTrattino, t)) r.unita = "-";
    if (InLista(ed_.senzaUnitaEPrezzo, t)) {
      r.unita = "-";
      r.prezzo = "0";
    }
    if (InLista(ed_.unitaEPrezzoVuoti, t)) {
      r.unita.clear();
      r.prezzo.clear();
    }
    if (InLista(ed_.conDuePunti, t)) r.descrizione += ":";
    // The listed row loses its unit to become a parent; with a price of its
    // own it is an item and keeps it.
    if (InLista(ed_.unitaVuota, t) && TrimTesto(r.prezzo).empty()) r.unita.clear();
    for (const auto& [errato, giusto] : ed_.codiciCorretti) {
      if (t == errato) {
        r.codice = std::string(giusto);
        t = r.codice;
        break;
      }
    }

    // A heading in capitals below the sub-chapter level only repeats the
    // printed page's banner; with it goes the text row that follows it.
    const bool banner =
        ed_.bannerConTrattino
            ? !HaMinuscole(r.descrizione) && !r.descrizione.empty() && r.descrizione[0] == '-' && t.size() > 7 &&
                  !FiniscePerDuePunti(r.descrizione) && Vuoto(r.prezzo)
            : grassetto && !HaMinuscole(r.descrizione) && t.size() > 7 && !FiniscePerDuePunti(r.descrizione) &&
                  r.unita.empty() && Vuoto(r.prezzo) &&
                  // a code alone is no banner: a banner repeats a text
                  !Vuoto(r.descrizione);
    if (banner) return LeggiCome(riga + 1, false).SoloDescrizione() ? riga + 2 : riga + 1;

    if (grassetto) {
      const int punti = ContaCarattere('.', r.codice);
      const bool superCapitolo = t.size() == 1 && punti == 0;
      const bool capitolo = t.size() == 4 && punti == 1;
      const bool subCapitolo =
          t.size() == 7 && punti == 2 && (!ed_.subCapitoloUnico || t != ultimoSubCapitolo_);
      if (superCapitolo || capitolo || subCapitolo) {
        // The level's long text is the text row right below it, when there is one.
        Riga seguente = LeggiCome(riga + 1, false);
        std::string estesa;
        int prossima = riga + 1;
        if (seguente.SoloDescrizione()) {
          estesa = ed_.celleTrimmate && !superCapitolo ? TrimTesto(seguente.descrizione) : seguente.descrizione;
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

    // Parents whose text the list prints over two or three rows.
    for (const auto& p : ed_.padriConSeguito) {
      if (t != p.codice) continue;
      padre_.codice = t;
      padre_.testo = TrimTesto(r.descrizione);
      for (int i = 1; i <= p.righe; ++i) padre_.testo += " " + Leggi(riga + i).descrizione;
      padre_.attivo = true;
      subPadre_ = {};
      return riga + 1 + p.righe;
    }

    Riga dopo = Leggi(riga + 1);
    for (std::string* s : {&dopo.codice, &dopo.descrizione, &dopo.unita, &dopo.prezzo}) {
      if (ed_.seguenteTrimmato)
        *s = TrimTesto(*s);
      else if (ed_.seguenteSenzaSpazi)
        *s = TogliSpazi(*s);
    }
    const bool dopoSoloTesto = dopo.SoloDescrizione();

    if (Padre(r, t, dopo, dopoSoloTesto)) {
      padre_.codice = t;
      padre_.testo = r.descrizione;
      if (ed_.testoPadreContinua && dopoSoloTesto) padre_.testo += " " + dopo.descrizione;
      padre_.attivo = true;
      subPadre_ = {};
      return riga + 1;
    }

    // An item: a code with a unit or a price (a blank unit stays empty, a
    // missing price is 0).
    if (!Vuoto(t) && (!Vuoto(r.unita) || !Vuoto(r.prezzo))) {
      int prossima = riga + 1;
      if (InLista(ed_.descrizioneSegue, t)) {
        r.descrizione += " " + dopo.descrizione;
        prossima = riga + 2;
      } else if (InLista(ed_.descrizioneSegueDue, t)) {
        r.descrizione += " " + dopo.descrizione + " " + Leggi(riga + 2).descrizione;
        prossima = riga + 3;
      } else {
        // Rows that hold only a text go on with the item's text, in order.
        while (prossima <= ultima_ && LeggiCome(prossima, false).SoloDescrizione()) {
          r.descrizione += " " + TrimTesto(LeggiCome(prossima, false).descrizione);
          ++prossima;
        }
      }
      ScriviVoce(r, t, riga);
      return prossima;
    }
    // A code or a price that no rule places is named; a row of text alone
    // passes over.
    if (!Vuoto(t) || !Vuoto(r.prezzo))
      ctx_.Avviso("La riga " + (Vuoto(t) ? std::string("senza codice") : "\"" + t + "\"") +
                  " non \xE8 un livello, un padre o una voce del prezzario: non \xE8 stata convertita. (" +
                  TestoLuogo(Luogo{file_, foglio_.Name(), riga, ""}) + ")");
    return riga + 1;
  }

  bool Padre(const Riga& r, const std::string& t, const Riga& dopo, bool dopoSoloTesto) const {
    if (InLista(ed_.padriFissi, t)) return true;
    const bool testoDaPadre =
        HaMinuscole(r.descrizione) || (!r.descrizione.empty() && FiniscePerDuePunti(r.descrizione));
    if (testoDaPadre) {
      // The 2013 and 2011 lists are tested on the cells as they stand, the
      // older ones on their trimmed texts.
      const bool comeLetti = ed_.seguenteSenzaSpazi;
      if ((comeLetti ? r.codice : t) == ed_.padreSpeciale) return true;
      const bool campiDaPadre = comeLetti ? !r.codice.empty() && !r.descrizione.empty() && r.unita.empty() &&
                                                r.prezzo.empty()
                                          : !Vuoto(t) && !Vuoto(r.descrizione) && Vuoto(r.unita) && Vuoto(r.prezzo);
      if (campiDaPadre) {
        const bool seguitoDaFiglio =
            !Vuoto(dopo.codice) && !Vuoto(dopo.descrizione) && !Vuoto(dopo.unita) && !Vuoto(dopo.prezzo) &&
            (comeLetti ? Contiene(dopo.codice, r.codice) : Contiene(TrimTesto(dopo.codice), t));
        if (seguitoDaFiglio || FiniscePerDuePunti(r.descrizione) ||
            (dopo.descrizione.size() >= 2 && dopo.descrizione[1] == '-') || dopoSoloTesto)
          return true;
      }
    }
    return ed_.padreDaSeguenteConDuePunti && !Vuoto(t) && Vuoto(r.unita) && Vuoto(r.prezzo) &&
           !dopo.descrizione.empty() && dopo.descrizione.back() == ':' && Vuoto(dopo.unita) && Vuoto(dopo.prezzo);
  }

  void ScriviVoce(Riga& r, const std::string& t, int riga) {
    // The price as the cell holds it, for the message that quotes it.
    const std::string letto = TrimTesto(r.prezzo);
    SostituisciTutto("\x80", "", r.prezzo);  // the euro sign
    SostituisciTutto("%", "", r.prezzo);
    if (r.unita == "%") {
      r.descrizione += " " + std::string(ed_.notaPercentuale) + (r.prezzo.empty() ? std::string("0") : r.prezzo) +
                       " " + r.unita + " )";
      r.unita = std::string(ed_.unitaPercentuale);
      r.prezzo = "0";
    }

    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = TogliSpazi(r.codice);
    if (ed_.tariffaSenzaSpaziDuri) SostituisciTutto("\xA0", "", rec.Tariffa);  // non-breaking blanks

    if (!Contiene(t, TrimTesto(padre_.codice))) {
      rec.DesEstesa = r.descrizione;
      padre_.attivo = false;
    } else if (ed_.testoSottoPadre && Contiene(t, subPadre_.codice)) {
      rec.DesEstesa = padre_.testo + " " + subPadre_.testo + " " + r.descrizione;
    } else {
      rec.DesEstesa = padre_.testo + " " + r.descrizione;
    }
    rec.DesRidotta.clear();
    rec.UnMisura = r.unita;

    // A number cell by its value; a text the Italian way, without the euro
    // sign and the "%"; a text that is still no number is 0 and a warning
    // quoting the cell.
    const int colonna = ed_.colonnaCodice + 3;
    const Luogo dove{file_, foglio_.Name(), riga, ColonnaPrezzo()};
    if (r.prezzo == "0" || TogliSpazi(r.prezzo).empty()) {
      rec.Prezzo1 = 0;
    } else if (foglio_.Kind(riga, colonna) == xls::CellKind::Number) {
      rec.Prezzo1 = foglio_.Number(riga, colonna);
    } else if (const std::optional<double> v = NumeroItaliano(r.prezzo)) {
      rec.Prezzo1 = *v;
    } else {
      rec.Prezzo1 = PrezzoItaliano(letto, rec.Tariffa, dove, ctx_);
    }
    rec.Prezzo2 = rec.Prezzo3 = rec.Prezzo4 = rec.Prezzo5 = 0;
    tarivox::ScriviVoce(exp_, ctx_);
  }

  std::string ColonnaPrezzo() const { return std::string(1, static_cast<char>('A' + ed_.colonnaCodice + 2)); }

  struct Padre_ {
    std::string codice, testo;
    bool attivo = false;
  };

  const EdizioneFerrara& ed_;
  const xls::Worksheet& foglio_;
  const std::string& file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::string ultimoSubCapitolo_;
  int ultima_ = 0;
  Padre_ padre_;
  Padre_ subPadre_;
};

}  // namespace

void LeggiFoglioFerrara(const EdizioneFerrara& edizione, const xls::Worksheet& foglio, const std::string& file,
                        TExportLivelli& exp, ContestoConversione& ctx) {
  Lettore(edizione, foglio, file, exp, ctx).Leggi();
}

namespace {

[[noreturn]] void ErroreLettura(const std::string& file, const TarivoxError& e) {
  std::string motivo = e.Messaggio();
  // The reader's sentence goes on after the colon.
  if (motivo.size() > 1 && motivo[0] >= 'A' && motivo[0] <= 'Z' && motivo[1] >= 'a' && motivo[1] <= 'z')
    motivo[0] = static_cast<char>(motivo[0] + 32);
  throw TarivoxError("Impossibile leggere il file \"" + file + "\": " + motivo, Didascalia::Errore)
      .Proprio(mb::ICONERROR);
}

}  // namespace

xls::Workbook ApriLibroFerrara(const std::string& file) {
  try {
    return xls::Workbook::Open(file);
  } catch (const TarivoxError& e) {
    ErroreLettura(file, e);
  } catch (const std::exception& e) {
    // A system error of the reading (an I/O error): said in the program's
    // words, with the file's name.
    ErroreLettura(file, TarivoxError(std::string("errore di lettura (") + e.what() + ")."));
  }
}

const xls::Worksheet& FoglioFerrara(const xls::Workbook& libro, int indice, const std::string& file) {
  try {
    return indice == 0 ? libro.ActiveSheet() : libro.Sheet(indice);
  } catch (const TarivoxError& e) {
    ErroreLettura(file, e);
  }
}

}  // namespace tarivox
