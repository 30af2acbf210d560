#include "IT/WPavia99.h"

#include <vector>

#include "IT/numeroitaliano.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

bool HaMinuscole(const std::string& s) { return !SenzaMinuscole(s); }

bool FiniscePerDuePunti(const std::string& s) {
  const std::string t = TrimTesto(s);
  return !t.empty() && t.back() == ':';
}

bool IniziaCon(const std::string& s, const std::string& prefisso) { return s.rfind(prefisso, 0) == 0; }

std::string Senza(std::string s, std::string_view caratteri) {
  for (char c : caratteri) SostituisciTutto(std::string_view(&c, 1), "", s);
  return s;
}

// A price whose text is a lone dash is no price; a dash before digits is a
// sign ("-2,50").
std::string SenzaTrattino(const std::string& p) { return TrimTesto(p) == "-" ? std::string() : p; }

// A line whose only text stands in its first field and holds a blank is a
// title or a note ("PREZZARIO PAVIA 2000 II SEMESTRE"), not a code.
bool TitoloONota(const std::vector<std::string>& f) {
  if (TrimTesto(f[0]).find(' ') == std::string::npos) return false;
  for (size_t i = 1; i < f.size(); ++i)
    if (!TrimTesto(f[i]).empty()) return false;
  return true;
}

// A unit "%" turns the item into a percentage written in its text.
void RegolaPercentuale(std::string& testo, std::string& unita, std::string& prezzo) {
  if (unita != "%") return;
  testo += " ( Percentuale " + prezzo + " " + unita + " )";
  unita.clear();
  prezzo = "0";
}

class Lettore {
 public:
  Lettore(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), file_(sorgente), exp_(exp), ctx_(ctx) {
    ctx_.ImpostaMassimo(ContaRighe(sorgente));
  }

  // The next line's fields, at least `n` (missing trailing fields are empty);
  // false at the end of the file.
  bool Riga(std::vector<std::string>& f, size_t n) {
    if (!inAttesa_.empty()) {
      f = std::move(inAttesa_);
      inAttesa_.clear();
      vere_ = vereInAttesa_;
      if (f.size() < n) f.resize(n);
      return true;
    }
    if (file_.AtEnd()) return false;
    LeggiRigaCampi(file_, '\t', f);
    ++riga_;
    vere_ = f.size();
    if (f.size() < n) f.resize(n);
    return true;
  }

  void Scrivi(const std::string& codice, const std::string& testo, const std::string& unita,
              const std::string& prezzo, bool primo) {
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = NormalizzaCodicePavia99(codice, primo);
    rec.DesEstesa = testo;
    rec.UnMisura = unita;
    // The one Italian price routine: a price that is no number is 0 and a
    // warning naming the item and its line.
    rec.Prezzo1 = PrezzoItaliano(TrimTesto(prezzo), rec.Tariffa, Luogo{sorgente_, "", riga_, ""}, ctx_);
    ScriviVoce(exp_, ctx_);
  }

  void PrimoSemestre() {
    std::string codiceGruppo, testoGruppo, codiceArticolo, testoArticolo;
    bool gruppoAperto = false;
    std::vector<std::string> f;
    TRecEP& rec = exp_.RecEP;
    while (true) {
      ctx_.ControllaAnnullamento();
      if (!Riga(f, 4)) break;
      if (f[0].find("Articolo") != std::string::npos || f[0].find("CODICE") != std::string::npos ||
          TrimTesto(f[0]) == "\xA7" || TrimTesto(f[0]).empty() || TitoloONota(f))
        continue;
      const std::string codice = TogliSpazi(f[0]);
      std::string testo = Senza(f[1], "\"");
      std::string unita = f[2];
      std::string prezzo = f[3];
      if (codice.find(codiceGruppo + ".") == std::string::npos) {
        codiceGruppo.clear();
        testoGruppo.clear();
        gruppoAperto = false;
      }
      const int punti = ContaCarattere('.', codice);
      const std::string titolo = TitoloMaiuscoloPavia99(testo);
      if (punti == 0) {
        rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, titolo, titolo);
        rec.IDCap = 0;
        rec.IDSbCap = 0;
      } else if (punti == 1) {
        rec.IDCap = exp_.AggiungiCapitolo(codice, titolo, titolo);
        rec.IDSbCap = 0;
      } else if (punti == 2 && !HaMinuscole(testo)) {
        rec.IDSbCap = exp_.AggiungiSubCapitolo(codice, titolo, titolo);
      } else if (prezzo.empty() && ((!testo.empty() && unita.empty()) || FiniscePerDuePunti(testo))) {
        // An article heading: its text leads the items below it.
        if (!gruppoAperto) {
          codiceGruppo = codice;
          testoGruppo = testo;
          gruppoAperto = true;
        }
        codiceArticolo = codice;
        testoArticolo = testo;
      } else if (!testo.empty() && ((!unita.empty() && !prezzo.empty()) || !FiniscePerDuePunti(testo))) {
        if (testoArticolo != testoGruppo && IniziaCon(codice, codiceGruppo) &&
            IniziaCon(codiceArticolo, codiceGruppo) && IniziaCon(codice, codiceArticolo))
          testo = testoGruppo + " " + testoArticolo + " " + testo;
        else if (IniziaCon(codice, codiceArticolo))
          testo = testoArticolo + " " + testo;
        RegolaPercentuale(testo, unita, prezzo);
        SostituisciTutto(".:", ". ", testo);
        Scrivi(codice, testo, unita, prezzo, true);
      }
    }
    ChiudiLettura(exp_, ctx_, "Prezzario edile C.C.I.A.A. Pavia");
  }

  void SecondoSemestre() {
    std::string codiceArticolo, testoArticolo, segnoGruppo, testoGruppo;
    int tipoCorrente = 0;
    std::vector<std::string> f;
    TRecEP& rec = exp_.RecEP;
    bool finito = false;
    while (!finito) {
      ctx_.ControllaAnnullamento();
      if (!Riga(f, 5)) break;
      if (vere_ == 1 && f[0].empty()) continue;
      auto vuoti = [&](std::initializer_list<int> campi) {
        for (int i : campi)
          if (!f[size_t(i)].empty()) return false;
        return true;
      };
      auto pieni = [&](std::initializer_list<int> campi) {
        for (int i : campi)
          if (f[size_t(i)].empty()) return false;
        return true;
      };
      if (vuoti({0, 1, 3, 4}) && !f[2].empty()) {
        // One " - " between the lines, not two.
        if (testoArticolo.size() < 3 || testoArticolo.compare(testoArticolo.size() - 3, 3, " - ") != 0)
          testoArticolo += " - ";
        testoArticolo += f[2] + " - ";
        continue;
      }
      // Two rows of the list that lack their unit and price.
      if (f[0] == "D5.3A.14" || (f[1] == "b)" && f[2] == "Operatore addetto alla manovra della lama vedi C1.1")) {
        f[3] = "-";
        f[4] = "-";
      }
      if (vuoti({0, 1, 2, 3, 4}) || TitoloONota(f)) continue;
      const int punti = ContaCarattere('.', f[0]);
      // A line without code and marker that carries a unit or a price
      // ends the text of an article that has no sub-items: it is the
      // article's own unit and price.
      if (articoloSenzaFigli_ && vuoti({0, 1}) && !vuoti({3, 4})) {
        std::string testo = testoArticolo;
        if (testo.size() >= 3 && testo.compare(testo.size() - 3, 3, " - ") == 0) testo.erase(testo.size() - 3);
        if (!f[2].empty()) testo += (testo.empty() ? "" : " - ") + f[2];
        std::string unita = f[3], prezzo = f[4];
        RegolaPercentuale(testo, unita, prezzo);
        Scrivi(codiceArticolo, Senza(testo, "\""), unita, SenzaTrattino(prezzo), false);
        articoloSenzaFigli_ = false;
        codiceArticolo.clear();
        testoArticolo.clear();
        continue;
      }
      // Any other line with a code closes the article before it.
      if (!TrimTesto(f[0]).empty()) ArticoloSenzaFigli(codiceArticolo, testoArticolo);
      if (!f[0].empty() && punti <= 1) {
        std::string breve = TitoloMaiuscoloPavia99(f[2]);
        std::string estesa = breve.empty() ? f[2] : breve.size() + 1 <= f[2].size() ? f[2].substr(breve.size() + 1) : "";
        if (breve == f[2]) estesa.clear();
        const std::string codice = f[0];
        // The heading's text goes on up to and including the first line whose
        // first four fields are empty; the end of the file ends it as well.
        std::vector<std::string> g;
        while (true) {
          ctx_.ControllaAnnullamento();
          if (!Riga(g, 5)) {
            finito = true;
            break;
          }
          // A line with a code of its own is no part of the heading's text:
          // it is read next.
          if (!TrimTesto(g[0]).empty()) {
            inAttesa_ = g;
            vereInAttesa_ = vere_;
            break;
          }
          estesa += " " + g[2];
          if (g[0].empty() && g[1].empty() && g[2].empty() && g[3].empty()) break;
        }
        breve = TrimTesto(Senza(breve, "\"(-"));
        if (punti == 0) {
          rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, breve, estesa);
          rec.IDCap = 0;
          rec.IDSbCap = 0;
        } else {
          rec.IDCap = exp_.AggiungiCapitolo(codice, breve, estesa);
          rec.IDSbCap = 0;
        }
        segnoGruppo.clear();
        testoGruppo.clear();
        tipoCorrente = 0;
        continue;
      }
      // An article with its own price; also with an empty unit or an empty
      // price, or one field short: an item with what it has.
      if (punti == 2 && f[1].empty() && !vuoti({3, 4})) {
        std::string testo = f[2], unita = f[3], prezzo = f[4];
        RegolaPercentuale(testo, unita, prezzo);
        testo = Senza(testo, "\"");
        Scrivi(f[0], testo, unita, SenzaTrattino(prezzo), false);
        // Sub-items that follow an article priced itself are still its own:
        // they take its code (without it they would all get codes that say
        // nothing of their article and clash across the list) and its text.
        codiceArticolo = f[0];
        testoArticolo = testo;
        if (f[0] == "B1.03.0002" || f[0] == "C3.01.0002" || f[0] == "C3.01.0003") testoArticolo = "-";
        segnoGruppo.clear();
        testoGruppo.clear();
        continue;
      }
      if (punti == 2 && f[1].empty() && !f[2].empty() && vuoti({3, 4})) {
        codiceArticolo = f[0];
        testoArticolo = f[2];
        articoloSenzaFigli_ = true;
        segnoGruppo.clear();
        testoGruppo.clear();
        tipoCorrente = 0;
        continue;
      }
      const int tipo = TipoSegnoPavia99(f[1]);
      if (tipo != tipoCorrente && f[0].empty() && pieni({1, 2}) && vuoti({3, 4})) {
        tipoCorrente = tipo;
        segnoGruppo = f[1];
        testoGruppo = f[2];
        continue;
      }
      // A sub-item: a marker and a text, with a unit or a price (or both).
      if (!(f[0].empty() && pieni({1, 2}) && !vuoti({3, 4}))) {
        // Any other line holding a code or a price has no rule to place it.
        if (!TrimTesto(f[0]).empty() || !TrimTesto(f[4]).empty())
          ctx_.Avviso("La riga \"" + TrimTesto(f[0] + " " + f[1] + " " + f[2]) + "\"" +
                      (TrimTesto(f[4]).empty() ? "" : " con il prezzo \"" + TrimTesto(f[4]) + "\"") +
                      (TrimTesto(f[0]).empty() && !codiceArticolo.empty() ? " (dopo la voce \"" + codiceArticolo + "\")"
                                                                         : "") +
                      " non ha la forma di un livello, di un articolo o di una sottovoce: non \xE8 scritta. (" +
                      TestoLuogo(Luogo{sorgente_, "", riga_, ""}) + ")");
        continue;
      }
      std::string codice, testo;
      if (!segnoGruppo.empty() && tipo != TipoSegnoPavia99(segnoGruppo)) {
        codice = codiceArticolo + "." + segnoGruppo + "." + f[1];
        testo = testoArticolo + " " + testoGruppo + "." + f[2];
        tipoCorrente = tipo;
      } else {
        codice = codiceArticolo + "." + f[1];
        // The article's text and the sub-item's are two records: a blank
        // keeps their words apart.
        testo = testoArticolo;
        if (!testo.empty() && testo.back() != ' ' && !f[2].empty() && f[2].front() != ' ') testo += " ";
        testo += f[2];
        tipoCorrente = 0;
      }
      std::string unita = f[3], prezzo = f[4];
      RegolaPercentuale(testo, unita, prezzo);
      testo = Senza(testo, "\"");
      if (tipoCorrente != tipo) {
        segnoGruppo.clear();
        testoGruppo.clear();
      }
      articoloSenzaFigli_ = false;
      Scrivi(codice, testo, unita, SenzaTrattino(prezzo), false);
    }
    ArticoloSenzaFigli(codiceArticolo, testoArticolo);
    ChiudiLettura(exp_, ctx_, "Prezzario C.C.I.A.A. Pavia");
  }

 private:
  // An article heading that got neither sub-items nor a unit and price
  // line is an item of its own, without unit and price.
  void ArticoloSenzaFigli(const std::string& codice, const std::string& testo) {
    if (!articoloSenzaFigli_) return;
    articoloSenzaFigli_ = false;
    std::string t = testo;
    if (t.size() >= 3 && t.compare(t.size() - 3, 3, " - ") == 0) t.erase(t.size() - 3);
    Scrivi(codice, Senza(t, "\""), "", "", false);
  }

  bool articoloSenzaFigli_ = false;
  const std::string& sorgente_;
  TextFileReader file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  long riga_ = 0;
  size_t vere_ = 0;  // the fields the line really had
  std::vector<std::string> inAttesa_;  // a line read ahead, read again next
  size_t vereInAttesa_ = 0;
};

}  // namespace

std::string TitoloMaiuscoloPavia99(const std::string& s) {
  if (s.empty()) return "";
  if (SenzaMinuscole(s)) return s;
  std::vector<std::string> parole;
  DividiStringa(s, " ", parole);
  std::string out;
  for (const std::string& p : parole) {
    if (HaMinuscole(p)) break;
    out += (out.empty() ? "" : " ") + p;
  }
  return TrimTesto(out);
}

std::string SeparaCifrePavia99(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (IsCifra(c)) out += '.';
    out += c;
  }
  return out;
}

int TipoSegnoPavia99(const std::string& s) {
  if (s.size() > 2) return 0;
  return IsNumero(Senza(s, ")")) ? 1 : 2;
}

std::string NormalizzaCodicePavia99(const std::string& codice, bool primo) {
  std::vector<std::string> campi;
  DividiStringa(primo ? codice : Senza(codice, ")"), ".", campi);
  // The single-letter test is made on the code as it came.
  std::vector<std::string> originali;
  DividiStringa(codice, ".", originali);
  const bool lettera = !originali.empty() && IsLettera(originali.back());
  size_t n = campi.size();
  if (lettera && n > 0) --n;
  std::string out;
  for (size_t i = 0; i < n && i < 5; ++i) {
    const std::string& c = campi[i];
    if (primo) {
      if (i == 0 || i == 1) out += "." + AllineaDestra(c, 2, '0');
      else if (i == 2) out += "." + AllineaDestra(c, 3, '0');
      else if (i == 3) out += "." + (IsLettera(c) ? c : SeparaCifrePavia99(c));
      else out += "." + SeparaCifrePavia99(c);
    } else {
      static constexpr int kLarghezze[] = {2, 2, 4, 3, 2};
      out += "." + AllineaDestra(c, kLarghezze[i], '0');
    }
  }
  if (primo && lettera) out += "." + codice.substr(codice.size() - 1);
  if (!out.empty()) out.erase(0, 1);
  out = Senza(out, ")");
  SostituisciTutto("..", ".", out);
  return out;
}

void LeggiPrezzarioPavia99(const OpzioniPavia99& opzioni, const std::string& sorgente, TExportLivelli& exp,
                           ContestoConversione& ctx) {
  Lettore l(sorgente, exp, ctx);
  if (opzioni.primoSemestre)
    l.PrimoSemestre();
  else
    l.SecondoSemestre();
}

void LeggiRigaPavia99(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  // The 2012 node always reads the layout of the second half of 2006.
  OpzioniPavia99 o;
  o.primoSemestre = r.caption != "Prezzario edile C.C.I.A.A. Provincia di PAVIA 2012" &&
                    r.Opzione("semestre") == "primo";
  LeggiPrezzarioPavia99(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
