// The Venice and Mestre wizard end to end, offscreen: the table chosen, the
// output named, the two clicks and the document read back; tables it must
// refuse, with the form left open for another try.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <filesystem>
#include <pugixml.hpp>

#include "App/formfactory.h"
#include "IT/forms/WVenezia.h"
#include "Shared/core/conversione.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const char* const kVenezia = "Listini VENEZIA/MESTRE";

using test::Dato;

// ID, code, long text, unit, the two prices and the level IDs of every item.
std::vector<std::string> Voci(const std::string& file) {
  return test::VociDocumento(file, {"Tariffa", "DesEstesa", "UnMisura", "Prezzo1", "Prezzo2", "IDSpCap", "IDCap"});
}

class VeneziaTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "venezia"; }
  void Prepara(TWinVenezia& f, const std::string& sorgente) {
    ConvertitoreFormTest::Prepara(f, sorgente, "venezia");
  }
};

TEST_F(VeneziaTest, DallaTabellaAlDocumento) {
  TWinVenezia f(nullptr, kVenezia);
  Prepara(f, Dato("venezia.dbf"));
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File DBF (*.DBF)|*.dbf|Tutti i Files (*.*)|*.*");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // The code-less "segue" record without price is named before the result.
  EXPECT_TRUE(dialoghi.risultati[0].startsWith(
      QString::fromUtf8("Il record \"segue\" \"Nota generale\" non ha codice n\xC3\xA9 prezzo")))
      << dialoghi.risultati[0].toStdString();
  EXPECT_TRUE(dialoghi.risultati[0].endsWith(QString::fromStdString(
      "\r\nHo creato il file " + uscita + "venezia.XQXE che dovr\xC3\xA0 essere aperto con un programma "
                                          "della famiglia Calcora.")))
      << dialoghi.risultati[0].toStdString();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  const std::string documento = uscita + "venezia.XQXE";
  EXPECT_EQ(Voci(documento), (std::vector<std::string>{
                                 "2|C01|OPERE MURARIE||0|0|1|0",
                                 "3|S01|Intonaci||0|0|1|1",
                                 "4|V01a|Intonaco civile su pareti interne|m\xC3\xBD|12.5|11.75|1|1",
                                 "5|V01b|Intonaco civile su pareti esterne, qualit\xC3\xA0 alta|m\xC3\xBD|0|8|1|1",
                                 "6|V02a|Pittura murale lavabile|m\xC3\xBD|3.2|3.1|1|1",
                                 "7|C02|OPERE IN FERRO||0|0|2|0",
                                 "8|X01|Ringhiera completa|kg|4.15|4.05|2|0",
                                 "9||Nota generale||0|0|2|0",
                                 // The priced record after the "segue" one is an item
                                 // of its own; a record of another kind keeps its code.
                                 "10|Z01|Riga saltata dopo la nota||99|99|2|0",
                                 "11|Z02|Avvertenza||1|0|2|0",
                             }));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(documento.c_str()));
  EXPECT_STREQ(doc.select_node("//QxeDGSuperCapitoli/DGSuperCapitoliItem[@ID='2']/DesEstesa").node().child_value(),
               "OPERE");
  EXPECT_STREQ(doc.select_node("//QxeDGAnalisi/SpeseUtili").node().child_value(), "-1");
  EXPECT_STREQ(doc.select_node("//QxeDGDatiGenerali/DesTarif").node().child_value(), "Prezzario Venezia - Mestre");
}

// A table the reader cannot take: the error is shown, nothing is written,
// and the form stays open on its settings page.
TEST_F(VeneziaTest, TabelleRifiutateLascianoLaFormAperta) {
  const std::string spazzatura = uscita + "spazzatura.dbf";
  test::ScriviFile(spazzatura, std::string(600, 'x'));
  struct Caso {
    const char* nome;
    std::string sorgente;
    std::string messaggio;  // the whole text, or its start when it names a temporary file
  } casi[] = {
      {"senza i campi del listino", Dato("venezia_campi.dbf"),
       "La tabella non \xE8 un listino di Venezia - Mestre: mancano i campi CODICE.\r\n(File: " +
           Dato("venezia_campi.dbf") + ", Tabella: venezia_campi.dbf)"},
      {"nessun record", Dato("venezia_vuota.dbf"), kMsgNessunaVoce},
      {"non una tabella dBASE", spazzatura, "Il file \"" + spazzatura + "\" non \xE8 una tabella dBASE."},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    dialoghi.risultati.clear();
    TWinVenezia f(nullptr, kVenezia);
    Prepara(f, c.sorgente);
    test::Sink sink;
    f.BtnAvanti->click();
    f.BtnAvanti->click();
    ASSERT_EQ(sink.messaggi.size(), 1u);
    EXPECT_EQ(sink.messaggi[0].titolo, "ERRORE");
    if (c.sorgente == spazzatura)
      EXPECT_EQ(sink.messaggi[0].testo.rfind(c.messaggio, 0), 0u) << sink.messaggi[0].testo;
    else
      EXPECT_EQ(sink.messaggi[0].testo, c.messaggio);
    ASSERT_EQ(dialoghi.risultati.size(), 1u);
    EXPECT_EQ(dialoghi.risultati[0], "ATTENZIONE!!!\r\nConversione interrotta!!!");
    EXPECT_FALSE(fs::exists(uscita + "venezia.XQXE"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.PgcMain->currentWidget(), f.TbsImpostazioni);
  }
}

// The main window's factory builds this form for its tree entry.
TEST(FabbricaForm, TWinVenezia) {
  test::App();
  std::unique_ptr<QDialog> dlg(CreaFormConvertitore("TWinVenezia", kVenezia, nullptr));
  ASSERT_NE(dynamic_cast<TWinVenezia*>(dlg.get()), nullptr);
  EXPECT_EQ(dlg->windowTitle(), QString::fromLatin1(kVenezia));
}

}  // namespace
}  // namespace tarivox
