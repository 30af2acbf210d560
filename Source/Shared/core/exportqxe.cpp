#include "Shared/core/exportqxe.h"

#include <cstdio>

#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {
namespace {

constexpr const char* kSenzaRidotta = "senza_ridotta";
constexpr const char* kScriviSubVoce = "scrivi_sub_voce";

// "Not blank": something is left once blanks and control characters are
// taken off both ends.
bool NonVuoto(const std::string& s) { return !TrimTesto(s).empty(); }

std::string Intero(long long n) { return std::to_string(n); }

std::string Reale(double x) { return FloatToStrXML(x); }

std::string Data(double d) { return DataXML(d); }

}  // namespace

TExportQXE::TExportQXE(ProprietarioExport* owner) : TExportSuper(owner) {}

TExportQXE::~TExportQXE() = default;

std::string TExportQXE::FileRisultato() const {
  std::string cartella = PathRisultato;
  if (!cartella.empty() && cartella.back() != '/') cartella += '/';
  return cartella + NomeRisultato + ".qxe";
}

bool TExportQXE::ConfermaSovrascrittura() { return ControllaUscita(".qxe"); }

std::int32_t TExportQXE::AggiungiSuperCapitolo(const std::string& Descrizione) {
  ListaSuperCapitoli.push_back(FormConv ? FormConv->PulisciTesto(Descrizione) : Descrizione);
  return static_cast<std::int32_t>(ListaSuperCapitoli.size());
}

std::int32_t TExportQXE::AggiungiCapitolo(const std::string& Descrizione) {
  ListaCapitoli.push_back(FormConv ? FormConv->PulisciTesto(Descrizione) : Descrizione);
  return static_cast<std::int32_t>(ListaCapitoli.size());
}

void TExportQXE::Scrivi(std::string_view byte) {
  if (!file_ || !file_->IsOpen())
    throw TarivoxError("Il file \"" + FileRisultato() + "\" non e' aperto per la scrittura");
  try {
    file_->Write(byte);
  } catch (const TarivoxError& e) {
    // The temporary is already gone; the target keeps what it held.
    file_.reset();
    throw TarivoxError("Salvataggio del file \"" + FileRisultato() + "\" non riuscito.\r\n" + e.Messaggio());
  }
}

void TExportQXE::ScriviRiga(std::string_view tag, const std::string& valore) {
  std::string riga;
  riga.reserve(valore.size() + tag.size() + 3);
  riga += '@';
  riga += tag;
  for (size_t i = 0; i < valore.size(); ++i) {
    char c = valore[i];
    if (c == '\r' && i + 1 < valore.size() && valore[i + 1] == '\n') {
      ++i;  // a CR LF pair is one line break, one blank
      c = ' ';
    } else if (c == '\r' || c == '\n') {
      c = ' ';
    }
    riga += c;
  }
  riga += "\r\n";
  Scrivi(riga);
}

void TExportQXE::ScriviIntestazione() {
  Scrivi("QXE (Calcora EXCHANGE) - by Kavro\r\n2.00\r\nANSI\r\n");
}

bool TExportQXE::ApriDocumento(std::int16_t, FlagsRicalcolo) {
  if (!ConfermaSovrascrittura()) return false;
  try {
    completato_ = false;
    ContaVoci = 0;
    file_ = std::make_unique<AtomicFile>(FileRisultato());
    file_->Open();
    ScriviIntestazione();
    ListaSuperCapitoli.clear();
    ListaCapitoli.clear();
    AzzeraRecord(0);
    AzzeraRecord(1);
    AzzeraRecord(2);
    AzzeraRecord(3);
    return true;
  } catch (const TarivoxError& e) {
    file_.reset();
    MostraMessaggio("Errore imprevisto\r\n" + e.Messaggio(), "ERRORE", 16);
    return false;
  }
}

bool TExportQXE::SalvaDocumento() {
  if (completato_) return true;
  // The file is put in place by ScriviDatiGenerali; without it nothing was
  // saved, and the user must be told so rather than left with no file and no
  // word.
  MostraMessaggio("Salvataggio del file \"" + FileRisultato() + "\" non riuscito.", "ERRORE", 16);
  return false;
}

std::int32_t TExportQXE::ScriviVoceEP(const TRecEP&) {
  ++ContaVoci;
  TRecEP& r = RecEP;
  r.Tariffa = TrimTesto(r.Tariffa);
  if (!r.Tariffa.empty()) ScriviRiga("V", r.Tariffa);
  r.Gruppo = TrimTesto(r.Gruppo);
  if (!r.Gruppo.empty()) ScriviRiga("G", r.Gruppo);
  r.SubVoce = TrimTesto(r.SubVoce);
  if (!r.SubVoce.empty()) {
    if (r.SubVoce == kScriviSubVoce) r.SubVoce.clear();
    ScriviRiga("S", r.SubVoce);
  }
  r.Articolo = TrimTesto(r.Articolo);
  if (!r.Articolo.empty()) ScriviRiga("A", r.Articolo);
  r.DesRidotta = TrimTesto(r.DesRidotta);
  r.DesEstesa = TrimTesto(r.DesEstesa);
  if (r.DesRidotta != kSenzaRidotta && (!r.DesRidotta.empty() || !r.DesEstesa.empty())) {
    const std::string& breve = r.DesRidotta.empty() ? r.DesEstesa : r.DesRidotta;
    ScriviRiga("R", FormConv ? FormConv->PulisciDesRidotta(breve) : breve);
  }
  if (!r.DesEstesa.empty()) ScriviRiga("D", FormConv ? FormConv->PulisciTesto(r.DesEstesa) : r.DesEstesa);
  ScriviRiga("U", r.UnMisura);
  ScriviRiga("P", Reale(r.Prezzo1) + "|" + Reale(r.Prezzo2) + "|" + Reale(r.Prezzo3) + "|" + Reale(r.Prezzo4) + "|" +
                      Reale(r.Prezzo5));
  ScriviRiga("I", Intero(ContaVoci));
  if (r.FlagBit12) ScriviRiga("F", "1");
  if (r.IDSpCap > 0) ScriviRiga("H", Intero(r.IDSpCap));
  if (r.IDCap > 0) ScriviRiga("J", Intero(r.IDCap));
  if (r.IDSbCap > 0) ScriviRiga("K", Intero(r.IDSbCap));
  if (r.Analisi) ScriviRiga("N", "1");
  if (r.IsCapitolo) {
    ScriviRiga("O", "1");
    r.IsCapitolo = false;
  }
  if (r.Data != 0) ScriviRiga("Y", Data(r.Data));
  r.DesBreve = TrimTesto(r.DesBreve);
  if (!r.DesBreve.empty()) ScriviRiga("0B", FormConv ? FormConv->PulisciTesto(r.DesBreve) : r.DesBreve);
  r.Campo0U = TrimTesto(r.Campo0U);
  if (!r.Campo0U.empty()) ScriviRiga("0U", r.Campo0U);
  return ContaVoci;
}

void TExportQXE::ScriviDatiGeneraliAnalisi() {
  const TRecDGAN& g = RecDGAN;
  if (RecAN.IDAnalisi == 0 && g.Spese == "0" && g.Utili == "0" && g.Oneri == 0 && !NonVuoto(g.CnfQT)) return;
  ScriviRiga("0L", Intero(RecAN.IDAnalisi) + "|" + g.Spese + "|" + g.Utili + "|" + Intero(g.Oneri) + "|" + g.CnfQT);
}

void TExportQXE::ScriviRigoAnalisi() {
  const TRecAN& a = RecAN;
  ScriviRiga("L", Intero(a.IDVoce) + "|" + Intero(a.Tipo) + "|" + Intero(a.IDEP) + "|" +
                      (FormConv ? FormConv->PulisciTesto(a.Descrizione) : a.Descrizione) + "|" + a.Misura + "|" +
                      a.Qt + "|" + a.Prezzo + "|" + Intero(a.FieldCTL ? 1 : 0) + Intero(a.Flag1) + Intero(a.Flag2) +
                      Intero(a.Flag3) + Intero(a.Flag4));
}

void TExportQXE::ScriviDatiGenerali() {
  // The file is complete once the general data are in it; a second call has
  // nothing left to write.
  if (completato_) return;
  TRecDG& d = RecDG;
  if (NonVuoto(d.Comune)) ScriviRiga("a", d.Comune);
  if (NonVuoto(d.Provincia)) ScriviRiga("b", d.Provincia);
  if (NonVuoto(d.Committente)) ScriviRiga("c", d.Committente);
  if (NonVuoto(d.Oggetto)) ScriviRiga("d", d.Oggetto);
  if (NonVuoto(d.CampoE)) ScriviRiga("e", d.CampoE);
  if (NonVuoto(d.Impresa)) ScriviRiga("f", d.Impresa);
  d.ElencoG.clear();
  d.ElencoH.clear();
  d.ElencoJ.clear();
  d.ElencoL.clear();
  d.SuperCapitoli = UnisciListaAncheVuota(ListaSuperCapitoli, "|");
  d.Capitoli = UnisciListaAncheVuota(ListaCapitoli, "|");
  if (NonVuoto(d.SuperCapitoli)) ScriviRiga("i", d.SuperCapitoli);
  if (NonVuoto(d.Capitoli)) ScriviRiga("k", d.Capitoli);
  ScriviRiga("m", Intero(d.ParametroM1) + "|" + Intero(d.ParametroM2) + "|" + Reale(d.ParametroM3));
  if (d.PercPrezzi != 0) ScriviRiga("n", Reale(d.PercPrezzi));
  const std::pair<const char*, const std::string*> finali[] = {
      {"9a", &d.PartiUguali}, {"9b", &d.Lunghezza}, {"9c", &d.Larghezza}, {"9d", &d.HPeso},
      {"9e", &d.Campo9e},     {"9f", &d.Campo9f},   {"9g", &d.Campo9g},   {"9h", &d.Campo9h},
      {"9i", &d.Campo9i},     {"9j", &d.Campo9j},   {"9k", &d.Valuta},    {"9l", &d.Campo9l},
  };
  for (const auto& [tag, valore] : finali)
    if (NonVuoto(*valore)) ScriviRiga(tag, *valore);

  if (!file_ || !file_->IsOpen())
    throw TarivoxError("Il file \"" + FileRisultato() + "\" non e' aperto per la scrittura");
  try {
    file_->Commit();
  } catch (const TarivoxError& e) {
    file_.reset();
    throw TarivoxError("Salvataggio del file \"" + FileRisultato() + "\" non riuscito.\r\n" + e.Messaggio());
  }
  file_.reset();
  completato_ = true;
}

void TExportQXE::ScriviVoceComputo() {
  const TRecVC& v = RecVC;
  const TRigoMis& m = v.RigoMis;
  if (v.IDSpCat > 0) ScriviRiga("W", Intero(v.IDSpCat));
  if (v.IDCat > 0) ScriviRiga("B", Intero(v.IDCat));
  if (v.IDSbCat > 0) ScriviRiga("E", Intero(v.IDSbCat));
  ScriviRiga("M", m.Descrizione + "|" + m.PartiUguali + "|" + m.Lunghezza + "|" + m.Larghezza + "|" + m.HPeso + "|" +
                      Intero(m.Tipo) + Intero(m.FlagVC) + Intero(m.Flag1) + Intero(m.Flag2) + Intero(m.Flag3) + "|" +
                      Reale(m.Quantita));
  if (v.Quantita != 0) ScriviRiga("Q", Reale(v.Quantita));
  if (v.DataMis != 0) ScriviRiga("T", Data(v.DataMis));
  if (v.ID != 0) ScriviRiga("0I", Intero(v.ID));
}

void TExportQXE::AnnullaDocumento() {
  AzzeraRecord(0);
  AzzeraRecord(1);
  AzzeraRecord(2);
  AzzeraRecord(3);
  ContaVoci = 0;
  if (file_) {
    file_->Abort();  // the temporary goes; the target was never touched
    file_.reset();
  } else if (completato_) {
    // The cancelled conversion had already completed its file: it goes too,
    // so that a cancel never leaves a document behind.
    std::remove(FileRisultato().c_str());
    completato_ = false;
  }
}

void TExportQXE::ChiudiDocumento() {
  try {
    ContaVoci = 0;
    if (file_) {
      // Closed before the general data: the document is incomplete and the
      // target keeps what it held.
      file_->Abort();
      file_.reset();
    }
    if (FormConv) {
      try {
        FormConv->ChiudiFileTesto();
      } catch (...) {
        // A source file that was never opened cannot be closed; that is not an error here.
      }
    }
    ListaSuperCapitoli.clear();
    ListaCapitoli.clear();
  } catch (const std::exception&) {
    MostraMessaggio("Errore imprevisto", "ERRORE", 16);
  }
}

}  // namespace tarivox
