// The Volare data module: the connection to a Volare database (SQL Server
// through FreeTDS, or any ODBC connection string), the list of budgets, a
// budget's items with their tree, its compositions and the composition
// rows, each read once into memory.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "Platform/odbc/odbc.h"

namespace tarivox::v2k {

// The statements' two dialects differ only in the row limit of the
// sub-selects and the read-without-locks hint; both are decided here, from
// the DBMS name the driver reports.
struct DialettoVolare {
  bool sqlServer = true;
  // "Top 1 " after the sub-select's Select on SQL Server.
  std::string Top1() const { return sqlServer ? "Top 1 " : ""; }
  // The sub-select's row limit at its end on SQLite.
  std::string Limite1() const { return sqlServer ? "" : "Limit 1 "; }
  // The hint as the statement writes it on SQL Server, nothing elsewhere.
  std::string NoLock(const char* hint) const { return sqlServer ? hint : ""; }
  // SQLite keeps any value in a FLOAT column and its driver reads a text
  // there as 0: the rows also bring the coefficient as the database holds
  // it. SQL Server's FLOAT holds numbers only.
  std::string TestoCoefficiente() const {
    return sqlServer ? "" : ", CAST(COMP.COMP1_COE AS TEXT) As COMP1_COE_TESTO";
  }
};

// The four statements. The budget number is an int written in decimal, so
// nothing but digits reaches the SQL.
std::string SQLOpere();
std::string SQLVociOpera(int opera, bool ordinato, const DialettoVolare& d = {});
std::string SQLComposizioni(int opera, const DialettoVolare& d = {});
std::string SQLRighiComposizioni(int operaCorrente, const DialettoVolare& d = {});
// The composition rows of the budget whose component is not in TV1_ITOR.
std::string SQLRighiSenzaComponente(int opera, const DialettoVolare& d = {});
// The rows of the budget's compositions whose component is an item of
// another budget (the rows' statement takes the component's budget), with
// the same columns as the rows' statement.
std::string SQLRighiComponenteAltraOpera(int opera, const DialettoVolare& d = {});

// One budget of the list.
struct Opera {
  std::string descrCalc;  // "name [structure(WBS:n níveis)]"
  long long obra2Tipo = 0;
  std::string orca1Nom, orca1RegiRef, orca1MesPrc, estr1Nom;
  long long estr1Wbs = 0, estr1NivItem = 0, orca1Cod = 0, obra2Cod = 0;
};

// One record of a budget's items (and of its compositions).
struct RecordPLOR {
  std::string itor1Des, clas1Abr, unim1Abr;
  bool inAnalisi = false, eUnRigoDiAnalisi = false;
  long long clas1Cod = 0, itor1Cod = 0;
  std::string itor1CodItem, itor1Prc;
  std::optional<long long> nive1Cod;  // none when NULL
  std::optional<long long> plor1Cod, plor1Cod0;
  // False when the code, text or unit held characters Windows-1252 lacks.
  bool testoIntero = true;
};

// One composition row: the owner's display code and the component.
struct RecordComp {
  std::string codAnalisi, itor1CodItem, itor1Des, unim1Abr;
  // The coefficient as the database holds it ("" for NULL), and its value
  // when that is a number (0 otherwise).
  std::string comp1CoeTesto;
  double comp1Coe = 0;
  long long clas1Cod = 0;
  std::string itor1Prc;
  // The row's own keys in TV1_COMP: its owner and its component.
  std::string compItor1Cod, compItor1Cod0;
  // The component's budget (OBRA2_COD), and whether it is itself the owner
  // of rows in TV1_COMP, of any budget.
  std::string operaComponente;
  bool componenteComposto = false;
  // False when the component's code, text or unit held characters
  // Windows-1252 lacks.
  bool testoIntero = true;
};

// "name [structure(WBS:n níveis)]", "nível" for one level.
std::string DescrizioneCalcolata(const Opera& o);

// The FreeTDS connection attributes for a server typed as "host",
// "host\instance" or "host,port", with the login and the password (a secret).
std::vector<odbc::Attribute> AttributiServer(const std::string& server, const std::string& utente,
                                             const std::string& password);
// An ODBC connection string "DRIVER=...;KEY=value;..." (values may be in
// braces) split into the driver and its attributes; PWD and Password are
// secrets.
void DividiStringaConnessione(const std::string& stringa, std::string& driver, std::vector<odbc::Attribute>& attributi);

class TDMPrg_V2K {
 public:
  // Connects; an error is a TarivoxError with the importer's message.
  void Connetti(const std::string& server, const std::string& utente, const std::string& password);
  // Connects with a full ODBC connection string instead.
  void ConnettiStringa(const std::string& stringa);
  void Disconnetti();
  bool Connesso() const { return conn_.has_value(); }

  // The budgets of the database (kinds 1 and 2).
  void ApriOpere();
  void ChiudiOpere() { opere_.clear(); }
  const std::vector<Opera>& Opere() const { return opere_; }

  // A budget's items, in the tree's order (PLOR1_ORD descending), and its
  // compositions by display code.
  void ApriVociOpera(int opera);
  void ChiudiVociOpera();
  const std::vector<RecordPLOR>& VociOpera() const { return plor_; }
  const std::vector<RecordPLOR>& Composizioni() const { return plorServ_; }
  int OperaCorrente() const { return operaCorrente_; }

  // The composition rows of the open budget, by owner code, then those
  // whose component is of another budget.
  void ApriRighiComposizioni();
  void ChiudiRighiComposizioni() {
    comp_.clear();
    senzaComponente_.clear();
  }
  const std::vector<RecordComp>& RighiComposizioni() const { return comp_; }
  // The rows of the budget whose component is not in TV1_ITOR (the rows'
  // statement leaves them out): only COD_ANALISI and the row's keys.
  const std::vector<RecordComp>& RighiSenzaComponente() const { return senzaComponente_; }

  DialettoVolare Dialetto() const;

 private:
  std::vector<RecordPLOR> LeggiPLOR(const std::string& sql);

  std::optional<odbc::Connection> conn_;
  std::vector<Opera> opere_;
  std::vector<RecordPLOR> plor_, plorServ_;
  std::vector<RecordComp> comp_;
  std::vector<RecordComp> senzaComponente_;
  int operaCorrente_ = 0;
};

}  // namespace tarivox::v2k

namespace tarivox::v2k {

// Whether the ODBC driver manager knows the FreeTDS driver (as `odbcinst -q
// -d` lists it): without it no SQL Server can be reached. `errore` says
// what is missing.
bool DriverFreeTdsPresente(std::string& errore);

}  // namespace tarivox::v2k
