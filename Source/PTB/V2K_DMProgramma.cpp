/*
 * Builds the SQL text of the Volare importer's statements and reads their results into the vectors
 * held by TDMPrg_V2K. A connection comes either from a server, login and password turned into
 * FreeTDS attributes, or from a full ODBC connection string split into driver and attributes. Each
 * connect first calls Disconnetti, which empties every cached list. ApriOpere fills the budget
 * list, and ApriVociOpera reads one budget's items and compositions and records its number;
 * ApriRighiComposizioni reads the rows of that recorded budget, so it must come after. Each
 * statement takes its dialect from the connection's DBMS kind.
 */
#include "PTB/V2K_DMProgramma.h"

#include <sql.h>
#include <sqlext.h>

#include "PTB/V2K_Constant.h"
#include "PTB/V2K_Funzioni.h"
#include "PTB/WPTB_Volare.h"
#include "Platform/messagesink.h"
#include "Platform/tarivoxerror.h"

namespace tarivox::v2k {

namespace {

std::string Num(long long n) { return std::to_string(n); }

// Folds only ASCII a–z to upper case, so "pwd" matches "PWD", while bytes above 127 (accented
// Windows-1252 letters) must match exactly.
bool UgualeIgnorandoMaiuscole(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

// Errors of the data module: the importer's message with the driver's own
// text in brackets (which never holds the password).
[[noreturn]] void Rilancia(const Messaggio& messaggio, const TarivoxError& e) {
  throw TarivoxError(TestoErroreVolare(TestoMessaggio(messaggio), e.TestoCompleto())).Proprio(0x10);
}

}  // namespace

// Only works of kind 1 or 2. The left joins keep a work that has no budget or no structure as a
// row whose ORCA and ESTR columns are NULL.
std::string SQLOpere() {
  return "Select OBRA.OBRA2_TIPO, ORCA.ORCA1_NOM, ORCA.ORCA1_REGI_REF, ORCA.ORCA1_MES_PRC, ESTR.ESTR1_NOM, "
         "ESTR.ESTR1_WBS, ESTR.ESTR1_NIV_ITEM, ORCA.ORCA1_COD, OBRA.OBRA2_COD, OBRA2_COD_OBRA, OBRA2_NOM, "
         "OBRA.ESTR1_COD, OBRA2_BASE, OBRA.REGI8_COD From TB2_OBRA OBRA Left JOin TV1_ORCA ORCA On OBRA.OBRA2_COD = "
         "ORCA.OBRA2_COD Left JOin TV1_ESTR ESTR On OBRA.ESTR1_COD = ESTR.ESTR1_COD Where OBRA.OBRA2_TIPO IN (1, 2)";
}

// Each sub-select is cut to one row, so it yields NULL or one key. IN_ANALISI is non-NULL when the
// item is the component (ITOR1_COD0) of some row of this budget. E_UN_RIGO_DI_ANALISI is non-NULL
// when the item owns rows (ITOR1_COD). An item with no PLOR node still comes back, with NULL PLOR
// columns.
std::string SQLVociOpera(int opera, bool ordinato, const DialettoVolare& d) {
  const std::string o = Num(opera);
  std::string s = "Select ITOR.ITOR1_DES, CLAS.CLAS1_ABR, UNIM.UNIM1_ABR, (Select " + d.Top1() +
                  "ITOR1_COD From TV1_COMP COMP " + d.NoLock("WITH (NOLOCK) ") +
                  "Where (COMP.ITOR1_COD0 = ITOR.ITOR1_COD) and (COMP.OBRA2_COD = " + o + ") " + d.Limite1() +
                  ") As IN_ANALISI, " + "(Select " + d.Top1() + "ITOR1_COD " + "From TV1_COMP COMP2 " +
                  d.NoLock("WITH (NOLOCK) ") + "Where (COMP2.ITOR1_COD = ITOR.ITOR1_COD) and " +
                  "(COMP2.OBRA2_COD = " + o + ") " + d.Limite1() + ") As E_UN_RIGO_DI_ANALISI, " +
                  "ITOR.CLAS1_COD, " + "ITOR.ITOR1_COD, " + "ITOR.ITOR1_COD_ITEM, " + "ITOR.ITOR1_PRC, " +
                  "ITOR.ITOR1_PRC_COMTAXA, " + "ITOR.NIVE1_COD, " + "ITOR.UNIM1_COD, " + "PLOR.PLOR1_COD, " +
                  "PLOR.PLOR1_COD0, " + "PLOR.PLOR1_ORD " + "From TV1_ITOR ITOR  " + d.NoLock("With (NOLOCK) ") +
                  "Left Join TV1_PLOR PLOR " + "On ITOR.ITOR1_COD = PLOR.ITOR1_COD " + "Left Join TB1_CLAS CLAS " +
                  "On ITOR.CLAS1_COD = CLAS.CLAS1_COD " + "Left Join TB1_UNIM UNIM " +
                  "On ITOR.UNIM1_COD = UNIM.UNIM1_COD " + "WHERE ITOR.OBRA2_COD = " + o + " ";
  // SQLComposizioni asks for the unordered form, because it wraps this statement as a derived
  // table and orders the result itself.
  if (ordinato) s += "Order by PLOR1_ORD DESC";
  return s;
}

std::string SQLComposizioni(int opera, const DialettoVolare& d) {
  // A NULL E_UN_RIGO_DI_ANALISI makes the comparison unknown, so items that own no rows drop out
  // and only compositions remain.
  return "Select * From (" + SQLVociOpera(opera, false, d) + ") As TBL " + "Where (TBL.E_UN_RIGO_DI_ANALISI > 0) " +
         "Order by TBL.ITOR1_COD_ITEM";
}

namespace {

// The rows' columns and joins, up to their condition.
std::string SelectRighi(const DialettoVolare& d) {
  // The row's own keys come along, so that a row left out can be named
  // even when its owner is not in TV1_ITOR; and the component's budget and
  // whether it has rows of its own, so that a composition of another
  // budget used here can be named.
  return "Select ITOR1.ITOR1_COD_ITEM As COD_ANALISI, ITOR.ITOR1_COD_ITEM, ITOR.itor1_des, UNIM.UNIM1_ABR, "
         "COMP.COMP1_COE, ITOR.CLAS1_COD, ITOR.ITOR1_PRC, COMP.ITOR1_COD As COMP_ITOR1_COD, "
         "COMP.ITOR1_COD0 As COMP_ITOR1_COD0, ITOR.OBRA2_COD As OBRA_COMPONENTE, (Select " + d.Top1() +
         "COMP3.ITOR1_COD From TV1_COMP COMP3 " + d.NoLock("WITH (NOLOCK) ") +
         "Where COMP3.ITOR1_COD = COMP.ITOR1_COD0 " + d.Limite1() + ") As COMPONENTE_COMPOSTO" +
         d.TestoCoefficiente() + "  From TV1_COMP COMP " + d.NoLock("With (NOLOCK) ") +
         "Left Join TV1_ITOR ITOR On COMP.ITOR1_COD0 = ITOR.ITOR1_COD Left Join TV1_ITOR ITOR1 On COMP.ITOR1_COD = "
         "ITOR1.ITOR1_COD Left Join TB1_CLAS CLAS On ITOR.CLAS1_COD = CLAS.CLAS1_COD Left Join TB1_UNIM UNIM On "
         "ITOR.UNIM1_COD = UNIM.UNIM1_COD ";
}

}  // namespace

// The filter is on the component's budget (ITOR, joined on ITOR1_COD0). A row whose component is
// missing from TV1_ITOR has a NULL ITOR.obra2_cod and falls out here, which is why
// SQLRighiSenzaComponente reads such rows apart.
std::string SQLRighiComposizioni(int operaCorrente, const DialettoVolare& d) {
  return SelectRighi(d) + "Where (ITOR.obra2_cod = " + Num(operaCorrente) + ") " + "Order by COD_ANALISI";
}

// The owner (ITOR1) belongs to the budget, the component exists in TV1_ITOR, and that component's
// budget is NULL or a different one. These are rows that the statement of SQLRighiComposizioni
// does not return.
std::string SQLRighiComponenteAltraOpera(int opera, const DialettoVolare& d) {
  const std::string o = Num(opera);
  return SelectRighi(d) + "Where (ITOR1.OBRA2_COD = " + o + ") And (ITOR.ITOR1_COD Is Not Null) And " +
         "((ITOR.OBRA2_COD Is Null) Or (ITOR.OBRA2_COD <> " + o + ")) Order by COD_ANALISI";
}

// Filters on the row's own COMP.OBRA2_COD, because with the component missing there is no ITOR
// budget to test. Only the keys are selected.
std::string SQLRighiSenzaComponente(int opera, const DialettoVolare& d) {
  return "Select ITOR1.ITOR1_COD_ITEM As COD_ANALISI, COMP.ITOR1_COD As COMP_ITOR1_COD, COMP.ITOR1_COD0 As "
         "COMP_ITOR1_COD0 From TV1_COMP COMP " +
         d.NoLock("With (NOLOCK) ") +
         "Left Join TV1_ITOR ITOR On COMP.ITOR1_COD0 = ITOR.ITOR1_COD Left Join TV1_ITOR ITOR1 On COMP.ITOR1_COD = "
         "ITOR1.ITOR1_COD Where (COMP.OBRA2_COD = " +
         Num(opera) + ") And (ITOR.ITOR1_COD Is Null) Order by COMP.ITOR1_COD, COMP.ITOR1_COD0";
}

// Example: orca1Nom " Orc ", estr1Nom "EAP" and estr1Wbs 3 give "Orc [EAP(WBS:3 níveis)]". Only
// exactly 1 takes the singular, so 0 also reads "níveis".
std::string DescrizioneCalcolata(const Opera& o) {
  return Trim(o.orca1Nom) + " [" + Trim(o.estr1Nom) + "(WBS:" + Num(o.estr1Wbs) +
         (o.estr1Wbs == 1 ? " n\xEDvel" : " n\xEDveis") + ")]";
}

// rfind takes the last comma, so "srv,1433" gives SERVER "srv" and PORT "1433". "host\instance"
// has no comma and goes whole into SERVER. The user and password are passed untrimmed, and the
// third member marks the password as a secret.
std::vector<odbc::Attribute> AttributiServer(const std::string& server, const std::string& utente,
                                             const std::string& password) {
  std::vector<odbc::Attribute> a;
  // "host,port" is SQL Server's way of naming a port; FreeTDS wants it apart.
  const size_t virgola = server.rfind(',');
  if (virgola != std::string::npos) {
    a.push_back({"SERVER", Trim(server.substr(0, virgola))});
    a.push_back({"PORT", Trim(server.substr(virgola + 1))});
  } else {
    a.push_back({"SERVER", Trim(server)});
  }
  a.push_back({"DATABASE", kCatalogoVolare});
  a.push_back({"UID", utente});
  a.push_back({"PWD", password, true});
  return a;
}

// Example: "Driver={SQLite3};Database=a.db;PWD={x}}y}" gives driver "SQLite3", plus Database
// "a.db" and PWD "x}y" as a secret. Keys are trimmed, plain values are not. An empty key is
// dropped, and a repeated DRIVER keeps the last value. Text after the last ";" that has no "=" is
// an error unless it is blank, so a trailing ";" is accepted.
void DividiStringaConnessione(const std::string& s, std::string& driver, std::vector<odbc::Attribute>& attributi) {
  driver.clear();
  attributi.clear();
  size_t i = 0;
  while (i < s.size()) {
    const size_t uguale = s.find('=', i);
    if (uguale == std::string::npos) {
      if (!Trim(s.substr(i)).empty())
        throw TarivoxError(TestoMessaggio(msg::ptb::CadeiaSemIgual, {Trim(s.substr(i))})).Proprio(mb::ICONERROR);
      break;
    }
    const std::string chiave = Trim(s.substr(i, uguale - i));
    std::string valore;
    size_t j = uguale + 1;
    // A value is braced only when "{" follows "=" at once. "PWD= {x}" is a plain value, " {x}".
    if (j < s.size() && s[j] == '{') {
      // A braced value: "}}" is a brace of the value, "}" ends it.
      ++j;
      bool chiuso = false;
      while (j < s.size()) {
        if (s[j] == '}') {
          if (j + 1 < s.size() && s[j + 1] == '}') {
            valore += '}';
            j += 2;
            continue;
          }
          ++j;
          chiuso = true;
          break;
        }
        valore += s[j++];
      }
      // Whatever stands between the closing brace and the next ";" is skipped and not added to the
      // value.
      if (!chiuso) throw TarivoxError(TestoMessaggio(msg::ptb::CadeiaSemChave, {chiave})).Proprio(mb::ICONERROR);
      while (j < s.size() && s[j] != ';') ++j;
    } else {
      const size_t pv = s.find(';', j);
      valore = s.substr(j, pv == std::string::npos ? std::string::npos : pv - j);
      j = pv == std::string::npos ? s.size() : pv;
    }
    // Steps over the ";". At the string's end j equals size, so i passes the end and the loop
    // stops.
    i = j + 1;
    if (UgualeIgnorandoMaiuscole(chiave, "DRIVER")) {
      driver = valore;
    } else if (!chiave.empty()) {
      const bool segreto = UgualeIgnorandoMaiuscole(chiave, "PWD") || UgualeIgnorandoMaiuscole(chiave, "Password");
      attributi.push_back({chiave, valore, segreto});
    }
  }
  if (driver.empty()) throw TarivoxError(TestoMessaggio(msg::ptb::CadeiaSemDriver)).Proprio(mb::ICONERROR);
}

// Disconnetti runs first, so lists read over an earlier connection never outlive it. On any
// failure conn_ is reset, leaving Connesso false. A blank server is refused before the driver is
// called, and both that refusal and driver errors are rethrown under ErroConexao.
void TDMPrg_V2K::Connetti(const std::string& server, const std::string& utente, const std::string& password) {
  Disconnetti();
  try {
    if (Trim(server).empty()) throw TarivoxError(TestoMessaggio(msg::ptb::ServidorNaoIndicado)).Proprio(mb::ICONERROR);
    conn_.emplace(odbc::Connection::Open("FreeTDS", AttributiServer(server, utente, password)));
  } catch (const TarivoxError& e) {
    conn_.reset();
    Rilancia(msg::ptb::ErroConexao, e);
  }
}

// The driver named in the string is opened as given, not FreeTDS. A malformed string fails inside
// DividiStringaConnessione and is rethrown under ErroConexao, like a driver error.
void TDMPrg_V2K::ConnettiStringa(const std::string& stringa) {
  Disconnetti();
  try {
    std::string driver;
    std::vector<odbc::Attribute> attributi;
    DividiStringaConnessione(stringa, driver, attributi);
    conn_.emplace(odbc::Connection::Open(driver, attributi));
  } catch (const TarivoxError& e) {
    conn_.reset();
    Rilancia(msg::ptb::ErroConexao, e);
  }
}

void TDMPrg_V2K::Disconnetti() {
  ChiudiRighiComposizioni();
  ChiudiVociOpera();
  ChiudiOpere();
  conn_.reset();
}

DialettoVolare TDMPrg_V2K::Dialetto() const {
  DialettoVolare d;
  // Without a connection the SQL Server forms are used. Any DBMS kind other than SqlServer gets
  // the forms with "Limit 1" and the text column.
  d.sqlServer = !conn_ || conn_->Dialect().kind == odbc::DialectKind::SqlServer;
  return d;
}

// The list is cleared before reading and again on failure, so it is either complete or empty.
void TDMPrg_V2K::ApriOpere() {
  opere_.clear();
  try {
    if (!conn_) throw TarivoxError(TestoMessaggio(msg::ptb::SemConexao));
    odbc::Result r = conn_->Query(SQLOpere());
    while (r.Next()) {
      Opera o;
      o.obra2Tipo = r.Integer("OBRA2_TIPO");
      o.orca1Nom = r.Text("ORCA1_NOM");
      o.orca1RegiRef = r.Text("ORCA1_REGI_REF");
      o.orca1MesPrc = r.Text("ORCA1_MES_PRC");
      o.estr1Nom = r.Text("ESTR1_NOM");
      o.estr1Wbs = r.Integer("ESTR1_WBS");
      o.estr1NivItem = r.Integer("ESTR1_NIV_ITEM");
      o.orca1Cod = r.Integer("ORCA1_COD");
      o.obra2Cod = r.Integer("OBRA2_COD");
      o.descrCalc = DescrizioneCalcolata(o);
      opere_.push_back(std::move(o));
    }
  } catch (const TarivoxError& e) {
    opere_.clear();
    Rilancia(msg::ptb::ErroLeituraBancos, e);
  }
}

// Needs conn_: its callers check it first. NULL NIVE1_COD, PLOR1_COD and PLOR1_COD0 leave their
// optionals empty, while the sub-select columns become booleans through IsNull.
std::vector<RecordPLOR> TDMPrg_V2K::LeggiPLOR(const std::string& sql) {
  std::vector<RecordPLOR> v;
  odbc::Result r = conn_->Query(sql);
  while (r.Next()) {
    RecordPLOR p;
    p.itor1Des = r.Text("ITOR1_DES");
    p.clas1Abr = r.Text("CLAS1_ABR");
    p.unim1Abr = r.Text("UNIM1_ABR");
    p.inAnalisi = !r.IsNull("IN_ANALISI");
    p.eUnRigoDiAnalisi = !r.IsNull("E_UN_RIGO_DI_ANALISI");
    p.clas1Cod = r.Integer("CLAS1_COD");
    p.itor1Cod = r.Integer("ITOR1_COD");
    p.itor1CodItem = r.Text("ITOR1_COD_ITEM");
    p.itor1Prc = r.Text("ITOR1_PRC");
    if (!r.IsNull("NIVE1_COD")) p.nive1Cod = r.Integer("NIVE1_COD");
    if (!r.IsNull("PLOR1_COD")) p.plor1Cod = r.Integer("PLOR1_COD");
    if (!r.IsNull("PLOR1_COD0")) p.plor1Cod0 = r.Integer("PLOR1_COD0");
    p.testoIntero = r.TextIsWhole("ITOR1_DES") && r.TextIsWhole("UNIM1_ABR") && r.TextIsWhole("ITOR1_COD_ITEM");
    v.push_back(std::move(p));
  }
  return v;
}

// operaCorrente_ is set only after both reads succeed. On failure both lists are emptied and the
// number goes back to 0, so ApriRighiComposizioni never works on a half-read budget.
void TDMPrg_V2K::ApriVociOpera(int opera) {
  ChiudiVociOpera();
  try {
    if (!conn_) throw TarivoxError(TestoMessaggio(msg::ptb::SemConexao));
    const DialettoVolare d = Dialetto();
    plor_ = LeggiPLOR(SQLVociOpera(opera, true, d));
    plorServ_ = LeggiPLOR(SQLComposizioni(opera, d));
    operaCorrente_ = opera;
  } catch (const TarivoxError& e) {
    ChiudiVociOpera();
    Rilancia(msg::ptb::ErroLeituraEstrutura, e);
  }
}

void TDMPrg_V2K::ChiudiVociOpera() {
  plor_.clear();
  plorServ_.clear();
  operaCorrente_ = 0;
}

// Works on operaCorrente_, so ApriVociOpera must have run; with none open it queries budget 0.
// Both statements append to comp_: first the budget's rows by COD_ANALISI, then the rows whose
// component is of another budget. It has no try block, so its errors reach the caller without the
// importer's message.
void TDMPrg_V2K::ApriRighiComposizioni() {
  comp_.clear();
  if (!conn_) throw TarivoxError(TestoMessaggio(msg::ptb::SemConexao));
  const DialettoVolare d = Dialetto();
  for (const std::string& sql : {SQLRighiComposizioni(operaCorrente_, d), SQLRighiComponenteAltraOpera(operaCorrente_, d)}) {
    odbc::Result r = conn_->Query(sql);
    while (r.Next()) {
      RecordComp c;
      c.codAnalisi = r.Text("COD_ANALISI");
      c.itor1CodItem = r.Text("ITOR1_COD_ITEM");
      c.itor1Des = r.Text("itor1_des");
      c.unim1Abr = r.Text("UNIM1_ABR");
      // On SQLite the cast column carries the stored text. On SQL Server the FLOAT column's own
      // text is read.
      c.comp1CoeTesto = r.Text(r.HasColumn("COMP1_COE_TESTO") ? "COMP1_COE_TESTO" : "COMP1_COE");
      // The value itself only when the text is a number: the driver gives
      // 0 for a text, and a stored infinity is no value at all.
      if (NumeroDelDriver(c.comp1CoeTesto)) c.comp1Coe = r.Real("COMP1_COE");
      c.clas1Cod = r.Integer("CLAS1_COD");
      c.itor1Prc = r.Text("ITOR1_PRC");
      c.compItor1Cod = r.Text("COMP_ITOR1_COD");
      c.compItor1Cod0 = r.Text("COMP_ITOR1_COD0");
      c.operaComponente = r.Text("OBRA_COMPONENTE");
      c.componenteComposto = !r.IsNull("COMPONENTE_COMPOSTO");
      c.testoIntero = r.TextIsWhole("itor1_des") && r.TextIsWhole("UNIM1_ABR") && r.TextIsWhole("ITOR1_COD_ITEM");
      comp_.push_back(std::move(c));
    }
  }
  senzaComponente_.clear();
  odbc::Result m = conn_->Query(SQLRighiSenzaComponente(operaCorrente_, Dialetto()));
  while (m.Next()) {
    RecordComp c;
    c.codAnalisi = m.Text("COD_ANALISI");
    c.compItor1Cod = m.Text("COMP_ITOR1_COD");
    c.compItor1Cod0 = m.Text("COMP_ITOR1_COD0");
    senzaComponente_.push_back(std::move(c));
  }
}

// Sets the ODBC 3 version on the environment before SQLDrivers, which the driver manager requires.
// It then walks the driver list from FETCH_FIRST with FETCH_NEXT until a call no longer succeeds,
// and frees the environment on both the found and not-found paths.
bool DriverFreeTdsPresente(std::string& errore) {
  errore.clear();
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    errore = TestoMessaggio(msg::ptb::OdbcNaoIniciado);
    return false;
  }
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  bool trovato = false;
  SQLCHAR nome[256], attributi[1024];
  SQLSMALLINT lnome = 0, lattr = 0;
  SQLUSMALLINT direzione = SQL_FETCH_FIRST;
  // SQL_SUCCEEDED also accepts SQL_SUCCESS_WITH_INFO, so a name cut to the 256-byte buffer does
  // not stop the walk.
  while (SQL_SUCCEEDED(SQLDriversA(env, direzione, nome, sizeof nome, &lnome, attributi, sizeof attributi, &lattr))) {
    direzione = SQL_FETCH_NEXT;
    std::string n(reinterpret_cast<char*>(nome));
    if (UgualeIgnorandoMaiuscole(n, "FreeTDS")) trovato = true;
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  if (!trovato) errore = TestoMessaggio(msg::ptb::FreeTdsAusente);
  return trovato;
}

}  // namespace tarivox::v2k
