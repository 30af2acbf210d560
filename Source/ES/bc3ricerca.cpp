#include "ES/bc3ricerca.h"

#include <set>
#include <utility>

#include "ES/bc3interprete.h"
#include "ES/bc3pulizia.h"

#include "ES/bc3testo.h"
#include "Shared/core/routines.h"

namespace tarivox {

using namespace bc3;

namespace {

// The links of the chapter tree, parent and child. A link the load cut to
// break a loop is not among them.
using Legami = std::set<std::pair<std::string_view, std::string_view>>;

void Raccogli(const DatabaseBC3& db, const Legami& legami, const std::string& codice,
              std::unordered_set<std::string>& visti, std::unordered_set<std::string>& messi,
              std::vector<std::string>& out) {
  const Concetto* cap = db.RiferimentoCapitolo(codice);
  const RegistroD* d = cap ? db.Decomposizione(*cap) : nullptr;
  if (!d || !visti.insert(std::string(cap->Codice)).second) return;
  std::vector<std::string> campi;
  size_t passo = 3;
  DividiStringa(std::string(FigliScomposizione(d->Testo, passo)), "\\", campi);
  for (size_t i = 0; i < campi.size(); i += passo) {
    const std::string figlio = Taglia(campi[i]);
    if (figlio.empty()) continue;
    // A row may name its concept by a synonym, with marks or in another
    // letter case: the item is listed by its own code; a chapter's items
    // are gathered.
    const Concetto* c = db.RiferimentoCapitolo(figlio);
    if (!c) c = db.Riferimento(figlio);
    // A family's instance: the family's row stands for it.
    if (!c)
      if (const std::string istanza = IstanzaDellaFamiglia(db, figlio); !istanza.empty()) c = FamigliaDellIstanza(db, istanza);
    if (!c) continue;
    if (!c->IsCapitolo()) {
      std::string voce(c->Codice);
      if (messi.insert(voce).second) out.push_back(std::move(voce));
    } else if (legami.count({cap->Codice, c->Codice})) {
      // A sub-chapter is walked where the tree holds it under this chapter.
      Raccogli(db, legami, std::string(c->Codice), visti, messi, out);
    }
  }
}

bool Contiene(const std::string& s, const std::string& x) { return !x.empty() && s.find(x) != std::string::npos; }

}  // namespace

std::vector<std::string> VociDelCapitolo(const DatabaseBC3& db, const std::string& codice) {
  Legami legami;
  for (const CapitoloBC3& r : db.CDS_Capitoli)
    if (r.ID_Parent != "-1") legami.emplace(r.ID_Parent, r.ID);
  std::unordered_set<std::string> visti, messi;
  std::vector<std::string> out;
  Raccogli(db, legami, codice, visti, messi, out);
  return out;
}

void FiltroCapitolo::Imposta(const DatabaseBC3& db, const std::string& capitolo) {
  capitolo_ = capitolo;
  codici_.clear();
  for (auto& c : VociDelCapitolo(db, capitolo)) codici_.insert(std::move(c));
}

std::vector<RisultatoRicerca> CercaVoci(const DatabaseBC3& db, const std::vector<size_t>& righe,
                                        const std::string& testoCodice, ModoCodice modoCodice,
                                        const std::string& testoDescrizione, ModoDescrizione modoDescrizione) {
  std::vector<RisultatoRicerca> out;
  const bool conCodice = !Taglia(testoCodice).empty(), conDescrizione = !Taglia(testoDescrizione).empty();
  if (!conCodice && !conDescrizione) return out;
  // With the code alone both sides are trimmed; with both texts neither is.
  const std::string cercaCodice = PerConfronto(conDescrizione ? testoCodice : Taglia(testoCodice));
  const std::string cercaDes = PerConfronto(testoDescrizione);
  std::vector<std::string> parole;
  const bool frase = modoDescrizione == ModoDescrizione::InteraFrase || !Ha(Taglia(testoDescrizione), ' ');
  if (!frase) DividiStringa(PerConfronto(Taglia(testoDescrizione)), " ", parole);
  for (size_t r : righe) {
    const VoceEP& v = db.Cds_EP[r];
    if (conCodice) {
      // A concept answers to each of its codes.
      auto corrisponde = [&](std::string_view codice) {
        const std::string t = PerConfronto(conDescrizione ? std::string(codice) : Taglia(std::string(codice)));
        return modoCodice == ModoCodice::Uguale      ? t == cercaCodice
               : modoCodice == ModoCodice::IniziaCon ? t.rfind(cercaCodice, 0) == 0
                                                     : Contiene(t, cercaCodice);
      };
      bool ok = corrisponde(v.Tariffa());
      if (!ok && !db.Sinonimi.empty())
        for (std::string_view s : db.SinonimiDi(v.Tariffa())) ok = ok || corrisponde(s);
      if (!ok) continue;
    }
    if (conDescrizione) {
      const std::string r1 = PerConfronto(std::string(v.DesRidotta())), r2 = PerConfronto(std::string(v.DesEstesa()));
      auto trova = [&](const std::string& x) { return Contiene(r1, x) || Contiene(r2, x); };
      bool ok;
      if (frase) {
        ok = trova(cercaDes);
      } else if (modoDescrizione == ModoDescrizione::TutteLeParole) {
        ok = true;
        for (const auto& p : parole) ok = ok && trova(p);
      } else {
        ok = false;
        for (const auto& p : parole) ok = ok || trova(p);
      }
      if (!ok) continue;
    }
    out.push_back({r, v.IsPar, std::string(v.Tariffa()),
                   Taglia(v.DesRidotta()).empty() ? std::string(v.DesEstesa()) : std::string(v.DesRidotta())});
  }
  return out;
}

}  // namespace tarivox
