#include "IT/WMolise2000.h"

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

// "012<TAB>Opere murarie": a three-character code before the first TAB.
bool RigaCapitolo(const std::string& r) { return r.size() >= 4 && r[3] == '\t' && r.find('\t') == 3; }
bool RigaPrezzo(const std::string& r) { return r.find(kEuro) != std::string::npos || r.find(kLire) != std::string::npos; }
// "012.0045". A price line is never a code: "\x80 1.234,56" and "L.1.500"
// have their thousands point in the fourth place too.
bool RigaCodice(const std::string& r) { return r.size() >= 4 && r[3] == '.' && !RigaPrezzo(r); }
// "A) ..." or "AB) ..."
bool RigaSottovoce(const std::string& r) {
  return !r.empty() && r[0] >= 'A' && r[0] <= 'Z' && ((r.size() > 1 && r[1] == ')') || (r.size() > 2 && r[2] == ')'));
}

class LettoreMolise {
 public:
  LettoreMolise(const std::string& sorgente, TExportLivelli& exp, ContestoConversione& ctx)
      : sorgente_(sorgente), file_(sorgente), exp_(exp), ctx_(ctx), rec_(exp.RecEP) {}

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
      } else if (RigaCapitolo(corrente)) {
        AggiungiCapitolo(corrente);
      }
      ctx_.ControllaAnnullamento();
    }
  }

 private:
  // The next line that is not blank, trimmed; "" at the end of the file.
  std::string RigaNonVuota() {
    std::string r;
    while (file_.ReadLine(r)) {
      ++numeroRiga_;
      r = TrimTesto(r);
      if (!r.empty()) return r;
    }
    return "";
  }

  void AggiungiCapitolo(const std::string& riga) {
    std::string r = riga + "\t";
    std::string codice = EstraiCampo(r, 0, "\t");
    std::string titolo = EstraiCampo(r, 1, "\t");
    idCapitolo_ = exp_.AggiungiSuperCapitolo(codice, titolo, titolo);
    ctx_.Avanza();
  }

  // Unit and price of a price line. The price is the number after the
  // currency mark, the unit the text before it ("m2 \x80 185,00"); a line
  // without a mark takes its number from the first digit on.
  void LeggiPrezzoRiga(const std::string& s) {
    size_t marca = s.find(kEuro);
    size_t lunghezzaMarca = kEuro.size();
    if (size_t l = s.find(kLire); l != std::string::npos && (marca == std::string::npos || l < marca)) {
      marca = l;
      lunghezzaMarca = kLire.size();
    }
    size_t inizio = marca == std::string::npos ? 0 : marca + lunghezzaMarca;
    size_t p = s.find_first_of("0123456789", inizio);
    if (p == std::string::npos) return;
    std::string numero = s.substr(p);
    if (!unitaPresa_) {
      std::string unita = marca == std::string::npos ? s : s.substr(0, marca);
      if (marca == std::string::npos) SostituisciTutto(numero, "", unita);
      SostituisciTutto("-", "", unita);
      SostituisciTutto(kEuro, "", unita);
      SostituisciTutto(".", "", unita);
      rec_.UnMisura = TrimTesto(unita);
    }
    SostituisciTutto(".", "", numero);
    SostituisciTutto(",", ".", numero);
    // A price line is always the last line read. Its digits must make a
    // number: a price is never read as 0 without a word.
    long double prezzo = 0;
    if (!TextToReal(numero, prezzo))
      throw TarivoxError("Il prezzo \"" + TrimTesto(s.substr(p)) + "\" non \xE8 un numero.", Didascalia::Errore,
                         Luogo{sorgente_, "", numeroRiga_, ""});
    rec_.Prezzo1 = static_cast<double>(prezzo);
  }

  void Scrivi() {
    if (!rec_.Tariffa.empty()) {
      rec_.IDSpCap = idCapitolo_;
      ScriviVoce(exp_, ctx_);
    }
    exp_.AzzeraRecord(0);
  }

  // An item from its code line on; returns the line that ended it (the next
  // code line, or "" at the end of the file).
  std::string LeggiVoce(const std::string& rigaCodice) {
    unitaPresa_ = false;
    rec_.Tariffa = rigaCodice;
    rec_.DesEstesa = RigaNonVuota();
    // The raw line after the description continues it, unless it is a line
    // of its own shape: a one-line description followed directly by its
    // price line (or by a sub-item, a chapter or the next code) keeps that
    // line for the loop below.
    std::string seguito, inSospeso;
    if (file_.ReadLine(seguito)) {
      ++numeroRiga_;
      seguito = TrimTesto(seguito);
      if (RigaPrezzo(seguito) || RigaCodice(seguito) || RigaSottovoce(seguito) || RigaCapitolo(seguito))
        inSospeso = seguito;
      else if (!seguito.empty())
        rec_.DesEstesa += " " + seguito;
    }
    // "001 - Scavo a mano": a label of three characters extends the code.
    const std::string& d = rec_.DesEstesa;
    if (d.find(' ') == 3 && d.size() > 4 && d[4] == '-') {
      rec_.Tariffa += "." + TrimTesto(d.substr(0, 4));
      std::string t = TrimTesto(d.substr(3));
      if (!t.empty() && t[0] == '-') t.erase(0, 1);
      rec_.DesEstesa = TrimTesto(t);
    }
    const std::string codiceBase = rec_.Tariffa;
    const std::string testoBase = rec_.DesEstesa;

    std::string corrente = inSospeso.empty() ? RigaNonVuota() : inSospeso;
    while (!corrente.empty() && !RigaCodice(corrente)) {
      ctx_.ControllaAnnullamento();
      if (RigaSottovoce(corrente)) {
        size_t chiusa = corrente[1] == ')' ? 1 : 2;
        std::string etichetta = corrente.substr(0, chiusa);
        std::string testo = TrimTesto(corrente.substr(chiusa + 1));
        corrente = RigaNonVuota();
        rec_.Tariffa = codiceBase + "." + etichetta;
        rec_.DesEstesa = testoBase + " " + testo;
        if (RigaPrezzo(corrente)) {
          LeggiPrezzoRiga(corrente);
          corrente = RigaNonVuota();
          Scrivi();
        } else if (corrente.empty() || RigaSottovoce(corrente) || RigaCodice(corrente)) {
          // A sub-item without a price line, the last one of the file too.
          rec_.Prezzo1 = rec_.Prezzo2 = 0;
          Scrivi();
        }
      } else if (RigaPrezzo(corrente)) {
        LeggiPrezzoRiga(corrente);
        unitaPresa_ = false;
        Scrivi();
        corrente = RigaNonVuota();
      } else if (RigaCapitolo(corrente)) {
        AggiungiCapitolo(corrente);
        corrente = RigaNonVuota();
      } else {
        // A unit line: the price line after it gives the price, this line
        // the unit.
        std::string unita = corrente;
        corrente = RigaNonVuota();
        LeggiPrezzoRiga(corrente);
        rec_.UnMisura = unita;
        unitaPresa_ = true;
      }
    }
    return corrente;
  }

  std::string sorgente_;
  TextFileReader file_;
  long numeroRiga_ = 0;  // the last line read, from 1
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  TRecEP& rec_;
  bool unitaPresa_ = false;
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

void LeggiRigaMolise2000(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  LeggiPrezzarioMolise2000(OpzioniMolise2000{}, r.sorgente, exp, ctx);
}

}  // namespace tarivox
