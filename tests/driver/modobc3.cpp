// tarivox-run --bc3 <file> [--prezzi <n>[,<n>...]] --frammento <code> [--parametri A=b,B=a,...]
// tarivox-run --bc3 <file> [--prezzi <n>[,<n>...]] --frammento-capitolo <code>
//
// The BC3 browser's drag fragments without a drag loop: the database is
// loaded afresh (no cache), the scopes are those the scope dialog would get,
// and the fragment that dragging the concept hands over is printed in UTF-8,
// its format name on stderr. Exit 0 when it was built, 1 on an error (with a
// message and nothing on stdout), 2 on a usage error.
#include "modobc3.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ES/bc3frammenti.h"
#include "ES/bc3messaggi.h"
#include "ES/bc3interprete.h"
#include "ES/bc3loader.h"
#include "ES/bc3testo.h"
#include "Platform/codepage.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/routines.h"

using namespace tarivox;

namespace {

int Errore(std::ostream& err, const std::string& messaggio) {
  err << Cp1252ToUtf8(messaggio) << std::endl;
  return 1;
}

// A usage error (Windows-1252 text) and the usage line.
int UsoBC3(std::ostream& err, const std::string& perche) {
  err << "tarivox-run: " << Cp1252ToUtf8(perche) << "\n" << Cp1252ToUtf8(TestoMessaggio(msg::es::Uso)) << "\n";
  return 2;
}

// A word of the command line (UTF-8 when it is valid) as a part of a message.
std::string Argomento(const std::string& a) { return IsValidUtf8(a) ? Utf8ToCp1252(a) : a; }

}  // namespace

int tarivox::ModoBC3(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  const size_t argc = argv.size();
  bool bc3 = false;
  for (const std::string& a : argv) bc3 = bc3 || a == "--bc3";
  if (!bc3) return -1;
  // The browser is the Spanish edition's: it speaks Spanish.
  try {
    CaricaFileLingua(std::string(TARIVOX_RESOURCES) + "/ES/Tarivox.ES.LSYS");
  } catch (const TarivoxError& e) {
    return UsoBC3(err, e.Messaggio());
  }
  std::string file, prezzi, codice, parametri, capitolo;
  bool haFile = false, haPrezzi = false, haCodice = false, haParametri = false, haCapitolo = false;
  for (size_t i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    auto valore = [&](std::string& dove, bool& visto) {
      if (i + 1 >= argc) return false;
      dove = argv[++i];
      visto = true;
      return true;
    };
    bool ok = true;
    if (a == "--bc3") ok = valore(file, haFile);
    else if (a == "--prezzi") ok = valore(prezzi, haPrezzi);
    else if (a == "--frammento") ok = valore(codice, haCodice);
    else if (a == "--parametri") ok = valore(parametri, haParametri);
    else if (a == "--frammento-capitolo") ok = valore(capitolo, haCapitolo);
    else return UsoBC3(err, TestoMessaggio(msg::es::UsoArgomento, {Argomento(a)}));
    if (!ok) return UsoBC3(err, TestoMessaggio(msg::es::UsoValore, {Argomento(a)}));
  }
  if (haCodice == haCapitolo) return UsoBC3(err, TestoMessaggio(msg::es::UsoFrammento));
  if (haParametri && !haCodice) return UsoBC3(err, TestoMessaggio(msg::es::UsoParametriSenzaFrammento));
  if (IsValidUtf8(codice)) codice = Utf8ToCp1252(codice);
  if (IsValidUtf8(capitolo)) capitolo = Utf8ToCp1252(capitolo);

  // The scopes in column order, numbered as the "~V" labels.
  std::vector<int> scelti{1};
  if (haPrezzi) {
    scelti.clear();
    std::vector<std::string> parti;
    DividiStringa(prezzi, ",", parti);
    for (const auto& p : parti) {
      int n = StrToIntZero(p);
      if (n <= 0 || std::to_string(n) != p) return UsoBC3(err, TestoMessaggio(msg::es::UsoAmbito, {Argomento(p)}));
      scelti.push_back(n);
    }
    if (scelti.size() > 5) return Errore(err, TestoMessaggio(msg::es::MassimoAmbiti));
    // The scope dialog takes a scope once.
    for (size_t i = 0; i < scelti.size(); ++i)
      if (std::find(scelti.begin(), scelti.begin() + static_cast<long>(i), scelti[i]) != scelti.begin() + static_cast<long>(i))
        return UsoBC3(err, TestoMessaggio(msg::es::UsoAmbitoDoppio, {std::to_string(scelti[i])}));
  }
  try {
    OpzioniCaricamentoBC3 o;
    o.usaCache = false;
    std::string fuoriScala;
    o.scelta = [&](const std::vector<std::string>& etichette, const std::vector<int>&) -> std::optional<std::vector<int>> {
      for (int n : scelti)
        if (static_cast<size_t>(n) > etichette.size())
          fuoriScala = TestoMessaggio(msg::es::AmbitoInesistente,
                                      {std::to_string(n), std::to_string(etichette.size())});
      if (!fuoriScala.empty()) return std::nullopt;
      return scelti;
    };
    CaricatoreBC3 caricatore(o);
    DatabaseBC3 db;
    try {
      db = caricatore.Carica(file);
    } catch (const OperazioneAnnullata&) {
      return Errore(err, fuoriScala.empty() ? TestoMessaggio(msg::es::CaricamentoInterrotto) : fuoriScala);
    }
    if (db.Concetti.empty()) return Errore(err, TestoMessaggio(msg::es::NessunConcetto, {file}));
    // A database of one scope asks for none: a scope past it is refused all the same.
    for (int n : scelti)
      if (n > db.NumeroAmbiti())
        return Errore(err, TestoMessaggio(msg::es::AmbitoInesistente,
                                          {std::to_string(n), std::to_string(db.NumeroAmbiti())}));
    // What the load took otherwise than the file says, as the browser shows it.
    for (const std::string& a : db.Avvisi) err << Cp1252ToUtf8(a) << "\r\n" << std::flush;
    InterpreteBC3 in(db);
    FrammentiBC3 f(db, in);
    std::string testo, formato;
    if (haCapitolo) {
      // The tree holds each chapter by its concept's code.
      std::string id = capitolo;
      if (const Concetto* k = db.RiferimentoCapitolo(capitolo)) id = std::string(k->Codice);
      int livello = -1;
      for (const NodoCapitolo& n : AlberoCapitoli(db))
        if (db.CDS_Capitoli[n.riga].ID == id) {
          livello = n.livello;
          break;
        }
      if (livello < 0) return Errore(err, TestoMessaggio(msg::es::CapitoloFuoriAlbero, {capitolo}));
      if (livello > 2) return Errore(err, TestoMessaggio(msg::es::SoloTreLivelli));
      testo = f.FrammentoCapitoli(livello);
      formato = kFormatiCapitoli[livello];
    } else {
      const VoceEP* voce = nullptr;
      for (const auto& v : db.Cds_EP)
        if (v.Tariffa() == codice) voce = &v;
      if (!voce)
        for (const auto& v : db.Cds_EP)
          if (!voce && bc3::Maiuscolo(std::string(v.Tariffa())) == bc3::Maiuscolo(codice)) voce = &v;
      // A synonym drags its concept's row.
      if (const Concetto* k = voce ? nullptr : db.CercaCodice(codice))
        for (const auto& v : db.Cds_EP)
          if (!voce && v.Origine == k) voce = &v;
      if (!voce) return Errore(err, TestoMessaggio(msg::es::NonVoce, {codice}));
      formato = kFormatoVoce;
      if (haParametri && !voce->IsPar)
        return UsoBC3(err, TestoMessaggio(msg::es::UsoNonFamiglia, {codice}));
      if (voce->IsPar) {
        in.CaricaFamiglia(voce->Tariffa());
        const ParametriBC3& p = in.Parametri();
        if (!p.Errore.empty()) return Errore(err, p.Errore);
        if (haParametri) {
          std::string lettere;
          std::vector<std::string> parti;
          DividiStringa(parametri, ",", parti);
          // Each entry names one of the family's parameters, once.
          std::string ignoti, visti;
          for (const auto& x : parti) {
            const size_t k = x.size() == 3 && x[1] == '=' ? kNomiParametri.find(x[0]) : std::string::npos;
            if (k == std::string::npos || k >= static_cast<size_t>(p.Numero()) || visti.find(x[0]) != std::string::npos)
              ignoti += (ignoti.empty() ? "" : ", ") + x;
            else
              visti += x[0];
          }
          if (!ignoti.empty()) return UsoBC3(err, TestoMessaggio(msg::es::UsoParametriIgnoti, {Argomento(ignoti)}));
          for (int k = 0; k < p.Numero(); ++k) {
            const std::string nome(1, kNomiParametri[static_cast<size_t>(k)]);
            std::string lettera;
            for (const auto& x : parti)
              if (x.size() == 3 && x.substr(0, 2) == nome + "=") lettera = x.substr(2);
            if (lettera.empty()) return Errore(err, TestoMessaggio(msg::es::MancaOpzione, {nome}));
            // An option is named by its character: the one the family gives
            // it ("!p plastica"), else the letter of its place.
            const size_t n = p.Caratteri[static_cast<size_t>(k)].find(lettera[0]);
            if (n == std::string::npos || n >= p.Opzioni[static_cast<size_t>(k)].size())
              return Errore(err, TestoMessaggio(msg::es::OpzioneMancante, {nome, lettera}));
            lettere += static_cast<char>('a' + n);
          }
          // The chosen options are tried first: no search when they are admitted.
          if (!in.SelezionaCombinazione(lettere)) {
            // A condition of exclusion that cannot be computed for them.
            if (!p.Errore.empty()) return Errore(err, p.Errore);
            // The family's own text for an excluded combination, when it has one.
            const std::string proprio = in.TestoEsclusione(lettere);
            return Errore(err, proprio.empty() ? TestoMessaggio(msg::es::CombinazioneEsclusa, {lettere}) : proprio);
          }
        } else {
          in.CostruisciAlberoParametri(voce->Tariffa());
          if (!p.Errore.empty()) return Errore(err, p.Errore);
          if (!in.Selezionato() && p.Numero() > 0) return Errore(err, TestoMessaggio(msg::es::NessunaCombinazione, {codice}));
        }
        testo = f.FrammentoVoce(f.PannelloParametrico());
      } else if (Scomposto(db, *voce->Origine)) {
        testo = f.FrammentoVoce(f.Pannello(*voce));
      } else {
        testo = f.FrammentoGriglia({voce});
      }
    }
    out << Cp1252ToUtf8(testo);
    err << "formato: " << formato << std::endl;
    return 0;
  } catch (const TarivoxError& e) {
    return Errore(err, e.TestoCompleto());
  }
}
