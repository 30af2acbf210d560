// The registry checked row by row once for every converter: each row is
// coherent, has a sample source for the robustness tests, and every converter
// node of the procedure trees is either registered or listed as not built yet.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Platform/codepage.h"
#include "Shared/core/lettura.h"
#include "registro/registrotest.h"
#include "support/testsupport.h"

namespace tarivox::test::registro {
namespace {

namespace fs = std::filesystem;

// The procedures that open a form no converter registers yet: one form class
// a line. The list only shrinks as converters land.
std::vector<std::string> NonCostruiti() {
  std::ifstream f(std::string(TARIVOX_TESTS_DIR) + "/registro/non_costruiti.txt");
  EXPECT_TRUE(f.good()) << "registro/non_costruiti.txt missing";
  std::vector<std::string> forms;
  for (std::string riga; std::getline(f, riga);) {
    riga.erase(std::remove_if(riga.begin(), riga.end(), [](char c) { return c == ' ' || c == '\r'; }), riga.end());
    if (!riga.empty() && riga[0] != '#') forms.push_back(riga);
  }
  return forms;
}

TEST(Registro, OgniFormUnaRigaColLettoreDelSuoTipo) {
  ASSERT_FALSE(Convertitori().empty());
  std::set<std::string> visti;
  for (const DescrittoreConvertitore& d : Convertitori()) {
    SCOPED_TRACE(d.form);
    EXPECT_TRUE(visti.insert(d.form).second) << "two rows for one form class";
    EXPECT_EQ(TrovaConvertitore(d.form), &d);
    if (d.documento == TipoDocumento::XQXE) {
      EXPECT_NE(d.leggi, nullptr) << "an XQXE row needs its reader entry `leggi`";
      EXPECT_EQ(d.esegui, nullptr) << "an XQXE row runs through the shared exporter, not its own writer";
    } else {
      EXPECT_NE(d.esegui, nullptr) << "a row with its own writer needs the entry `esegui`";
      EXPECT_EQ(d.leggi, nullptr);
    }
    for (const auto& [cerca, nuovo] : d.sostituzioni) EXPECT_FALSE(cerca.empty()) << "a pair with nothing to search";
  }
  EXPECT_EQ(TrovaConvertitore("TWinNessuno"), nullptr);
}

// Every row says where its form's browse for the source starts; a source
// that is a server's name is not browsed for, any other is.
TEST(Registro, OgniRigaDichiaraLaCartellaIniziale) {
  for (const DescrittoreConvertitore& d : Convertitori()) {
    SCOPED_TRACE(d.form);
    ASSERT_TRUE(d.cartellaIniziale.has_value()) << "the row does not declare `cartellaIniziale`";
    EXPECT_EQ(*d.cartellaIniziale == CartellaIniziale::Nessuna, d.sorgente == TipoSorgente::Server);
  }
}

// Every option is data the form and the driver read alike: a lower-case key
// given once, a default the form can show (each element of a list's), every
// allowed value accepted and any other refused before a run.
TEST(Registro, OpzioniConPredefinitoTraIValori) {
  for (const DescrittoreConvertitore& d : Convertitori()) {
    std::set<std::string> chiavi;
    for (const OpzioneConvertitore& o : d.opzioni) {
      SCOPED_TRACE(std::string(d.form) + " " + o.chiave);
      EXPECT_FALSE(o.chiave.empty());
      EXPECT_TRUE(chiavi.insert(o.chiave).second) << "key given twice";
      EXPECT_EQ(o.chiave, MinuscoloCp1252(o.chiave)) << "keys are lower case";
      if (o.predefinito) {
        EXPECT_NO_THROW(CompletaOpzioni(d, {{o.chiave, *o.predefinito}})) << *o.predefinito;
      }
      if (o.numero) {
        EXPECT_TRUE(o.valori.empty() && !o.lista) << "a number is neither a list nor one of fixed values";
        EXPECT_LE(o.numero->minimo, o.numero->massimo);
        for (long long n : {o.numero->minimo, o.numero->massimo})
          EXPECT_NO_THROW(CompletaOpzioni(d, {{o.chiave, std::to_string(n)}})) << n;
        for (const std::string& fuori : {std::to_string(o.numero->minimo - 1), std::to_string(o.numero->massimo + 1),
                                         std::string("dieci"), std::string(""), std::string(" 1"), std::string("1 ")})
          EXPECT_THROW(CompletaOpzioni(d, {{o.chiave, fuori}}), ErroreOpzione) << "\"" << fuori << "\"";
      }
      if (o.valori.empty()) continue;
      std::set<std::string> valori(o.valori.begin(), o.valori.end());
      EXPECT_EQ(valori.size(), o.valori.size()) << "a value listed twice";
      if (o.predefinito) {
        std::vector<std::string> predefiniti = o.lista ? DividiLista(*o.predefinito) : std::vector{*o.predefinito};
        for (const std::string& p : predefiniti)
          EXPECT_TRUE(valori.count(p)) << "default \"" << p << "\" is not among the values";
      }
      for (const std::string& v : o.valori) EXPECT_NO_THROW(CompletaOpzioni(d, {{o.chiave, v}})) << v;
      EXPECT_THROW(CompletaOpzioni(d, {{o.chiave, "\x01valore-inesistente"}}), ErroreOpzione);
      if (o.lista) {
        EXPECT_NO_THROW(CompletaOpzioni(d, {{o.chiave, ""}})) << "no box ticked";
        EXPECT_NO_THROW(CompletaOpzioni(d, {{o.chiave, o.valori.back() + "," + o.valori.front()}}));
        EXPECT_THROW(CompletaOpzioni(d, {{o.chiave, o.valori.front() + ",\x01valore-inesistente"}}), ErroreOpzione);
      }
    }
    OpzioniRiga complete = CompletaOpzioni(d, {});
    for (const OpzioneConvertitore& o : d.opzioni)
      EXPECT_EQ(complete.count(o.chiave), o.predefinito ? 1u : 0u) << d.form << " " << o.chiave;
    EXPECT_EQ(complete.size(), static_cast<size_t>(std::count_if(d.opzioni.begin(), d.opzioni.end(),
                                                                 [](const auto& o) { return o.predefinito; })))
        << d.form;
    EXPECT_THROW(CompletaOpzioni(d, {{"chiave_inesistente", "x"}}), ErroreOpzione) << d.form;
  }
}

// An option without a default that is not given is absent from the request:
// the reader tells it from one given empty; one with a default gets it.
TEST(Registro, OpzioneSenzaPredefinitoNonDataEAssente) {
  const DescrittoreConvertitore d{.form = "TWinProva",
                                  .opzioni = {{.chiave = "livelli", .valori = {"1", "2"}, .lista = true},
                                              {.chiave = "unita", .valori = {"codice", "descrizione"}},
                                              {.chiave = "valuta", .valori = {"lire", "euro"}, .predefinito = "lire"}}};
  const RichiestaLettura nonDate{"", "", CompletaOpzioni(d, {})};
  EXPECT_EQ(nonDate.opzioni, (OpzioniRiga{{"valuta", "lire"}}));
  EXPECT_FALSE(nonDate.Data("livelli"));
  EXPECT_EQ(nonDate.Opzione("livelli"), "");
  EXPECT_TRUE(nonDate.Lista("livelli").empty());
  EXPECT_TRUE(nonDate.Data("valuta"));

  // Every box unticked is a choice, not the lack of one.
  const RichiestaLettura vuote{"", "", CompletaOpzioni(d, {{"livelli", ""}, {"unita", "descrizione"}})};
  EXPECT_TRUE(vuote.Data("livelli"));
  EXPECT_EQ(vuote.Opzione("livelli"), "");
  EXPECT_TRUE(vuote.Lista("livelli").empty());
  EXPECT_EQ(vuote.Opzione("unita"), "descrizione");
  // An empty value of a single choice is no value the form can show.
  EXPECT_THROW(CompletaOpzioni(d, {{"unita", ""}}), ErroreOpzione);
}

// A reader asks only for the keys its row declares: any other is a fault of
// the program, not an option left empty. A request made by hand, without
// its row, is not checked.
TEST(Registro, ChiaveNonDichiarataDallaRigaEUnErroreDelProgramma) {
  const DescrittoreConvertitore d{.form = "TWinProva",
                                  .opzioni = {{.chiave = "livelli", .lista = true},
                                              {.chiave = "valuta", .predefinito = "lire"}}};
  const RichiestaLettura r{"", "", CompletaOpzioni(d, {}), &d};
  const RichiestaLettura aMano{"", "", {}};
  struct Caso {
    const char* chiave;
    bool dichiarata;
  } casi[] = {{"valuta", true}, {"livelli", true}, {"valute", false}, {"", false}, {"Valuta", false}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.chiave);
    if (c.dichiarata) {
      EXPECT_NO_THROW(r.Opzione(c.chiave));
      EXPECT_NO_THROW(r.Data(c.chiave));
      EXPECT_NO_THROW(r.Lista(c.chiave));
    } else {
      EXPECT_THROW(r.Opzione(c.chiave), std::logic_error);
      EXPECT_THROW(r.Data(c.chiave), std::logic_error);
      EXPECT_THROW(r.Lista(c.chiave), std::logic_error);
    }
    EXPECT_EQ(aMano.Opzione(c.chiave), "");
    EXPECT_FALSE(aMano.Data(c.chiave));
  }
}

// A run of a row, as the driver and the form make it, hands the reader its
// row: a reader that asks for a key the row lacks ends the run with an error
// that names the key, where it would otherwise have read an empty text and
// written a document.
TEST(Registro, UnaCorsaDellaRigaControllaLeChiaviDelLettore) {
  for (const bool dichiarata : {true, false}) {
    DescrittoreConvertitore d{.form = "TWinProva",
                              .leggi = [](const RichiestaLettura& r, TExportLivelli& exp, ContestoConversione& ctx) {
                                if (r.Opzione("valuta") == "euro") return;
                                exp.RecEP.Tariffa = "A.1";
                                exp.RecEP.DesEstesa = "voce";
                                ScriviVoce(exp, ctx);
                              }};
    if (dichiarata) d.opzioni = {{.chiave = "valuta", .predefinito = "lire"}};
    SinkRegistrato sink;
    ProprietarioExportStandard proprietario;
    ContestoConversione ctx;
    const std::string cartella = CartellaDiTest(dichiarata ? "chiave-dichiarata" : "chiave-non-dichiarata");
    const RichiestaLettura r{"", cartella, CompletaOpzioni(d, {})};
    const RisultatoConversione ris = EseguiConvertitoreSenzaForm(d, r, cartella, "prova", proprietario, ctx);
    if (dichiarata) {
      EXPECT_EQ(ris.esito, EsitoConversione::Riuscita) << (sink.messaggi.empty() ? "" : sink.messaggi.back().testo);
    } else {
      EXPECT_EQ(ris.esito, EsitoConversione::Errore);
      ASSERT_FALSE(sink.messaggi.empty());
      EXPECT_NE(sink.messaggi.back().testo.find("\"valuta\""), std::string::npos) << sink.messaggi.back().testo;
      EXPECT_FALSE(fs::exists(cartella + "prova.XQXE"));
    }
  }
}

// The robustness tests take each converter's sample: one per row, naming a
// node that opens that form, with options the row accepts and files that
// exist.
TEST(Registro, UnCampionePerOgniRiga) {
  std::map<std::string, int> perForm;
  for (const Campione& c : Campioni()) {
    SCOPED_TRACE(c.form);
    ++perForm[c.form];
    const DescrittoreConvertitore* d = TrovaConvertitore(c.form);
    EXPECT_NE(d, nullptr) << "a sample of a form that is not registered";
    const std::string caption = Utf8ToCp1252(c.caption);
    bool trovata = false;
    for (const Procedura* p : ProcedureConvertitore()) trovata |= p->caption == caption && p->form == c.form;
    EXPECT_TRUE(trovata) << "no tree node \"" << c.caption << "\" opens " << c.form;
    if (d) {
      EXPECT_NO_THROW(CompletaOpzioni(*d, OpzioniCampione(c))) << c.opzioni;
    }
    for (const std::string& parte : Dividi(c.sorgente, ';'))
      EXPECT_TRUE(fs::exists(PercorsoCampione(parte))) << PercorsoCampione(parte);
  }
  for (const DescrittoreConvertitore& d : Convertitori())
    EXPECT_EQ(perForm[d.form], 1) << d.form << ": one CAMPIONE row in tests/registro/campioni.inc";
}

// Every converter node of the trees opens a registered form or one of the
// list of procedures not yet built; the list names only forms of the trees
// that are still missing, so it shrinks as converters land.
TEST(Registro, OgniProceduraRegistrataONonAncoraCostruita) {
  std::set<std::string> nellAlbero;
  for (const Procedura* p : ProcedureConvertitore()) nellAlbero.insert(p->form);
  const std::vector<std::string> elenco = NonCostruiti();
  const std::set<std::string> nonCostruiti(elenco.begin(), elenco.end());
  EXPECT_EQ(nonCostruiti.size(), elenco.size()) << "a form listed twice in non_costruiti.txt";

  for (const std::string& form : nellAlbero) {
    const bool registrata = TrovaConvertitore(form) != nullptr;
    const bool elencata = nonCostruiti.count(form) > 0;
    EXPECT_TRUE(registrata || elencata) << form << " is neither registered nor in non_costruiti.txt";
    EXPECT_FALSE(registrata && elencata) << form << " is registered: remove it from non_costruiti.txt";
  }
  for (const std::string& form : nonCostruiti)
    EXPECT_TRUE(nellAlbero.count(form)) << form << " in non_costruiti.txt opens no node of the trees";
  for (const DescrittoreConvertitore& d : Convertitori())
    EXPECT_TRUE(nellAlbero.count(d.form)) << d.form << " is registered but no node of the trees opens it";
}

}  // namespace
}  // namespace tarivox::test::registro
