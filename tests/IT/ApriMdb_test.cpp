#include "IT/ApriMdb.h"
#include "Shared/core/contestoconversione.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Platform/messagesink.h"
#include "Platform/tables/tablesource.h"
#include "Platform/tarivoxerror.h"
#include "lettoretest.h"
#include "support/testsupport.h"

namespace tarivox {
namespace {

namespace fs = std::filesystem;

const std::string kNwind = test::PercorsoFixtureCondivisa("mdb/nwind.mdb");
const std::string kAccdb = test::PercorsoFixtureCondivisa("mdb/ASampleDatabase.accdb");

std::string InUso(const std::string& path) {
  return "Operazione impossibile.\r\nDocumento gi\xE0 in uso.\r\n" + path + " [CtrlTblOpened].";
}

// Holds a lock on the file for the life of the object, as another program
// that has the database open does.
class Blocco {
 public:
  explicit Blocco(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    EXPECT_EQ(::fcntl(fd_, F_OFD_SETLK, &fl), 0);
  }
  ~Blocco() { ::close(fd_); }

 private:
  int fd_;
};

// A database that another program holds is refused by the exclusive test and
// by the opening alike, with the family's "in use" texts, caption and icon,
// and nothing appended to them.
TEST(ApriMdb, DatabaseInUsoRifiutato) {
  if (!fs::exists(kNwind) || !fs::exists(kAccdb)) GTEST_SKIP() << "shared samples not beside the project";
  const std::string dir = test::CartellaTemporanea("aprimdb");
  const std::string ldb = dir + "ldb.mdb", maiuscolo = dir + "maiuscolo.mdb", bloccato = dir + "bloccato.mdb",
                    accdb = dir + "nuovo.accdb";
  for (const std::string& p : {ldb, maiuscolo, bloccato}) fs::copy_file(kNwind, p);
  fs::copy_file(kAccdb, accdb);
  std::ofstream(dir + "ldb.ldb") << "";
  std::ofstream(dir + "MAIUSCOLO.LDB") << "";
  std::ofstream(dir + "nuovo.laccdb") << "";
  Blocco blocco(bloccato);
  for (const std::string& p : {ldb, maiuscolo, bloccato, accdb}) {
    SCOPED_TRACE(p);
    for (int modo = 0; modo < 2; ++modo) {
      try {
        if (modo == 0)
          CtrlTblOpened(p);
        else
          ApriDatabaseMdb(p);
        ADD_FAILURE() << "no error";
      } catch (const TarivoxError& e) {
        EXPECT_EQ(e.TestoCompleto(), InUso(p));
        EXPECT_EQ(e.Caption(), Didascalia::Attenzione);
        EXPECT_EQ(e.Resa(), Forma::Proprio);
        EXPECT_EQ(e.Flags(), mb::ICONERROR);
      }
    }
  }
}

// Every other reason keeps its own message: the file layer's from the
// exclusive test, the family's opening message from the opening; a free
// database opens.
TEST(ApriMdb, AltriErroriEDatabaseLibero) {
  const std::string dir = test::CartellaTemporanea("aprimdb");
  const std::string testo = dir + "testo.mdb", manca = dir + "manca.mdb";
  std::ofstream(testo) << std::string(4096, 'x');
  // a lock file left beside a database that is not there
  std::ofstream(dir + "manca.ldb") << "";
  for (const std::string& p : {testo, manca}) {
    SCOPED_TRACE(p);
    try {
      CtrlTblOpened(p);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().find("in uso"), std::string::npos) << e.Messaggio();
      EXPECT_NE(e.TestoCompleto().find(p), std::string::npos) << e.TestoCompleto();
      EXPECT_EQ(e.Resa(), Forma::Proprio);
    }
    try {
      ApriDatabaseMdb(p);
      ADD_FAILURE() << "no error";
    } catch (const TarivoxError& e) {
      EXPECT_EQ(e.Messaggio().rfind("Errore durante l'apertura del file MDB\r\n", 0), 0u) << e.Messaggio();
      EXPECT_EQ(e.Flags(), 0u);
    }
  }
  if (!fs::exists(kNwind)) return;
  fs::copy_file(kNwind, dir + "libero.mdb");
  EXPECT_NO_THROW(CtrlTblOpened(dir + "libero.mdb"));
  EXPECT_FALSE(ApriDatabaseMdb(dir + "libero.mdb")->TableNames().empty());
}

// The price of a row, whatever the column's kind: a number by its value, a
// text the Italian way, nothing as 0; any other text, and a value that is
// not finite, is 0 with a warning on its table, row and field.
TEST(ApriMdb, PrezzoCampo) {
  std::unique_ptr<TableSource> db = OpenSqliteScript(
      "CREATE TABLE Prezzi (Numero REAL, Testo TEXT);"
      "INSERT INTO Prezzi VALUES (12.5, '1.234,50'), (NULL, '12.500'), (3, '12.50'), (0, ' '), (0, NULL),"
      "  (0, ' 7 '), (9e999, 'n.d.'), (-2.5, '-2,50');");
  std::unique_ptr<Table> t = db->OpenTable("Prezzi");
  ContestoConversione ctx;
  const double numeri[] = {12.5, 0, 3, 0, 0, 0, 0, -2.5};
  const double testi[] = {1234.5, 12500, 12.5, 0, 0, 7, 0, -2.5};
  for (int i = 0; i < 8; ++i, t->Next()) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(PrezzoCampo(*t, "Numero", "01.0" + std::to_string(i), ctx), numeri[i]);
    EXPECT_EQ(PrezzoCampo(*t, "testo", "01.0" + std::to_string(i), ctx), testi[i]);
  }
  ASSERT_EQ(ctx.Avvisi().size(), 2u);
  EXPECT_EQ(ctx.Avvisi()[0].rfind("Il prezzo \"INF\" della voce \"01.06\"", 0), 0u) << ctx.Avvisi()[0];
  EXPECT_EQ(ctx.Avvisi()[1],
            "Il prezzo \"n.d.\" della voce \"01.06\" non \xE8 un numero: la voce \xE8 scritta con prezzo 0. "
            "(File: " + t->File() + ", Tabella: Prezzi, Riga: 7, Campo: testo)");
}

}  // namespace
}  // namespace tarivox
