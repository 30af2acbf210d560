#include "IT/WTrento.h"

#include <algorithm>

#include <vector>

#include "Platform/tarivoxerror.h"
#include "Shared/controls/numberformat.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"
#include "Shared/core/xmltext.h"
#include "IT/numeroitaliano.h"

namespace tarivox {

namespace {

// Three items whose price line holds the unit and the price one field
// further to the right than every other.
bool PrezzoSpostato(const std::string& codiceNormalizzato) {
  return codiceNormalizzato == "B.72.86.0065.009" || codiceNormalizzato == "N.02.20.0010.015" ||
         codiceNormalizzato == "N.04.10.0005.005";
}

class LettoreTrento {
 public:
  LettoreTrento(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), file_(sorgente), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    ctx_.ImpostaMassimo(ContaRighe(sorgente_));
    TRecEP& rec = exp_.RecEP;
    while (!file_.AtEnd() || inSospeso_) {
      ctx_.ControllaAnnullamento();
      if (!inSospeso_) LeggiRiga();
      inSospeso_ = false;
      const std::vector<std::string> c = c_;
      if (Vuota()) continue;
      const int punti = ContaCarattere('.', c[0]);
      const bool dellArticolo = (c.size() == 2 || c.size() == 4) && DellArticolo(c[0]);
      if (!dellArticolo) ScriviArticoloSenzaVoci();
      else articoloConVoci_ = true;

      if (c.size() == 2 && !c[0].empty() && punti == 0) {
        // A super-chapter: the following lines of one field are its long
        // text; the super-chapter "D" takes every line up to "D.5".
        const bool d = c[0] == "D";
        std::string lungo;
        while (LeggiSeCe()) {
          // A priced item line of the list ends the notes of "D" too: it is
          // an item, not a note.
          const bool voce = c_.size() == 4 && CodiceDelListino(c_[0]) && NumeroItaliano(c_[3]);
          if (d ? c_[0] == "D.5" || voce || LivelloSottoD(c_) : c_.size() != 1) {
            inSospeso_ = true;
            break;
          }
          // The notes of "D" hold small tables too: a line of four or more
          // fields is text of the notes like any other, not dropped.
          if (!Vuota()) lungo += " " + Unisci(c_, c_.size());
        }
        rec.IDSpCap = exp_.AggiungiSuperCapitolo(c[0], c[1], lungo);
        rec.IDCap = 0;
        rec.IDSbCap = 0;
      } else if (c.size() == 2 && (punti == 1 || punti == 2)) {
        std::string lungo = RaccogliUnCampo();
        if (punti == 1) {
          rec.IDCap = exp_.AggiungiCapitolo(c[0], c[1], lungo);
          rec.IDSbCap = 0;
        } else {
          rec.IDSbCap = exp_.AggiungiSubCapitolo(c[0], c[1], lungo);
        }
      } else if (c.size() == 2 && punti == 3) {
        // An article: its text goes on up to its first sub-item line. An
        // article without sub-items ends where the next code of the list
        // stands (a heading, another article's item), or its text would
        // swallow the rest of the file.
        codiceArticolo_ = c[0];
        rigaArticolo_ = riga_;
        testoArticolo_ = c[1];
        articoloConVoci_ = false;
        descrizioneArticolo_.clear();
        while (LeggiSeCe()) {
          if (c_.size() >= 2 && !c_[0].empty() && (Contiene(c_[0], codiceArticolo_) || CodiceDelListino(c_[0]))) {
            inSospeso_ = true;
            break;
          }
          if (!Vuota()) descrizioneArticolo_ += " " + Unisci(c_, c_.size());
        }
      } else if (c.size() == 2 && DellArticolo(c[0])) {
        // A sub-item over several lines, closed by its price line. When the
        // next line of more fields is itself a code of the list (or the
        // file ends), the sub-item has no price line: it is written without
        // unit and price, and that line is read as what it is.
        const std::string codice = c[0];
        const long rigaVoce = riga_;
        std::string testo = c[1] + RaccogliUnCampo();
        if (!inSospeso_ || CodiceDelListino(c_[0]) || (c_.size() == 4 && DellArticolo(c_[0]))) {
          ScriviVoce(codice, testoArticolo_ + " " + testo, Descrizione() + " " + testo, "", "", rigaVoce);
          continue;
        }
        inSospeso_ = false;
        const size_t da = PrezzoSpostato(NormalizzaCodiceTrento(codice)) ? 2 : 1;
        const std::string coda = c_[0];
        const std::string unita = c_.size() > da ? c_[da] : "";
        const std::string prezzo = c_.size() > da + 1 ? c_[da + 1] : "";
        // What stands after the price has no place in the item: named.
        for (size_t i = da + 2; i < c_.size(); ++i)
          if (!c_[i].empty())
            ctx_.Avviso("Il testo \"" + c_[i] + "\" dopo il prezzo della voce \"" + codice +
                        "\" non \xE8 stato scritto (" + TestoLuogo(Luogo{sorgente_, "", riga_, ""}) + ")");
        ScriviVoce(codice, testoArticolo_ + " " + testo + " " + coda, Descrizione() + " " + testo + " " + coda,
                   unita, prezzo, riga_);
      } else if (c.size() == 4) {
        // A sub-item on one line. Outside the current article it stands on
        // its own text.
        if (DellArticolo(c[0]))
          ScriviVoce(c[0], testoArticolo_ + " " + c[1], Descrizione() + " " + c[1], c[2], c[3], riga_);
        else
          ScriviVoce(c[0], "", c[1], c[2], c[3], riga_);
      } else if (HaDati(c)) {
        // No rule of the list takes this line, yet it holds a code or a
        // price: named rather than left out without a word.
        ctx_.Avviso("La riga \"" + Unisci(c, c.size()) +
                    "\" non \xE8 un'intestazione, un articolo o una voce del prezzario e non \xE8 stata scritta (" +
                    TestoLuogo(Luogo{sorgente_, "", riga_, ""}) + ")");
      }
      // Any other line (a title, a date, a note) holds no data: passed over.
    }
    ScriviArticoloSenzaVoci();
    ChiudiLettura(exp_, ctx_, "Prezzario Provincia Autonoma di Trento");
  }

 private:
  // A code as the list writes them: one capital letter, then parts of
  // letters and digits after a "." ("D", "A.01.10", "B.72.86.65.9"). Words
  // of a description ("compreso", "UNI") are not.
  // A heading of the list below "D" written as the list writes its levels
  // ("D.01\tIdraulici", two digits or more after "D."): it ends the notes of
  // "D", or the chapter with its sub-chapters and articles would become
  // note text. The notes' own numbered paragraphs ("D.1") stay notes.
  static bool LivelloSottoD(const std::vector<std::string>& c) {
    if (c.size() != 2 || c[0].rfind("D.", 0) != 0 || !CodiceDelListino(c[0])) return false;
    const std::string parte = c[0].substr(2, c[0].find('.', 2) == std::string::npos ? std::string::npos
                                                                                      : c[0].find('.', 2) - 2);
    return parte.size() >= 2 && std::all_of(parte.begin(), parte.end(), [](char ch) { return IsCifra(ch); });
  }

  static bool CodiceDelListino(const std::string& s) {
    if (s.empty() || s[0] < 'A' || s[0] > 'Z') return false;
    for (size_t i = 1; i < s.size(); ++i) {
      const char ch = s[i];
      if (ch == '.') {
        if (i + 1 == s.size() || s[i + 1] == '.') return false;
      } else if (i == 1 || !(IsCifra(ch) || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) {
        return false;
      }
    }
    return true;
  }
  // A line that holds a code of the list or a number in some field.
  static bool HaDati(const std::vector<std::string>& c) {
    for (const std::string& f : c)
      if (CodiceDelListino(f) || NumeroItaliano(f)) return true;
    return false;
  }
  static bool Contiene(const std::string& s, const std::string& parte) {
    return !parte.empty() && s.find(parte) != std::string::npos;
  }
  bool DellArticolo(const std::string& codice) const { return Contiene(codice, codiceArticolo_); }
  // A line with nothing in any field (TABs alone count as nothing).
  bool Vuota() const {
    for (const std::string& f : c_)
      if (!f.empty()) return false;
    return true;
  }
  // The article's long text: its code line's text, then its further lines
  // (once only, when they begin by repeating it).
  std::string Descrizione() const {
    const std::string lungo = TrimTesto(descrizioneArticolo_);
    if (lungo.empty()) return testoArticolo_;
    if (testoArticolo_.empty() || lungo.rfind(testoArticolo_, 0) == 0) return descrizioneArticolo_;
    return testoArticolo_ + descrizioneArticolo_;
  }

  static std::string Unisci(const std::vector<std::string>& c, size_t quanti) {
    std::string s;
    for (size_t i = 0; i < quanti && i < c.size(); ++i) s += (i ? " " : "") + c[i];
    return s;
  }

  void LeggiRiga() {
    LeggiRigaCampi(file_, '\t', c_);
    for (std::string& f : c_) f = TrimTesto(f);
    // An empty field at the end of a line (a trailing TAB) is no field: a
    // heading of two fields or an item line of four with one more. An item
    // line with an empty price keeps its four.
    while (c_.size() > 4 && c_.back().empty()) c_.pop_back();
    if (c_.size() == 3 && c_.back().empty()) c_.pop_back();
    ++riga_;
  }
  // The next line, when the file has one.
  bool LeggiSeCe() {
    if (file_.AtEnd()) return false;
    LeggiRiga();
    return true;
  }
  // The following lines of one field, each non-blank one after a blank; the
  // first line of more fields is left pending.
  std::string RaccogliUnCampo() {
    std::string testo;
    while (LeggiSeCe()) {
      if (c_.size() != 1) {
        inSospeso_ = true;
        break;
      }
      if (!Vuota()) testo += " " + c_[0];
    }
    return testo;
  }

  // An article that no sub-item followed is written as an item of its own,
  // without unit and price, so that its text is not lost.
  void ScriviArticoloSenzaVoci() {
    if (codiceArticolo_.empty() || articoloConVoci_) return;
    articoloConVoci_ = true;
    ScriviVoce(codiceArticolo_, testoArticolo_, Descrizione(), "", "", rigaArticolo_);
  }

  void ScriviVoce(const std::string& codice, std::string ridotta, std::string estesa, std::string unita,
                  const std::string& testoPrezzo, long riga) {
    double prezzo = PrezzoItaliano(testoPrezzo, codice, Luogo{sorgente_, "", riga, ""}, ctx_);
    if (unita == "%") {
      const std::string nota = " (Percentuale del " + FloatToStrXML(prezzo) + unita + ")";
      ridotta += nota;
      estesa += nota;
      unita.clear();
      prezzo = 0;
    }
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = NormalizzaCodiceTrento(codice);
    rec.Articolo = codice;
    rec.DesRidotta = ridotta;
    rec.DesEstesa = estesa;
    rec.UnMisura = unita;
    rec.Prezzo1 = ArrotondaComeFormato("0.2|1", prezzo);
    tarivox::ScriviVoce(exp_, ctx_);
  }

  const std::string& sorgente_;
  TextFileReader file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::vector<std::string> c_;
  bool inSospeso_ = false;
  long riga_ = 0;
  long rigaArticolo_ = 0;
  std::string codiceArticolo_, testoArticolo_, descrizioneArticolo_;
  bool articoloConVoci_ = false;
};

}  // namespace

std::string CodiceTrentoALarghezze(const std::string& codice, const int (&larghezze)[5]) {
  std::vector<std::string> p;
  DividiStringa(TogliSpazi(codice), ".", p);
  // A part longer than its width, and the parts past the fifth, stay whole:
  // codes that differ in the list stay different.
  std::string r = p[0];
  for (size_t i = 1; i < p.size(); ++i) {
    const size_t larghezza = i < 5 ? static_cast<size_t>(larghezze[i]) : 0;
    r += "." + (p[i].size() < larghezza ? AllineaDestra(p[i], static_cast<int>(larghezza), '0') : p[i]);
  }
  SostituisciTutto("..", ".", r);
  return r;
}

std::string NormalizzaCodiceTrento(const std::string& codice) {
  static const int larghezze[] = {0, 2, 2, 4, 3};
  return CodiceTrentoALarghezze(codice, larghezze);
}

void LeggiPrezzarioTrento(const OpzioniTrento&, const std::string& sorgente, TExportLivelli& exp,
                          ContestoConversione& ctx) {
  LettoreTrento(sorgente, exp, ctx).Leggi();
}

}  // namespace tarivox
