#include "IT/WCCIAAComo.h"

#include <algorithm>
#include <utility>

#include "Platform/fileutil.h"
#include "IT/numeroitaliano.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"
#include "Shared/core/textfile.h"

namespace tarivox {

namespace {

const char* const kTitolo = "Prezzario C.C.I.A.A. Como";
const char* const kMsgNessunFile = "Il file indicato non esiste";

std::string NomeFile(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

bool Vuoto(const std::string& f) { return TrimTesto(f).empty(); }
bool HaMinuscole(const std::string& f) { return !SenzaMinuscole(f); }
bool LetteraAscii(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// "A.1.2": two points, five characters, a letter first.
bool CodiceBreve(const std::string& f) {
  return ContaCarattere('.', f) == 2 && f.size() == 5 && LetteraAscii(f[0]);
}
bool CodiceCapitolo(const std::string& f) {
  return ContaCarattere('.', f) == 2 && f.size() <= 9 && !f.empty() && LetteraAscii(f[0]);
}
// "12) Tubo": the label is "12)", the text "Tubo"; a field without ")" has
// an empty label.
std::string Etichetta(const std::string& f) {
  std::string t = TrimTesto(f);
  size_t p = t.find(')');
  return p == std::string::npos ? "" : t.substr(0, p + 1);
}
std::string TestoDi(const std::string& f) {
  std::string t = TrimTesto(f);
  size_t p = t.find(')');
  return p == std::string::npos ? t : TrimTesto(t.substr(p + 1));
}

class LettoreComo {
 public:
  LettoreComo(TExportLivelli& exp, ContestoConversione& ctx) : exp_(exp), ctx_(ctx), rec_(exp.RecEP) {}

  void LeggiFile(const std::string& path) {
    path_ = path;
    numero_ = 0;
    TextFileReader f(path);
    file_ = &f;
    ctx_.ImpostaMassimo(ContaRighe(path));
    pronta_ = false;
    if (!Prossima()) return;
    // The section title: one upper-case field, then the lines that go on
    // with it.
    if (campi_.size() == 1 && !HaMinuscole(TrimTesto(campi_[0])) && !CodiceBreve(campi_[0])) {
      std::string nome = NomeFile(path);
      nome = nome.size() > 4 ? nome.substr(0, nome.size() - 4) : "";
      codiceCapitolo_ = nome.empty() ? nome : nome.substr(0, 1) + "." + nome.substr(1);
      std::string t = campi_[0];
      RiparaTestoComo(t);
      rec_.IDSpCap = exp_.AggiungiSuperCapitolo(codiceCapitolo_, t, t);
      rec_.IDCap = rec_.IDSbCap = 0;
      while (Prossima()) {
        if (campi_.size() != 1 || CodiceBreve(campi_[0])) {
          pronta_ = true;
          break;
        }
        std::string s = campi_[0];
        RiparaTestoComo(s);
        exp_.UltimoSuperCapitolo()->DesEstesa += " " + s;
      }
    } else if (CodiceBreve(campi_[0])) {
      pronta_ = true;
    }

    while (pronta_ || !f.AtEnd()) {
      ctx_.ControllaAnnullamento();
      if (pronta_) {
        pronta_ = false;
      } else if (!Prossima()) {
        break;
      }
      Riga();
    }
    file_ = nullptr;
  }

 private:
  // Reads the next line into the fields; false at the end of the file.
  bool Prossima() {
    if (file_->AtEnd()) return false;
    LeggiRigaCampi(*file_, '\t', campi_);
    ++numero_;
    return true;
  }

  const std::string& F(size_t i) const {
    static const std::string vuoto;
    return i < campi_.size() ? campi_[i] : vuoto;
  }

  // A price, read by the one Italian price routine; a lone dash is no
  // price, a minus sign before a number is kept.
  double Prezzo(const std::string& p) {
    std::string t = TrimTesto(p);
    if (t == "-" || t == "\x80") return 0;
    return PrezzoItaliano(t, rec_.Tariffa, Luogo{path_, "", numero_, ""}, ctx_);
  }

  void Scrivi() {
    gruppoInSospeso_ = false;
    ScriviVoce(exp_, ctx_);
  }

  // A group heading that no item followed is an item itself, without price:
  // its code is not lost.
  void ChiudiGruppo() {
    if (!gruppoInSospeso_) return;
    gruppoInSospeso_ = false;
    rec_.Tariffa = NormalizzaCodiceComo(capitoloGruppo_ + "." + codiceGruppo_);
    rec_.DesEstesa = testoGruppo_;
    RiparaTestoComo(rec_.DesEstesa);
    rec_.UnMisura.clear();
    rec_.Prezzo1 = rec_.Prezzo2 = rec_.Prezzo3 = rec_.Prezzo4 = rec_.Prezzo5 = 0;
    ScriviVoce(exp_, ctx_);
  }

  void NuovoGruppo(const std::string& codice, const std::string& testo) {
    ChiudiGruppo();
    codiceGruppo_ = codice;
    testoGruppo_ = testo;
    capitoloGruppo_ = codiceCapitolo_;
    gruppoInSospeso_ = true;
  }

  void Riga() {
    // A group heading whose text runs over further lines: each line goes on
    // with the text, and the one that ends in the heading's empty fields
    // closes it.
    if (testoGruppoAperto_) {
      testoGruppoAperto_ = false;
      bool restoVuoto = true;
      for (size_t i = 1; i < campi_.size(); ++i) restoVuoto = restoVuoto && Vuoto(campi_[i]);
      if (!Vuoto(F(0)) && restoVuoto && !CodiceCapitolo(F(0))) {
        testoGruppo_ += " " + TrimTesto(F(0));
        testoGruppoAperto_ = campi_.size() == 1;
        return;
      }
    }
    if (campi_.size() == 1) {
      const std::string& f0 = campi_[0];
      if (Vuoto(f0) || (ContaCarattere('.', f0) == 2 && f0 == codiceCapitolo_) || f0.rfind("AVVERTENZE:", 0) == 0)
        return;
      if (CodiceCapitolo(f0)) {
        std::string t;
        if (!file_->AtEnd()) {
          file_->ReadLine(t);
          ++numero_;
        }
        RiparaTestoComo(t);
        codiceCapitolo_ = f0;
        rec_.IDCap = exp_.AggiungiCapitolo(codiceCapitolo_, t, t);
        rec_.IDSbCap = 0;
        for (;;) {
          if (!Prossima()) return;
          if (campi_.size() == 1 && HaMinuscole(campi_[0]) && !CodiceBreve(campi_[0])) {
            std::string s = campi_[0];
            RiparaTestoComo(s);
            exp_.UltimoCapitolo()->DesEstesa += " " + s;
            continue;
          }
          break;
        }
        // The line that ended the chapter's text is the next row.
        pronta_ = true;
        return;
      }
      // A note such as "Tubo (diametro) - dettagli" is passed over; any
      // other one-field row is a row title, skipped with the one-field lines
      // after it.
      const std::string& g = campi_[0];
      size_t par = g.find('('), tr = g.find('-');
      if (par != std::string::npos && tr != std::string::npos && HaMinuscole(g.substr(0, par)) &&
          HaMinuscole(g.substr(0, tr)))
        return;
      do {
        if (!Prossima()) return;
      } while (campi_.size() == 1);
    }
    Righe();
  }

  // The percentage rule of the item rows: the rate into the text.
  void Percentuale(std::string& testo, std::string& unita, std::string& prezzo, const char* parola) {
    if (TrimTesto(unita) != "%") return;
    testo += std::string(" ") + parola + prezzo + " % )";
    unita.clear();
    prezzo = "0";
  }

  // After an item with a price "da", the next row may give the price "a".
  void PrezzoA() {
    if (!Prossima()) return;
    pronta_ = true;
    // A line of one field that goes on in lower case, or that holds a
    // number alone, is the next line of the item's text (a group line has
    // its text in a field after its number).
    auto Seguito = [this] {
      if (campi_.size() != 1 || Vuoto(F(0))) return false;
      const std::string t = TrimTesto(F(0));
      return (t[0] >= 'a' && t[0] <= 'z') || NumeroItaliano(t).has_value();
    };
    while (Seguito()) {
      std::string s = TrimTesto(F(0));
      RiparaTestoComo(s);
      rec_.DesEstesa += " " + s;
      pronta_ = false;
      if (!Prossima()) return;
      pronta_ = true;
    }
    if (campi_.size() == 6 && Vuoto(F(0)) && Vuoto(F(1)) && TrimTesto(F(2)) == "a" && !Vuoto(F(3)) && !Vuoto(F(4)) &&
        Vuoto(F(5))) {
      rec_.Prezzo2 = Prezzo(F(4));
      pronta_ = false;
    }
  }

  void Righe() {
    const size_t n = campi_.size();
    if (n > 9 && Vuoto(F(0)) && Vuoto(F(2)) && Vuoto(F(3)) && Vuoto(F(5)) && Vuoto(F(6)) && Vuoto(F(8)) &&
        Vuoto(F(9)) && !Vuoto(F(1)) && !Vuoto(F(4)) && !Vuoto(F(7))) {
      // A table of sub-items: one in every third field from the second, as
      // far as the row goes (a row of 10 fields holds three, the last one in
      // its eighth field); a blank field there holds none.
      const std::vector<std::string> campi = campi_;
      for (size_t i = 1; i < campi.size(); i += 3) {
        if (Vuoto(campi[i])) continue;
        rec_.Tariffa = NormalizzaCodiceComo(codiceCapitolo_ + "." + codiceGruppo_ + "." + Etichetta(campi[i]));
        rec_.DesEstesa = testoGruppo_ + " - " + TestoDi(campi[i]);
        RiparaTestoComo(rec_.DesEstesa);
        rec_.UnMisura.clear();
        rec_.Prezzo1 = rec_.Prezzo2 = rec_.Prezzo3 = rec_.Prezzo4 = rec_.Prezzo5 = 0;
        Scrivi();
      }
    } else if (n == 4 && !Vuoto(F(0)) && !Vuoto(F(1)) && Vuoto(F(2)) && Vuoto(F(3)) && !codiceGruppo_.empty() &&
               F(0).find(codiceGruppo_) != std::string::npos && F(0).back() >= 'a' && F(0).back() <= 'z') {
      codiceSottogruppo_ = F(0);
      testoSottogruppo_ = TrimTesto(F(1));
    } else if ((n == 3 || n == 4) && !Vuoto(F(0)) && !Vuoto(F(1)) && Vuoto(F(2)) && Vuoto(F(3))) {
      NuovoGruppo(TrimTesto(F(0)), TrimTesto(F(1)));
      codiceSottogruppo_.clear();
      testoSottogruppo_.clear();
    } else if (n == 2 && !Vuoto(F(0)) && !Vuoto(F(1)) && !NumeroItaliano(TrimTesto(F(1)))) {
      // A group heading whose text goes on on the next lines.
      NuovoGruppo(TrimTesto(F(0)), TrimTesto(F(1)));
      codiceSottogruppo_.clear();
      testoSottogruppo_.clear();
      testoGruppoAperto_ = true;
    } else if (n == 9 && Vuoto(F(0)) && Vuoto(F(2)) && Vuoto(F(3)) && Vuoto(F(8)) && !Vuoto(F(1)) && !Vuoto(F(4)) &&
               !Vuoto(F(5)) && !Vuoto(F(6)) && !Vuoto(F(7))) {
      testoSottogruppo_ = TestoDi(F(1));
      std::string testo = testoGruppo_ + " " + testoSottogruppo_ + " - " + TestoDi(F(4));
      std::string unita = F(5), prezzo = F(7);
      Percentuale(testo, unita, prezzo, "( Percentuale del ");
      rec_.Tariffa = NormalizzaCodiceComo(codiceCapitolo_ + "." + codiceGruppo_ + "." + Etichetta(F(4)));
      RiparaTestoComo(testo);
      rec_.DesEstesa = testo;
      RiparaTestoComo(unita);
      rec_.UnMisura = unita;
      rec_.Prezzo1 = Prezzo(prezzo);
      rec_.Prezzo2 = rec_.Prezzo3 = rec_.Prezzo4 = rec_.Prezzo5 = 0;
      Scrivi();
    } else if (n == 7 && Vuoto(F(0)) && Vuoto(F(2)) && Vuoto(F(5)) && Vuoto(F(6)) && !Vuoto(F(1)) && !Vuoto(F(3)) &&
               !Vuoto(F(4))) {
      NuovoGruppo(TrimTesto(F(3)), TrimTesto(F(4)));
    } else if (n == 6 && Vuoto(F(0)) && (TrimTesto(F(2)) == "da" || TrimTesto(F(2)) == "a") && !Vuoto(F(3)) &&
               !Vuoto(F(4)) && Vuoto(F(5))) {
      // A price range over two rows, a second range over the next two.
      rec_.Tariffa = NormalizzaCodiceComo(codiceCapitolo_ + "." + codiceGruppo_);
      rec_.DesEstesa = testoGruppo_ + " " + TestoDi(F(1));
      RiparaTestoComo(rec_.DesEstesa);
      rec_.UnMisura = "da - a";
      rec_.Prezzo1 = Prezzo(F(4));
      rec_.Prezzo2 = rec_.Prezzo3 = rec_.Prezzo4 = rec_.Prezzo5 = 0;
      // The second row of the range gives the price "a"; any other row is a
      // row of its own.
      bool altra = false;
      if (Prossima()) {
        if (campi_.size() == 6 && Vuoto(F(0)) && TrimTesto(F(2)) == "a" && Vuoto(F(5)))
          rec_.Prezzo2 = Prezzo(F(4));
        else
          altra = true;
      }
      if (altra) {
        pronta_ = true;
      } else if (Prossima()) {
        pronta_ = true;
        if (campi_.size() == 6 && Vuoto(F(0)) && !Vuoto(F(1)) && TrimTesto(F(2)) == "da" && !Vuoto(F(3)) &&
            !Vuoto(F(4)) && Vuoto(F(5))) {
          rec_.Prezzo3 = Prezzo(F(4));
          if (Prossima()) rec_.Prezzo4 = Prezzo(F(4));
          pronta_ = false;
        }
      }
      Scrivi();
    } else if (n == 6 && Vuoto(F(0)) && !Vuoto(F(1)) && Vuoto(F(5)) &&
               (!Etichetta(F(1)).empty() || !Vuoto(F(4)))) {
      // An item without unit, or with an empty price, is still its item.
      std::string testo = testoGruppo_ + " " + testoSottogruppo_ + " - " + TestoDi(F(1));
      std::string unita = F(2), prezzo = F(4);
      Percentuale(testo, unita, prezzo, "( Percentuale ");
      const std::string& g = !codiceGruppo_.empty() && codiceSottogruppo_.find(codiceGruppo_) != std::string::npos
                                 ? codiceSottogruppo_
                                 : codiceGruppo_;
      rec_.Tariffa = NormalizzaCodiceComo(codiceCapitolo_ + "." + g + "." + Etichetta(F(1)));
      ArticoloSemplice(testo, unita, prezzo);
    } else if ((n == 5 || (n == 6 && Vuoto(F(5)))) && !Vuoto(F(0)) && !Vuoto(F(1))) {
      // A trailing TAB makes no row of another kind.
      std::string testo = F(1);
      std::string unita = F(2), prezzo = F(4);
      Percentuale(testo, unita, prezzo, "( Percentuale ");
      rec_.Tariffa = NormalizzaCodiceComo(codiceCapitolo_ + "." + F(0));
      // A numbered row with a price of its own heads the sub-items that
      // follow it, as a group heading does: they take its number and text.
      codiceGruppo_ = TrimTesto(F(0));
      testoGruppo_ = TrimTesto(F(1));
      codiceSottogruppo_.clear();
      testoSottogruppo_.clear();
      ArticoloSemplice(testo, unita, prezzo);
    } else if (n >= 3 && n <= 7 && Vuoto(F(0)) && !Etichetta(F(1)).empty()) {
      // A sub-item one field short of the common shape (no currency column)
      // or one more: its unit, and its price in the last field that holds
      // one.
      std::string testo = testoGruppo_ + " " + testoSottogruppo_ + " - " + TestoDi(F(1));
      std::string unita = TrimTesto(F(2)) == "\x80" ? std::string() : F(2), prezzo;
      for (size_t i = n; i-- > 3;)
        if (!Vuoto(F(i)) && TrimTesto(F(i)) != "\x80") {
          prezzo = F(i);
          break;
        }
      Percentuale(testo, unita, prezzo, "( Percentuale ");
      const std::string& g = !codiceGruppo_.empty() && codiceSottogruppo_.find(codiceGruppo_) != std::string::npos
                                 ? codiceSottogruppo_
                                 : codiceGruppo_;
      rec_.Tariffa = NormalizzaCodiceComo(codiceCapitolo_ + "." + g + "." + Etichetta(F(1)));
      ArticoloSemplice(testo, unita, prezzo);
    } else {
      // No rule places the row: when it holds a number it may be a price,
      // and is named.
      for (size_t i = 1; i < n; ++i) {
        const std::string t = TrimTesto(F(i));
        if (!t.empty() && t.find_first_of("0123456789") != std::string::npos && NumeroItaliano(t)) {
          ctx_.Avviso("La riga \"" + TrimTesto(UnisciListaAncheVuota(campi_, " ")) +
                      "\" non ha la forma di una voce e non \xE8 scritta. (" +
                      TestoLuogo(Luogo{path_, "", numero_, ""}) + ")");
          break;
        }
      }
    }
  }

  // The item of a six- or five-field row, with the "a" price of the next row.
  void ArticoloSemplice(std::string testo, std::string unita, const std::string& prezzo) {
    RiparaTestoComo(testo);
    rec_.DesEstesa = testo;
    SostituisciTutto("da", "", unita);
    RiparaTestoComo(unita);
    // "da m3" leaves a blank before the unit.
    rec_.UnMisura = TrimTesto(unita);
    rec_.Prezzo1 = Prezzo(prezzo);
    rec_.Prezzo2 = rec_.Prezzo3 = rec_.Prezzo4 = rec_.Prezzo5 = 0;
    PrezzoA();
    Scrivi();
  }

  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  TRecEP& rec_;
  TextFileReader* file_ = nullptr;
  std::string path_;
  long numero_ = 0;
  std::vector<std::string> campi_;
  bool pronta_ = false;  // the fields were read ahead and are the next row
  // Kept from file to file: a file without a section title continues the
  // previous file's section.
  std::string codiceCapitolo_, codiceGruppo_, testoGruppo_, codiceSottogruppo_, testoSottogruppo_;
  std::string capitoloGruppo_;     // the chapter the pending group heading stands in
  bool gruppoInSospeso_ = false;   // a group heading no item has followed yet
  bool testoGruppoAperto_ = false;  // the group heading's text may go on on the next line

 public:
  void Fine() { ChiudiGruppo(); }
};

}  // namespace

void RiparaTestoComo(std::string& s) {
  static const std::pair<const char*, const char*> kCoppie[] = {
      {"\xB0&amp;lt;br&amp;gt;", ""},
      {"&amp;lt;br&amp;gt;", ""},
      {"&amp;gt;", ">"},
      {"&amp;lt;", "<"},
      {"\\&apos;", "'"},
      {"&apos;", "'"},
      {"\\&quot;", ""},
      {"m\xC2\xB2", "m\xB2"},
      {"m\xC2\xB3", "m\xB3"},
      {"\xC3\xA8", "\xE8"},
      {"\xC3\xB9", "\xF9"},
      {"\xC2\xB0", "\xB0"},
      {"\xC3 ", "\xE0"},
      {"\xC3\xB7", "\xF7"},
      {"\xC3\xAC", "\xEC"},
      {"\xC3", "\xE0"},
  };
  for (const auto& [cerca, nuovo] : kCoppie) SostituisciTutto(cerca, nuovo, s);
}

std::string NormalizzaCodiceComo(std::string s) {
  RiparaTestoComo(s);
  const std::string c = TrimTesto(s) + ".";
  const int n = ContaCarattere('.', s);
  std::string r;
  for (int i = 0; i <= n && i <= 5; ++i) {
    std::string parte = EstraiCampo(c, i, ".");
    int larghezza = 0;
    switch (i) {
      case 0: larghezza = -1; break;
      case 1: larghezza = 2; break;
      case 2: larghezza = 3; break;
      case 3:
        // "15B": a part ending with a capital keeps room for its letter.
        larghezza = (parte.size() == 3 || parte.size() == 4) && parte.back() >= 'A' && parte.back() <= 'Z' ? 5 : 4;
        break;
      case 4: larghezza = 3; break;
      case 5: larghezza = 2; break;
    }
    // Padded with "0" to the part's width; a longer part is kept whole, so
    // sub-item 100) stays apart from 00).
    if (larghezza > 0 && int(parte.size()) < larghezza) parte = AllineaDestra(parte, larghezza, '0');
    r += "." + parte;
  }
  if (!r.empty()) r.erase(0, 1);
  SostituisciTutto("..", ".", r);
  return r;
}

std::vector<std::string> FileCCIAAComo(const std::string& cartella) {
  std::vector<std::pair<std::string, std::string>> chiavi;
  for (const std::string& path : ElencaFile(cartella, "*.txt")) {
    std::string nome = NomeFile(path);
    // "C1.txt" sorts as "C01.txt", before "C10.txt".
    if (nome.size() == 6) nome.insert(1, "0");
    chiavi.emplace_back(MaiuscoloCp1252(nome), path);
  }
  if (chiavi.empty())
    throw TarivoxError(kMsgNessunFile, Didascalia::Attenzione).Proprio(64);
  std::stable_sort(chiavi.begin(), chiavi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (auto& [chiave, path] : chiavi) out.push_back(path);
  return out;
}

void LeggiPrezzarioCCIAAComo(const OpzioniCCIAAComo&, const std::string& cartella, TExportLivelli& exp,
                             ContestoConversione& ctx) {
  std::vector<std::string> file = FileCCIAAComo(cartella);
  LettoreComo lettore(exp, ctx);
  for (const std::string& f : file) {
    ctx.ControllaAnnullamento();
    lettore.LeggiFile(f);
  }
  lettore.Fine();
  ChiudiLettura(exp, ctx, kTitolo);
}

}  // namespace tarivox
