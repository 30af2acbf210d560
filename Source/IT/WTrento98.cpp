#include "IT/WTrento98.h"

#include "IT/WTrento.h"

#include <array>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "IT/numeroitaliano.h"
#include "IT/recordcsv.h"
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

const char kPuntoElenco = '\xB7';      // "·", the bullet of the list
const char kFineSintetica = '\x9D';    // closes each heading's piece of the short text
const std::string kPerMille = "\x89";  // "‰"

// The thirteen articles with notes of their own, whose note lines are passed
// over: (code, line kinds skipped).
bool RigaDiNotaSaltata(const std::string& articolo, const std::vector<std::string>& c) {
  const size_t n = c.size();
  if (articolo == "B.072.064.00027") return n == 2 && c[0] == ".";
  if (articolo == "B.072.064.00029") return (n == 2 || n == 3) && c[0] == ".";
  static const std::array<const char*, 10> note79 = {
      "B.072.079.00001", "B.072.079.00003", "B.072.079.00005", "B.072.079.00007", "B.072.079.00009",
      "B.072.079.00011", "B.072.079.00013", "B.072.079.00019", "B.072.079.00021", "B.072.080.00027"};
  bool contiene = false, uguale = false;
  for (const char* a : note79) {
    if (articolo.find(a) != std::string::npos) contiene = true;
    if (articolo == a) uguale = true;
  }
  if (contiene && !uguale && n == 1) return true;
  const bool c80 = articolo.find("B.072.080.00027") != std::string::npos ||
                   articolo.find("B.072.080.00029") != std::string::npos;
  const bool u80 = articolo == "B.072.080.00027" || articolo == "B.072.080.00029";
  return c80 && !u80 && n == 1;
}

bool Trattino(const std::string& s) { return s.size() == 1 && (s[0] == kPuntoElenco || s[0] == '-'); }

bool Spazio(char c) { return static_cast<unsigned char>(c) <= ' '; }

// t trimmed as TrimTesto trims, in place.
void Rifila(std::string& t) {
  while (!t.empty() && Spazio(t.back())) t.pop_back();
  size_t a = 0;
  while (a < t.size() && Spazio(t[a])) ++a;
  if (a > 0) t.erase(0, a);
}

// t := (t + sep + parte) trimmed, in place. One description may run over
// thousands of lines: the text grows by what each line adds and is never
// copied whole (its start is blank only while it is still short).
void AccodaERifila(std::string& t, std::string_view sep, std::string_view parte) {
  t.append(sep);
  t.append(parte);
  Rifila(t);
}

bool Lettera(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the letters after the number of a code's last part begin
// ("B.72.64.30.1a", "B.72.64.30.1bis"), or the last part itself when it is
// letters only after a number ("B.72.64.30.a"); npos when there are none.
size_t InizioSuffisso(const std::string& codice) {
  const size_t punto = codice.rfind('.');
  if (punto == std::string::npos) return std::string::npos;
  size_t i = codice.size();
  while (i > punto + 1 && Lettera(codice[i - 1])) --i;
  if (i == codice.size()) return std::string::npos;
  if (i == punto + 1) return punto > 0 && IsCifra(codice[punto - 1]) ? i : std::string::npos;
  return IsCifra(codice[i - 1]) ? i : std::string::npos;
}

// The short text's first piece: up to the mark that closes it.
std::string PrimoPezzo(const std::string& pezzi) { return pezzi.substr(0, pezzi.find(kFineSintetica)); }

class LettoreTrento98 {
 public:
  LettoreTrento98(const OpzioniTrento98& o, const std::string& sorgente, TExportLivelli& exp,
                  ContestoConversione& ctx)
      : o_(o), sorgente_(sorgente), file_(sorgente), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    ctx_.ImpostaMassimo(ContaRighe(sorgente_));
    while (!file_.AtEnd() || inSospeso_) {
      ctx_.ControllaAnnullamento();
      if (!inSospeso_) LeggiRiga();
      inSospeso_ = false;
      Riga();
    }
    ScriviVoceInSospeso();
    // A heading whose description was still being collected when the file
    // ended is written like any other.
    ScriviIntestazioneInSospeso();
    ScriviArticoloSenzaVoci();
    // Headings alone are no price list: a file without a single article
    // line is another text (or binary data) whose short fields only looked
    // like headings.
    if (articoli_ == 0)
      throw TarivoxError("Il file non contiene voci del prezzario: nessuna riga di articolo con unit\xE0 di misura e "
                         "prezzo.",
                         Didascalia::Errore, Luogo{sorgente_, "", 0, ""}).Proprio(mb::ICONERROR);
    ChiudiLettura(exp_, ctx_, "Prezzi informativi Provincia Autonoma di Trento");
  }

 private:
  void LeggiRiga() {
    LeggiRigaCampi(file_, '\t', c_);
    ++riga_;
  }
  std::string F(size_t i) const { return i < c_.size() ? c_[i] : std::string(); }

  void Riga() {
    if (UnisciCampi(c_, 0, c_.size()).empty()) return;
    if (RigaDiNotaSaltata(codiceArticolo_, c_)) return;

    const std::string f0 = c_[0];
    const std::string f0t = TrimTesto(f0);
    // A heading opens with a code, or with one character that is no mark of
    // the text: not a bullet, not the "." of a note, and not a digit alone
    // on its line.
    const bool marca = f0t.size() == 1 && f0t[0] != kPuntoElenco && f0t[0] != '-' && f0t[0] != '.' &&
                       !(c_.size() == 1 && !Lettera(f0t[0]));
    const bool intestazione = (TogliSpazi(f0).size() <= 19 && CodiceDellaRiga()) || marca;
    // A unit or a price after the line's text.
    const bool dati = !UnisciCampi(c_, 2, c_.size()).empty();
    // Among the items, a line without code, unit or price goes on with the
    // text of the item above it (or, after a bullet, with the text of the
    // items below).
    if (!intestazione && livelli_ > 4 && !Trattino(f0) && !dati) {
      if (voceInSospeso_)
        AccodaERifila(voce_.DesEstesa, " ", UnisciCampi(c_, f0t == "." ? 1 : 0, c_.size()));
      else
        Descrizione();
      return;
    }
    ScriviVoceInSospeso();
    if (intestazione) {
      livelli_ = 1 + ContaCarattere('.', f0);
      ScriviIntestazioneInSospeso();
      // An article and its sub-items (one level more) are one group.
      if (livelli_ <= 4) ScriviArticoloSenzaVoci();
      if (livelli_ <= 4) {
        testoElenco_.clear();
        testoArticolo_.clear();
        pezziSintetica_.clear();
      }
      codiceArticolo_ = NormalizzaCodiceTrento98(f0t);
      rigaIntestazione_ = c_;
      numeroIntestazione_ = riga_;
      if (codiceArticolo_.size() < 15) {
        codiceRadice_ = codiceArticolo_;
        gruppoSeguito_ = false;
      }
    }

    const bool descrizione = livelli_ > 4 ? Trattino(f0) : true;
    if (descrizione) {
      if (!intestazione && dati)
        ctx_.Avviso("La riga senza codice \"" + UnisciCampi(c_, 0, 2) + "\" ha unit\xE0 o prezzo (\"" +
                    UnisciCampi(c_, 2, c_.size()) +
                    "\"): il testo \xE8 unito alla descrizione, unit\xE0 e prezzo non sono scritti (" +
                    TestoLuogo(Luogo{sorgente_, "", riga_, ""}) + ")");
      Descrizione();
    } else {
      Voce(intestazione);
    }
  }

  // The item is written when the next line is not its text's sequel.
  void ScriviVoceInSospeso() {
    if (!voceInSospeso_) return;
    voceInSospeso_ = false;
    exp_.RecEP = voce_;
    ScriviVoce(exp_, ctx_);
  }

  // What a line with a code carries after its text: its unit, its price
  // and, for a rate ("%", "‰"), the note that the text takes instead.
  struct UnitaPrezzo {
    std::string unita;
    double valore = 0;
    std::string nota;
  };

  // A heading line or an article line has a unit or a price after its text
  // (in either currency's column).
  static bool ConDati(const std::vector<std::string>& c) {
    return c.size() > 3 && !UnisciCampi(c, 2, c.size()).empty();
  }

  // An item line holds code, text, (nothing), unit, the lire price and the
  // euro price. A line of four fields has one price only, after its unit:
  // code, text, unit, price. A heading line with a unit and a price is read
  // alike.
  UnitaPrezzo LeggiUnitaEPrezzo(const std::vector<std::string>& c, const std::string& codice, long riga) const {
    UnitaPrezzo r;
    const size_t n = c.size();
    const bool quattroCampi = n == 4 && !o_.Lire;
    if (n == 3) r.unita = c[2];
    if (n >= 4) {
      r.unita = c[quattroCampi ? 2 : 3];
      SostituisciTutto(".", "", r.unita);
    }
    r.unita = TrimTesto(r.unita);
    const bool perMille = r.unita == kPerMille || r.unita == "permille";
    const bool percento = r.unita == "%" || r.unita == "percento";
    std::string prezzo;
    const Luogo dove{sorgente_, "", riga, ""};
    if (n > 3) {
      // The lire column, or the euro column after it; a percentage stands
      // in the first of the two.
      size_t colonna = o_.Lire || perMille || percento ? 4 : 5;
      if (quattroCampi) colonna = 3;
      prezzo = colonna < n ? TrimTesto(c[colonna]) : "";
      // A price only in the other currency's column is not this list's
      // price: the record is 0 and a warning names it.
      const size_t altra = colonna == 4 ? 5 : colonna == 5 ? 4 : 0;
      if (prezzo.empty() && altra && altra < n && !TrimTesto(c[altra]).empty())
        ctx_.Avviso("La voce \"" + codice + "\" ha un prezzo solo nella colonna " +
                    (altra == 4 ? "in lire" : "in euro") + " (\"" + TrimTesto(c[altra]) +
                    "\"): \xE8 scritta con prezzo 0 (" + TestoLuogo(dove) + ")");
      else if (colonna >= n)
        ctx_.Avviso("Nella riga della voce \"" + codice + "\" manca la colonna del prezzo" +
                    (o_.Lire ? " in lire" : perMille || percento ? "" : " in euro") +
                    ": la voce \xE8 scritta con prezzo 0 (" + TestoLuogo(dove) + ")");
      r.valore = PrezzoItaliano(prezzo, codice, dove, ctx_);
    }
    if (perMille || percento) {
      // The note says the rate with a decimal point.
      std::string nota = prezzo.empty() ? "0" : prezzo;
      if (nota.find('.') == std::string::npos) SostituisciTutto(",", ".", nota);
      else if (NumeroItaliano(nota)) nota = RealToText(r.valore);
      SostituisciTutto(" ", "", nota);
      r.nota = "   (Percentuale del " + nota + (perMille ? " per mille)" : " " + r.unita + ")");
      r.valore = 0;
      r.unita.clear();
    }
    return r;
  }

  // A heading's or an article's line: its unit and price as an item line's
  // when it has them after its text, else none.
  UnitaPrezzo UnitaEPrezzoDellIntestazione(const std::vector<std::string>& c, const std::string& codice,
                                           long riga) const {
    return c.size() > 3 ? LeggiUnitaEPrezzo(c, codice, riga) : UnitaPrezzo{};
  }

  // The heading collected so far, when it is one of the upper levels and
  // has a text, is written as a level and as an item without price. The
  // title and notes before the first heading have no code: they are no
  // level.
  void ScriviIntestazioneInSospeso() {
    if (codiceArticolo_.empty()) {
      // The heading that comes opens its own text.
      inDescrizione_ = false;
      return;
    }
    if (!(TrimTesto(codiceArticolo_).size() < 10 && inDescrizione_)) return;
    TRecEP& rec = exp_.RecEP;
    // Without short descriptions the level takes its long text as short.
    const std::string breve = o_.Sintetica ? TrimTesto(PrimoPezzo(pezziSintetica_)) : "";
    rec.Tariffa = codiceArticolo_;
    rec.DesRidotta = breve;
    // A heading with a unit and a price is an item with them.
    if (ConDati(rigaIntestazione_)) ++articoli_;
    const UnitaPrezzo dati = UnitaEPrezzoDellIntestazione(rigaIntestazione_, codiceArticolo_, numeroIntestazione_);
    rec.DesEstesa = TrimTesto(testoArticolo_ + dati.nota);
    rec.UnMisura = dati.unita;
    rec.Prezzo1 = dati.valore;
    switch (ContaCarattere('.', codiceArticolo_)) {
      case 0:
        rec.IDSpCap = exp_.AggiungiSuperCapitolo(codiceArticolo_, breve, testoArticolo_);
        rec.IDCap = 0;
        rec.IDSbCap = 0;
        break;
      case 1:
        rec.IDCap = exp_.AggiungiCapitolo(codiceArticolo_, breve, testoArticolo_);
        rec.IDSbCap = 0;
        break;
      case 2:
        rec.IDSbCap = exp_.AggiungiSubCapitolo(codiceArticolo_, breve, testoArticolo_);
        break;
      default:
        break;
    }
    ScriviVoce(exp_, ctx_);
  }

  // An article line (four parts of code) that gets no sub-item is an item
  // of its own, with its text and the unit and price its line has.
  void ScriviArticoloSenzaVoci() {
    if (!articoloAperto_) return;
    articoloAperto_ = false;
    // A line with a unit or a price is an article line of the list.
    if (ConDati(rigaArticolo_)) ++articoli_;
    const UnitaPrezzo dati = UnitaEPrezzoDellIntestazione(rigaArticolo_, codiceAperto_, rigaAperto_);
    std::string testo = TrimTesto((o_.Sintetica ? testoArticolo_ : testoElenco_) + dati.nota);
    if (!testo.empty()) testo[0] = MaiuscolaCp1252(testo[0]);
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = codiceAperto_;
    rec.DesRidotta = o_.Sintetica ? TrimTesto(PrimoPezzo(pezziSintetica_)) : "";
    rec.DesEstesa = testo;
    rec.UnMisura = dati.unita;
    rec.Prezzo1 = dati.valore;
    ScriviVoce(exp_, ctx_);
  }

  // The line opens with a code of the list; blanks around or inside it,
  // and letters after its last number, belong to it. A number alone on a
  // line without TAB ("150", "3.5") is no code: it goes on with the text
  // above, as a heading's code begins with a letter and is followed by a TAB.
  // Nor is a line without TAB whose words are apart ("a 3.5 m di altezza",
  // "e 2.5 cm"): a code alone on its line is one word.
  bool CodiceDellaRiga() const {
    std::string codice = TogliSpazi(c_[0]);
    if (c_.size() == 1 && (codice.find('.') == std::string::npos || !Lettera(codice[0]) ||
                           TrimTesto(c_[0]).find_first_of(" \t") != std::string::npos))
      return false;
    if (const size_t k = InizioSuffisso(codice); k != std::string::npos) codice.erase(k);
    return IsCodiceNumericoTrento98(codice);
  }

  void Descrizione() {
    const std::string& f0 = c_[0];
    if (!Trattino(f0) && (!inDescrizione_ || CodiceDellaRiga())) {
      // The first line of a block: the heading's own text.
      if (!CodiceDellaRiga() && TrimTesto(f0).size() > 1) testoArticolo_.append(" ").append(f0);
      if (o_.Sintetica) pezziSintetica_.append(" ").append(F(1)).push_back(kFineSintetica);
      AccodaERifila(testoArticolo_, " ", F(1));
      // The article's own line leads the texts of its items.
      if (livelli_ == 4 && CodiceDellaRiga()) {
        AccodaERifila(testoElenco_, " ", F(1));
        articoloAperto_ = true;
        codiceAperto_ = codiceArticolo_;
        rigaArticolo_ = c_;
        rigaAperto_ = riga_;
      }
      inDescrizione_ = true;
      return;
    }
    const std::string f0t = TrimTesto(f0);
    std::string unite;
    // The "." that marks a note is no word of it.
    for (size_t i = f0t == "." ? 1 : 0; i < c_.size(); ++i) unite += " " + c_[i];
    unite = TrimTesto(unite);
    // A dash opens a new line of the text.
    const bool aCapo = !f0t.empty() && f0t[0] == '-';
    const std::string sep = aCapo ? "\r\n" : " ";
    const std::string sepStretto = aCapo ? "\r\n" : "";
    Rifila(testoArticolo_);
    AccodaERifila(testoArticolo_, sep, unite);
    if (o_.Sintetica) {
      Rifila(pezziSintetica_);
      AccodaERifila(pezziSintetica_, sepStretto, unite);
    }
    if (Trattino(f0)) {
      AccodaERifila(testoElenco_, " ", F(1));
    } else {
      // The lines of a text keep a blank between their words.
      Rifila(testoElenco_);
      AccodaERifila(testoElenco_, sep, unite);
    }
    inDescrizione_ = true;
  }

  // An item line; one without a code of its own (a priced line with an
  // empty or long first field) is an item without code, named by a warning,
  // and takes no code of the item above it.
  void Voce(bool conCodice) {
    inDescrizione_ = false;
    // The article's own line is an item too when it has a price.
    if (articoloAperto_ && ConDati(rigaArticolo_)) ScriviArticoloSenzaVoci();
    articoloAperto_ = false;
    ++articoli_;
    const std::string f0 = c_[0];
    std::string f1 = F(1);
    std::string descrizione;
    const std::string codice = conCodice ? codiceArticolo_ : "";
    if (!conCodice) {
      const std::string testo = UnisciCampi(c_, TrimTesto(f0) == "." ? 1 : 0, 2);
      ctx_.Avviso("La riga senza codice \"" + testo +
                  "\" ha unit\xE0 o prezzo: \xE8 scritta come voce senza codice, dopo la voce \"" +
                  codiceArticolo_ + "\" (" + TestoLuogo(Luogo{sorgente_, "", riga_, ""}) + ")");
      descrizione = testoArticolo_ + " " + testo;
    } else if (f0.size() < 21) {
      // A note in square brackets is left out of the item's text.
      const size_t a = f1.find('[');
      const size_t b = a == std::string::npos ? std::string::npos : f1.find(']', a);
      if (b != std::string::npos) SostituisciTutto(f1.substr(a, b - a + 1), " ", f1);
      descrizione = o_.Sintetica ? testoArticolo_ + " " + f1 : testoElenco_ + f1;
    } else {
      descrizione = testoArticolo_ + " " + f0;
    }

    const UnitaPrezzo dati = LeggiUnitaEPrezzo(c_, codice, riga_);
    descrizione += dati.nota;

    size_t inizio = descrizione.find_first_not_of(' ');
    descrizione = inizio == std::string::npos ? "" : descrizione.substr(inizio);
    if (descrizione.size() > 1) {
      if (descrizione[0] == '-') descrizione = TrimTesto(descrizione.substr(1));
      if (!descrizione.empty()) descrizione[0] = MaiuscolaCp1252(descrizione[0]);
    }

    TRecEP& rec = exp_.RecEP;
    rec.DesRidotta.clear();
    if (o_.Sintetica) {
      std::string breve = PrimoPezzo(pezziSintetica_);
      const std::string f1t = TrimTesto(f1);
      if (breve.size() < 120) {
        const size_t w = static_cast<size_t>(std::abs(static_cast<long>(breve.size()) - 116));
        breve += " " + TrimTesto(f1t.size() > w ? f1t.substr(f1t.size() - w) : f1t);
      }
      // A look at the next line: the item's own text stays in the short
      // description only while the group of the root code goes on.
      if (!file_.AtEnd()) {
        LeggiRiga();
        const std::string p0 = TrimTesto(c_[0]);
        inSospeso_ = true;
        if (!codiceRadice_.empty() && NormalizzaCodiceTrento98(p0).find(codiceRadice_) != std::string::npos)
          gruppoSeguito_ = true;
      }
      if (!gruppoSeguito_) breve = PrimoPezzo(pezziSintetica_);
      rec.DesRidotta = TrimTesto(breve);
    }
    rec.Tariffa = codice;
    rec.DesEstesa = TrimTesto(descrizione);
    rec.UnMisura = dati.unita;
    rec.Prezzo1 = dati.valore;
    // Written when the next line is not its text's sequel.
    voce_ = rec;
    voceInSospeso_ = true;
  }

  const OpzioniTrento98& o_;
  const std::string& sorgente_;
  TextFileReader file_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::vector<std::string> c_;
  bool inSospeso_ = false;
  long riga_ = 0;
  size_t articoli_ = 0;
  std::string codiceArticolo_, codiceRadice_, testoArticolo_, testoElenco_, pezziSintetica_;
  int livelli_ = 0;
  bool inDescrizione_ = false, gruppoSeguito_ = false;
  // The article line whose sub-items are awaited.
  bool articoloAperto_ = false;
  std::string codiceAperto_;
  std::vector<std::string> rigaArticolo_;
  long rigaAperto_ = 0;
  // The line of the latest heading, for its unit and price.
  std::vector<std::string> rigaIntestazione_;
  long numeroIntestazione_ = 0;
  // The latest item, until a line that does not go on with its text.
  bool voceInSospeso_ = false;
  TRecEP voce_;
};

}  // namespace

std::string NormalizzaCodiceTrento98(const std::string& codice) {
  static const int larghezze[] = {0, 3, 3, 5, 3};
  // Letters after the last number stay after it once the number is filled
  // ("B.72.64.30.1a" gives "B.072.064.00030.001a"); a last part of letters
  // alone is no number to fill ("B.72.64.30.a" gives "B.072.064.00030.a").
  const std::string s = TogliSpazi(codice);
  const size_t k = InizioSuffisso(s);
  if (k == std::string::npos) return CodiceTrentoALarghezze(s, larghezze);
  if (s[k - 1] == '.') return CodiceTrentoALarghezze(s.substr(0, k - 1), larghezze) + s.substr(k - 1);
  return CodiceTrentoALarghezze(s.substr(0, k), larghezze) + s.substr(k);
}

bool IsCodiceNumericoTrento98(const std::string& testo) {
  std::string s = testo;
  SostituisciTutto(".", "", s);
  if (s.size() < 2) return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!IsCifra(s[i])) return false;
  return true;
}

void LeggiPrezzarioTrento98(const OpzioniTrento98& opzioni, const std::string& sorgente, TExportLivelli& exp,
                            ContestoConversione& ctx) {
  LettoreTrento98(opzioni, sorgente, exp, ctx).Leggi();
}

void LeggiRigaTrento98(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniTrento98 o;
  o.Lire = r.Opzione("valuta") == "lire";
  o.Sintetica = r.Opzione("sintetica") == "si";
  LeggiPrezzarioTrento98(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
