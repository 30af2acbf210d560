#include "IT/WIngToscana.h"

#include <algorithm>

#include "Platform/fileutil.h"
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

const char* const kTitolo = "Prezzario Bollettino Ingegneri della TOSCANA";
const char* const kMsgFileMancanti = "Non sono presenti tutti i files necesari alla conversione";
const char* const kMsgCinquePrezzi = "Sono stati gi\xE0 indicati 5 prezzi";
// A quoted text field ends with a double quote followed by ";".
const std::string kFineCampo = "\";";

// Field N (from 1) of S, fields ending at each occurrence of Sep (every
// position tried). The first field starts at position Length(Sep), so with
// the two-character end mark it skips the line's opening quote while the
// later fields keep theirs. `fineTerzo`, when given, gets the position (from
// 1) of the ";" that ends the third field.
std::string EstraiCampoRiga(int n, std::string s, const std::string& sep, size_t* fineTerzo = nullptr) {
  if (n <= 0) return "";
  if (s.size() < sep.size() || s.compare(s.size() - sep.size(), sep.size(), sep) != 0) s += sep;
  size_t inizio = sep.size() - 1;  // 0-based
  int trovate = 0;
  for (size_t p = 0; p + sep.size() <= s.size(); ++p) {
    if (s.compare(p, sep.size(), sep) != 0) continue;
    if (++trovate == n) {
      if (fineTerzo && n == 3 && sep == kFineCampo) *fineTerzo = p + 2;
      return p >= inizio ? s.substr(inizio, p - inizio) : "";
    }
    inizio = p + sep.size();
  }
  return "";
}

// The position just past the quoted text field (the second field's "\";"),
// or npos.
size_t FineSecondoCampo(const std::string& s) {
  const size_t primo = s.find(kFineCampo, 1);
  if (primo == std::string::npos) return std::string::npos;
  const size_t secondo = s.find(kFineCampo, primo + kFineCampo.size());
  return secondo == std::string::npos ? std::string::npos : secondo + kFineCampo.size();
}

std::string SenzaVirgolette(std::string s) {
  SostituisciTutto("\"", "", s);
  return s;
}

// A text line of a record: a word split over two lines ends with "-" and
// joins the next line without a blank.
std::string UnisciRigoTesto(std::string s) {
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  // A quote inside the quoted field is written doubled.
  SostituisciTutto("\"\"", "\"", s);
  if (!s.empty() && s.back() == '-') {
    s.pop_back();
  } else {
    s += " ";
  }
  return s;
}

// A code as the list writes them ("01.05.003.001"): letters, digits and
// dots, led by a letter or digit. Anything else before the first field's end
// (bytes of another kind of file) is no code.
bool CodiceDelListino(const std::string& c) {
  auto alfanumerico = [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
  };
  if (c.empty() || !alfanumerico(c[0])) return false;
  return std::all_of(c.begin(), c.end(), [&](char ch) { return alfanumerico(ch) || ch == '.'; });
}

std::string TestoPercentuale(const std::string& unita, const std::string& prezzo) {
  if (TrimTesto(unita) == "%") return " (Percentuale " + prezzo + "%)";
  return "";
}

class LettoreIngToscana {
 public:
  LettoreIngToscana(std::vector<int> colonne, TExportLivelli& exp, ContestoConversione& ctx)
      : colonne_(std::move(colonne)), exp_(exp), ctx_(ctx), rec_(exp.RecEP) {
    colonne_.resize(5, 0);
  }

  void LeggiFile(const std::string& path) {
    TextFileReader f(path);
    ctx_.ImpostaMassimo(ContaRighe(path));
    std::string riga;
    // Records are lines opening with a quoted code; the lines before the
    // first of them (the columns' heading, a title) hold none.
    bool inizio = true;
    long numero = 0;
    testo_.clear();
    unita_.clear();
    primoPrezzo_.clear();
    stato_ = 0;
    // A group prefix never reaches the items of another file.
    std::string radiceGruppo = "VUOTO";
    while (f.ReadLine(riga)) {
      ++numero;
      ctx_.ControllaAnnullamento();
      // The format has no empty lines; one would only blank the prices of
      // the record in progress.
      if (TrimTesto(riga).empty()) continue;
      if (inizio && riga.front() != '"') continue;
      inizio = false;
      if (riga.back() != ';') riga += ";";
      size_t posPrezzi = riga.size();
      const std::string codice = EstraiCampoRiga(1, riga, kFineCampo);
      const std::string parte1 = SenzaVirgolette(EstraiCampoRiga(1, codice, "."));
      const std::string parte2 = EstraiCampoRiga(2, codice, ".");
      const std::string parte3 = EstraiCampoRiga(3, codice, ".");
      const std::string parte4 = SenzaVirgolette(EstraiCampoRiga(4, codice, "."));
      const std::string radice = parte1 + "." + parte2 + "." + parte3 + ".";
      const std::string testo2 = EstraiCampoRiga(2, riga, kFineCampo);
      std::string testo3 = EstraiCampoRiga(3, riga, kFineCampo, &posPrezzi);
      // A unit written without quotes ("m2;", or nothing: ";;") ends at its
      // ";": it is this line's own unit, and the prices follow it.
      if (const size_t dopoTesto = FineSecondoCampo(riga);
          dopoTesto != std::string::npos && dopoTesto < riga.size() && riga[dopoTesto] != '"') {
        const size_t fine = riga.find(';', dopoTesto);
        testo3 = "\"" + riga.substr(dopoTesto, fine - dopoTesto);
        posPrezzi = fine + 1;
      }

      if (!codice.empty()) ChiudiRecord();
      bool nuovoLivello = false;
      if (parte3 == "000" && parte4 == "000") {
        rec_.Tariffa = SenzaVirgolette(codice);
        nuovoLivello = true;
        ctx_.Avanza();
        testo_.clear();
        stato_ = 1;
      } else if (parte3 != "000" && parte4 == "000") {
        testo_.clear();
        radiceGruppo = radice;
        codiceGruppo_ = TrimTesto(SenzaVirgolette(codice));
        stato_ = 2;
      } else if (radice == radiceGruppo) {
        rec_.Tariffa = radiceGruppo + parte4;
        testo_ = testoGruppo_;
        primoPrezzo_.clear();
        stato_ = 3;
      } else if (!TrimTesto(SenzaVirgolette(codice)).empty()) {
        // Every other line with a code is an item: "01.05.000.001" straight
        // below its chapter, and a code of another shape too, which would
        // otherwise be lost with its price. A first field that is no code
        // at all is named, not written.
        if (!CodiceDelListino(TrimTesto(SenzaVirgolette(codice)))) {
          ctx_.Avviso("La riga non inizia con un codice del prezzario e non \xE8 stata scritta: \"" +
                      TrimTesto(SenzaVirgolette(codice)) + "\" (" + TestoLuogo(Luogo{path, "", numero, ""}) + ").");
          continue;
        }
        rec_.Tariffa = SenzaVirgolette(codice);
        testo_.clear();
        stato_ = 3;
      }
      testo_ += UnisciRigoTesto(testo2);

      if (nuovoLivello) {
        // The level takes the heading's first line; its later lines still
        // reach the heading's own item.
        const std::string c = SenzaVirgolette(codice);
        // The joined lines leave a blank after the text.
        const std::string t = TrimTesto(testo_);
        size_t punto = c.find('.');
        if (punto != std::string::npos && c.compare(punto + 1, 2, "00") == 0) {
          idSuperCapitolo_ = exp_.AggiungiSuperCapitolo(c, t, t);
          idCapitolo_ = 0;
        } else {
          idCapitolo_ = exp_.AggiungiCapitolo(c, t, t);
        }
      }
      // A line that continues the record's text without a unit or prices of
      // its own leaves the record's unit and prices as they are.
      const bool continua = codice.empty();
      if (!continua) prezziLetti_ = false;
      const std::string prezzi = posPrezzi < riga.size() ? riga.substr(posPrezzi) : "";
      std::string testi[5];
      bool qualcuno = false;
      for (size_t k = 0; k < 5; ++k) {
        testi[k] = TrimTesto(EstraiCampoRiga(colonne_[k], prezzi, ";"));
        qualcuno = qualcuno || !testi[k].empty();
      }
      const std::string voce = stato_ == 2 ? codiceGruppo_ : rec_.Tariffa;
      // A line without a code that brings prices of its own after the record
      // already has some cannot be told apart from another item: its text
      // joins the record, its prices are named and the record keeps its own.
      if (continua && qualcuno && prezziLetti_) {
        ctx_.Avviso("La riga senza codice dopo la voce \"" + TrimTesto(voce) +
                    "\" ha prezzi propri: il testo \xE8 unito a quello della voce, i prezzi non sono scritti. (" +
                    TestoLuogo(Luogo{path, "", numero, ""}) + ")");
        continue;
      }
      if (!testo3.empty() && testo3[0] == '"' && !(continua && testo3.size() == 1)) unita_ = testo3.substr(1);
      if (continua && !qualcuno) continue;
      prezziLetti_ = prezziLetti_ || qualcuno;
      double* campi[] = {&rec_.Prezzo1, &rec_.Prezzo2, &rec_.Prezzo3, &rec_.Prezzo4, &rec_.Prezzo5};
      for (size_t k = 0; k < 5; ++k)
        *campi[k] = PrezzoItaliano(testi[k], voce, Luogo{path, "", numero, "prezzo " + std::to_string(colonne_[k])}, ctx_);
      primoPrezzo_ = RealToText(rec_.Prezzo1);
      if (stato_ == 2 && qualcuno) prezzoGruppo_ = Luogo{path, "", numero, ""};
    }
    ChiudiRecord();
  }

 private:
  // A heading's item without a price is written but not counted as an item
  // of the list: a file of headings alone holds no list.
  void ScriviRecord(bool intestazione = false) {
    rec_.IDSpCap = idSuperCapitolo_;
    rec_.IDCap = idCapitolo_;
    rec_.IDSbCap = 0;
    const bool conPrezzo = rec_.Prezzo1 != 0 || rec_.Prezzo2 != 0 || rec_.Prezzo3 != 0 || rec_.Prezzo4 != 0 ||
                           rec_.Prezzo5 != 0;
    if (intestazione && !conPrezzo) {
      exp_.ScriviVoceEP(rec_);
      ctx_.Avanza();
    } else {
      ScriviVoce(exp_, ctx_);
    }
    exp_.AzzeraRecord(0);
  }

  // The record in progress is complete: a code line came, or the file ended.
  void ChiudiRecord() {
    if (stato_ == 1) {
      // A heading is also an item: its code, its whole text, no unit.
      rec_.DesEstesa = testo_;
      rec_.UnMisura.clear();
      ScriviRecord(true);
    } else if (stato_ == 2) {
      testoGruppo_ = testo_;
      // A group heading is a prefix of its items' texts, not an item: a
      // price on it is named.
      if (prezzoGruppo_.riga != 0)
        ctx_.Avviso("L'intestazione di gruppo \"" + codiceGruppo_ + "\" ha un prezzo, che non \xE8 scritto: \xE8 il "
                    "testo iniziale delle sue voci. (" + TestoLuogo(prezzoGruppo_) + ")");
    } else if (stato_ == 3) {
      std::string suffisso = TestoPercentuale(unita_, primoPrezzo_);
      if (TrimTesto(suffisso).empty()) {
        rec_.DesEstesa = testo_;
        rec_.UnMisura = unita_;
      } else {
        rec_.DesEstesa = testo_ + suffisso;
        rec_.UnMisura.clear();
        rec_.Prezzo1 = rec_.Prezzo2 = rec_.Prezzo3 = rec_.Prezzo4 = rec_.Prezzo5 = 0;
      }
      ScriviRecord();
      primoPrezzo_.clear();
    }
    stato_ = 0;
    testo_.clear();
    prezzoGruppo_ = Luogo{};
  }

  std::vector<int> colonne_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  TRecEP& rec_;
  std::string testo_, unita_, primoPrezzo_, testoGruppo_, codiceGruppo_;
  Luogo prezzoGruppo_;  // where the pending group heading has a price
  bool prezziLetti_ = false;  // a line of the record in progress had prices
  int stato_ = 0;  // 0 nothing pending, 1 heading, 2 group heading, 3 item
  int idSuperCapitolo_ = 0, idCapitolo_ = 0;
};

}  // namespace

std::vector<std::string> FileIngToscana(const std::string& cartella) {
  std::vector<std::string> file = ElencaFile(cartella, "Bi_*.txt");
  if (file.empty())
    throw TarivoxError(kMsgFileMancanti, Didascalia::Attenzione).Proprio(64);
  return file;
}

void LeggiPrezzarioIngToscana(const OpzioniIngToscana& opzioni, const std::string& cartella, TExportLivelli& exp,
                              ContestoConversione& ctx) {
  std::vector<int> colonne = opzioni.Prezzi;
  std::sort(colonne.begin(), colonne.end());
  colonne.erase(std::unique(colonne.begin(), colonne.end()), colonne.end());
  if (colonne.size() > 5) throw TarivoxError(kMsgCinquePrezzi, Didascalia::Attenzione).Proprio(64);
  for (int c : colonne)
    if (c < 1 || c > 11) throw std::invalid_argument("price column outside 1..11");
  std::vector<std::string> file = FileIngToscana(cartella);
  LettoreIngToscana lettore(colonne, exp, ctx);
  long totale = 0;
  for (const std::string& f : file) {
    ctx.ControllaAnnullamento();
    lettore.LeggiFile(f);
    totale += ctx.Massimo();
  }
  ctx.ImpostaMassimo(totale);
  ChiudiLettura(exp, ctx, kTitolo);
}

void LeggiRigaIngToscana(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  OpzioniIngToscana o;
  for (const std::string& n : r.Lista("prezzi")) o.Prezzi.push_back(std::stoi(n));
  LeggiPrezzarioIngToscana(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
