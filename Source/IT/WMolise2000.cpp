#include "IT/WMolise2000.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "IT/numeroitaliano.h"

#include "Platform/realtext.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

const char* const kTitolo = "Prezzario della Regione MOLISE";
const std::string kEuro = "\x80";
const std::string kLire = "L.";

bool Cifre(std::string_view t) {
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "012<TAB>Opere murarie": a three-character code before the first TAB.
bool RigaCapitolo(const std::string& r) { return r.find('\t') == 3; }
// "01<TAB>Opere generali": a chapter of the first levels has two digits. The
// same shape is a line of text with a TAB from the page layout ("12<TAB>cm"),
// so the reader takes it as a chapter only where no item's text is open.
bool RigaCapitoloBreve(const std::string& r) {
  size_t tab = r.find('\t');
  return (tab == 1 || tab == 2) && Cifre(std::string_view(r).substr(0, tab));
}

size_t Parole(const std::string& t) {
  size_t n = 0;
  bool dentro = false;
  for (char c : t) {
    bool blank = c == ' ' || c == '\t';
    if (!blank && !dentro) ++n;
    dentro = !blank;
  }
  return n;
}

bool IniziaConCifra(const std::string& t) { return !t.empty() && t[0] >= '0' && t[0] <= '9'; }

// Where "L." begins a price in lire in r, or npos. Before "L." stands a
// blank, a "-" or nothing: "L.1.500", "m2 - L. 12.500". A lire price is
// written with its thousands point ("L. 45.000"); in a text, "L." is a law
// ("conforme alla L. 46/90") or a length ("fornito in barre L. 6").
// parolePrima: at most so many words before the mark; a line that opens
// with the mark and a digit is a price line whatever follows, so a price
// that is no number ("L. 1.500 al m3") is named, not lost.
size_t MarcaLire(const std::string& r, size_t parolePrima) {
  for (size_t l = r.find(kLire); l != std::string::npos; l = r.find(kLire, l + 1)) {
    if (l > 0 && r[l - 1] != ' ' && r[l - 1] != '\t' && r[l - 1] != '-') continue;
    std::string dopo = TrimTesto(r.substr(l + kLire.size()));
    std::string prima = r.substr(0, l);
    SostituisciTutto("-", " ", prima);
    size_t parole = Parole(prima);
    if (parole == 0 && IniziaConCifra(dopo)) return l;
    if (dopo.empty() || !NumeroItaliano(dopo) || parole > parolePrima) continue;
    if (parole <= 1 || dopo.find('.') != std::string::npos) return l;
  }
  return std::string::npos;
}

// Where the price of a price line begins: the currency mark and its length.
// A line with "\x80" is a price line wherever the mark stands ("m3 \x80
// 10,00", "a corpo \x80 n.d."); "L." is one after a unit of a few words at
// most ("a corpo L. 1.500.000", "m2 x cm L. 2.500").
std::pair<size_t, size_t> MarcaPrezzo(const std::string& r) {
  if (size_t e = r.find(kEuro); e != std::string::npos) {
    // Words before the mark and words after its number: a text that names
    // a sum ("Testo con \x80 5 nel mezzo"), not a price line.
    std::string prima = r.substr(0, e);
    SostituisciTutto("-", " ", prima);
    std::string dopo = TrimTesto(r.substr(e + kEuro.size()));
    if (Parole(prima) >= 2 && !NumeroItaliano(dopo) && Parole(dopo) >= 3) return {std::string::npos, 0};
    return {e, kEuro.size()};
  }
  if (size_t l = MarcaLire(r, 3); l != std::string::npos) return {l, kLire.size()};
  return {std::string::npos, 0};
}

// Where the price on a sub-item's line begins (r: the line after its
// label), or npos: the sub-item's text stands before the mark, then a
// number, or a single word that is no number ("\x80 n.d."), which is named
// by a warning; a sum named in the text ("compenso di \x80 5 a metro") is
// no price.
size_t MarcaPrezzoSottovoce(const std::string& r) {
  if (size_t e = r.find(kEuro); e != std::string::npos) {
    std::string dopo = TrimTesto(r.substr(e + kEuro.size()));
    return NumeroItaliano(dopo) || Parole(dopo) <= 1 ? e : std::string::npos;
  }
  return MarcaLire(r, std::string::npos);
}

bool Lettera(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool RigaPrezzo(const std::string& r) { return MarcaPrezzo(r).first != std::string::npos; }
// "012.0045": three digits and the point, then the item's number, which may
// end in letters ("012.0003bis"). A line of text may have its point in the
// fourth place too ("Art. 5", "Rif. norma", "Cfr. voce", "250.000 cicli"),
// and a price line has its thousands point there ("\x80 1.234,56",
// "L.1.500"): neither is a code. Text after a code stays on the code line
// only when the number has four digits at least ("012.0045 Muratura"). A
// chapter of two digits gives codes such as "12.0002" or "12.0002a", which
// stand alone on their line.
bool RigaCodice(const std::string& r) {
  if (RigaPrezzo(r)) return false;
  size_t punto = r.find('.');
  if (punto == std::string::npos || punto == 0 || punto > 3 || !Cifre(std::string_view(r).substr(0, punto)))
    return false;
  size_t cifre = punto + 1;
  while (cifre < r.size() && Cifre(std::string_view(r).substr(cifre, 1))) ++cifre;
  size_t numero = cifre - punto - 1;
  size_t fine = cifre;
  while (fine < r.size() && Lettera(r[fine])) ++fine;
  bool soloCodice = fine == r.size();
  if (punto < 3) return numero >= 4 && soloCodice;
  if (numero == 0) return false;
  return soloCodice || numero >= 4 || r.find(' ') == std::string::npos;
}
// "A) ...", "AB) ...", and the lower-case labels "a) ..." the lists use too.
bool RigaEtichetta(const std::string& r) {
  return !r.empty() && Lettera(r[0]) && ((r.size() > 1 && r[1] == ')') || (r.size() > 2 && r[2] == ')'));
}
bool EtichettaMinuscola(const std::string& r) { return RigaEtichetta(r) && r[0] >= 'a' && r[0] <= 'z'; }
// A unit on a line of its own before the price line: "m2", "cad", "a
// corpo"; never a line of text such as "lunghezza 3,50 m". Right under the
// record's first line of text, with no blank line between, only a sign of a
// few letters ("m", "m2", "cad") is a unit: a longer word there ends that
// line ("malta di" / "cemento"). Further down a longer unit stands alone
// again ("obbligata" / "a corpo").
bool SembraUnita(const std::string& r, bool soloSegno) {
  return !r.empty() && r.size() <= 10 && Parole(r) <= 2 && !(r[0] >= '0' && r[0] <= '9') &&
         (!soloSegno || r.size() <= 3);
}

class LettoreMolise {
 public:
  // The whole file is read at once: a line of some shapes is told by the
  // lines after it.
  LettoreMolise(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), exp_(exp), ctx_(ctx), rec_(exp.RecEP) {
    TextFileReader file(sorgente);
    for (std::string r; file.ReadLine(r);) righeFile_.push_back(TrimTesto(r));
  }

  void Leggi() {
    std::string corrente;
    bool inAttesa = false;
    for (;;) {
      if (!inAttesa) corrente = RigaNonVuota();
      inAttesa = false;
      if (corrente.empty()) break;  // the end of the file
      if (RigaCodice(corrente)) {
        corrente = LeggiVoce(corrente);
        inAttesa = true;
      } else if (RigaCapitolo(corrente) || RigaCapitoloBreve(corrente)) {
        AggiungiCapitolo(corrente);
      }
      // Any other line before the first code (a title, a note) holds no item.
      ctx_.ControllaAnnullamento();
    }
  }

 private:
  // The next line that is not blank, trimmed; "" at the end of the file.
  // dopoRigaVuota_ tells whether blank lines stood before it.
  std::string RigaNonVuota() {
    dopoRigaVuota_ = false;
    while (numeroRiga_ < static_cast<long>(righeFile_.size())) {
      const std::string& r = righeFile_[numeroRiga_++];
      if (!r.empty()) return r;
      dopoRigaVuota_ = true;
    }
    return "";
  }

  // The next line that is not blank after the last one read, left unread.
  std::string RigaSeguente() const {
    for (size_t i = numeroRiga_; i < righeFile_.size(); ++i)
      if (!righeFile_[i].empty()) return righeFile_[i];
    return "";
  }

  // A line of two digits and a TAB is a chapter between items, and right
  // before a code; inside an item's text it is text ("12<TAB>cm").
  bool CapitoloBreve(const std::string& r, bool testoAperto) const {
    if (!RigaCapitoloBreve(r)) return false;
    if (!testoAperto) return true;
    std::string dopo = RigaSeguente();
    return RigaCodice(dopo) || RigaCapitolo(dopo) || RigaCapitoloBreve(dopo);
  }
  bool Capitolo(const std::string& r, bool testoAperto) const {
    return RigaCapitolo(r) || CapitoloBreve(r, testoAperto);
  }

  // The line last read (r) opens a sub-item. A capital label always does. A
  // lower-case one does when its own price comes before the next label or
  // code: lines "a) ...; b) ..." without prices list what the item holds
  // and stay its text, and so do the lower-case labels after them in the
  // item.
  bool Sottovoce(const std::string& r) {
    if (!RigaEtichetta(r)) return false;
    if (!EtichettaMinuscola(r)) return true;
    if (elencoNelTesto_) return false;
    bool prezzo = MarcaPrezzoSottovoce(r.substr(r[1] == ')' ? 2 : 3)) != std::string::npos;
    for (size_t i = numeroRiga_; !prezzo && i < righeFile_.size(); ++i) {
      const std::string& d = righeFile_[i];
      if (d.empty()) continue;
      if (RigaCodice(d) || RigaEtichetta(d)) break;
      prezzo = RigaPrezzo(d);
    }
    if (!prezzo) elencoNelTesto_ = true;
    return prezzo;
  }

  // The title is all that follows the code: a TAB inside it, left by the
  // page layout, is a blank.
  void AggiungiCapitolo(const std::string& riga) {
    size_t tab = riga.find('\t');
    std::string codice = TrimTesto(riga.substr(0, tab));
    std::string titolo;
    for (size_t da = tab + 1; da <= riga.size();) {
      size_t a = std::min(riga.find('\t', da), riga.size());
      Accoda(titolo, TrimTesto(riga.substr(da, a - da)));
      da = a + 1;
    }
    idCapitolo_ = exp_.AggiungiSuperCapitolo(codice, titolo, titolo);
    ctx_.Avanza();
  }

  static void Accoda(std::string& testo, const std::string& riga) {
    if (riga.empty()) return;
    testo += testo.empty() ? riga : " " + riga;
  }

  // Whether the last line of text read is the record's unit: it looks like
  // one and is not the record's only text (testoPrima: the record's text
  // already holds a line, the sub-item's own).
  bool UltimaRigaUnita(bool testoPrima) const {
    if (righe_.empty()) return false;
    size_t righePrima = righe_.size() - 1 + (testoPrima ? 1 : 0);
    if (righePrima == 0) return false;
    const Riga& r = righe_.back();
    return SembraUnita(r.testo, righePrima == 1 && !r.dopoRigaVuota);
  }

  // The lines of text read since the record's last line of its own shape
  // join its text in order; before a price line whose unit is not on the
  // price line itself, the last of them is the unit when it looks like one.
  void ChiudiTesto(bool primaDelPrezzo, bool unitaSullaRiga) {
    if (primaDelPrezzo && !unitaSullaRiga && UltimaRigaUnita(!rec_.DesEstesa.empty())) {
      rec_.UnMisura = righe_.back().testo;
      righe_.pop_back();
    }
    for (const Riga& r : righe_) Accoda(rec_.DesEstesa, r.testo);
    righe_.clear();
  }

  // Unit and price of a price line: the price is the text after the currency
  // mark, the unit the text before it ("m2 \x80 185,00", "m2 - L. 12.500").
  void LeggiPrezzoRiga(const std::string& s) {
    auto [marca, lunghezza] = MarcaPrezzo(s);
    std::string unita = s.substr(0, marca);
    // The price in lire before the one in euro ("m3 L. 12.500 \x80 6,46") is
    // the same price: it is no part of the unit.
    for (size_t l = unita.find(kLire); l != std::string::npos; l = unita.find(kLire, l + 1)) {
      if (l > 0 && unita[l - 1] != ' ' && unita[l - 1] != '\t' && unita[l - 1] != '-') continue;
      if (NumeroItaliano(TrimTesto(unita.substr(l + kLire.size())))) {
        unita.erase(l);
        break;
      }
    }
    SostituisciTutto("-", "", unita);
    unita = TrimTesto(unita);
    ChiudiTesto(true, !unita.empty());
    if (!unita.empty()) rec_.UnMisura = unita;
    std::string numero = TrimTesto(s.substr(marca + lunghezza));
    rec_.Prezzo1 = PrezzoItaliano(numero, rec_.Tariffa, Luogo{sorgente_, "", numeroRiga_, ""}, ctx_);
  }

  // A price line: the record's unit and price, then the record is written.
  void ScriviPrezzo(const std::string& riga) {
    // A second price line for a record already written is one more item
    // with the same code and text.
    if (scritto_) {
      rec_.Tariffa = ultimoCodice_;
      rec_.DesEstesa = ultimoTesto_;
      scritto_ = false;
    }
    LeggiPrezzoRiga(riga);
    ultimoCodice_ = rec_.Tariffa;
    ultimoTesto_ = rec_.DesEstesa;
    Scrivi();
  }

  void Scrivi() {
    if (!rec_.Tariffa.empty()) {
      rec_.IDSpCap = idCapitolo_;
      ScriviVoce(exp_, ctx_);
    }
    exp_.AzzeraRecord(0);
    scritto_ = true;
  }

  // The record begun by a code or sub-item line and not written by a price
  // line yet: written without a price, its text whole.
  void ScriviSenzaPrezzo() {
    if (scritto_) return;
    ChiudiTesto(true, false);
    Scrivi();
  }

  // An item from its code line on; returns the line that ended it (the next
  // code line, or "" at the end of the file).
  std::string LeggiVoce(const std::string& rigaCodice) {
    exp_.AzzeraRecord(0);
    rec_.Tariffa = rigaCodice;
    righe_.clear();
    scritto_ = false;
    elencoNelTesto_ = false;
    // The item's text: every line before the first line of a shape of its own.
    std::string corrente = RigaNonVuota();
    while (!corrente.empty() && !RigaPrezzo(corrente) && !RigaCodice(corrente) && !Sottovoce(corrente) &&
           !Capitolo(corrente, true)) {
      righe_.push_back({corrente, dopoRigaVuota_});
      corrente = RigaNonVuota();
    }
    // "001 - Scavo a mano": a label of three characters extends the code.
    if (!righe_.empty()) {
      const std::string& d = righe_.front().testo;
      if (d.find(' ') == 3 && d.size() > 4 && d[4] == '-') {
        rec_.Tariffa += '.';
        rec_.Tariffa += TrimTesto(d.substr(0, 4));
        std::string t = TrimTesto(d.substr(3));
        if (!t.empty() && t[0] == '-') t.erase(0, 1);
        righe_.front().testo = TrimTesto(t);
        if (righe_.front().testo.empty()) righe_.erase(righe_.begin());
      }
    }
    const std::string codiceBase = rec_.Tariffa;
    std::string testoBase;
    // A sub-item line may hold its price too: the item's text heads it all
    // the same.
    if (!RigaPrezzo(corrente) || Sottovoce(corrente)) {
      // A record that ends here without a price line may still have its
      // unit on its last line, where the price line would follow.
      if ((corrente.empty() || RigaCodice(corrente)) && UltimaRigaUnita(false)) {
        rec_.UnMisura = righe_.back().testo;
        righe_.pop_back();
      }
      for (const Riga& r : righe_) Accoda(testoBase, r.testo);
      rec_.DesEstesa = testoBase;
      righe_.clear();
    }
    bool inSottovoce = false;

    while (!corrente.empty() && !RigaCodice(corrente)) {
      ctx_.ControllaAnnullamento();
      if (Sottovoce(corrente)) {
        // A sub-item before it without a price line is written at 0; the
        // item itself is the heading of its sub-items.
        if (inSottovoce) ScriviSenzaPrezzo();
        size_t chiusa = corrente[1] == ')' ? 1 : 2;
        std::string etichetta = corrente.substr(0, chiusa);
        // "A) spessore 12 cm \x80 45,20": the price on the sub-item's line.
        std::string testo = corrente.substr(chiusa + 1);
        size_t marca = MarcaPrezzoSottovoce(testo);
        if (marca != std::string::npos) {
          marca += chiusa + 1;
          testo.erase(marca - chiusa - 1);
        }
        testo = TrimTesto(testo);
        exp_.AzzeraRecord(0);
        rec_.Tariffa = codiceBase + "." + etichetta;
        rec_.DesEstesa = testoBase;
        Accoda(rec_.DesEstesa, testo);
        righe_.clear();
        scritto_ = false;
        inSottovoce = true;
        if (marca != std::string::npos) ScriviPrezzo(corrente.substr(marca));
      } else if (RigaPrezzo(corrente)) {
        ScriviPrezzo(corrente);
      } else if (Capitolo(corrente, !scritto_)) {
        AggiungiCapitolo(corrente);
      } else {
        righe_.push_back({corrente, dopoRigaVuota_});
      }
      corrente = RigaNonVuota();
    }
    ScriviSenzaPrezzo();
    return corrente;
  }

  std::string sorgente_;
  std::vector<std::string> righeFile_;  // the source's lines, trimmed
  long numeroRiga_ = 0;                 // the last line read, from 1
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  TRecEP& rec_;
  // A line of text not yet given to the record, and whether blank lines
  // stood before it.
  struct Riga {
    std::string testo;
    bool dopoRigaVuota;
  };
  std::vector<Riga> righe_;
  bool dopoRigaVuota_ = false;  // of the last line RigaNonVuota gave
  std::string ultimoCodice_, ultimoTesto_;
  bool scritto_ = false;
  bool elencoNelTesto_ = false;  // the item's lower-case labels are its text
  int idCapitolo_ = 0;
};

}  // namespace

void LeggiPrezzarioMolise2000(const OpzioniMolise2000&, const std::string& sorgente, TExportLivelli& exp,
                              ContestoConversione& ctx) {
  LettoreMolise lettore(sorgente, exp, ctx);
  ctx.ImpostaMassimo(ContaRighe(sorgente));
  lettore.Leggi();
  ChiudiLettura(exp, ctx, kTitolo);
}

}  // namespace tarivox
