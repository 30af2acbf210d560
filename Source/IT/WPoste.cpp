#include "IT/WPoste.h"

#include <algorithm>
#include <optional>

#include "IT/numeroitaliano.h"
#include "Platform/realtext.h"
#include "Platform/messagesink.h"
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

using Campi = std::vector<std::string>;

// A cell past the end of a shorter row is empty.
const std::string& Cella(const Campi& c, size_t n) {
  static const std::string vuota;
  return n < c.size() ? c[n] : vuota;
}

// A spreadsheet cell saved with quotes: the outer ones go, doubled ones
// become one.
std::string TogliVirgolette(std::string s) {
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  SostituisciTutto("\"\"", "\"", s);
  return s;
}

size_t Virgolette(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '"')); }

// A TAB inside a quoted cell is the cell's own: the fields up to the one
// that closes the quotes are one field again. `aperta` says the line starts
// inside a cell opened on a line before; the result, that this line leaves
// one open.
bool UnisciTraVirgolette(Campi& c, bool aperta) {
  size_t i = 0;
  while (i < c.size()) {
    if (!aperta && (c[i].empty() || c[i].front() != '"' || Virgolette(c[i]) % 2 == 0)) {
      ++i;
      continue;
    }
    // Field i opens a cell (or goes on with one): the fields after it join
    // it until the quotes are even.
    size_t quante = Virgolette(c[i]) + (aperta ? 1 : 0);
    size_t j = i + 1;
    while (quante % 2 != 0 && j < c.size()) {
      c[i] += '\t' + c[j];
      quante += Virgolette(c[j]);
      ++j;
    }
    c.erase(c.begin() + static_cast<std::ptrdiff_t>(i) + 1, c.begin() + static_cast<std::ptrdiff_t>(j));
    aperta = quante % 2 != 0;
    if (aperta) return true;
    ++i;
  }
  return false;
}

// A cell saved between quotes: opened and closed by one (an inch mark at
// the end of a text that does not open with one is the text's own).
bool TraVirgolette(const std::string& cella) {
  const std::string t = TrimTesto(cella);
  return t.size() >= 2 && t.front() == '"' && t.back() == '"';
}

// The price as a percentage note writes it: with a decimal point.
std::string TestoPercentuale(const std::string& cella) {
  std::string s = TrimTesto(cella);
  if (s.find('.') == std::string::npos) {
    SostituisciTutto(",", ".", s);
  } else if (const std::optional<double> n = NumeroItaliano(s)) {
    s = RealToText(*n);
  }
  return s;
}

// Empty counts as occurring nowhere.
bool Occorre(const std::string& cerca, const std::string& in) {
  return !cerca.empty() && in.find(cerca) != std::string::npos;
}

class Lettore {
 public:
  Lettore(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    {
      TextFileReader f(sorgente_);
      bool aperta = false;
      while (!f.AtEnd()) {
        righe_.emplace_back();
        LeggiRigaCampi(f, '\t', righe_.back());
        aperta = UnisciTraVirgolette(righe_.back(), aperta);
      }
    }
    ctx_.ImpostaMassimo(static_cast<long>(righe_.size()));
    Intestazione();
    exp_.AzzeraRecord(0);
    Campi riga;
    bool anticipata = false;
    while (anticipata || pos_ < righe_.size()) {
      if (!anticipata) riga = righe_[pos_++];
      ctx_.ControllaAnnullamento();
      const bool eraAnticipata = anticipata;
      anticipata = false;
      if (TrimTesto(Cella(riga, testo_)).empty() && TrimTesto(Cella(riga, codice_)).empty()) {
        // A price without code or text has no item to go to.
        if (NumeroItaliano(Cella(riga, prezzo_)))
          Avviso("Il prezzo \"" + TrimTesto(Cella(riga, prezzo_)) + "\" di una riga senza codice e testo");
        continue;
      }
      bool contaAnticipata = eraAnticipata;
      if (riga.size() < 3) {
        ScriviCapoversoSolo();
        contaAnticipata = CellaSuPiuRighe(riga) || contaAnticipata;
      }
      const std::string codice = TrimTesto(Cella(riga, codice_));
      const size_t l = codice.size();
      const bool capoverso = (riga.size() == 4 && Cella(riga, 2).empty() && Cella(riga, 3).empty()) ||
                             riga.size() == 2;
      if (l >= 1 && l <= 9 && capoverso && l >= 4 && l <= 7 &&
          (contaAnticipata || Cella(riga, unita_).empty())) {
        ScriviCapoversoSolo();
        codiceCapoverso_ = Cella(riga, codice_);
        testoCapoverso_ = TrimTesto(TogliVirgolette(Cella(riga, testo_)));
        capoversoInSospeso_ = true;
      } else if (l >= 4 && (l <= 9 || ConPrezzo(riga))) {
        // A row with a price is an item, whatever its code.
        if (codice.find('.') == std::string::npos && !ConPrezzo(riga))
          testoCapoverso_ += " " + codice;
        else
          anticipata = Voce(riga);
      } else if (l >= 1 && l <= 3 && ConPrezzo(riga)) {
        // A level with a price of its own: a priced parent is an item.
        anticipata = Voce(riga);
      } else if (l == 1) {
        ScriviCapoversoSolo();
        const std::string t = TrimTesto(Cella(riga, testo_));
        idSpCap_ = exp_.AggiungiSuperCapitolo(codice, t, t);
        idCap_ = 0;
        testoCapoverso_.clear();
        ctx_.Avanza();
      } else if (l == 2 || l == 3) {
        ScriviCapoversoSolo();
        const std::string t = TrimTesto(Cella(riga, testo_));
        idCap_ = exp_.AggiungiCapitolo(codice, t, t);
        testoCapoverso_.clear();
        ctx_.Avanza();
      } else {
        if (ConPrezzo(riga)) anticipata = Voce(riga);
        else testoCapoverso_ += " " + TrimTesto(Cella(riga, testo_)) + " " + codice;
      }
    }
    ScriviCapoversoSolo();
    ChiudiLettura(exp_, ctx_, "Elenco prezzi POSTE ITALIANE");
  }

 private:
  // The columns by name in the first 26 cells of the first line that has
  // both; the lines before it (a title, a date) hold no item.
  void Intestazione() {
    size_t codice = std::string::npos, um = std::string::npos;
    for (pos_ = 0; pos_ < righe_.size(); ++pos_) {
      const Campi& c = righe_[pos_];
      codice = um = std::string::npos;
      for (size_t i = 0; i < 26 && i < c.size(); ++i) {
        const std::string t = MaiuscoloCp1252(TrimTesto(c[i]));
        if (t == "CODICE" && codice == std::string::npos) codice = i;
        if (t == "U.M." && um == std::string::npos) um = i;
      }
      if (codice != std::string::npos && um != std::string::npos) break;
    }
    if (pos_ == righe_.size())
      throw TarivoxError("Nessuna riga del file ha le colonne \"CODICE\" e \"U.M.\": il file non \xE8 un "
                         "elenco prezzi POSTE ITALIANE.",
                         Didascalia::Errore, Luogo{sorgente_, "", 0, ""}).Proprio(mb::ICONERROR);
    const Campi& c = righe_[pos_++];
    const std::string dopo = MaiuscoloCp1252(TrimTesto(Cella(c, um + 1)));
    codice_ = codice;
    testo_ = codice + 1;
    unita_ = codice + 2;
    prezzo_ = codice + (dopo == "COSTO" ? 4 : 3);
  }

  // A heading row with a code heads the items whose code holds its own; one
  // that heads none is a record of its own: an item with its code and text,
  // no unit and no price.
  void ScriviCapoversoSolo() {
    if (!capoversoInSospeso_) return;
    capoversoInSospeso_ = false;
    TRecEP& rec = exp_.RecEP;
    exp_.AzzeraRecord(0);
    rec.Tariffa = TrimTesto(codiceCapoverso_);
    rec.DesEstesa = testoCapoverso_;
    rec.IDSpCap = idSpCap_;
    rec.IDCap = idCap_;
    ScriviVoce(exp_, ctx_);
    exp_.AzzeraRecord(0);
  }

  bool ConPrezzo(const Campi& riga) const { return !TrimTesto(Cella(riga, prezzo_)).empty(); }

  void Avviso(const std::string& cosa) {
    ctx_.Avviso(cosa + " non \xE8 stato scritto (" + TestoLuogo(Luogo{sorgente_, "", static_cast<long>(pos_), ""}) +
                ")");
  }

  // A cell that runs over the lines below, up to the first line of three
  // fields or more, which closes it. True when the closing line counts as
  // read ahead.
  bool CellaSuPiuRighe(Campi& riga) {
    testoCapoverso_.clear();
    if (riga.size() <= testo_) riga.resize(testo_ + 1);
    std::string& testo = riga[testo_];
    testo = TrimTesto(TogliVirgolette(testo));
    while (pos_ < righe_.size() && righe_[pos_].size() <= 2)
      testo = TrimTesto(TogliVirgolette(testo) + "\r\n" + TogliVirgolette(righe_[pos_++][0]));
    if (pos_ >= righe_.size()) return false;
    const Campi& chiusa = righe_[pos_++];
    if (chiusa.size() < 14 && !chiusa[1].empty() && !chiusa[2].empty()) {
      testo += " " + TogliVirgolette(chiusa[0]);
      const std::string c1 = chiusa[1], c2 = chiusa[2];
      riga.push_back(c1);
      riga.push_back(c2);
      return false;
    }
    if (TrimTesto(chiusa[1]).empty() && TrimTesto(chiusa[2]).empty())
      testo = TrimTesto(testo + "\r\n" + chiusa[0]);
    return true;
  }

  // Writes the item of `riga` and reads the next line ahead into it. True
  // when that line is still to be processed as a row.
  bool Voce(Campi& riga) {
    // The line the row's price cell came from: the last one read (a cell
    // over several lines takes its price from the line that closes it).
    const long rigaPrezzo = static_cast<long>(pos_);
    const std::string cella = Cella(riga, testo_);
    const std::string codice = TrimTesto(Cella(riga, codice_));
    if (capoversoInSospeso_) {
      if (Occorre(codiceCapoverso_, codice) || Occorre(testoCapoverso_, cella))
        capoversoInSospeso_ = false;
      else
        ScriviCapoversoSolo();
    }
    std::string estesa;
    if (!Occorre(testoCapoverso_, cella))
      estesa = Occorre(codiceCapoverso_, codice) ? testoCapoverso_ + " " + TrimTesto(TogliVirgolette(cella))
                                                 : TrimTesto(TraVirgolette(cella) ? TogliVirgolette(TrimTesto(cella)) : cella);
    else
      estesa = testoCapoverso_ + " " + TogliVirgolette(cella).substr(std::min(testoCapoverso_.size(),
                                                                                TogliVirgolette(cella).size()));
    std::string unita = TrimTesto(Cella(riga, unita_));
    const std::string prezzo = TestoPercentuale(Cella(riga, prezzo_));
    // An empty price is 0; a text that is no number is 0 with a warning,
    // also in the note of a percentage.
    const double valore = PrezzoItaliano(Cella(riga, prezzo_), codice, Luogo{sorgente_, "", rigaPrezzo, ""}, ctx_);

    // The next lines may go on with the item's text, each in its turn. A
    // line without a code that has a price of its own is no continuation:
    // it is read as a row (an item of its own).
    bool anticipata = false;
    while (pos_ < righe_.size()) {
      riga = righe_[pos_++];
      anticipata = true;
      // Also on the file's last line: a continuation there is not lost.
      if (TrimTesto(Cella(riga, codice_)).empty() && !TrimTesto(Cella(riga, testo_)).empty() && !ConPrezzo(riga)) {
        estesa += " " + TrimTesto(Cella(riga, testo_));
        anticipata = false;
        continue;
      }
      break;
    }
    TRecEP& rec = exp_.RecEP;
    exp_.AzzeraRecord(0);
    rec.Tariffa = codice;
    if (unita == "%") {
      estesa += " (" + prezzo + " " + "%" + ")";
      unita.clear();
    } else {
      rec.Prezzo1 = static_cast<double>(valore);
    }
    rec.UnMisura = unita;
    rec.DesEstesa = estesa;
    rec.IDSpCap = idSpCap_;
    rec.IDCap = idCap_;
    ScriviVoce(exp_, ctx_);
    exp_.AzzeraRecord(0);
    return anticipata;
  }

  const std::string& sorgente_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::vector<Campi> righe_;
  size_t pos_ = 0;
  size_t codice_ = 0, testo_ = 1, unita_ = 2, prezzo_ = 3;
  std::string testoCapoverso_, codiceCapoverso_;
  bool capoversoInSospeso_ = false;  // the heading row heads no item yet
  std::int32_t idSpCap_ = 0, idCap_ = 0;
};

}  // namespace

std::vector<std::pair<std::string, std::string>> TabSostituzioniPoste() {
  return {{"\x95", ""}, {"\x07", ""}, {"\x8D", "i'"}};
}

void LeggiPrezzarioPoste(const OpzioniPoste&, const std::string& sorgente, TExportLivelli& exp,
                         ContestoConversione& ctx) {
  Lettore(sorgente, exp, ctx).Leggi();
}

}  // namespace tarivox
