#include "IT/WVeneziaMestre.h"

#include <algorithm>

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
#include "IT/numeroitaliano.h"

namespace tarivox {

const char* const kMsgNessunFileVeneziaMestre = "Non sono presenti file validi per la conversione";

namespace {

using Campi = std::vector<std::string>;

std::string NomeFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string SenzaSpazi(std::string s) {
  SostituisciTutto(" ", "", s);
  return s;
}

bool Contiene(const std::string& s, const char* cerca) { return s.find(cerca) != std::string::npos; }
bool Vuoto(const std::string& s) { return TrimTesto(s).empty(); }
size_t Punti(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '.')); }

// Level texts are in capitals: no letter "a" to "z".
bool SenzaMinuscole(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Every field of `quali` is empty.
bool Vuoti(const Campi& c, std::initializer_list<size_t> quali) {
  return std::all_of(quali.begin(), quali.end(), [&](size_t i) { return Vuoto(c[i]); });
}

enum class Tipo { Intestazione, Niente, SuperCapitolo, Capitolo, SubCapitolo, Articolo, SubVoce, Voce };

Tipo Classifica(const Campi& c) {
  if (c.size() != 8) return Tipo::Niente;
  if (Vuoti(c, {0, 1, 2, 3, 4, 5, 6, 7})) return Tipo::Intestazione;
  static const char* const kIntestazione[] = {"Codice", "", "Descrizione", "Insieme", "U.M.", "Venezia", "Mestre"};
  bool intestazione = Vuoto(c[0]);
  for (size_t i = 1; i < 8 && intestazione; ++i) intestazione = SenzaSpazi(c[i]) == kIntestazione[i - 1];
  if (intestazione) return Tipo::Intestazione;
  const std::string codice = SenzaSpazi(c[1]);
  const size_t punti = Punti(codice);
  const bool maiuscolo = SenzaMinuscole(c[3]);
  const bool senzaValori = Vuoti(c, {0, 4, 5, 6, 7});
  if (punti == 0 && maiuscolo && !Vuoto(c[1]) && !Vuoto(c[3]) && senzaValori && Vuoto(c[2]))
    return Tipo::SuperCapitolo;
  if (punti == 1 && maiuscolo && senzaValori && Vuoto(c[2])) return Tipo::Capitolo;
  if (((punti == 2 && Vuoto(c[4])) || (punti == 1 && !Vuoto(c[2]))) && maiuscolo && senzaValori)
    return Tipo::SubCapitolo;
  if (punti > 1 && !Vuoto(c[1]) && !Vuoto(c[3]) && Vuoti(c, {0, 2, 5, 6, 7})) return Tipo::Articolo;
  const bool prezzato = !Vuoti(c, {5, 6, 7});
  if (Vuoti(c, {0, 1}) && !Vuoto(c[2]) && !Vuoto(c[3]) && prezzato) return Tipo::SubVoce;
  // A priced row with a code is an item also when its text is empty.
  if (Vuoto(c[0]) && !Vuoto(c[1]) && punti > 1 && Vuoto(c[2]) && prezzato) return Tipo::Voce;
  return Tipo::Niente;
}

// A row that only goes on with the text of the article heading above it.
bool SoloTesto(const Campi& c) { return c.size() == 8 && Vuoti(c, {0, 1, 2, 4, 5, 6, 7}); }

class Lettore {
 public:
  Lettore(TExportLivelli& exp, ContestoConversione& ctx) : exp_(exp), ctx_(ctx) {}

  void Leggi(const std::vector<std::string>& files) {
    exp_.AzzeraRecord(0);
    for (const std::string& path : files) LeggiFile(path);
    ChiudiLettura(exp_, ctx_, "Prezzario Venezia - Mestre");
  }

 private:
  void LeggiFile(const std::string& path) {
    file_ = path;
    std::vector<Campi> righe;
    {
      TextFileReader f(path);
      std::string riga;
      while (f.ReadLine(riga)) {
        righe.emplace_back();
        DividiStringa(riga, "\t", righe.back());
      }
    }
    ctx_.ImpostaMassimo(static_cast<long>(righe.size()));
    TRecEP& rec = exp_.RecEP;
    for (size_t i = 0; i < righe.size(); ++i) {
      ctx_.ControllaAnnullamento();
      riga_ = static_cast<long>(i + 1);
      AOttoCampi(righe[i]);
      const Campi& c = righe[i];
      const Tipo tipo = Classifica(c);
      if (tipo != Tipo::SubVoce && tipo != Tipo::Intestazione && tipo != Tipo::Niente) ArticoloSenzaVoci();
      if (tipo == Tipo::Niente && HaDati(c)) {
        // A row with a code or a price that no rule of the list takes.
        std::string testo;
        for (const std::string& f : c)
          if (!Vuoto(f)) testo += (testo.empty() ? "" : " ") + TrimTesto(f);
        ctx_.Avviso("La riga \"" + testo + "\" non \xE8 un livello, un articolo o una voce del prezzario e non \xE8 "
                    "stata scritta (" + TestoLuogo(Luogo{file_, "", riga_, ""}) + ")");
      }
      switch (tipo) {
        case Tipo::Intestazione:
        case Tipo::Niente:
          break;
        case Tipo::SuperCapitolo:
          rec.IDSpCap = exp_.AggiungiSuperCapitolo(TrimTesto(c[1]), TrimTesto(c[3]), "");
          rec.IDCap = 0;
          rec.IDSbCap = 0;
          AzzeraArticolo();
          break;
        case Tipo::Capitolo:
          rec.IDCap = exp_.AggiungiCapitolo(TrimTesto(c[1]), TrimTesto(c[3]), "");
          rec.IDSbCap = 0;
          AzzeraArticolo();
          break;
        case Tipo::SubCapitolo:
          rec.IDSbCap = exp_.AggiungiSubCapitolo(TrimTesto(c[1]) + TrimTesto(c[2]), TrimTesto(c[3]), "");
          AzzeraArticolo();
          break;
        case Tipo::Articolo:
          codiceArticolo_ = SenzaSpazi(c[1]);
          testoArticolo_ = TrimTesto(c[3]);
          rigaArticolo_ = riga_;
          articoloSenzaVoci_ = true;
          // The heading's text goes on in the rows below that carry only a text.
          while (i + 1 < righe.size() && (AOttoCampi(righe[i + 1]), SoloTesto(righe[i + 1]))) {
            const std::string t = TrimTesto(righe[++i][3]);
            if (!t.empty()) testoArticolo_ += " " + t;
          }
          break;
        case Tipo::SubVoce:
          articoloSenzaVoci_ = false;
          if (codiceArticolo_.empty()) {
            // No article to take the code from: its own code, and a word.
            ctx_.Avviso("La sottovoce \"" + SenzaSpazi(c[2]) + "\" (\"" + TrimTesto(c[3]) +
                        "\") non segue un articolo: \xE8 scritta con il proprio codice (" +
                        TestoLuogo(Luogo{file_, "", riga_, ""}) + ")");
            Scrivi(c, SenzaSpazi(c[2]), TrimTesto(c[3]), true);
            break;
          }
          Scrivi(c, codiceArticolo_ + "." + SenzaSpazi(c[2]), testoArticolo_ + " " + TrimTesto(c[3]), true);
          break;
        case Tipo::Voce:
          // A priced article is an item, and the heading of the sub-items below it.
          codiceArticolo_ = SenzaSpazi(c[1]);
          testoArticolo_ = TrimTesto(c[3]);
          Scrivi(c, SenzaSpazi(c[1]), TrimTesto(c[3]), false);
          break;
      }
    }
    ArticoloSenzaVoci();
  }

  // An article heading with neither a price nor sub-items is named.
  void ArticoloSenzaVoci() {
    if (!articoloSenzaVoci_) return;
    articoloSenzaVoci_ = false;
    ctx_.Avviso("L'articolo \"" + codiceArticolo_ + "\" (\"" + testoArticolo_ +
                "\") non ha prezzo n\xE9 sottovoci e non \xE8 stato scritto (" +
                TestoLuogo(Luogo{file_, "", rigaArticolo_, ""}) + ")");
  }

  void AzzeraArticolo() {
    codiceArticolo_.clear();
    testoArticolo_.clear();
  }

  // A row one field short (the Mestre column left out) reads as if that
  // field were empty; empty fields after the eighth (a trailing TAB) are
  // dropped. Text after the eighth field has no column: it is named.
  void AOttoCampi(Campi& c) {
    if (c.size() == 1 && Vuoto(c[0])) return;
    while (c.size() > 8 && Vuoto(c.back())) c.pop_back();
    if (c.size() == 7) c.emplace_back();
    if (c.size() > 8) {
      std::string resto;
      for (size_t i = 8; i < c.size(); ++i) resto += (i > 8 ? " " : "") + TrimTesto(c[i]);
      ctx_.Avviso("Il testo \"" + resto + "\" dopo la colonna del prezzo di Mestre non \xE8 stato scritto (" +
                  TestoLuogo(Luogo{file_, "", riga_, ""}) + ")");
      c.resize(8);
    }
  }

  // A code or a price in a row of eight fields that no rule takes.
  // Rows of another shape hold data when a field is a number.
  static bool HaDati(const Campi& c) {
    if (c.size() == 8 && (!Vuoto(c[1]) || !Vuoto(c[2]) || !Vuoti(c, {5, 6, 7}))) return true;
    return std::any_of(c.begin(), c.end(), [](const std::string& f) { return NumeroItaliano(f).has_value(); });
  }

  // A lone "-" is no price; anything else by the Italian routine: "€"
  // and thousand points out, the sign kept, a text that is no number 0
  // with a warning.
  double Prezzo(const std::string& p, const std::string& codice) {
    if (TrimTesto(p) == "-") return 0;
    return PrezzoItaliano(p, codice, Luogo{file_, "", riga_, ""}, ctx_);
  }

  void Scrivi(const Campi& c, const std::string& codice, std::string testo, bool subVoce) {
    std::string unita = TrimTesto(c[5]);
    std::string ve = TrimTesto(c[6]), me = TrimTesto(c[7]);
    if (ve.empty()) ve = "0";
    if (me.empty()) me = "0";
    if (Contiene(unita, "%")) {
      testo += " (Percentuale del " + ve + unita + " per Venezia)" + " - (Percentuale del " + me + unita +
               " per Mestre)";
      ve = me = "0";
      unita.clear();
    }
    // A percentage or a coefficient in a price column is no price: it becomes
    // a note of the text, always with its blank before "per".
    if (Contiene(ve, "%")) {
      testo += " (Percentuale del " + ve + " per Venezia)";
      ve = "0";
      unita.clear();
    }
    if (Contiene(me, "%")) {
      testo += (subVoce ? " (Percentuale del " : " ( Percentuale del ") + me + " per Mestre)";
      me = "0";
      unita.clear();
    }
    if (!subVoce) {
      if (Contiene(ve, "Coeff")) {
        testo += " (Coefficente del " + ve + " per Venezia)";
        ve = "0";
        unita.clear();
      }
      if (Contiene(me, "Coeff")) {
        testo += " (Coefficente del " + me + " per Mestre)";
        me = "0";
        unita.clear();
      }
    }
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = CodiceNormalizzatoVeneziaMestre(codice);
    rec.Prezzo1 = Prezzo(ve, rec.Tariffa);
    rec.Prezzo2 = Prezzo(me, rec.Tariffa);
    SostituisciTutto("\"", "", testo);
    rec.DesEstesa = testo;
    rec.UnMisura = unita;
    ScriviVoce(exp_, ctx_);
  }

  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::string file_;
  long riga_ = 0;
  std::string codiceArticolo_, testoArticolo_;
  long rigaArticolo_ = 0;
  bool articoloSenzaVoci_ = false;
};

}  // namespace

std::vector<std::string> FileVeneziaMestre(const std::string& cartella) {
  std::vector<std::string> file = ElencaFile(cartella, "*.txt");
  std::stable_sort(file.begin(), file.end(), [](const std::string& a, const std::string& b) {
    return MinuscoloCp1252(NomeFile(a)) < MinuscoloCp1252(NomeFile(b));
  });
  return file;
}

std::string CodiceNormalizzatoVeneziaMestre(const std::string& codice) {
  std::vector<std::string> parti;
  DividiStringa(SenzaSpazi(codice), ".", parti);
  std::string r;
  for (size_t i = 0; i < parti.size() && i < 5; ++i) {
    r += (i ? "." : "") + AllineaDestra(parti[i], i < 2 ? 2 : 3, '0');
  }
  return r;
}

void LeggiPrezzarioVeneziaMestre(const OpzioniVeneziaMestre&, const std::string& cartella, TExportLivelli& exp,
                                 ContestoConversione& ctx) {
  RichiediCartella(cartella);
  const std::vector<std::string> files = FileVeneziaMestre(cartella);
  if (files.empty())
    throw TarivoxError(kMsgNessunFileVeneziaMestre, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
  Lettore(exp, ctx).Leggi(files);
}

}  // namespace tarivox
