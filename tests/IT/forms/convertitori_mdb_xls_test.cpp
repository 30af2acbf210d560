// The EdilWin and Ferrara 2013 wizards end to end, offscreen: a source
// chosen, an output named, the two clicks, and the document read back; a
// source that cannot be read, and the factory that the main window calls.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>

#include "App/formfactory.h"
#include "IT/forms/WCCIAAFerrara2013.h"
#include "IT/forms/WEdilWin.h"
#include "Platform/fileutil.h"
#include "Platform/tables/tablesource.h"
#include "Shared/core/forms/formtest.h"
#include "convertitoretest.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;
using test::App;
using Righe = std::vector<std::string>;

const char* const kEdilWin = "Listini in formato EDILWIN della PRAGMA Software";
const char* const kFerrara = "Prezzi dei materiali e delle opere edili in Ferrara 2013";

using test::Dato;

// ID, code, long text, unit, price and level IDs of every item.
Righe Voci(const std::string& file) {
  return test::VociDocumento(file, {"Tariffa", "DesEstesa", "UnMisura", "Prezzo1", "IDSpCap", "IDCap", "IDSbCap"});
}

// The EdilWin wizard on an Access-shaped database held in SQLite: no Access
// writer exists here, so the test hands the form its database.
class TWinEdilWinSqlite : public TWinEdilWin {
 public:
  using TWinEdilWin::TWinEdilWin;

 protected:
  std::unique_ptr<TableSource> ApriDatabase(const std::string& sorgente) override {
    return OpenSqliteScript(LeggiFile(sorgente));
  }
};

class ConvertitoriMdbXlsTest : public test::ConvertitoreFormTest {
 protected:
  const char* NomeCartella() const override { return "mdbxls"; }
};

TEST_F(ConvertitoriMdbXlsTest, EdilWinDallaFormAlDocumento) {
  TWinEdilWinSqlite f(nullptr, kEdilWin);
  Prepara(f, Dato("edilwin.sql"), "edilwin");
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File di Testo(*.mdb)|*.mdb|Tutti i Files (*.*)|*.*");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  // The 7-character code, neither level, parent nor item, is named by a
  // warning ahead of the end text.
  const std::string fine = dialoghi.risultati[0].toStdString();
  EXPECT_EQ(fine.rfind("Il record \"A001.01\" non \xC3\xA8 un capitolo, un gruppo o una voce del listino: non "
                       "\xC3\xA8 stato convertito. (",
                       0),
            0u)
      << fine;
  EXPECT_NE(fine.find("Tabella: VoceFinita, Riga: 8, Campo: sSiglaTot)\r\nHo creato il file\r\n"), std::string::npos)
      << fine;
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Voci(uscita + "edilwin.XQXE"),
            (Righe{
                "2|A001.0000.1|Tracciamento dell'area|a|250|1|0|0",
                "3|A001.0001.1|Scavo a sezione obbligata, in terra di qualsiasi natura, \xC3\xA8 compreso il "
                "trasporto|m\xC2\xB3|12.5|1|0|0",
                "4|A001.0001.2|Scavo a sezione obbligata, in roccia da mina||0|1|0|0",
                "5|A001.0001.3|Scavo a sezione obbligata, oneri di discarica (Percentuale 10%)||0|1|0|0",
                "6|A001.0001.4|Scavo a sezione obbligata, a mano||0.125|1|0|0",
                "7|B002.0000.1|Tubo in rame|m|3.2|2|0|0",
            }));
}

TEST_F(ConvertitoriMdbXlsTest, EdilWinSuUnFileNonAccessMostraLErrore) {
  std::string sorgente = test::CartellaNuova("mdbxls-src") + "rotto.mdb";
  std::ofstream(sorgente, std::ios::binary) << std::string(5000, '\x7f');
  TWinEdilWin f(nullptr, kEdilWin);
  Prepara(f, sorgente, "rotto");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  ASSERT_EQ(sink.messaggi.size(), 1u);
  // The database's own message as it stands, once, under its own caption
  // and without an icon.
  EXPECT_EQ(sink.messaggi[0].testo.rfind("Errore durante l'apertura del file MDB\r\n", 0), 0u)
      << sink.messaggi[0].testo;
  EXPECT_GT(sink.messaggi[0].testo.size(), std::string("Errore durante l'apertura del file MDB\r\n").size());
  EXPECT_EQ(sink.messaggi[0].titolo, "ATTENZIONE!!!");
  EXPECT_EQ(sink.messaggi[0].flags & 0xF0u, 0u);
  // Nothing written, and the run ends with the form closed.
  EXPECT_TRUE(fs::is_empty(uscita));
  EXPECT_FALSE(f.isVisible());
}

TEST_F(ConvertitoriMdbXlsTest, Ferrara2013DallaFormAlDocumento) {
  TWinCCIAA_Ferrara2013 f(nullptr, kFerrara);
  Prepara(f, Dato("ferrara2013.xls"), "ferrara");
  ASSERT_EQ(dialoghi.aperture.size(), 1u);
  EXPECT_EQ(dialoghi.aperture[0].Filter, "File di MS-Excel(*.xls)|*.xls");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Voci(uscita + "ferrara.XQXE"),
            (Righe{
                "2|A.01.02.01.01|Scavo a mano|m\xC2\xB3|10|1|1|1",
                "3|A.01.02.03.01|Scavo di sbancamento: fino a 2 m|m\xC2\xB3|12.5|1|1|1",
                "4|A.01.02.03.02.01|Scavo di sbancamento: oltre 2 m: in roccia|m\xC2\xB3|20|1|1|1",
                "5|A.01.02.04.01|Reinterro|m\xC2\xB3|5|1|1|1",
                "6|A.01.02.05.01|Oneri di sicurezza ( Percentuale del 3 % )|0|0|1|1|1",
                "7|B.06.03.05.01|Voce senza prezzo|-|0|1|1|1",
                "8|C.05.01.02.01|Tubo in acciaio zincato|m|7.5|1|1|1",
                // Listed to lose its unit; priced, it is an item and keeps it.
                "9|D.09.04.01.10|Maggiorazione|cad|4|1|1|1",
                "10|B.10.01.01.01|Serramenti: in legno|m\xC2\xB2|150|1|1|1",
                "11|B.01.01.01.01|Tubo in rame|m|3.25|2|0|0",
            }));
}

// A price written with a thousands point and a decimal comma is read the
// Italian way: the list converts, without a warning.
TEST_F(ConvertitoriMdbXlsTest, Ferrara2013PrezzoConMigliaiaEVirgola) {
  TWinCCIAA_Ferrara2013 f(nullptr, kFerrara);
  Prepara(f, Dato("ferrara2013_prezzo_errato.xls"), "migliaia");
  test::Sink sink;
  f.BtnAvanti->click();
  f.BtnAvanti->click();
  EXPECT_TRUE(sink.messaggi.empty());
  ASSERT_EQ(dialoghi.risultati.size(), 1u);
  EXPECT_TRUE(dialoghi.risultati[0].startsWith("Ho creato il file\r\n")) << dialoghi.risultati[0].toStdString();
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(Voci(uscita + "migliaia.XQXE"), (Righe{
                                                 "2|A.01.01.01.01|Voce buona|m|1.5|0|0|0",
                                                 "3|A.01.01.01.02|Voce cara|m|1234.5|0|0|0",
                                             }));
}

TEST_F(ConvertitoriMdbXlsTest, LaFabbricaCreaLeDueForm) {
  std::unique_ptr<QDialog> edilwin(CreaFormConvertitore("TWinEdilWin", kEdilWin, nullptr));
  EXPECT_NE(dynamic_cast<TWinEdilWin*>(edilwin.get()), nullptr);
  std::unique_ptr<QDialog> ferrara(CreaFormConvertitore("TWinCCIAA_Ferrara2013", kFerrara, nullptr));
  ASSERT_NE(dynamic_cast<TWinCCIAA_Ferrara2013*>(ferrara.get()), nullptr);
  EXPECT_EQ(ferrara->windowTitle(), QString::fromUtf8(kFerrara));
}

}  // namespace
}  // namespace tarivox
