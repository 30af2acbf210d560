/*
 * Builds an XQXE export as a document tree and saves it in one go. TExportFormatoXQXE is the
 * exporter the program drives; nearly every call goes through Builder to a TExportXQXE made by
 * ApriDocumento, and Builder throws when no document is open. The builder keeps the six chapter
 * and category lists and the analysis rows in vectors. It writes each price-list item into the
 * tree as it arrives, either directly or, after VociDefinitive, through a compact writer, and
 * fills the general data and lists at ScriviDatiGenerali. SalvaDocumento writes the tree to
 * FileRisultato; AnnullaDocumento drops every handle, and ChiudiDocumento clears the lists and
 * destroys the builder.
 */
#include "Shared/core/exportxqxe.h"

#include <charconv>
#include <limits>
#include <string_view>

#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/conversione.h"
#include "Shared/core/realexml.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {
namespace {

// A short description equal to this text counts as absent: CompilaVoceEP then derives the short
// description from the long one.
constexpr const char* kSenzaRidotta = "senza_ridotta";
// Stored as DesEstesa when an item has neither description after SpuntaTesto.
constexpr const char* kDescrizioneNonTrovata = "descrizione non trovata";

// Each constant is a single distinct bit, so CompilaVoceEP can OR them into one Flags value
// without overlap: 512 | 4096 gives 4608.
constexpr int kFlagBit9 = 512;
constexpr int kFlagBit12 = 4096;
constexpr int kFlagAnalisi = 131072;

std::string VersioneIniziale() { return "6.26"; }

// A function-local static, built on first use, so ImpostaVersioneSorgenteXQXE can replace it
// before a header is written.
std::string& Versione() {
  static std::string v = VersioneIniziale();
  return v;
}

// Decimal text of n, e.g. 42 gives "42"; used for IDs and flags passed to the tree setters.
std::string Intero(long long n) { return std::to_string(n); }

// The path of the first argument with its extension made ".XQXE" (appended
// when the name has none).
std::string ConEstensioneXQXE(const std::string& path) {
  // A dot counts only after the last slash: "/a.b/file" has its dot in a folder and becomes
  // "/a.b/file.XQXE", while "/a/file.txt" becomes "/a/file.XQXE".
  const size_t barra = path.rfind('/');
  const size_t punto = path.rfind('.');
  if (punto != std::string::npos && (barra == std::string::npos || punto > barra)) return path.substr(0, punto) + ".XQXE";
  return path + ".XQXE";
}

// Writes the six level lists with one routine: each record becomes one item
// with its ID and the texts as stored.
template <class Collezione, class Lista>
void ScriviLista(const Collezione& collezione, const Lista& lista) {
  // A second ScriviDatiGenerali writes the lists as they stand now, in place
  // of the items written before.
  collezione.Clear();
  // IDs start at 1 and follow vector order, so they match the counts NuovoLivello returned as each
  // record was added.
  int i = 0;
  for (const RecLivello& r : lista) {
    auto item = collezione.Add();
    item.SetID(Intero(++i));
    item.SetCodice(r.Codice);
    item.SetDesEstesa(r.DesEstesa);
    item.SetDesSintetica(r.DesSintetica);
  }
}

}  // namespace

const char* const kCopyRightXQXE = "Copyright (c) Kavro - Tutti i diritti riservati";

// Replaces the process-wide source version; headers written afterwards carry the new text.
void ImpostaVersioneSorgenteXQXE(std::string versione) { Versione() = std::move(versione); }
const std::string& VersioneSorgenteXQXE() { return Versione(); }

// ---------------------------------------------------------------------------
// Builder

TExportXQXE::TExportXQXE(TExportFormatoXQXE* proprietario) : Proprietario(proprietario) {}

TExportXQXE::~TExportXQXE() = default;

// Cleans through the owner's FormConv when there is one; with none the text comes back unchanged.
std::string TExportXQXE::Pulisci(const std::string& s) const {
  return Proprietario->FormConv ? Proprietario->FormConv->PulisciTesto(s) : s;
}

// Starts a new tree on every call: any compact writer from an earlier document is dropped first,
// and the lists and analysis rows are emptied. On an exception every handle is released, the error
// shown and false returned, leaving Documento null so the exporter's Builder check rejects later
// calls.
bool TExportXQXE::ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) {
  try {
    voceCompatta_.reset();
    Documento = NewQxeDocumento();
    ScriviIntestazione(Tipo, Ricalcolo);
    // The order of these first accesses fixes the order of the general
    // elements in the file.
    auto datiGenerali = Documento.QxeDatiGenerali();
    DGDatiGenerali = datiGenerali.QxeDGProgetto().QxeDGDatiGenerali();
    DGConfigNumeri = datiGenerali.QxeDGConfigurazione().QxeDGConfigNumeri();
    auto misurazioni = Documento.QxeMisurazioni();
    ElencoPrezzi = misurazioni.QxeElencoPrezzi();
    VociComputo = misurazioni.QxeVociComputo();
    // One computo item exists from the start; ScriviVoceComputo fills it and NuovaVoceComputo adds
    // the next.
    VoceComputo = VociComputo.Add();
    DGAnalisi = datiGenerali.QxeDGModuli().QxeDGAnalisi();
    auto liste = datiGenerali.QxeDGCapitoliCategorie();
    DGSuperCapitoli = liste.QxeDGSuperCapitoli();
    DGCapitoli = liste.QxeDGCapitoli();
    DGSubCapitoli = liste.QxeDGSubCapitoli();
    DGSuperCategorie = liste.QxeDGSuperCategorie();
    DGCategorie = liste.QxeDGCategorie();
    DGSubCategorie = liste.QxeDGSubCategorie();
    LiberaListeCapitoli();
    LiberaRighiAnalisi();
    return true;
  } catch (const std::exception& e) {
    RilasciaDocumento();
    MostraErrore(e);
    return false;
  }
}

// Tipo and Ricalcolo go in as decimal integers; the format version goes through FloatToStrXML.
void TExportXQXE::ScriviIntestazione(int Tipo, FlagsRicalcolo Ricalcolo) {
  Documento.SetCopyRight(kCopyRightXQXE);
  Documento.SetTipoDocumento(Intero(Tipo));
  Documento.SetTipoFormato(TipoFormatoXQXE);
  Documento.SetVersione(FloatToStrXML(VersioneFormatoXQXE));
  Documento.SetSourceVersione(VersioneSorgenteXQXE());
  Documento.SetSourceNome("Tarivox");
  Documento.SetFgs(Intero(Ricalcolo));
}

namespace {
// Appends one level record and returns its position from 1, the ID that items carry. When
// DesSintetica is blank after TrimTesto, both descriptions are taken from DesEstesa; both are
// cleaned when form is given.
template <class Lista>
std::int32_t NuovoLivello(Lista& lista, const std::string& Codice, const std::string& DesSintetica,
                          const std::string& DesEstesa, const ProprietarioExport* form) {
  // breve refers to one of the arguments, so choosing it copies nothing.
  const std::string& breve = TrimTesto(DesSintetica).empty() ? DesEstesa : DesSintetica;
  RecLivello r;
  r.Codice = TrimTesto(Codice);
  r.DesSintetica = form ? form->PulisciTesto(breve) : breve;
  r.DesEstesa = form ? form->PulisciTesto(DesEstesa) : DesEstesa;
  lista.push_back(std::move(r));
  // The size after the push: the first record gets 1, the third gets 3.
  return static_cast<std::int32_t>(lista.size());
}
}  // namespace

// The six wrappers differ only in the list they append to; each list numbers its own records from
// 1.
std::int32_t TExportXQXE::NuovoSuperCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return NuovoLivello(ListaSuperCapitoli, c, s, e, Proprietario->FormConv);
}
std::int32_t TExportXQXE::NuovoCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return NuovoLivello(ListaCapitoli, c, s, e, Proprietario->FormConv);
}
std::int32_t TExportXQXE::NuovoSubCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return NuovoLivello(ListaSubCapitoli, c, s, e, Proprietario->FormConv);
}
std::int32_t TExportXQXE::NuovaSuperCategoria(const std::string& c, const std::string& s, const std::string& e) {
  return NuovoLivello(ListaSuperCategorie, c, s, e, Proprietario->FormConv);
}
std::int32_t TExportXQXE::NuovaCategoria(const std::string& c, const std::string& s, const std::string& e) {
  return NuovoLivello(ListaCategorie, c, s, e, Proprietario->FormConv);
}
std::int32_t TExportXQXE::NuovaSubCategoria(const std::string& c, const std::string& s, const std::string& e) {
  return NuovoLivello(ListaSubCategorie, c, s, e, Proprietario->FormConv);
}

namespace {

// The numbers of an item, written one at a time in the same small buffer:
// each text is stored in the tree before the next is written.
class Cifre {
 public:
  // The view covers just the characters to_chars wrote into buf_, e.g. -42 gives three characters;
  // the next call overwrites them.
  std::string_view Intero(long long n) {
    return {buf_, static_cast<std::size_t>(std::to_chars(buf_, buf_ + sizeof buf_, n).ptr - buf_)};
  }
  // ScriviRealeXML returns the end of what it wrote; buf_ is sized by kSpazioRealeXML for that.
  std::string_view Reale(double x) { return {buf_, static_cast<std::size_t>(ScriviRealeXML(x, buf_) - buf_)}; }

 private:
  char buf_[kSpazioRealeXML];
};

// The date of an item as the document writes it. A list gives most of its
// items one date: the last one's text is kept.
const std::string& DataDellaVoce(double data) {
  // NaN equals nothing, not even itself, so the first call on a thread always formats; afterwards
  // the text is rebuilt only when the date changes. The returned reference stays valid until a
  // call on the same thread with another date.
  thread_local double ultima = std::numeric_limits<double>::quiet_NaN();
  thread_local std::string testo;
  if (!(data == ultima)) {
    testo = DataXML(data);
    ultima = data;
  }
  return testo;
}

}  // namespace

// Writes one price-list item through any writer offering Testo, Apri, ApriVoce and Chiudi, so the
// tree path and the compact path share one element order. Returns the new item ID from the owner's
// ContaVociEP; an analysis item also carries the stored general analysis data and rows, and the
// rows are then emptied.
template <class Voce>
std::int32_t TExportXQXE::CompilaVoceEP(const Voce& item, const TRecEP& R) {
  using E = TXMLEPItemType;
  const ProprietarioExport* form = Proprietario->FormConv;
  Cifre n;
  // A view whose size equals its source's means SpuntaTesto removed nothing, so the original
  // string can be cleaned instead of a copy; the size checks below rely on this.
  const std::string_view estesa = SpuntaTesto(R.DesEstesa);
  const std::string_view ridotta = SpuntaTesto(R.DesRidotta);
  const bool senzaDescrizioni = ridotta.empty() && estesa.empty();
  // With both descriptions blank the placeholder goes in first, which makes
  // DesEstesa the item's first element: files of the program look so.
  if (senzaDescrizioni) item.Testo(E::k_DesEstesa, kDescrizioneNonTrovata);

  item.Testo(E::k_Tariffa, SpuntaTesto(R.Tariffa));
  item.Testo(E::k_Articolo, SpuntaTesto(R.Articolo));
  // Without its own short description the item takes the cleaned long one.
  // The long one cleaned whole is the long one's own text too when it has
  // nothing to trim: cleaned once, not twice. A text the cleaning leaves as
  // it is goes to the tree as it stands, without a copy.
  auto PulisciIn = [form](const std::string& s, std::string& copia) -> const std::string& {
    return form ? form->PulisciTesto(s, copia) : s;
  };
  // The short text comes from the long one when it is empty after SpuntaTesto or equals
  // kSenzaRidotta.
  const bool ridottaDaEstesa = ridotta.empty() || ridotta == kSenzaRidotta;
  // estesaPulita may refer to copiaEstesa_ or to R.DesEstesa itself; it is reused for DesEstesa
  // below, so copiaEstesa_ must not be rewritten before that use.
  const std::string& estesaPulita = ridottaDaEstesa ? PulisciIn(R.DesEstesa, copiaEstesa_) : R.DesEstesa;
  const std::string_view breve = ridottaDaEstesa ? SpuntaTesto(estesaPulita) : ridotta;
  if (form) {
    const std::string& testo = ridottaDaEstesa ? estesaPulita : R.DesRidotta;
    // Equal sizes mean the trim changed nothing, so the whole string goes to PulisciDesRidotta;
    // otherwise the trimmed view is first copied into copiaSpuntata_, because the cleaner takes a
    // string.
    if (breve.size() == testo.size()) {
      item.Testo(E::k_DesRidotta, form->PulisciDesRidotta(testo, copiaRidotta_));
    } else {
      copiaSpuntata_.assign(breve);
      item.Testo(E::k_DesRidotta, form->PulisciDesRidotta(copiaSpuntata_, copiaRidotta_));
    }
  } else {
    // Without FormConv the trimmed short text is stored uncleaned.
    item.Testo(E::k_DesRidotta, breve);
  }
  // When the placeholder was written first, DesEstesa is not written a second time.
  if (!senzaDescrizioni) {
    if (estesa.size() == R.DesEstesa.size()) {
      // If the short description was already derived from the cleaned long text, that result is
      // reused rather than cleaned again.
      item.Testo(E::k_DesEstesa, ridottaDaEstesa ? estesaPulita : PulisciIn(R.DesEstesa, copiaEstesa_));
    } else {
      copiaSpuntata_.assign(estesa);
      item.Testo(E::k_DesEstesa, PulisciIn(copiaSpuntata_, copiaEstesa_));
    }
  }
  item.Testo(E::k_UnMisura, R.UnMisura);
  item.Testo(E::k_Prezzo1, n.Reale(R.Prezzo1));
  item.Testo(E::k_Prezzo2, n.Reale(R.Prezzo2));
  item.Testo(E::k_Prezzo3, n.Reale(R.Prezzo3));
  item.Testo(E::k_Prezzo4, n.Reale(R.Prezzo4));
  item.Testo(E::k_Prezzo5, n.Reale(R.Prezzo5));
  item.Testo(E::k_CnfQt, R.CnfQt);
  item.Testo(E::k_IDSpCap, n.Intero(R.IDSpCap));
  item.Testo(E::k_IDCap, n.Intero(R.IDCap));
  item.Testo(E::k_IDSbCap, n.Intero(R.IDSbCap));
  item.Testo(E::k_Data, DataDellaVoce(R.Data));
  item.Testo(E::k_DesBreve, SpuntaTesto(R.DesBreve));
  item.Testo(E::k_IncMDO, n.Reale(R.IncMDO));
  item.Testo(E::k_IncSIC, n.Reale(R.IncSIC));
  item.Testo(E::k_TipoRisorsa, n.Intero(R.TipoRisorsa));

  // For example FlagBit12 and Analisi set give 4096 | 131072 = 135168, written as one Flags
  // element.
  int flags = 0;
  if (R.FlagBit12) flags |= kFlagBit12;
  if (R.FlagBit9) flags |= kFlagBit9;
  if (R.Analisi) flags |= kFlagAnalisi;
  // No flag, no Flags element.
  if (flags != 0) item.Testo(E::k_Flags, n.Intero(flags));

  // The owner's counter is incremented before use: with ContaVociEP at 1, as
  // NuovoExportFormatoXQXE leaves it, this item gets ID 2.
  const std::int32_t id = ++Proprietario->ContaVociEP;
  item.Testo(E::k_ID, n.Intero(id));
  item.Testo(E::k_AdrInternet, "");

  // DatiGeneraliAnalisi is never cleared, so an analysis item written without a new
  // ScriviDatiGeneraliAnalisi repeats the previous general data.
  if (R.Analisi) {
    const TRecDGAN& g = DatiGeneraliAnalisi;
    using A = TXMLQxeEPAnalisiType;
    using AR = TXMLEPARItemType;
    item.Apri(E::k_QxeEPAnalisi);
    item.Testo(A::k_IDEP, n.Intero(g.IDEP));
    item.Testo(A::k_SpeseDef, n.Intero(g.SpeseDef));
    item.Testo(A::k_UtiliDef, n.Intero(g.UtiliDef));
    item.Testo(A::k_OneriDef, n.Intero(g.OneriDef));
    item.Testo(A::k_CnfQTDef, n.Intero(g.CnfQTDef));
    item.Testo(A::k_Spese, g.Spese);
    item.Testo(A::k_Utili, g.Utili);
    item.Testo(A::k_Oneri, n.Intero(g.Oneri));
    item.Testo(A::k_CnfQT, g.CnfQT);
    // An analysis with no rows gets no QxeEPAR element; rows are numbered from 1 within each item.
    if (!RighiAnalisi.empty()) {
      item.Apri(A::k_QxeEPAR);
      int i = 0;
      for (const TRecAN& a : RighiAnalisi) {
        item.ApriVoce();
        item.Testo(AR::k_ID, n.Intero(++i));
        item.Testo(AR::k_Tipo, n.Intero(a.Tipo));
        item.Testo(AR::k_IDEP, n.Intero(a.IDEP));
        item.Testo(AR::k_Descrizione, SpuntaTesto(a.Descrizione));
        item.Testo(AR::k_Misura, SpuntaTesto(a.Misura));
        item.Testo(AR::k_Qt, SpuntaTesto(a.Qt));
        item.Testo(AR::k_Prezzo, SpuntaTesto(a.Prezzo));
        // A set FieldCTL is written as -1, a clear one as 0.
        item.Testo(AR::k_FieldCTL, a.FieldCTL ? "-1" : "0");
        item.Chiudi();
      }
      item.Chiudi();
    }
    item.Chiudi();
    // The rows belong to this item only; clearing them lets the next analysis start empty.
    LiberaRighiAnalisi();
  }
  return id;
}

// Before VociDefinitive each item is a new node in ElencoPrezzi's tree; afterwards the compact
// writer brackets each item with Inizia and Fine.
std::int32_t TExportXQXE::ScriviVoceEP(const TRecEP& R) {
  if (!voceCompatta_) return CompilaVoceEP(TXMLVoceAlbero(ElencoPrezzi.Add()), R);
  voceCompatta_->Inizia();
  const std::int32_t id = CompilaVoceEP(*voceCompatta_, R);
  voceCompatta_->Fine();
  return id;
}

// ScriviVociSubito is called on ElencoPrezzi before the compact writer is built on it; the
// exporter calls this while ContaVociEP is still 1.
void TExportXQXE::VociDefinitive() {
  ElencoPrezzi.ScriviVociSubito();
  voceCompatta_.emplace(ElencoPrezzi);
}

void TExportXQXE::ImpostaDatiGeneraliAnalisi(const TRecDGAN& Rec) { DatiGeneraliAnalisi = Rec; }

void TExportXQXE::AggiungiRigoAnalisi(const TRecAN& Rec) { RighiAnalisi.push_back(Rec); }

// Each text field is set only when non-empty and PercPrezzi only when non-zero, so absent data
// leave no element; the lists follow, categories before chapters.
void TExportXQXE::ScriviDatiGenerali() {
  const TRecDG& d = Proprietario->RecDG;
  if (!d.Comune.empty()) DGDatiGenerali.SetComune(d.Comune);
  if (!d.Provincia.empty()) DGDatiGenerali.SetProvincia(d.Provincia);
  if (!d.Committente.empty()) DGDatiGenerali.SetCommittente(d.Committente);
  if (!d.Oggetto.empty()) DGDatiGenerali.SetOggetto(d.Oggetto);
  if (!d.Impresa.empty()) DGDatiGenerali.SetImpresa(d.Impresa);
  if (!d.DesTarif.empty()) DGDatiGenerali.SetDesTarif(d.DesTarif);
  if (d.PercPrezzi != 0) DGDatiGenerali.SetPercPrezzi(FloatToStrXML(d.PercPrezzi));
  if (!d.PartiUguali.empty()) DGConfigNumeri.SetPartiUguali(d.PartiUguali);
  if (!d.Lunghezza.empty()) DGConfigNumeri.SetLunghezza(d.Lunghezza);
  if (!d.Larghezza.empty()) DGConfigNumeri.SetLarghezza(d.Larghezza);
  if (!d.HPeso.empty()) DGConfigNumeri.SetHPeso(d.HPeso);
  ScriviSuperCategorie();
  ScriviCategorie();
  ScriviSubCategorie();
  ScriviSuperCapitoli();
  ScriviCapitoli();
  ScriviSubCapitoli();
}

void TExportXQXE::ScriviSuperCategorie() { ScriviLista(DGSuperCategorie, ListaSuperCategorie); }
void TExportXQXE::ScriviCategorie() { ScriviLista(DGCategorie, ListaCategorie); }
void TExportXQXE::ScriviSubCategorie() { ScriviLista(DGSubCategorie, ListaSubCategorie); }
void TExportXQXE::ScriviSuperCapitoli() { ScriviLista(DGSuperCapitoli, ListaSuperCapitoli); }
void TExportXQXE::ScriviCapitoli() { ScriviLista(DGCapitoli, ListaCapitoli); }
void TExportXQXE::ScriviSubCapitoli() { ScriviLista(DGSubCapitoli, ListaSubCapitoli); }

// Overwrites the current item's fields from the owner's RecVC and adds one more measure row, so an
// item with several rows takes several calls before NuovaVoceComputo.
void TExportXQXE::ScriviVoceComputo() {
  const TRecVC& v = Proprietario->RecVC;
  VoceComputo.SetID(Intero(v.ID));
  VoceComputo.SetIDEP(Intero(v.IDEP));
  VoceComputo.SetDataMis(DataXML(v.DataMis));
  VoceComputo.SetQuantita(FloatToStrXML(v.Quantita));
  VoceComputo.SetIDSpCat(Intero(v.IDSpCat));
  VoceComputo.SetIDCat(Intero(v.IDCat));
  VoceComputo.SetIDSbCat(Intero(v.IDSbCat));
  TXMLRGItemType rigo = VoceComputo.QxeVCMisure().Add();
  const TRigoMis& m = v.RigoMis;
  rigo.SetID(Intero(m.ID));
  rigo.SetIDVV(Intero(m.IDVV));
  rigo.SetDescrizione(m.Descrizione);
  rigo.SetPartiUguali(m.PartiUguali);
  rigo.SetLunghezza(m.Lunghezza);
  rigo.SetLarghezza(m.Larghezza);
  rigo.SetHPeso(m.HPeso);
  rigo.SetQuantita("0");
  int flagsRigo = 0;
  // Tipo 1 gives row flags 1, Tipo 2 gives 2, any other value gives 0.
  if (m.Tipo == 2) flagsRigo |= 2;
  if (m.Tipo == 1) flagsRigo |= 1;
  rigo.SetFlags(Intero(flagsRigo));
  // FlagVC 1 ORs 8 into the flags already on the item, read back through StrToIntZero: flags read
  // as 1 become 9.
  if (m.FlagVC == 1) VoceComputo.SetFlags(Intero(StrToIntZero(VoceComputo.Flags()) | 8));
}

// When FormConv reports AvviatoDaCalcora, the path is the start argument with its extension made
// .XQXE. Otherwise a slash is added to PathRisultato when missing: "out" and "job" give
// "out/job.XQXE", and an empty folder gives "job.XQXE".
std::string TExportXQXE::FileRisultato() const {
  const ProprietarioExport* form = Proprietario->FormConv;
  if (form && form->AvviatoDaCalcora()) return ConEstensioneXQXE(form->ArgomentoAvvio());
  std::string cartella = Proprietario->PathRisultato;
  if (!cartella.empty() && cartella.back() != '/') cartella += '/';
  return cartella + Proprietario->NomeRisultato + ".XQXE";
}

// Only TarivoxError is caught here; it is shown and false returned, and any other exception
// reaches the caller.
bool TExportXQXE::SalvaDocumento() {
  const std::string target = FileRisultato();
  try {
    Documento.SaveToFile(target);
    return true;
  } catch (const TarivoxError& e) {
    // The save is atomic: the file at the target keeps what it held. The
    // message says that saving failed, then the reason, which names the file.
    MostraAvviso("Errore durante il salvataggio del documento\r\n" + e.Messaggio(),
                 Didascalia::Errore, mb::ICONERROR);
    return false;
  }
}

void TExportXQXE::LiberaListeCapitoli() {
  ListaSuperCapitoli.clear();
  ListaCapitoli.clear();
  ListaSubCapitoli.clear();
  ListaSuperCategorie.clear();
  ListaCategorie.clear();
  ListaSubCategorie.clear();
}

void TExportXQXE::LiberaRighiAnalisi() { RighiAnalisi.clear(); }

// Afterwards Documento is null, which Builder and the exporter's SalvaDocumento treat as not open.
void TExportXQXE::RilasciaDocumento() {
  // Every handle keeps the document alive; all of them go.
  voceCompatta_.reset();
  DGSuperCapitoli = {};
  DGCapitoli = {};
  DGSubCapitoli = {};
  DGSuperCategorie = {};
  DGCategorie = {};
  DGSubCategorie = {};
  ElencoPrezzi = {};
  VociComputo = {};
  VoceComputo = {};
  DGDatiGenerali = {};
  DGConfigNumeri = {};
  DGAnalisi = {};
  Documento = {};
}

// Unlike ChiudiDocumento this also releases the tree, so the document can no longer be saved; the
// builder object itself lives on until ChiudiDocumento.
void TExportXQXE::AnnullaDocumento() {
  LiberaListeCapitoli();
  LiberaRighiAnalisi();
  RilasciaDocumento();
}

// Clears the lists and rows but leaves the tree; the exporter destroys the builder right after
// this returns.
void TExportXQXE::ChiudiDocumento() {
  try {
    LiberaListeCapitoli();
    LiberaRighiAnalisi();
  } catch (const std::exception& e) {
    MostraErrore(e);
  }
}

// ---------------------------------------------------------------------------
// Exporter

TExportFormatoXQXE::TExportFormatoXQXE(ProprietarioExport* owner) : TExportLivelli(owner) {}

// ExportXQXE points into builder_, so it is cleared before the builder is destroyed with this
// object.
TExportFormatoXQXE::~TExportFormatoXQXE() { ExportXQXE = nullptr; }

// Each delegating call passes its own name, which appears in the error when there is no builder or
// its document was released.
TExportXQXE& TExportFormatoXQXE::Builder(const char* operazione) {
  if (!builder_ || builder_->Documento.IsNull())
    throw TarivoxError(std::string("Documento XQXE non aperto (") + operazione + ")");
  return *builder_;
}

bool TExportFormatoXQXE::ConfermaSovrascrittura() { return ControllaUscita(".XQXE"); }

bool TExportFormatoXQXE::ApriDocumento(std::int16_t Tipo, FlagsRicalcolo Ricalcolo) {
  // Started by the estimating product the document goes where it was told,
  // without questions.
  if (!(FormConv && FormConv->AvviatoDaCalcora()) && !ConfermaSovrascrittura()) return false;
  AzzeraRecord(0);
  AzzeraRecord(1);
  AzzeraRecord(2);
  AzzeraRecord(3);
  // A new builder replaces any earlier one. If its ApriDocumento fails, it stays with a null
  // document, so later calls through Builder throw and SalvaDocumento returns false.
  builder_ = std::make_unique<TExportXQXE>(this);
  ExportXQXE = builder_.get();
  return builder_->ApriDocumento(Tipo, Ricalcolo);
}

std::int32_t TExportFormatoXQXE::AggiungiSuperCapitolo(const std::string& c, const std::string& s,
                                                       const std::string& e) {
  return Builder("AggiungiSuperCapitolo").NuovoSuperCapitolo(c, s, e);
}
std::int32_t TExportFormatoXQXE::AggiungiCapitolo(const std::string& c, const std::string& s, const std::string& e) {
  return Builder("AggiungiCapitolo").NuovoCapitolo(c, s, e);
}
std::int32_t TExportFormatoXQXE::AggiungiSubCapitolo(const std::string& c, const std::string& s,
                                                     const std::string& e) {
  return Builder("AggiungiSubCapitolo").NuovoSubCapitolo(c, s, e);
}
std::int32_t TExportFormatoXQXE::AggiungiSuperCategoria(const std::string& c, const std::string& s,
                                                        const std::string& e) {
  return Builder("AggiungiSuperCategoria").NuovaSuperCategoria(c, s, e);
}
std::int32_t TExportFormatoXQXE::AggiungiCategoria(const std::string& c, const std::string& s,
                                                   const std::string& e) {
  return Builder("AggiungiCategoria").NuovaCategoria(c, s, e);
}
std::int32_t TExportFormatoXQXE::AggiungiSubCategoria(const std::string& c, const std::string& s,
                                                      const std::string& e) {
  return Builder("AggiungiSubCategoria").NuovaSubCategoria(c, s, e);
}

// Points at the vector's last element: valid only until that list grows or is cleared. Null when
// there is no builder or the list is empty.
RecSupCap* TExportFormatoXQXE::UltimoSuperCapitolo() {
  if (!builder_ || builder_->ListaSuperCapitoli.empty()) return nullptr;
  return &builder_->ListaSuperCapitoli.back();
}

RecCap* TExportFormatoXQXE::UltimoCapitolo() {
  if (!builder_ || builder_->ListaCapitoli.empty()) return nullptr;
  return &builder_->ListaCapitoli.back();
}

// The tag names an element inside the chosen general-data node; a value outside the three cases
// changes nothing.
void TExportFormatoXQXE::ImpostaValoreDG(ElementoDG elemento, const std::string& tag, const std::string& valore) {
  TExportXQXE& b = Builder("ImpostaValoreDG");
  switch (elemento) {
    case ElementoDG::DGAnalisi: b.DGAnalisi.SetText(tag, valore); break;
    case ElementoDG::DGDatiGenerali: b.DGDatiGenerali.SetText(tag, valore); break;
    case ElementoDG::DGConfigNumeri: b.DGConfigNumeri.SetText(tag, valore); break;
  }
}

// The earlier item stays in the tree; later ScriviVoceComputo calls fill the new one.
void TExportFormatoXQXE::NuovaVoceComputo() {
  TExportXQXE& b = Builder("NuovaVoceComputo");
  b.VoceComputo = b.VociComputo.Add();
}

std::int32_t TExportFormatoXQXE::ScriviVoceEP(const TRecEP& Rec) { return Builder("ScriviVoceEP").ScriviVoceEP(Rec); }

// Switches to compact item writing only while ContaVociEP is 1, before ScriviVoceEP has counted an
// item.
void TExportFormatoXQXE::VociDefinitive() {
  TExportXQXE& b = Builder("VociDefinitive");
  if (ContaVociEP == 1) b.VociDefinitive();
}

void TExportFormatoXQXE::ScriviDatiGeneraliAnalisi() {
  Builder("ScriviDatiGeneraliAnalisi").ImpostaDatiGeneraliAnalisi(RecDGAN);
}

void TExportFormatoXQXE::ScriviRigoAnalisi() { Builder("ScriviRigoAnalisi").AggiungiRigoAnalisi(RecAN); }

void TExportFormatoXQXE::ScriviDatiGenerali() { Builder("ScriviDatiGenerali").ScriviDatiGenerali(); }

void TExportFormatoXQXE::ScriviVoceComputo() { Builder("ScriviVoceComputo").ScriviVoceComputo(); }

// Returns false without any message when no document is open, unlike the builder's own save.
bool TExportFormatoXQXE::SalvaDocumento() {
  if (!builder_ || builder_->Documento.IsNull()) return false;
  return builder_->SalvaDocumento();
}

void TExportFormatoXQXE::AnnullaDocumento() {
  if (builder_) builder_->AnnullaDocumento();
}

// With no builder it returns at once, so a second close does nothing.
void TExportFormatoXQXE::ChiudiDocumento() {
  if (!builder_) return;
  builder_->ChiudiDocumento();
  ExportXQXE = nullptr;
  builder_.reset();
}

std::unique_ptr<TExportFormatoXQXE> NuovoExportFormatoXQXE(ProprietarioExport* owner, const std::string& PathRisultato,
                                                           const std::string& NomeRisultato,
                                                           const std::string& FileSorgente) {
  try {
    auto exp = std::make_unique<TExportFormatoXQXE>(owner);
    exp->PathRisultato = PathRisultato;
    exp->NomeRisultato = NomeRisultato;
    exp->FileSorgente = FileSorgente;
    // Starting at 1 lets VociDefinitive act before the first item and gives that item ID 2.
    exp->ContaVociEP = 1;
    return exp;
  } catch (const std::exception& e) {
    MostraErrore(e);
    return nullptr;
  }
}

}  // namespace tarivox
