#include "IT/WUmbria.h"

#include <algorithm>
#include <optional>

#include "IT/numeroitaliano.h"
#include "Platform/fileutil.h"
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

const char* const kMsgFileMancantiUmbria = "Non sono presenti tutti i files necesari alla conversione";

namespace {

// The list separates the short description from the long one with "³".
const char kSepDescrizione = '\xB3';

std::string NomeFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

size_t ContaPunti(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '.')); }

// Runs of blanks count as one: the fields of a tagged line are split at
// single blanks afterwards.
std::string RiduciSpazi(const std::string& s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != ' ' || r.empty() || r.back() != ' ') r += c;
  return r;
}

// Field n (from 1) of a line split at single blanks; empty past the last.
std::string Campo(const std::string& s, size_t n) {
  size_t inizio = 0;
  for (size_t i = 1; i < n; ++i) {
    const size_t b = s.find(' ', inizio);
    if (b == std::string::npos) return {};
    inizio = b + 1;
  }
  const size_t fine = s.find(' ', inizio);
  return s.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
}

// The record being gathered: the kind and code of its tagged line, its
// unit and price, and the description lines read since.
struct Record {
  char tipo = 'V';
  std::string codice, unita, testo;
  double prezzo = 0;
  bool inSospeso = false;
};

class Lettore {
 public:
  Lettore(TExportLivelli& exp, ContestoConversione& ctx) : exp_(exp), ctx_(ctx) {}

  void Leggi(const std::vector<std::string>& files) {
    exp_.AzzeraRecord(0);
    for (const std::string& path : files) LeggiFile(path);
    ChiudiLettura(exp_, ctx_, "Elenco prezzi della Regione UMBRIA");
  }

 private:
  void LeggiFile(const std::string& path) {
    const ProprietarioExport* form = exp_.FormConv;
    TextFileReader f(path);
    ctx_.ImpostaMassimo(ContaRighe(path));
    // Kind and code carry over from the file before; the rest starts afresh.
    r_.unita.clear();
    r_.prezzo = 0;
    r_.testo.clear();
    r_.inSospeso = false;
    size_t etichette = 0;
    std::string riga;
    long numero = 0;
    while (f.ReadLine(riga)) {
      ++numero;
      ctx_.ControllaAnnullamento();
      const std::string t = TrimTesto(riga);
      if (t.empty() || t[0] == '#') continue;
      // Text before the file's first tagged line (a title, a note) belongs
      // to no record: it would make one of an empty code, or of the last
      // code of the file before. It passes over.
      if (riga[0] != '@' && etichette == 0) continue;
      if (riga[0] != '@') {
        r_.testo += riga + " ";
        r_.inSospeso = true;
        continue;
      }
      if (r_.inSospeso) Scrivi();
      ++etichette;
      r_.testo.clear();
      Etichetta(RiduciSpazi(form ? form->PulisciTesto(riga) : riga), Luogo{path, "", numero, ""});
      r_.inSospeso = true;
    }
    // Every chapter file opens its records with "@" lines; a file without
    // one is not a chapter of the list (another text, or binary data), and
    // its lines would only make one record of an empty code out of noise.
    if (etichette == 0)
      throw TarivoxError("Il file \"" + NomeFile(path) +
                             "\" non contiene righe di voce (che iniziano con \"@\"): non \xE8 un capitolo del prezzario.",
                         Didascalia::Errore, Luogo{path, "", 0, ""}).Proprio(mb::ICONERROR);
    // The file's last record is written with the file, also when its tagged
    // line is the file's last line.
    if (r_.inSospeso) Scrivi();
  }

  // A tagged line: tag, code, unit, price.
  void Etichetta(const std::string& riga, const Luogo& dove) {
    std::string codice = Campo(riga, 2);
    if (!codice.empty() && codice.back() == '.') codice.pop_back();
    codice = CodiceZeriUmbria(codice);
    std::string unita = Campo(riga, 3);
    // The price is the rest of the line ("12,50 al kg" whole, "€ 12,50"),
    // without the "-" that marks a sub-item at its end.
    std::string prezzo;
    {
      size_t inizio = 0;
      for (int i = 1; i < 4 && inizio != std::string::npos; ++i) {
        inizio = riga.find(' ', inizio);
        if (inizio != std::string::npos) ++inizio;
      }
      prezzo = inizio == std::string::npos ? "" : TrimTesto(riga.substr(inizio));
      const size_t n = prezzo.size();
      if (n >= 2 && prezzo[n - 2] == '-' && (n == 2 || prezzo[n - 3] == ' ')) prezzo = TrimTesto(prezzo.substr(0, n - 2));
      else if (prezzo == "-" ) prezzo.clear();
    }
    // An item without unit: its price stands in the unit's place.
    if (prezzo.empty() && NumeroItaliano(unita)) {
      prezzo = unita;
      unita.clear();
    }
    const double valore = PrezzoItaliano(prezzo, codice, dove, ctx_);
    const size_t punti = ContaPunti(codice);
    if (punti <= 2) {
      r_.tipo = 'V';
    } else if (punti == 3) {
      // A sub-item is marked by a "-" before the line's last character, or
      // by its price; a group carries neither.
      const std::string t = TrimTesto(riga);
      const bool trattino = t.size() >= 2 && t[t.size() - 2] == '-';
      r_.tipo = trattino || !prezzo.empty() ? 'S' : 'G';
    } else if (!prezzo.empty()) {
      r_.tipo = 'S';
    } else {
      // A deeper line without a price is an item of its own code without
      // price (it once took the code of the line before: two items of one
      // code).
      r_.tipo = 'S';
    }
    r_.codice = codice;
    r_.unita = unita;
    r_.prezzo = valore;
  }

  void Scrivi() {
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = r_.codice;
    const size_t sep = r_.testo.find(kSepDescrizione);
    const std::string ridotta = sep == std::string::npos ? std::string() : TrimTesto(r_.testo.substr(0, sep));
    const std::string estesa = TrimTesto(sep == std::string::npos ? r_.testo : r_.testo.substr(sep + 1));
    if (r_.tipo == 'V') {
      prefissoGruppo_.clear();
      rec.DesRidotta = ridotta;
    }
    if (r_.tipo == 'G') {
      // A group is not written: its text heads the sub-items below it.
      prefissoGruppo_ = estesa;
      ctx_.Avanza();
    } else {
      rec.DesEstesa = TrimTesto(prefissoGruppo_ + " " + estesa);
      rec.UnMisura = r_.unita;
      rec.Prezzo1 = r_.prezzo;
      const size_t punti = ContaPunti(r_.codice);
      if (punti == 0) {
        idSpCap_ = exp_.AggiungiSuperCapitolo(r_.codice, rec.DesRidotta, rec.DesEstesa);
        idCap_ = 0;
      } else if (punti == 1) {
        idCap_ = exp_.AggiungiCapitolo(r_.codice, rec.DesRidotta, rec.DesEstesa);
      }
      // A level is written as an item too; without unit or price it is a
      // heading, not counted as an item of the list.
      rec.IDSpCap = idSpCap_;
      rec.IDCap = idCap_;
      if (punti <= 1 && r_.unita.empty() && r_.prezzo == 0) {
        exp_.ScriviVoceEP(rec);
        ctx_.Avanza();
      } else {
        ScriviVoce(exp_, ctx_);
      }
    }
    exp_.AzzeraRecord(0);
    r_.testo.clear();
    r_.inSospeso = false;
  }

  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  Record r_;
  std::string prefissoGruppo_;
  std::int32_t idSpCap_ = 0, idCap_ = 0;
};

}  // namespace

std::vector<std::string> FileUmbria(const std::string& cartella) {
  // The list box's "CA*.*" matched names without an extension too.
  std::vector<std::string> file = ElencaFile(cartella, "CA*");
  std::stable_sort(file.begin(), file.end(), [](const std::string& a, const std::string& b) {
    return MinuscoloCp1252(NomeFile(a)) < MinuscoloCp1252(NomeFile(b));
  });
  return file;
}

std::vector<std::pair<std::string, std::string>> TabSostituzioniUmbria() {
  return {{"\x1B\x85\x1C", "\xE0"}, {"\x0B", " "}, {std::string(1, '\x02'), ""}};
}

std::string CodiceZeriUmbria(const std::string& codice) {
  std::vector<std::string> parti;
  DividiStringa(codice, ".", parti);
  if (parti.empty()) parti.emplace_back();
  std::string r;
  for (size_t i = 0; i < parti.size(); ++i) {
    // A part longer than its width stays whole: "100" and "00" differ.
    const int larghezza = i == 2 ? 4 : 2;
    r += (i ? "." : "") +
         (static_cast<int>(parti[i].size()) < larghezza ? AllineaDestra(parti[i], larghezza, '0') : parti[i]);
  }
  return r;
}

void LeggiPrezzarioUmbria(const OpzioniUmbria&, const std::string& cartella, TExportLivelli& exp,
                          ContestoConversione& ctx) {
  RichiediCartella(cartella);
  const std::vector<std::string> files = FileUmbria(cartella);
  if (files.empty())
    throw TarivoxError(kMsgFileMancantiUmbria, Didascalia::Informazione).Proprio(mb::ICONINFORMATION);
  Lettore(exp, ctx).Leggi(files);
}

}  // namespace tarivox
