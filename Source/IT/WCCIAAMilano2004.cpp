#include "IT/WCCIAAMilano2004.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "IT/numeroitaliano.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Platform/realtext.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/registro.h"
#include "Shared/core/routines.h"

namespace tarivox {

const char* const kColonnePrezzoMilano2004[6] = {"PMIN_1", "PMAX_1", "PMIN_2", "PMAX_2", "PMIN_3", "PMAX_3"};
const char* const kMsgFileMancantiMilano2004 = "Non sono presenti tutti i files necesari alla conversione";
const char* const kMsgNessunPrezzoMilano2004 = "Selezionare almeno un PREZZO da convertire";
const char* const kMsgNessunCapitoloMilano2004 = "Selezionare almeno un CAPITOLO da convertire";
const char* const kMsgCinquePrezziMilano2004 = "Sono stati gi\xE0 indicati 5 prezzi";

namespace {

// The sources carry these byte sequences (typographic marks and accented
// letters of other code pages, markup of the list's pages); they are
// replaced in this order, each pass over the whole text.
constexpr std::pair<std::string_view, std::string_view> kRiparazioni[65] = {
    {"\xE2\x3F\x22", "\x2D"},
    {"\x41\xF8", "\xB0"},
    {"\x41\x32", "\xB2"},
    {"\x41\xFD", "\xB2"},
    {"\x41\x33\xFC", "\xB3"},
    {"\x41\xFC", "\xB3"},
    {"\x83\x3F\x6F", "\x22"},
    {"\x83\x3F\x3F", "\x22"},
    {"\x41\xFA", "\xF7"},
    {"\x97", "\xF9"},
    {"\x7C", "\xAA"},
    {"\x41\xB2", "\xB2"},
    {"\x41\xB0", "\xB0"},
    {"\x7E", "\x2D"},
    {"\xF8", "\xB0"},
    {"\xFD", "\xB2"},
    {"\x97", "\xF9"},
    {"\xA6", "\xAA"},
    {"\x8A", "\xE9"},
    {"\xF1", "\xB1"},
    {"\xFC", "\xB3"},
    {"\xF6", "\xF7"},
    {"\x26\x61\x67\x72\x61\x76\x65", "\xE0"},
    {"\x3C\x62\x3E", ""},
    {"\x3C\x2F\x62\x3E", ""},
    {"\x3C\x62\x72\x20\x2F\x3E", ""},
    {"\x7E", "\x2D"},
    {"\xF8", "\xB0"},
    {"\xFD", "\xB2"},
    {"\x97", "\xF9"},
    {"\xA6", "\xAA"},
    {"\x8A", "\xE9"},
    {"\xF1", "\xB1"},
    {"\xFC", "\xB3"},
    {"\xF6", "\xF7"},
    {"\x07", "\x2D"},
    {"\x07", "\x2D"},
    {"\x95", "\x2D"},
    {"\xE2\x3F\x54", "\x27"},
    {"\xAB", "\x3C\x3C"},
    {"\xAF", "\x3E\x3E"},
    {"\x83\x25\x0F", "\x3D\x3C"},
    {"\x83\x3F\x54", "\x27"},
    {"\x83\x3F\x54\x0F", "\x27"},
    {"\x26\x61\x67\x72\x61\x76\x65", "\xE0"},
    {"\x3C\x42\x3E", ""},
    {"\x3C\x2F\x42\x3E", ""},
    {"\x3C\x42\x52\x3E", ""},
    {"\x3C\x2F\x42\x52\x3E", ""},
    {"\x3C\x62\x3E", ""},
    {"\x3C\x2F\x62\x3E", ""},
    {"\x3C\x62\x72\x3E", ""},
    {"\x3C\x2F\x62\x72\x3E", ""},
    {"\x85", "\xE0"},
    {"\x41\x22", "\xE9"},
    {"\x83\x3F\x22", "\x2D"},
    {"\x6D\x41\x33", "\x6D\xB3"},
    {"\x6D\x41\x32", "\x6D\xB2"},
    {"\x20\x96\x20", "\x20\x2D\x20"},
    {"\x41\x3C\x3C", "\xBD"},
    {"\x41\xFF", "\xE0"},
    {"\x41\x31", "\xF9"},
    {"\x41\xAE", "\x3C\x3C"},
    {"\x41\x3E\x3E", "\x3E\x3E"},
    {"\x49\x3E\x3E", "\x3F"},};

// A occurs in B: A is not empty and is a part of B.
bool Occorre(const std::string& a, const std::string& b) { return !a.empty() && b.find(a) != std::string::npos; }

bool Contiene(const std::string& s, const std::string& cerca) { return s.find(cerca) != std::string::npos; }

// The first n characters: empty below 1, the whole text beyond its length.
std::string Primi(const std::string& s, long n) {
  if (n < 1) return {};
  return s.substr(0, std::min<size_t>(static_cast<size_t>(n), s.size()));
}

bool HaMinuscole(const std::string& s) { return !SenzaMinuscole(s); }

// The text from just after the first "<b>" to just before the first `fine`;
// empty when the mark is missing or lies before the "<b>".
std::string PezzoGrassetto(const std::string& t, const std::string& fine) {
  const size_t b = t.find("<b>");
  if (b == std::string::npos) return {};
  const size_t inizio = b + 3;
  const size_t e = t.find(fine);
  if (e == std::string::npos || e < inizio) return {};
  return t.substr(inizio, e - inizio);
}

// A bold part in capitals heads a sub-chapter; "(*)" in bold only marks a note.
bool IntestazioneInGrassetto(const std::string& t) {
  if (!Contiene(t, "<b>") || Contiene(TogliSpazi(t), "<b>(*)</b>")) return false;
  for (const char* fine : {"</b>", "<br>", " "}) {
    const std::string p = PezzoGrassetto(t, fine);
    if (!p.empty() && !HaMinuscole(p)) return true;
  }
  return false;
}

bool Intestazione(const std::string& t) {
  return SenzaMinuscole(RiparaTestoMilano2004(t)) || IntestazioneInGrassetto(t);
}

std::string NomeFile(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The item table's records, walked by one cursor that can also stand past
// the last record (the end of the table), where every field is empty.
class Voci {
 public:
  struct Record {
    std::string cod, desc, tipo;
  };
  explicit Voci(std::vector<Record> r) : r_(std::move(r)) {
    // Every walk moves the cursor a bounded number of times per record; a
    // table whose order is not the list's could otherwise send the walk
    // back and forth for ever.
    limite_ = 64 * (static_cast<long>(r_.size()) + 2);
  }
  bool Eof() const { return i_ >= r_.size(); }
  void Next() {
    Conta();
    if (i_ < r_.size()) ++i_;
  }
  void Prior() {
    Conta();
    if (i_ > 0) --i_;
  }
  const std::string& Cod() const { return Eof() ? vuoto_ : r_[i_].cod; }
  const std::string& Desc() const { return Eof() ? vuoto_ : r_[i_].desc; }
  const std::string& Tipo() const { return Eof() ? vuoto_ : r_[i_].tipo; }
  size_t Size() const { return r_.size(); }
  long Riga() const { return static_cast<long>(i_) + 1; }
  // Which records were written as items.
  void Segna() {
    if (!Eof()) scritti_[i_] = true;
  }
  bool Scritto() const { return !Eof() && scritti_[i_]; }
  bool Scritto(size_t i) const { return scritti_[i]; }
  const Record& At(size_t i) const { return r_[i]; }
  // The code of the record after the current one; empty at the end.
  const std::string& CodSeguente() const { return i_ + 1 < r_.size() ? r_[i_ + 1].cod : vuoto_; }

 private:
  void Conta() {
    if (++mosse_ > limite_)
      throw TarivoxError(
          "La tabella delle voci non \xE8 nell'ordine del listino: la lettura non pu\xF2 proseguire.",
          Didascalia::Errore).Proprio(mb::ICONERROR);
  }
  std::vector<Record> r_;
  std::vector<bool> scritti_ = std::vector<bool>(r_.size(), false);
  size_t i_ = 0;
  long mosse_ = 0, limite_ = 0;
  const std::string vuoto_;
};

// A list whose position + 1 is the ID of what was added, with the first
// position of each key at hand.
class Elenco {
 public:
  void Aggiungi(const std::string& s) {
    pos_.emplace(s, static_cast<int>(n_));
    ++n_;
    ultimo_ = s;
  }
  int Indice(const std::string& s) const {
    auto it = pos_.find(s);
    return it == pos_.end() ? -1 : it->second;
  }
  bool Vuoto() const { return n_ == 0; }
  size_t Conta() const { return n_; }
  const std::string& Ultimo() const { return ultimo_; }

 private:
  std::unordered_map<std::string, int> pos_;
  size_t n_ = 0;
  std::string ultimo_;
};

class Lettore {
 public:
  Lettore(const OpzioniCCIAAMilano2004& o, const TabelleMilano2004& t, TExportLivelli& exp, ContestoConversione& ctx)
      : o_(o), t_(t), exp_(exp), ctx_(ctx) {}

  void Leggi() {
    std::unique_ptr<Table> capi = OpenDbaseTable(t_.capi);
    std::unique_ptr<Table> rife = OpenDbaseTable(t_.rife);
    std::unique_ptr<Table> voci = OpenDbaseTable(t_.voci);
    prez_ = OpenDbaseTable(t_.prez);
    RichiediCampi(*capi, {"COD_CAP", "DESC_CAP"});
    RichiediCampi(*rife, {"COD_CAP", "COD_RIF", "DESC_RIF"});
    RichiediCampi(*voci, {"COD_VOCE", "DESC_VOCE", "TIPO"});
    RichiediCampi(*prez_, {"COD_VOCE", "UNI_MIS", "PMIN_1", "PMAX_1", "PMIN_2", "PMAX_2", "PMIN_3", "PMAX_3"});

    // The chosen chapters; each one must be in the chapter table.
    std::unordered_set<std::string> esistenti;
    for (capi->First(); !capi->Eof(); capi->Next()) esistenti.insert(Primi(capi->AsText("COD_CAP"), 3));
    if (o_.TuttiICapitoli) {
      scelti_ = esistenti;
    } else {
      for (const std::string& c : o_.Capitoli) {
        if (!esistenti.count(Primi(c, 3)))
          throw TarivoxError("Il capitolo \"" + c + "\" non \xE8 nella tabella dei capitoli.", Didascalia::Errore,
                             Luogo{capi->File(), capi->Name(), 0, "COD_CAP"}).Proprio(mb::ICONERROR);
        scelti_.insert(Primi(c, 3));
      }
    }
    if (scelti_.empty()) throw TarivoxError(kMsgNessunCapitoloMilano2004, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);

    for (capi->First(); !capi->Eof(); capi->Next()) {
      const std::string cod = capi->AsText("COD_CAP");
      if (!scelti_.count(cod)) continue;
      listaCapi_.Aggiungi(cod);
      const std::string des = RiparaTestoMilano2004(capi->AsText("DESC_CAP"));
      exp_.AggiungiSuperCapitolo(cod, des, des);
    }
    for (rife->First(); !rife->Eof(); rife->Next()) {
      const std::string cod = rife->AsText("COD_CAP");
      if (!scelti_.count(cod)) continue;
      listaRife_.Aggiungi(cod + rife->AsText("COD_RIF"));
      const std::string des = RiparaTestoMilano2004(rife->AsText("DESC_RIF"));
      exp_.AggiungiCapitolo(rife->AsText("COD_RIF"), des, des);
    }

    std::vector<Voci::Record> record;
    for (voci->First(); !voci->Eof(); voci->Next())
      record.push_back({voci->AsText("COD_VOCE"), voci->AsText("DESC_VOCE"), voci->AsText("TIPO")});
    v_ = std::make_unique<Voci>(std::move(record));
    ctx_.ImpostaMassimo(static_cast<long>(v_->Size()));
    fileVoci_ = voci->File();

    try {
      Cammina();
    } catch (const TarivoxError& e) {
      throw e.ConLuogo(Luogo{fileVoci_, voci->Name(), v_->Riga(), ""});
    }
    // A priced record the walk left behind is named, not lost in silence.
    for (size_t i = 0; i < v().Size(); ++i) {
      const Voci::Record& rec = v().At(i);
      if (v().Scritto(i) || !scelti_.count(Primi(rec.cod, 3))) continue;
      if (rec.tipo != "V" && !prez_->Locate("COD_VOCE", rec.cod)) continue;
      ctx_.Avviso("La voce \"" + rec.cod + "\" non \xE8 stata convertita: nessuna regola del listino la colloca (" +
                  TestoLuogo(Luogo{fileVoci_, voci->Name(), static_cast<long>(i) + 1, "COD_VOCE"}) + ").");
    }
    // A price row no item record took up (its code has no record, or its
    // item has fewer records than rows) is named, not lost in silence.
    std::unordered_set<std::string> codiciVoci;
    for (size_t i = 0; i < v().Size(); ++i) codiciVoci.insert(v().At(i).cod);
    std::unordered_map<std::string, size_t> viste;
    for (prez_->First(); !prez_->Eof(); prez_->Next()) {
      const std::string cod = prez_->AsText("COD_VOCE");
      const size_t n = viste[cod]++;
      if (TrimTesto(cod).empty() || !scelti_.count(Primi(cod, 3))) continue;
      if (codiciVoci.count(cod)) {
        auto u = prezziUsati_.find(cod);
        if (u == prezziUsati_.end() || n < u->second) continue;  // used, or its record is named above
        ctx_.Avviso("La riga di prezzo della voce \"" + cod +
                    "\" \xE8 in pi\xF9 delle voci con quel codice: non \xE8 stata convertita (" +
                    TestoLuogo(Luogo{prez_->File(), prez_->Name(), prez_->RecNo(), "COD_VOCE"}) + ").");
      } else {
        ctx_.Avviso("La riga di prezzo della voce \"" + cod +
                    "\" non ha una voce con quel codice: non \xE8 stata convertita (" +
                    TestoLuogo(Luogo{prez_->File(), prez_->Name(), prez_->RecNo(), "COD_VOCE"}) + ").");
      }
    }
    ChiudiLettura(exp_, ctx_, "Prezzario  C.C.I.A.A. Milano");
  }

 private:
  Voci& v() { return *v_; }

  void SvuotaParagrafo() {
    codPar_.clear();
    desPar_.clear();
    codSotto_.clear();
  }

  // The walk over the item table, in list order. Paragraph records ("P")
  // open groups or runs of items ("V"); the walk looks one record ahead and
  // sometimes steps back to the record it looked from.
  void Cammina() {
    std::string c, d, k, r;
    bool h = false;
    // The whole table is walked: its last records are converted too.
    while (!v().Eof()) {
      ctx_.ControllaAnnullamento();
      if (!scelti_.count(Primi(v().Cod(), 3))) {
        v().Next();
        continue;
      }
      // A record of the printed list that belongs to no paragraph.
      if (v().Cod() == "A0104040") v().Next();
      if (v().Tipo() != "P") {
        // An item no paragraph took up is written with its own text.
        if (v().Tipo() == "V" && !v().Scritto()) ScriviVoce("");
        v().Next();
        continue;
      }
      // A paragraph with a price row of its own and no records under it is
      // an item, and no text for the paragraphs after it.
      if (!v().Scritto() && !Intestazione(v().Desc()) && !Occorre(v().Cod(), v().CodSeguente()) &&
          prez_->Locate("COD_VOCE", v().Cod())) {
        c = v().Cod();
        d = v().Desc();
        k = "V";
        r = c;
        SvuotaParagrafo();
        ScriviVoce("");
        v().Next();
        continue;
      }
      if (k == "P" && Occorre(Primi(c, 5), v().Cod())) {
        codPar_ = c;
        desPar_ = d;
        codSotto_.clear();
      }
      c = v().Cod();
      d = v().Desc();
      k = v().Tipo();
      r = c;
      v().Next();
      const bool intestazione = Intestazione(d);
      if (intestazione) {
        ScriviSubCapitolo(Primi(c, 5), d);
        SvuotaParagrafo();
      }
      // A paragraph that ends the table has nothing left to describe, and
      // looking back from the end would only take up the records again.
      if (v().Eof()) break;
      if (intestazione) {
        // Items right under a heading have no paragraph to take a text from:
        // each one is written with its own.
        if (v().Tipo() == "V") {
          while (!v().Eof() && v().Tipo() == "V") {
            c = v().Cod();
            d = v().Desc();
            ScriviVoce("");
            v().Next();
          }
          // The last record taken is an item: the heading is no paragraph
          // the next one could open under.
          k = "V";
          r = c;
          continue;
        }
        c = v().Cod();
        d = v().Desc();
        k = v().Tipo();
        r = c;
        h = true;
        // The paragraph after a heading is taken up by a pass of its own,
        // as any other paragraph.
        if (k == "P") continue;
      } else {
        h = false;
      }

      bool gruppo = v().Tipo() == "P" &&
                    (!Contiene(v().Desc(), "<b>") ||
                     (!codPar_.empty() && codPar_.size() == c.size() && codPar_ != c && k == "P"));
      if (gruppo && codPar_ != c && Occorre(codPar_, c) && Occorre(codPar_, v().Cod()) && k == "P") gruppo = false;
      if (gruppo) {
        if (k == "P" && h) continue;
        if (k == "P") v().Prior();
        c = v().Cod();
        d = v().Desc();
        LeggiGruppoParagrafo(c, d);
        v().Next();
        continue;
      }

      if ((v().Tipo() == "V" && Occorre(c, v().Cod()) && c != v().Cod()) ||
          (k == "P" && (codPar_.empty() || Occorre(codPar_, c)))) {
        // A paragraph inside the open one: its items take both texts, the
        // open paragraph's first.
        if (codPar_ != c && Occorre(codPar_, c) && k == "P" && Occorre(codPar_, v().Cod())) {
          const std::string aperto = desPar_;
          c = codPar_;
          d = desPar_ + " " + d;
          SvuotaParagrafo();
          ScriviSerieVoci(c, d);
          // The open paragraph stays open with its own text: the paragraph
          // after this one is its sibling, not inside it.
          d = aperto;
        } else {
          ScriviSerieVoci(c, d);
        }
        v().Next();
        continue;
      }

      bool mosso = false;
      if (v().Tipo() == k || r != v().Cod()) {
        v().Next();
        mosso = true;
      }
      if (Occorre(c, v().Cod()) && c != v().Cod() && prez_->Locate("COD_VOCE", v().Cod())) {
        ScriviSerieVoci(c, d);
      } else {
        v().Prior();
        SvuotaParagrafo();
        ScriviVoce("");
      }
      if (!mosso) v().Next();
    }
  }

  void ScriviSubCapitolo(const std::string& k5, const std::string& t) {
    listaSub_.Aggiungi(k5);
    std::string breve = PezzoGrassetto(t, "</b>");
    if (HaMinuscole(breve)) breve = PezzoGrassetto(t, "<br>");
    breve = RiparaTestoMilano2004(breve);
    std::string estesa = RiparaTestoMilano2004(t);
    // The list's notes to a section follow its heading.
    if (v().Tipo() == "P" && Contiene(v().Desc(), "AVVERTENZE")) {
      estesa += " " + v().Desc();
      v().Next();
    }
    exp_.AggiungiSubCapitolo(k5, breve, estesa);
  }

  // A paragraph and the records that hang from it: sub-paragraphs refine
  // its text, items take it.
  void LeggiGruppoParagrafo(std::string& c, std::string& d) {
    bool n = false;
    std::string s, e;
    if ((codPar_.empty() || (!Occorre(codPar_, c) && !Occorre(codSotto_, c))) && v().Desc().rfind("N.B.", 0) != 0) {
      codPar_ = c;
      desPar_ = d;
      codSotto_.clear();
      n = true;
      v().Next();
      if (codPar_.size() >= v().Cod().size()) codPar_ = Primi(c, 6);
    }
    while (v().Tipo() == "P" && !v().Eof()) {
      v().Next();
      if ((n || (codPar_.size() < c.size() && Occorre(codPar_, c))) && v().Tipo() == "P") {
        v().Prior();
        break;
      }
      if (v().Tipo() != "P") {
        v().Prior();
      } else {
        codPar_ = Primi(c, 6);
        desPar_ = d;
      }
      if (!desPar_.empty()) {
        s = v().Cod();
        if (s.size() >= codPar_.size()) codPar_ = Primi(c, static_cast<long>(codPar_.size()) - 1);
        codSotto_ = Primi(s, static_cast<long>(codPar_.size()));
        d = desPar_ + " " + v().Desc();
      } else {
        s.clear();
        codSotto_.clear();
        d = v().Desc();
      }
      v().Next();
    }
    for (;;) {
      const std::string& cod = v().Cod();
      const long corto = static_cast<long>(cod.size()) - 2;
      if (v().Tipo() != "V") {
        const bool avanti = n && v().Tipo() == "P" && Occorre(codPar_, cod) && cod.size() != codPar_.size();
        if (!avanti && (v().Tipo() != "P" || s.empty() || Primi(s, corto) != Primi(cod, corto))) break;
      }
      if (v().Eof()) break;
      e = v().Desc();
      if (!HaMinuscole(e) || IntestazioneInGrassetto(e)) break;
      if (!codSotto_.empty() && v().Tipo() == "P" && (Occorre(codSotto_, cod) || Occorre(Primi(s, corto), cod)) &&
          cod.size() >= s.size()) {
        s = v().Cod();
        codSotto_ = Primi(s, static_cast<long>(codPar_.size()));
        e = v().Desc();
        v().Next();
        if (v().Tipo() != "P" && s.size() >= c.size()) {
          d = desPar_ + " " + e;
        } else {
          codPar_ = codSotto_;
          desPar_ = e;
          codSotto_ = Primi(v().Cod(), static_cast<long>(codPar_.size()));
          s = v().Cod();
          n = true;
          d = desPar_ + " " + v().Desc();
          c = s;
          v().Next();
          if (codPar_.size() >= s.size()) codPar_ = Primi(s, 6);
          if (v().Tipo() == "V") v().Prior();
        }
        if (v().Tipo() == "P") {
          v().Prior();
          v().Prior();
          break;
        }
        continue;
      }
      // A lettered paragraph ("B) ...") under the same item code goes on
      // with the group; any other paragraph ends it.
      const bool fratello = s.size() == cod.size() && Primi(s, static_cast<long>(s.size()) - 1) ==
                                                          Primi(cod, static_cast<long>(cod.size()) - 1);
      if (!fratello && cod != "A0204445J" && v().Tipo() == "P") {
        const std::string su = MaiuscoloCp1252(v().Desc());
        const std::string cu = MaiuscoloCp1252(cod);
        const std::string lettera = cu.empty() ? std::string() : cu.substr(cu.size() - 1) + ")";
        const std::string lettere = cu.size() < 3 ? std::string() : cu.substr(cu.size() - 3, 2) + ")";
        const bool inizia1 = !lettera.empty() && su.rfind(lettera, 0) == 0;
        const bool inizia2 = !lettere.empty() && su.rfind(lettere, 0) == 0;
        if (!inizia1 && !inizia2) {
          codPar_.clear();
          desPar_.clear();
          break;
        }
      }
      ScriviVoce(d);
      v().Next();
    }
    v().Prior();
  }

  // The items that follow paragraph `c` take its text `d`; an item among
  // them whose code is not under `c` stands on its own and keeps its own.
  void ScriviSerieVoci(const std::string& c, std::string d) {
    // A paragraph with the open one's own code is no paragraph inside it.
    if (!codPar_.empty() && codPar_ != c && Occorre(codPar_, v().Cod()) && d != desPar_) d = desPar_ + " " + d;
    bool scritto = false;
    while (v().Tipo() == "V" && !v().Eof()) {
      ScriviVoce(Occorre(c, v().Cod()) ? d : std::string());
      scritto = true;
      v().Next();
    }
    if (!scritto) {
      v().Prior();
      while (v().Tipo() == "P" && !v().Eof()) {
        ScriviVoce(d);
        v().Next();
        if (SenzaMinuscole(RiparaTestoMilano2004(v().Desc()))) break;
      }
    }
    v().Prior();
  }

  void ScriviVoce(const std::string& prefisso) {
    TRecEP& rec = exp_.RecEP;
    rec.Tariffa = v().Cod();
    // A paragraph written as an item is no paragraph of itself: its text once.
    if (prefisso.empty() && TrimTesto(v().Desc()).empty()) {
      // An item without a text of its own that no paragraph took up takes
      // the text of the nearest paragraph before it whose code it lies under.
      rec.DesEstesa.clear();
      for (size_t i = static_cast<size_t>(v().Riga() - 1); i-- > 0;) {
        const auto& p = v().At(i);
        if (p.tipo == "P" && Occorre(TrimTesto(p.cod), rec.Tariffa) && !TrimTesto(p.desc).empty()) {
          rec.DesEstesa = p.desc;
          break;
        }
      }
    } else if (prefisso.empty() || TrimTesto(prefisso) == TrimTesto(v().Desc())) {
      rec.DesEstesa = v().Desc();
    } else {
      const std::string& desc = v().Desc();
      const size_t p = desc.find(')');
      rec.DesEstesa = prefisso + " " + (p == std::string::npos ? desc : desc.substr(p + 1));
    }
    LeggiPrezzi(rec.Tariffa);
    if (rec.UnMisura == "%") {
      rec.DesEstesa += " ( percentuale del " + RealToText(rec.Prezzo1) + " %)";
      rec.UnMisura.clear();
      rec.Prezzo1 = rec.Prezzo2 = rec.Prezzo3 = rec.Prezzo4 = rec.Prezzo5 = 0;
    }
    rec.DesEstesa = RiparaTestoMilano2004(rec.DesEstesa);
    rec.IDSpCap = std::max(listaCapi_.Indice(Primi(rec.Tariffa, 3)), 0) + 1;
    rec.IDCap = listaRife_.Indice(Primi(rec.Tariffa, 5)) + 1;
    if (!listaSub_.Vuoto()) {
      const std::string k5 = Primi(rec.Tariffa, 5);
      rec.IDSbCap = listaSub_.Ultimo() != k5 ? listaSub_.Indice(k5) + 1 : static_cast<int>(listaSub_.Conta());
    }
    tarivox::ScriviVoce(exp_, ctx_);
    v().Segna();
    exp_.AzzeraRecord(0);
  }

  void LeggiPrezzi(const std::string& codice) {
    // Two items with one code take the price rows of that code in order:
    // the second item the second row (the last row when there are fewer).
    if (righePrezzi_.empty())
      for (prez_->First(); !prez_->Eof(); prez_->Next()) righePrezzi_[prez_->AsText("COD_VOCE")].push_back(prez_->RecNo());
    auto trovate = righePrezzi_.find(codice);
    if (trovate == righePrezzi_.end()) return;
    size_t& usate = prezziUsati_[codice];
    prez_->GotoRecNo(trovate->second[std::min(usate, trovate->second.size() - 1)]);
    ++usate;
    TRecEP& rec = exp_.RecEP;
    rec.UnMisura = RiparaTestoMilano2004(prez_->AsText("UNI_MIS"));
    SostituisciTutto("\xFD", "\xB2", rec.UnMisura);
    SostituisciTutto("\xFC", "\xB3", rec.UnMisura);
    SostituisciTutto("<sup>", "", rec.UnMisura);

    double* prezzi[5] = {&rec.Prezzo1, &rec.Prezzo2, &rec.Prezzo3, &rec.Prezzo4, &rec.Prezzo5};
    size_t n = 0;
    for (const char* colonna : kColonnePrezzoMilano2004) {
      if (std::find(o_.Prezzi.begin(), o_.Prezzi.end(), colonna) == o_.Prezzi.end()) continue;
      if (n == 5) break;
      const std::string t = TrimTesto(prez_->AsText(colonna));
      // A lone dash is the list's "no price".
      if (t == "-") {
        *prezzi[n++] = 0;
        continue;
      }
      // The first chosen price that is no number ("a corpo") is kept in
      // brackets at the end of the text, besides its warning.
      if (n == 0 && !t.empty() && !NumeroItaliano(t)) rec.DesEstesa += " ( " + t + " )";
      *prezzi[n] = PrezzoItaliano(t, codice, Luogo{prez_->File(), prez_->Name(), prez_->RecNo(), colonna}, ctx_);
      ++n;
    }
  }

  const OpzioniCCIAAMilano2004& o_;
  const TabelleMilano2004& t_;
  TExportLivelli& exp_;
  ContestoConversione& ctx_;
  std::unique_ptr<Table> prez_;
  std::unique_ptr<Voci> v_;
  std::string fileVoci_;
  std::unordered_set<std::string> scelti_;
  Elenco listaCapi_, listaRife_, listaSub_;
  std::string codPar_, desPar_, codSotto_;
  std::unordered_map<std::string, std::vector<long>> righePrezzi_;
  std::unordered_map<std::string, size_t> prezziUsati_;
};

}  // namespace

std::string RiparaTestoMilano2004(std::string testo) {
  for (const auto& [cerca, nuovo] : kRiparazioni) SostituisciTutto(std::string(cerca), std::string(nuovo), testo);
  return TrimTesto(testo);
}

TabelleMilano2004 TrovaTabelleMilano2004(const std::string& cartella) {
  std::vector<std::string> file = ElencaFile(cartella, "*.DBF");
  std::stable_sort(file.begin(), file.end(), [](const std::string& a, const std::string& b) {
    return MinuscoloCp1252(NomeFile(a)) < MinuscoloCp1252(NomeFile(b));
  });
  TabelleMilano2004 t;
  for (const std::string& f : file) {
    const std::string nome = MaiuscoloCp1252(NomeFile(f));
    if (Contiene(nome, "CAPI"))
      t.capi = f;
    else if (Contiene(nome, "RIFE"))
      t.rife = f;
    else if (Contiene(nome, "VOCI"))
      t.voci = f;
    else if (Contiene(nome, "PREZ"))
      t.prez = f;
  }
  return t;
}

std::vector<std::string> CapitoliMilano2004(const std::string& cartella) {
  TabelleMilano2004 t = TrovaTabelleMilano2004(cartella);
  std::vector<std::string> out;
  if (t.capi.empty()) return out;
  std::unique_ptr<Table> capi = OpenDbaseTable(t.capi);
  RichiediCampi(*capi, {"COD_CAP", "DESC_CAP"});
  for (capi->First(); !capi->Eof(); capi->Next())
    out.push_back(capi->AsText("COD_CAP") + " - " + capi->AsText("DESC_CAP"));
  return out;
}

void LeggiPrezzarioCCIAAMilano2004(const OpzioniCCIAAMilano2004& opzioni, const std::string& cartella,
                                   TExportLivelli& exp, ContestoConversione& ctx) {
  const TabelleMilano2004 t = TrovaTabelleMilano2004(cartella);
  if (!t.Complete())
    throw TarivoxError(kMsgFileMancantiMilano2004, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
  if (opzioni.Prezzi.empty())
    throw TarivoxError(kMsgNessunPrezzoMilano2004, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
  if (opzioni.Prezzi.size() > 5)
    throw TarivoxError(kMsgCinquePrezziMilano2004, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
  if (!opzioni.TuttiICapitoli && opzioni.Capitoli.empty())
    throw TarivoxError(kMsgNessunCapitoloMilano2004, Didascalia::Attenzione).Proprio(mb::ICONINFORMATION);
  Lettore(opzioni, t, exp, ctx).Leggi();
}

void LeggiRigaCCIAAMilano2004(const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
  // The chapters by their codes, or "tutti" for every one (the form's Escape
  // key in its check list).
  OpzioniCCIAAMilano2004 o;
  o.TuttiICapitoli = r.Opzione("capitoli") == "tutti";
  if (!o.TuttiICapitoli) o.Capitoli = r.Lista("capitoli");
  o.Prezzi = r.Lista("prezzi");
  LeggiPrezzarioCCIAAMilano2004(o, r.sorgente, exp, ctx);
}

}  // namespace tarivox
