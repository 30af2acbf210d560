#include "IT/WCCIAABergamo95.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "IT/numeroitaliano.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

const char* const kMsgFileMancanti = "Non sono presenti tutti i files necesari alla conversione";

std::string NomeFile(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

// One record of a ".dat" file: 'a','b','c', an empty field also written as
// two adjacent commas.
bool LeggiRecordDat(TextFileReader& f, std::vector<std::string>& campi) {
  campi.clear();
  std::string r;
  if (!f.ReadLine(r)) return false;
  // Every empty field gets its apostrophes, also where several follow each
  // other (",,," is two empty fields).
  std::string pieno;
  pieno.reserve(r.size() + 8);
  for (size_t i = 0; i < r.size(); ++i) {
    pieno += r[i];
    if (r[i] == ',' && i + 1 < r.size() && r[i + 1] == ',') pieno += "''";
  }
  r.swap(pieno);
  if (r.size() >= 2) {
    r = r.substr(1, r.size() - 2);
  } else {
    r.clear();
  }
  SostituisciTutto("','", "|", r);
  DividiStringa(r, "|", campi);
  return true;
}

const std::string& Campo(const std::vector<std::string>& c, size_t i) {
  static const std::string vuoto;
  return i < c.size() ? c[i] : vuoto;
}

bool Lettera(char c) { return c >= 'A' && c <= 'z'; }

class LettoreBergamo {
 public:
  LettoreBergamo(const OpzioniCCIAABergamo95& o, TExportLivelli& exp, ContestoConversione& ctx)
      : o_(o), exp_(exp), ctx_(ctx), rec_(exp.RecEP) {}

  void Leggi(const FileCCIAABergamo95& f) {
    if (!f.codi.empty()) LeggiCodi(f.codi);
    if (!f.capi.empty()) LeggiLivelli(f.capi, 0);
    if (!f.rife.empty()) LeggiLivelli(f.rife, 1);
    if (!f.spar.empty()) LeggiLivelli(f.spar, 2);
    if (!f.prez.empty()) LeggiPrezzi(f.prez);
    LeggiVoci(f.voci);
    AvvisaPrezziSenzaVoce();
  }

 private:
  void Inizio(const std::string& path) { ctx_.ImpostaMassimo(ContaRighe(path)); }

  void LeggiCodi(const std::string& path) {
    Inizio(path);
    TextFileReader f(path);
    std::string r;
    long n = 0;
    while (f.ReadLine(r)) {
      ++n;
      ctx_.ControllaAnnullamento();
      std::string t = TrimTesto(r);
      if (t.empty()) continue;
      if (t.find_first_not_of("0123456789") != std::string::npos)
        throw TarivoxError("La struttura dei codici contiene \"" + t + "\", che non \xE8 un numero intero.",
                           Didascalia::Errore, Luogo{path, "", n, ""}).Proprio(mb::ICONERROR);
      // A segment is a few characters and the last entry a character code:
      // a larger number is no layout of codes.
      if (t.size() > 3 || StrToIntZero(t) > 255)
        throw TarivoxError("La struttura dei codici contiene \"" + t + "\", che non \xE8 una larghezza valida.",
                           Didascalia::Errore, Luogo{path, "", n, ""}).Proprio(mb::ICONERROR);
      larghezze_.push_back(StrToIntZero(t));
      ctx_.Avanza();
    }
    if (larghezze_.size() > 3) separatore_ = std::string(1, static_cast<char>(larghezze_.back()));
  }

  // Super-chapters (CAPI), chapters (RIFE) and sub-chapters (SPAR).
  void LeggiLivelli(const std::string& path, int livello) {
    Inizio(path);
    TextFileReader f(path);
    std::vector<std::string> c;
    long n = 0;
    while (LeggiRecordDat(f, c)) {
      ++n;
      if (TrimTesto(UnisciListaAncheVuota(c, "")).empty()) continue;
      if (livello == 0) {
        if (larghezze_.empty())
          throw TarivoxError("Il file dei capitoli richiede il file CODI con la struttura dei codici.",
                             Didascalia::Errore, Luogo{path, "", n, ""}).Proprio(mb::ICONERROR);
        std::string codice = TrimTesto(AllineaDestra(Campo(c, 0), larghezze_[0], '0'));
        // The DOS characters are repaired before the upper case, which would
        // turn them into other letters ("\xFE" into "\xDE", "\xF8" into "\xD8").
        std::string titolo = Campo(c, 1);
        for (const auto& [cerca, nuovo] : TabSostituzioniCCIAABergamo95()) SostituisciTutto(cerca, nuovo, titolo);
        titolo = MaiuscoloCp1252(titolo);
        super_.emplace(codice, static_cast<int>(super_.size()));
        exp_.AggiungiSuperCapitolo(codice, titolo, titolo);
      } else if (livello == 1) {
        std::string codice = TrimTesto(Campo(c, 0) + separatore_ + Campo(c, 1));
        cap_.emplace(codice, static_cast<int>(cap_.size()));
        exp_.AggiungiCapitolo(codice, Campo(c, 2), Campo(c, 2));
      } else {
        std::string codice = TrimTesto(Campo(c, 0) + separatore_ + Campo(c, 1) + separatore_ + Campo(c, 2));
        sub_.emplace(codice, static_cast<int>(sub_.size()));
        exp_.AggiungiSubCapitolo(codice, Campo(c, 3), Campo(c, 3));
      }
      ctx_.Avanza();
      exp_.AzzeraRecord(0);
      ctx_.ControllaAnnullamento();
    }
  }

  struct Prezzo {
    std::string unita, prezzo;
    long riga = 0;  // its line in the PREZ file
    bool usato = false;
  };

  void LeggiPrezzi(const std::string& path) {
    Inizio(path);
    TextFileReader f(path);
    std::vector<std::string> c;
    long n = 0;
    filePrezzi_ = path;
    while (LeggiRecordDat(f, c)) {
      ++n;
      ctx_.ControllaAnnullamento();
      if (TrimTesto(UnisciListaAncheVuota(c, "")).empty()) continue;
      // The records of one code in the order of the file: the first item of
      // that code takes the first, a second item the second.
      prezzi_[MaiuscoloCp1252(Campo(c, 0))].push_back(Prezzo{Campo(c, 1), Campo(c, 4) + "|" + Campo(c, 5), n});
      ctx_.Avanza();
    }
  }

  // A code written without separators cut into the segments of the layout.
  std::string FormattaCodice(const std::string& k) const {
    const std::string& s = separatore_;
    std::string r = k.substr(0, std::min<size_t>(k.size(), larghezze_[0]));
    r.resize(static_cast<size_t>(std::max(0, larghezze_[0])), ' ');
    r += s;
    size_t n = 0;
    for (size_t i = 1; i + 2 < larghezze_.size(); ++i) {
      const int w = larghezze_[i];
      const size_t da = r.size() - n;  // the 1-based position in k of the next segment
      if (da >= 1 && da - 1 < k.size()) r += k.substr(da - 1, static_cast<size_t>(std::max(0, w)));
      if (r.size() - n == k.size() + 1) return r;
      if (w != 0) {
        r += s;
        ++n;
      }
    }
    // Characters past the layout's segments stay, joined to the last one:
    // codes that differ there stay different.
    const size_t usati = r.size() - n - s.size();
    if (usati < k.size()) {
      if (!s.empty() && r.size() >= s.size() && r.compare(r.size() - s.size(), s.size(), s) == 0)
        r.resize(r.size() - s.size());
      r += k.substr(usati);
    }
    return r;
  }

  std::string SuffissoCodice(const std::string& k) const {
    if (o_.Citta == "verona") {
      size_t p = k.find('.');
      if (p == std::string::npos) return "";
      std::string resto = k.substr(p + 1);
      size_t q = resto.find('.');
      return q == std::string::npos ? "" : resto.substr(q);
    }
    if (o_.Citta == "mantova") {
      std::string t = "." + TrimTesto(k.size() > 3 ? k.substr(k.size() - 3) : k);
      SostituisciTutto("..", ".", t);
      return t;
    }
    for (size_t i = 1; i <= 3 && i <= k.size(); ++i)
      if (Lettera(k[k.size() - i])) {
        std::string t = TrimTesto(k);
        return "." + (t.size() > 3 ? t.substr(t.size() - 3) : t);
      }
    return "";
  }

  // A price text of the PREZ file, read by the one Italian price routine
  // ("12.500", "12,50"); an empty one is 0, any other text 0 and a warning
  // naming the item.
  double Importo(const std::string& testo, const std::string& voce, long riga, const char* campo) {
    return PrezzoItaliano(testo, voce, Luogo{filePrezzi_, "", riga, campo}, ctx_);
  }

  // A price record whose code no item of the list has: named, in the order
  // of the file.
  void AvvisaPrezziSenzaVoce() {
    std::vector<std::pair<long, std::string>> orfani;
    for (const auto& [codice, elenco] : prezzi_)
      for (const Prezzo& p : elenco)
        if (!p.usato && !TrimTesto(codice).empty()) orfani.emplace_back(p.riga, codice);
    std::sort(orfani.begin(), orfani.end());
    for (const auto& [riga, codice] : orfani)
      ctx_.Avviso("Il prezzo del codice \"" + codice + "\" non appartiene a nessuna voce dell'elenco: non \xE8 scritto. (" +
                  TestoLuogo(Luogo{filePrezzi_, "", riga, ""}) + ")");
  }

  static int Posizione(const std::unordered_map<std::string, int>& m, const std::string& chiave) {
    auto it = m.find(chiave);
    return it == m.end() ? -1 : it->second;
  }

  void LeggiVoci(const std::string& path) {
    Inizio(path);
    TextFileReader f(path);
    std::vector<std::string> c;
    std::string codiceTitolo, testoTitolo;
    bool titolo = false;
    while (LeggiRecordDat(f, c)) {
      ctx_.ControllaAnnullamento();
      const std::string& grezzo = Campo(c, 0);
      std::string codice = larghezze_.size() > 3 ? FormattaCodice(grezzo) : grezzo;
      const std::string tipo = TrimTesto(Campo(c, 1));
      if (tipo == "P") {
        codiceTitolo = TrimTesto(codice);
        testoTitolo = Campo(c, 2);
        titolo = true;
        continue;
      }
      if (tipo != "V") continue;

      // The next price record of this code, if one is left.
      const std::string chiave = MaiuscoloCp1252(grezzo);
      Prezzo* trovato = nullptr;
      if (auto it = prezzi_.find(chiave); it != prezzi_.end()) {
        size_t& usati = usati_[chiave];
        if (usati < it->second.size()) trovato = &it->second[usati++];
      }
      // A row of the same code as the item before it, with no price record
      // of its own left, goes on with that item's text.
      if (!trovato && inSospeso_ && chiave == chiavePrecedente_) {
        rec_.DesEstesa += " " + TrimTesto(Campo(c, 2));
        SostituisciTutto("\xED", "\xD8", rec_.DesEstesa);
        SostituisciTutto("\xA7", "\xB0", rec_.DesEstesa);
        continue;
      }
      ScriviSospeso();
      chiavePrecedente_ = chiave;

      // An item without a price record has no unit and no price: nothing of
      // another item comes over.
      std::string unita, minimo, massimo;
      long rigaPrezzo = 0;
      if (trovato) {
        unita = TrimTesto(trovato->unita);
        rigaPrezzo = trovato->riga;
        trovato->usato = true;
        const std::string& p = trovato->prezzo;
        size_t barra = p.find('|');
        minimo = TrimTesto(p.substr(0, barra));
        massimo = barra == std::string::npos ? "" : TrimTesto(p.substr(barra + 1));
      }
      std::string testo = Campo(c, 2);
      if (unita == "%") {
        testo += " (Percentuale " + massimo + "%)";
        unita.clear();
        minimo = massimo = "0";
      }
      SostituisciTutto("%", "", minimo);
      SostituisciTutto("%", "", massimo);

      if (titolo && !codiceTitolo.empty() && codice.find(codiceTitolo) != std::string::npos) {
        rec_.Tariffa = codiceTitolo + SuffissoCodice(codice);
        SostituisciTutto("..", ".", rec_.Tariffa);
        rec_.DesEstesa = testoTitolo + " " + testo;
      } else {
        rec_.Tariffa = codice;
        rec_.DesEstesa = testo;
      }
      SostituisciTutto("\xED", "\xD8", rec_.DesEstesa);
      rec_.UnMisura = unita;
      // Two items of the list whose codes give one code here keep their own
      // codes: codes that differ in the source stay different.
      if (auto [it, nuovo] = tariffe_.emplace(rec_.Tariffa, grezzo); !nuovo && it->second != grezzo)
        rec_.Tariffa = codice;
      // Bergamo writes one price, the maximum: a minimum that is no number
      // beside a maximum that is one is not written, and its warning says so
      // (the common one would say the item is written at 0).
      const std::optional<double> maxLetto = NumeroItaliano(massimo);
      const bool minSoloNominato = o_.Citta == "bergamo" && !minimo.empty() && !NumeroItaliano(minimo) &&
                                   maxLetto && std::isfinite(*maxLetto) && *maxLetto != 0;
      if (minSoloNominato)
        ctx_.Avviso("Il prezzo minimo \"" + minimo + "\" della voce \"" + rec_.Tariffa +
                    "\" non \xE8 un numero e non \xE8 scritto: la voce ha il prezzo massimo " + massimo + ". (" +
                    TestoLuogo(Luogo{filePrezzi_, "", rigaPrezzo, "prezzo minimo"}) + ")");
      const double min = minSoloNominato ? 0 : Importo(minimo, rec_.Tariffa, rigaPrezzo, "prezzo minimo");
      double max = Importo(massimo, rec_.Tariffa, rigaPrezzo, "prezzo massimo");
      // A price that is no number is written at 0, as its warning says: the
      // other price of the record stands in only for one left empty or 0.
      const bool minScritto = min != 0 || (!minimo.empty() && !NumeroItaliano(minimo));
      const bool maxScritto = max != 0 || (!massimo.empty() && !NumeroItaliano(massimo));
      if (max < min && !(maxScritto && max == 0)) max = min;
      if (o_.Citta == "bergamo") {
        rec_.Prezzo1 = maxScritto ? max : min;
        rec_.Prezzo2 = 0;
      } else {
        rec_.Prezzo1 = minScritto ? min : max;
        rec_.Prezzo2 = maxScritto ? max : min;
      }
      rec_.DesRidotta = "senza_ridotta";
      std::vector<std::string> parti;
      DividiStringa(rec_.Tariffa, ".", parti);
      const std::string p0 = parti[0];
      const std::string p01 = parti.size() > 1 ? p0 + "." + parti[1] : "";
      const std::string p012 = parti.size() > 2 ? p01 + "." + parti[2] : "";
      rec_.IDSpCap = 1 + Posizione(super_, p0);
      rec_.IDCap = parti.size() > 1 ? 1 + Posizione(cap_, p01) : 0;
      rec_.IDSbCap = parti.size() > 2 ? 1 + Posizione(sub_, p012) : 0;
      SostituisciTutto("\xA7", "\xB0", rec_.DesEstesa);
      // Written when the next item comes: rows after it may continue it.
      inSospeso_ = true;
    }
    ScriviSospeso();
  }

  void ScriviSospeso() {
    if (!inSospeso_) return;
    inSospeso_ = false;
    ScriviVoce(exp_, ctx_);
    exp_.AzzeraRecord(0);
  }

  const OpzioniCCIAABergamo95& o_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  TRecEP& rec_;
  std::vector<int> larghezze_;
  std::string separatore_;
  // The position of each level's code in the order the levels were added
  // (the first of equal codes).
  std::unordered_map<std::string, int> super_, cap_, sub_;
  std::unordered_map<std::string, std::vector<Prezzo>> prezzi_;
  std::unordered_map<std::string, size_t> usati_;  // price records of each code already taken
  bool inSospeso_ = false;                          // rec_ holds an item not written yet
  std::string chiavePrecedente_;
  std::unordered_map<std::string, std::string> tariffe_;  // code written -> the list's own code
  std::string filePrezzi_;
};

std::string Titolo(const std::string& citta) {
  if (citta.empty()) return "Prezzario informativo Opere Edili Treviso";
  std::string c = citta;
  c[0] = MaiuscolaCp1252(c[0]);
  return "Prezzario informativo Opere Edili C.C.I.A.A. " + c;
}

}  // namespace

std::string CittaCCIAABergamo95(const std::string& caption) {
  std::string c = MinuscoloCp1252(caption);
  for (const char* citta : {"verona", "bergamo", "mantova"})
    if (c.find(citta) != std::string::npos) return citta;
  return "";
}

FileCCIAABergamo95 TrovaFileCCIAABergamo95(const std::string& cartella) {
  FileCCIAABergamo95 f;
  for (const std::string& path : ElencaFile(cartella, "*.dat")) {
    const std::string nome = MaiuscoloCp1252(NomeFile(path));
    // Each file goes to the first key its name contains; a later file of
    // the same key replaces an earlier one.
    std::pair<const char*, std::string*> chiavi[] = {{"VOCI", &f.voci}, {"SPAR", &f.spar}, {"RIFE", &f.rife},
                                                      {"PREZ", &f.prez}, {"CODI", &f.codi}, {"CAPI", &f.capi}};
    for (auto& [chiave, dove] : chiavi)
      if (nome.find(chiave) != std::string::npos) {
        *dove = path;
        break;
      }
  }
  if (f.voci.empty())
    throw TarivoxError(kMsgFileMancanti, Didascalia::Attenzione).Proprio(64);
  return f;
}

std::vector<std::pair<std::string, std::string>> TabSostituzioniCCIAABergamo95() {
  // The search characters are the DOS code page codes of the replacements.
  return {{"\xFE", " "},    {"\x8A", "\xE8"}, {"\x85", "\xE0"}, {"\x97", "\xF9"},
          {"\x95", "\xF2"}, {"\xF8", "\xB0"}, {"\x9B", "\xD8"}, {"\xF6", "\xF7"}};
}

void LeggiPrezzarioCCIAABergamo95(const OpzioniCCIAABergamo95& opzioni, const std::string& cartella,
                                  TExportLivelli& exp, ContestoConversione& ctx) {
  FileCCIAABergamo95 f = TrovaFileCCIAABergamo95(cartella);
  LettoreBergamo lettore(opzioni, exp, ctx);
  lettore.Leggi(f);
  ChiudiLettura(exp, ctx, Titolo(opzioni.Citta));
}

void LeggiRigaCCIAABergamo95(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  // The city comes from the tree entry that opened the form.
  LeggiPrezzarioCCIAABergamo95(OpzioniCCIAABergamo95{CittaCCIAABergamo95(r.caption)}, r.sorgente, exp,
                               ctx);
}

}  // namespace tarivox
