#include "IT/pavia_html.h"

#include <algorithm>

#include "IT/WPavia2013_2.h"
#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/WTarivox.h"
#include "Shared/core/contestoconversione.h"
#include "Shared/core/conversione.h"
#include "Shared/core/lettura.h"
#include "Shared/core/routines.h"
#include "Shared/core/xmltext.h"

namespace tarivox {

namespace {

// Both pages close with the same title.
const char* const kTitolo = "Prezzario edile C.C.I.A.A. Pavia";

}  // namespace

LettorePaviaHtml::LettorePaviaHtml(const EdizionePaviaHtml& edizione, const std::string& sorgente,
                                   TExportLivelli& exp, ContestoConversione& ctx)
    : edizione_(edizione), sorgente_(sorgente), exp_(exp), ctx_(ctx) {}

void LettorePaviaHtml::Leggi() {
  try {
    LeggiPagina();
  } catch (const TarivoxError& e) {
    throw e.ConLuogo(Luogo{sorgente_, "", 0, ""});
  }
}

void LettorePaviaHtml::LeggiPagina() {
  std::string html = LeggiFile(sorgente_);
  if (edizione_.utf8) html = Utf8ToCp1252(html);
  ctx_.ImpostaMassimo(edizione_.righePagina);
  exp_.AzzeraRecord(0);
  long ie = 0, fe = 0, ia = 0, fa = 0, ic = 0, fc = 0;
  if (!TrovaElementoXML(edizione_.tabella, html, 1, static_cast<long>(html.size()), ie, fe, ia, fa, ic, fc))
    throw TarivoxError("Il file non \xE8 una pagina del prezzario di Pavia: manca la tabella dei prezzi.",
                       Didascalia::Errore, Luogo{sorgente_, "", 0, ""});
  // A table without content has no rows to look for in it.
  long da = edizione_.righeNelContenuto ? ic : ie;
  const long a = edizione_.righeNelContenuto ? fc : fe;
  while (da != 0) {
    ctx_.ControllaAnnullamento();
    long ir = 0, fr = 0, icr = 0, fcr = 0;
    if (!TrovaElementoXML(edizione_.riga, html, da, a, ir, fr, ia, fa, icr, fcr)) break;
    da = fr + 1;
    ++riga_;
    LeggiRiga(html, ir, fr, icr, fcr);
  }
  // The last parent of the page is written even without children, as
  // every other childless parent is.
  ChiudiPadreSenzaFigli("");
  ChiudiLettura(exp_, ctx_, kTitolo);
}

bool LettorePaviaHtml::Contiene(const std::string& s, const std::string& parte) {
  return !parte.empty() && s.find(parte) != std::string::npos;
}

std::string LettorePaviaHtml::Pulisci(const std::string& s) const {
  return exp_.FormConv ? exp_.FormConv->PulisciTesto(s) : s;
}

void LettorePaviaHtml::AzzeraPadri() {
  codicePadre_.clear();
  testoPadre_.clear();
  codiceSottoPadre_.clear();
  testoSottoPadre_.clear();
  padreAperto_ = false;
  sottoPadreAperto_ = false;
}

void LettorePaviaHtml::ChiudiPadreSenzaFigli(const std::string& codice) {
  if (codicePadre_.empty() || Contiene(codice, codicePadre_) || Contiene(ultimoCodiceScritto_, codicePadre_) ||
      codicePadre_ == edizione_.padreSenzaChiusura)
    return;
  TRecEP& rec = exp_.RecEP;
  rec.Tariffa = NormalizzaCodicePavia2013_2(codicePadre_);
  rec.DesEstesa = testoPadre_;
  rec.UnMisura.clear();
  rec.Prezzo1 = 0;
  ScriviVoce(exp_, ctx_);
  ultimoCodiceScritto_ = codicePadre_;
  codicePadre_.clear();
  testoPadre_.clear();
}

void LettorePaviaHtml::SuperCapitolo(const std::string& codice, const std::string& titolo,
                                     const std::string& lungo) {
  TRecEP& rec = exp_.RecEP;
  rec.IDSpCap = exp_.AggiungiSuperCapitolo(codice, TrimTesto(titolo), lungo);
  rec.IDCap = 0;
  rec.IDSbCap = 0;
  AzzeraPadri();
}

void LettorePaviaHtml::Capitolo(const std::string& codice, const std::string& titolo, const std::string& lungo) {
  TRecEP& rec = exp_.RecEP;
  rec.IDCap = exp_.AggiungiCapitolo(codice, TrimTesto(titolo), TrimTesto(lungo));
  rec.IDSbCap = 0;
  AzzeraPadri();
}

void LettorePaviaHtml::SubCapitolo(const std::string& codice, const std::string& titolo,
                                   const std::string& lungo) {
  exp_.RecEP.IDSbCap = exp_.AggiungiSubCapitolo(codice, TrimTesto(titolo), lungo);
  AzzeraPadri();
}

bool LettorePaviaHtml::Scrivi(const std::string& codice, std::string testo, std::string unita,
                              const std::string& prezzo, bool figlio) {
  if (edizione_.unitaPuntoVuota) {
    unita = TrimTesto(unita);
    if (unita == ".") unita.clear();
  }
  std::string p = TestoPrezzoPavia2013_2(prezzo, figlio);
  RegoleUnitaPavia2013_2(testo, unita, p);
  if (edizione_.prezzoVuotoZero && TrimTesto(p).empty()) p = "0";
  double valore = 0;
  try {
    valore = PrezzoPavia2013_2(p, codice);
  } catch (const TarivoxError& e) {
    MostraErrore(e.ConLuogo(Luogo{sorgente_, "", riga_, ""}));
    return false;
  }
  TRecEP& rec = exp_.RecEP;
  rec.Tariffa = NormalizzaCodicePavia2013_2(codice);
  rec.DesEstesa = testo;
  rec.UnMisura = unita;
  rec.Prezzo1 = valore;
  ScriviVoce(exp_, ctx_);
  ultimoCodiceScritto_ = codice;
  return true;
}

void LettorePaviaHtml::ElaboraPadriEVoci(const std::string& codice, const std::string& testo,
                                          const std::string& testoFiglio, std::string unita, std::string prezzo,
                                          bool testata) {
  const int punti = ContaCarattere('.', codice);
  const int puntiPadre = ContaCarattere('.', codicePadre_);
  if (testata && (codicePadre_.empty() || !Contiene(codice, codicePadre_) ||
                  (punti == puntiPadre && codice.size() == codicePadre_.size()))) {
    padreAperto_ = true;
    codicePadre_ = codice;
    testoPadre_ = testo;
    sottoPadreAperto_ = false;
    codiceSottoPadre_.clear();
    testoSottoPadre_.clear();
    return;
  }
  if (padreAperto_ && testata && Contiene(codice, codicePadre_) &&
      (punti > puntiPadre || (punti == puntiPadre && codice.size() > codicePadre_.size()))) {
    sottoPadreAperto_ = true;
    codiceSottoPadre_ = codice;
    testoSottoPadre_ = testo;
    return;
  }
  const auto& sempreFigli = edizione_.sempreFigli;
  if ((padreAperto_ && Contiene(codice, codicePadre_) && punti > puntiPadre) ||
      std::find(sempreFigli.begin(), sempreFigli.end(), codice) != sempreFigli.end()) {
    if (unita == "0" && prezzo.empty()) {
      unita.clear();
      prezzo = "0";
    }
    if (sottoPadreAperto_ && !Contiene(codice, codiceSottoPadre_)) {
      sottoPadreAperto_ = false;
      codiceSottoPadre_.clear();
      testoSottoPadre_.clear();
    }
    const std::string testoVoce =
        testoPadre_ + " " + (sottoPadreAperto_ ? testoSottoPadre_ + " " : "") + testoFiglio;
    // The parent stays open for further children.
    Scrivi(codice, testoVoce, unita, prezzo, true);
    return;
  }
  if (prezzo.empty()) return;
  if (Scrivi(codice, testo, unita, prezzo, false)) {
    codicePadre_.clear();
    testoPadre_.clear();
  }
}

}  // namespace tarivox
