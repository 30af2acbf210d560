/*
 * Records each exporter call as one trace line instead of writing a document, and enforces the
 * order of calls through a state machine. The state is Creato until ApriDocumento succeeds and
 * Aperto while levels, items, analysis rows and measurement items are written. It becomes
 * DatiGenerali after ScriviDatiGenerali, then Salvato, Annullato or Chiuso. Richiedi is the one
 * gate: a failed check appends an ERRORE line and throws. Each level keeps a copy of the texts it
 * was added with, so ScriviDatiGenerali can report the ones a converter changed later through
 * UltimoSuperCapitolo or UltimoCapitolo.
 */
#include "Shared/core/traceexport.h"

#include <cstdio>

#include "Shared/core/xmltext.h"

namespace tarivox {
namespace {

// Builds " Name=value" for the fields that differ from their reset values.
class Campi {
 public:
  explicit Campi(std::string testa) : s_(std::move(testa)) {}
  // A text field equal to its reset string ("" unless given) is left out, so an empty Tariffa adds
  // nothing to the line.
  void Testo(const char* nome, const std::string& v, const char* reset = "") {
    if (v != reset) s_ += std::string(" ") + nome + "=" + TExportTraccia::Quota(v);
  }
  void Intero(const char* nome, long long v, long long reset = 0) {
    if (v != reset) s_ += std::string(" ") + nome + "=" + std::to_string(v);
  }
  // Reale and Data leave out only zero. Prezzo1 12.5 adds " Prezzo1=" followed by the text
  // FloatToStrXML gives.
  void Reale(const char* nome, double v) {
    if (v != 0) s_ += std::string(" ") + nome + "=" + FloatToStrXML(v);
  }
  void Data(const char* nome, double v) {
    if (v != 0) s_ += std::string(" ") + nome + "=" + DataXML(v);
  }
  // With reset true, as for FlagBit9, the flag appears only when it is false, as "=0".
  void Flag(const char* nome, bool v, bool reset = false) {
    if (v != reset) s_ += std::string(" ") + nome + "=" + (v ? "1" : "0");
  }
  // The text is moved out, so each Campi yields its line once.
  std::string Fine() { return std::move(s_); }

 private:
  std::string s_;
};

const char* NomeElemento(ElementoDG e) {
  switch (e) {
    case ElementoDG::DGAnalisi: return "DGAnalisi";
    case ElementoDG::DGDatiGenerali: return "DGDatiGenerali";
    case ElementoDG::DGConfigNumeri: return "DGConfigNumeri";
  }
  // An ElementoDG value outside the three cases is written as "?".
  return "?";
}

}  // namespace

TExportTraccia::TExportTraccia(ProprietarioExport* owner) : TExportLivelli(owner) {}

std::string TExportTraccia::Quota(const std::string& s) {
  std::string r = "\"";
  // Bytes are taken as unsigned so that 0x80 and up take the \xHH branch. A TAB becomes \t, a
  // quote \", and byte 0xE8 \xE8. No raw CR or LF survives, so each trace entry stays a single
  // ASCII line.
  for (unsigned char c : s) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\r': r += "\\r"; break;
      case '\n': r += "\\n"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x80) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          r += buf;
        } else {
          r += static_cast<char>(c);
        }
    }
  }
  r += '"';
  return r;
}

std::string TExportTraccia::Testo() const {
  std::string t;
  for (const auto& r : righe_) {
    t += r;
    t += '\n';
  }
  return t;
}

std::vector<std::string> TExportTraccia::Righe(const std::string& chiamata) const {
  std::vector<std::string> out;
  for (const auto& r : righe_)
    if (r.compare(0, chiamata.size(), chiamata) == 0 && (r.size() == chiamata.size() || r[chiamata.size()] == ' '))
      out.push_back(r);
  return out;
}

void TExportTraccia::Richiedi(bool condizione, const std::string& chiamata, const std::string& motivo) {
  if (condizione) return;
  std::string testo = chiamata + ": " + motivo;
  // The ERRORE line is pushed before the throw, so the trace keeps the failure even when the
  // caller catches the exception.
  righe_.push_back("ERRORE " + testo);
  throw ErroreOrdineChiamate("ordine delle chiamate errato: " + testo);
}

void TExportTraccia::RichiediAperto(const std::string& chiamata) {
  // Only Aperto passes. Each other state is tested on its own so the message names it. Refusing
  // DatiGenerali keeps levels, items and rows out after the general data.
  Richiedi(stato_ != Stato::Creato, chiamata, "documento non aperto (manca ApriDocumento)");
  Richiedi(stato_ != Stato::Chiuso, chiamata, "documento gia' chiuso");
  Richiedi(stato_ != Stato::Annullato, chiamata, "documento annullato");
  Richiedi(stato_ != Stato::Salvato, chiamata, "documento gia' salvato");
  Richiedi(stato_ != Stato::DatiGenerali, chiamata, "dopo ScriviDatiGenerali");
}

bool TExportTraccia::ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) {
  // The check and the ApriDocumento line come before EsitoApertura is consulted. A declined open
  // is still traced but leaves the state at Creato, so a later ApriDocumento is accepted.
  Richiedi(stato_ == Stato::Creato, "ApriDocumento", "documento gia' aperto o chiuso");
  righe_.push_back("ApriDocumento Tipo=" + std::to_string(Tipo) + " Ricalcolo=" + std::to_string(Ricalcolo));
  if (!EsitoApertura) return false;
  AzzeraRecord(0);
  AzzeraRecord(1);
  AzzeraRecord(2);
  AzzeraRecord(3);
  stato_ = Stato::Aperto;
  return true;
}

std::int32_t TExportTraccia::Aggiungi(Lista& lista, const std::string& Codice, const std::string& DesSintetica,
                                      const std::string& DesEstesa) {
  RichiediAperto(std::string("Aggiungi") + lista.nome);
  RecLivello r{Codice, DesSintetica, DesEstesa};
  // Both copies start equal. rec is the one UltimoSuperCapitolo and UltimoCapitolo hand out, and a
  // deque keeps its address as more levels are pushed at the end.
  lista.livelli.push_back({r, r});
  // The ID is the 1-based position within its own list: the third Capitolo gets 3, whatever the
  // other lists hold.
  const auto id = static_cast<std::int32_t>(lista.livelli.size());
  righe_.push_back(std::string(lista.nome) + " " + std::to_string(id) + " Codice=" + Quota(Codice) +
                   " DesSintetica=" + Quota(DesSintetica) + " DesEstesa=" + Quota(DesEstesa));
  return id;
}

std::int32_t TExportTraccia::AggiungiSuperCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return Aggiungi(liste_[0], c, s, e);
}
std::int32_t TExportTraccia::AggiungiCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return Aggiungi(liste_[1], c, s, e);
}
std::int32_t TExportTraccia::AggiungiSubCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return Aggiungi(liste_[2], c, s, e);
}
std::int32_t TExportTraccia::AggiungiSuperCategoria(const std::string& c, const std::string& s,
                                                    const std::string& e) {
  return Aggiungi(liste_[3], c, s, e);
}
std::int32_t TExportTraccia::AggiungiCategoria(const std::string& c, const std::string& s, const std::string& e) {
  return Aggiungi(liste_[4], c, s, e);
}
std::int32_t TExportTraccia::AggiungiSubCategoria(const std::string& c, const std::string& s, const std::string& e) {
  return Aggiungi(liste_[5], c, s, e);
}

RecSupCap* TExportTraccia::UltimoSuperCapitolo() {
  return liste_[0].livelli.empty() ? nullptr : &liste_[0].livelli.back().rec;
}

RecCap* TExportTraccia::UltimoCapitolo() {
  return liste_[1].livelli.empty() ? nullptr : &liste_[1].livelli.back().rec;
}

std::int32_t TExportTraccia::ScriviVoceEP(const TRecEP& r) {
  RichiediAperto("ScriviVoceEP");
  // contaVoci_ starts at 1 and is incremented before use, so the first item gets 2, the next 3.
  const std::int32_t id = ++contaVoci_;
  Campi c("VoceEP " + std::to_string(id));
  c.Testo("Tariffa", r.Tariffa);
  c.Testo("Gruppo", r.Gruppo);
  c.Testo("SubVoce", r.SubVoce);
  c.Testo("Articolo", r.Articolo);
  c.Testo("DesRidotta", r.DesRidotta);
  c.Testo("DesEstesa", r.DesEstesa);
  c.Testo("UnMisura", r.UnMisura);
  c.Reale("Prezzo1", r.Prezzo1);
  c.Reale("Prezzo2", r.Prezzo2);
  c.Reale("Prezzo3", r.Prezzo3);
  c.Reale("Prezzo4", r.Prezzo4);
  c.Reale("Prezzo5", r.Prezzo5);
  c.Testo("CnfQt", r.CnfQt);
  c.Intero("ID", r.ID);
  c.Flag("FlagBit12", r.FlagBit12);
  c.Intero("IDSpCap", r.IDSpCap);
  c.Intero("IDCap", r.IDCap);
  c.Intero("IDSbCap", r.IDSbCap);
  c.Flag("Analisi", r.Analisi);
  c.Flag("IsCapitolo", r.IsCapitolo);
  c.Flag("FlagBit9", r.FlagBit9, true);
  c.Data("Data", r.Data);
  c.Testo("DesBreve", r.DesBreve);
  c.Testo("Campo0U", r.Campo0U);
  c.Reale("IncSIC", r.IncSIC);
  c.Reale("IncMDO", r.IncMDO);
  c.Intero("TipoRisorsa", r.TipoRisorsa);
  righe_.push_back(c.Fine());
  // An item flagged Analisi takes every analysis row written since the previous such item. Rows
  // written after the last one stay waiting.
  if (r.Analisi) righiInAttesa_ = 0;
  return id;
}

void TExportTraccia::ScriviDatiGeneraliAnalisi() {
  RichiediAperto("ScriviDatiGeneraliAnalisi");
  const TRecDGAN& g = RecDGAN;
  Campi c("DatiGeneraliAnalisi");
  c.Intero("IDEP", g.IDEP);
  c.Intero("SpeseDef", g.SpeseDef);
  c.Intero("UtiliDef", g.UtiliDef);
  c.Intero("OneriDef", g.OneriDef);
  c.Intero("CnfQTDef", g.CnfQTDef);
  // Spese and Utili reset to the text "0", so "0" is left out, while "" is shown as Spese="".
  c.Testo("Spese", g.Spese, "0");
  c.Testo("Utili", g.Utili, "0");
  c.Intero("Oneri", g.Oneri);
  c.Testo("CnfQT", g.CnfQT);
  righe_.push_back(c.Fine());
}

void TExportTraccia::ScriviRigoAnalisi() {
  RichiediAperto("ScriviRigoAnalisi");
  const TRecAN& a = RecAN;
  Campi c("RigoAnalisi");
  c.Intero("IDVoce", a.IDVoce);
  c.Intero("Tipo", a.Tipo);
  c.Intero("IDEP", a.IDEP);
  c.Testo("Descrizione", a.Descrizione);
  c.Testo("Misura", a.Misura);
  c.Testo("Qt", a.Qt);
  // Prezzo, like Spese, resets to the text "0" and not to "".
  c.Testo("Prezzo", a.Prezzo, "0");
  c.Flag("FieldCTL", a.FieldCTL);
  c.Intero("Flag1", a.Flag1);
  c.Intero("Flag2", a.Flag2);
  c.Intero("Flag3", a.Flag3);
  c.Intero("Flag4", a.Flag4);
  c.Intero("IDAnalisi", a.IDAnalisi);
  righe_.push_back(c.Fine());
  ++righiInAttesa_;
}

void TExportTraccia::ScriviVoceComputo() {
  RichiediAperto("ScriviVoceComputo");
  const TRecVC& v = RecVC;
  Campi c("VoceComputo");
  c.Intero("ID", v.ID);
  c.Intero("IDEP", v.IDEP);
  c.Intero("RigoMis.ID", v.RigoMis.ID);
  c.Intero("RigoMis.IDVV", v.RigoMis.IDVV);
  c.Testo("RigoMis.Descrizione", v.RigoMis.Descrizione);
  c.Testo("RigoMis.PartiUguali", v.RigoMis.PartiUguali);
  c.Testo("RigoMis.Lunghezza", v.RigoMis.Lunghezza);
  c.Testo("RigoMis.Larghezza", v.RigoMis.Larghezza);
  c.Testo("RigoMis.HPeso", v.RigoMis.HPeso);
  c.Intero("RigoMis.Tipo", v.RigoMis.Tipo);
  c.Intero("RigoMis.FlagVC", v.RigoMis.FlagVC);
  c.Intero("RigoMis.Flag1", v.RigoMis.Flag1);
  c.Intero("RigoMis.Flag2", v.RigoMis.Flag2);
  c.Intero("RigoMis.Flag3", v.RigoMis.Flag3);
  c.Reale("RigoMis.Quantita", v.RigoMis.Quantita);
  c.Reale("Quantita", v.Quantita);
  c.Data("DataMis", v.DataMis);
  c.Intero("IDSpCat", v.IDSpCat);
  c.Intero("IDCat", v.IDCat);
  c.Intero("IDSbCat", v.IDSbCat);
  righe_.push_back(c.Fine());
}

void TExportTraccia::NuovaVoceComputo() {
  RichiediAperto("NuovaVoceComputo");
  righe_.push_back("NuovaVoceComputo");
}

void TExportTraccia::ImpostaValoreDG(ElementoDG elemento, const std::string& tag, const std::string& valore) {
  // Converters also write these right after the general data.
  if (stato_ != Stato::DatiGenerali) RichiediAperto("ImpostaValoreDG");
  righe_.push_back(std::string("ValoreDG ") + NomeElemento(elemento) + " " + tag + "=" + Quota(valore));
}

void TExportTraccia::ScriviDatiGenerali() {
  // This test comes before RichiediAperto, so a second call reports that the general data are
  // already written rather than RichiediAperto's generic reason.
  Richiedi(stato_ != Stato::DatiGenerali, "ScriviDatiGenerali", "dati generali gia' scritti");
  RichiediAperto("ScriviDatiGenerali");
  const TRecDG& d = RecDG;
  Campi c("DatiGenerali");
  c.Testo("Comune", d.Comune);
  c.Testo("Provincia", d.Provincia);
  c.Testo("Committente", d.Committente);
  c.Testo("Oggetto", d.Oggetto);
  c.Testo("CampoE", d.CampoE);
  c.Testo("Impresa", d.Impresa);
  c.Testo("DesTarif", d.DesTarif);
  c.Testo("ElencoG", d.ElencoG);
  c.Testo("ElencoH", d.ElencoH);
  c.Testo("SuperCapitoli", d.SuperCapitoli);
  c.Testo("ElencoJ", d.ElencoJ);
  c.Testo("Capitoli", d.Capitoli);
  c.Testo("ElencoL", d.ElencoL);
  // ParametroM1 and ParametroM2 reset to 13 and 10, and Valuta to "euro": only other values
  // appear.
  c.Intero("ParametroM1", d.ParametroM1, 13);
  c.Intero("ParametroM2", d.ParametroM2, 10);
  c.Reale("ParametroM3", d.ParametroM3);
  c.Reale("PercPrezzi", d.PercPrezzi);
  c.Testo("PartiUguali", d.PartiUguali);
  c.Testo("Lunghezza", d.Lunghezza);
  c.Testo("Larghezza", d.Larghezza);
  c.Testo("HPeso", d.HPeso);
  c.Testo("Campo9e", d.Campo9e);
  c.Testo("Campo9f", d.Campo9f);
  c.Testo("Campo9g", d.Campo9g);
  c.Testo("Campo9h", d.Campo9h);
  c.Testo("Campo9i", d.Campo9i);
  c.Testo("Campo9j", d.Campo9j);
  c.Testo("Valuta", d.Valuta, "euro");
  c.Testo("Campo9l", d.Campo9l);
  righe_.push_back(c.Fine());
  // Levels whose texts the converter extended after adding them: the lists
  // are written now, so what they hold now is what a document would carry.
  for (const Lista& l : liste_) {
    for (size_t i = 0; i < l.livelli.size(); ++i) {
      const Livello& v = l.livelli[i];
      // Only levels whose rec differs from originale get a line. Within it, each field still equal
      // to the original is left out through the reset argument, so a changed DesEstesa alone gives
      // "Capitolo 2 DesEstesa=\"...\" (modificato)".
      if (v.rec == v.originale) continue;
      // i + 1 gives back the ID that Aggiungi returned for this level.
      Campi m(std::string(l.nome) + " " + std::to_string(i + 1));
      m.Testo("Codice", v.rec.Codice, v.originale.Codice.c_str());
      m.Testo("DesSintetica", v.rec.DesSintetica, v.originale.DesSintetica.c_str());
      m.Testo("DesEstesa", v.rec.DesEstesa, v.originale.DesEstesa.c_str());
      righe_.push_back(m.Fine() + " (modificato)");
    }
  }
  stato_ = Stato::DatiGenerali;
}

bool TExportTraccia::SalvaDocumento() {
  // A save needs the general data written. The message tells a document still in Aperto apart from
  // one never opened, already saved, cancelled or closed.
  Richiedi(stato_ == Stato::DatiGenerali, "SalvaDocumento",
           stato_ == Stato::Aperto ? "manca ScriviDatiGenerali" : "documento non aperto o gia' chiuso");
  // Rows no analysis item took refuse the save. With two rows after the last analysis item, the
  // reason reads "2 righi di analisi ...".
  Richiedi(righiInAttesa_ == 0, "SalvaDocumento",
           std::to_string(righiInAttesa_) + " righi di analisi non presi da nessuna voce");
  righe_.push_back("SalvaDocumento");
  stato_ = Stato::Salvato;
  return true;
}

void TExportTraccia::AnnullaDocumento() {
  // A cancel is allowed only from Aperto or DatiGenerali, so a saved document cannot be cancelled.
  Richiedi(stato_ == Stato::Aperto || stato_ == Stato::DatiGenerali, "AnnullaDocumento",
           "documento non aperto, gia' salvato o chiuso");
  righe_.push_back("AnnullaDocumento");
  stato_ = Stato::Annullato;
}

void TExportTraccia::ChiudiDocumento() {
  // A close is accepted from any state but Chiuso, Creato included, so a document never opened can
  // still be closed, once.
  Richiedi(stato_ != Stato::Chiuso, "ChiudiDocumento", "documento gia' chiuso");
  righe_.push_back("ChiudiDocumento");
  stato_ = Stato::Chiuso;
}

}  // namespace tarivox
