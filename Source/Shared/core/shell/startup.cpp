#include "Shared/core/shell/startup.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string_view>

#include <QLocale>
#include <QString>

#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Platform/qt/singleinstance.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/argomentoavvio.h"
#include "Shared/core/exportxqxe.h"
#include "Shared/core/shell/DlgAboutIniziale.h"
#include "Shared/core/shell/l10n.h"

namespace tarivox {

namespace {

struct Valori {
  std::string percorso;
  double versioneProgramma = 0;
  std::string versioneStr, versioneRegistry, chiaveRegistro;
  bool altraIstanza = false;
  std::string dirProgramma;
  std::string dbProvider = "Microsoft.Jet.OLEDB.4.0";
  std::string messaggioIstanza = "MSG_Tarivox";
};

Valori& V() {
  static Valori v;
  return v;
}

std::string TogliBarraIniziale(const std::string& chiave) {
  if (!chiave.empty() && chiave.front() == '\\') return chiave.substr(1);
  return chiave;
}

std::string Maiuscolo(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A whole number in plain decimal digits (with an optional sign).
bool NumeroIntero(const std::string& s, long long& n) {
  if (s.empty()) return false;
  std::size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  long long r = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    if (r > 100000000000000LL) return false;
    r = r * 10 + (s[i] - '0');
  }
  n = s[0] == '-' ? -r : r;
  return true;
}

// A decimal number with "." as separator, as the rate is written.
bool NumeroDecimale(const std::string& s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool cifre = false, punto = false;
  for (; i < s.size(); ++i) {
    if (s[i] >= '0' && s[i] <= '9') cifre = true;
    else if (s[i] == '.' && !punto) punto = true;
    else if ((s[i] == 'e' || s[i] == 'E') && cifre) {
      long long esp;
      return NumeroIntero(s.substr(i + 1), esp);
    } else return false;
  }
  return cifre;
}

constexpr const char* kChiaveBDE = "\\SOFTWARE\\Borland\\Database Engine\\Settings\\SYSTEM\\INIT";
constexpr const char* kFileBDE[] = {"bantam.dll",   "charset.cvb",  "europe.btl",   "idapi32.dll",
                                    "idasci32.dll", "idpdx32.dll",  "idr20009.dll", "iddbas32.dll"};

// A file of the program folder, found as a case-insensitive file system finds it.
std::string FileInCartella(const std::string& cartella, const std::string& nome) {
  return TrovaIgnorandoMaiuscole(cartella, nome);
}

}  // namespace

void ImpostaPercorsoProgramma(const std::string& percorso) { V().percorso = percorso; }

std::string PercorsoProgrammaAvviato(const std::string& argv0, const std::string& eseguibile) {
  if (argv0.find('/') == std::string::npos) return eseguibile;
  std::string percorso = argv0;
  if (percorso[0] != '/') {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return eseguibile;
    percorso = CartellaConBarra(cwd) + percorso;
  }
  // The folder of the link itself, not of what it points to.
  const std::string cartella = percorso.substr(0, percorso.rfind('/') + 1);
  const std::string risorse = TrovaIgnorandoMaiuscole(cartella, "Resources");
  if (risorse.empty() || !EsisteCartella(risorse)) return eseguibile;
  return percorso;
}
const std::string& PercorsoProgramma() { return V().percorso; }

std::string CartellaPercorsoProgramma() {
  const std::string& p = V().percorso;
  const auto barra = p.find_last_of('/');
  if (barra == std::string::npos) return "./";
  return p.substr(0, barra + 1);
}

std::string NomeBaseProgramma() {
  const std::string& p = V().percorso;
  const auto barra = p.find_last_of('/');
  std::string nome = barra == std::string::npos ? p : p.substr(barra + 1);
  const auto punto = nome.find_last_of('.');
  if (punto != std::string::npos && punto > 0) nome.resize(punto);
  return nome;
}

bool AvviatoNoCtrlEsec() { return ArgomentoAvvio() == "/noCtrlEsec"; }
bool ArgomentoVuotoOCalcora() { return ArgomentoAvvio().empty() || ArgomentoCalcora(); }

bool ScriviRegistro(Radice radice, const std::string& chiave, const std::string& nome, const std::string& testo) {
  try {
    SettingsStore& s = SettingsStore::Get(radice);
    const std::string k = TogliBarraIniziale(chiave);
    s.CreateKey(k);
    s.WriteString(k, nome, testo);
    return true;
  } catch (const TarivoxError&) {
    return false;
  }
}

bool LeggiRegistro(Radice radice, const std::string& chiave, const std::string& nome, std::string& testo) {
  SettingsStore& s = SettingsStore::Get(radice);
  const std::string k = TogliBarraIniziale(chiave);
  try {
    s.CreateKey(k);
  } catch (const TarivoxError&) {
    return false;
  }
  std::optional<std::string> letto = s.ReadString(k, nome);
  // Read whole, whatever its length: folder paths here are often longer
  // than the 254 characters a fixed read buffer would hold, and replacing
  // one with the default would lose the user's setting.
  if (letto) {
    testo = *letto;
    return true;
  }
  if (testo.empty()) return false;
  return ScriviRegistro(radice, k, nome, testo);
}

void RegistraAppPath() {
  const std::string chiave = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" +
                             Maiuscolo(PercorsoProgramma().substr(CartellaPercorsoProgramma().size()));
  if (!ScriviRegistro(Radice::Machine, chiave, "", PercorsoProgramma())) return;
  std::string cartella = CartellaPercorsoProgramma();
  if (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
  ScriviRegistro(Radice::Machine, chiave, "Path", cartella);
}

void ImpostaBDE() {
  auto AlMeno = [](const char* nome, const char* predefinito, long long minimo) {
    std::string testo = predefinito;
    LeggiRegistro(Radice::Machine, kChiaveBDE, nome, testo);
    long long n;
    if (!NumeroIntero(testo, n) || n < minimo) n = minimo;
    return std::to_string(n);
  };
  const std::string memoria = AlMeno("SHAREDMEMSIZE", "4096", 4096);
  const std::string handle = AlMeno("MAXFILEHANDLES", "64", 64);
  const std::pair<std::string, std::pair<const char*, std::string>> scritture[] = {
      {kChiaveBDE, {"LOCAL SHARE", "TRUE"}},
      {kChiaveBDE, {"LANGDRIVER", "ANSII850"}},
      {kChiaveBDE, {"SHAREDMEMSIZE", memoria}},
      {kChiaveBDE, {"MAXFILEHANDLES", handle}},
      {"\\SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\PARADOX\\INIT", {"LANGDRIVER", "ANSII850"}},
      {kChiaveBDE, {"DEFAULT DRIVER", "PARADOX"}},
      {"\\SOFTWARE\\Borland\\Database Engine\\Settings\\DRIVERS\\DBASE\\TABLE CREATE", {"LEVEL", "5"}},
  };
  for (const auto& [chiave, valore] : scritture) {
    if (!ScriviRegistro(Radice::Machine, chiave, valore.first, valore.second)) return;
  }
}

void ControllaFileBDE(const std::string& cartellaProgramma) {
  std::string cartellaBDE;
  if (!LeggiRegistro(Radice::Machine, "\\SOFTWARE\\Borland\\Database Engine", "DLLPath", cartellaBDE))
    cartellaBDE.clear();
  bool installato = false;
  if (!cartellaBDE.empty()) {
    while (!cartellaBDE.empty() && (cartellaBDE.back() == '/' || cartellaBDE.back() == '\\')) cartellaBDE.pop_back();
    cartellaBDE += '/';
    installato = true;
    for (const char* nome : kFileBDE) {
      if (FileInCartella(cartellaBDE, nome).empty()) installato = false;
    }
  }
  for (const char* nome : kFileBDE) {
    // A rename that fails (the other name exists, no right to write) is
    // left as it is and the next name is tried.
    if (installato) {
      const std::string da = FileInCartella(cartellaProgramma, nome);
      if (da.empty() || !FileInCartella(cartellaProgramma, std::string("_") + nome).empty()) continue;
      std::rename(da.c_str(), (cartellaProgramma + "_" + da.substr(cartellaProgramma.size())).c_str());
    } else {
      const std::string da = FileInCartella(cartellaProgramma, std::string("_") + nome);
      if (da.empty() || !FileInCartella(cartellaProgramma, nome).empty()) continue;
      std::rename(da.c_str(), (cartellaProgramma + da.substr(cartellaProgramma.size() + 1)).c_str());
    }
  }
}

void LeggiCambioLiraEuro() {
  std::string cambio;
  if (LeggiRegistro(Radice::User, "\\Software\\Kavro\\euro", "CambioLiraEuro", cambio) && NumeroDecimale(cambio))
    return;
  if (!ScriviRegistro(Radice::User, "\\Software\\Kavro\\euro", "CambioLiraEuro", "1936.27")) {
    MostraAvviso("Problemi nella registrazione del EURO nel Registry.", Didascalia::Errore,
                 mb::ICONERROR);
  }
}

void ImpostaVersioni(const std::string& codice) {
  Valori& v = V();
  if (codice == "FR") {
    v.versioneProgramma = 5.0, v.versioneStr = "5.00 - FR", v.versioneRegistry = "5.00 - FR";
  } else if (codice == "EN") {
    v.versioneProgramma = 5.0, v.versioneStr = "5.00 (en)", v.versioneRegistry = "5.00 (en)";
  } else if (codice == "ES") {
    v.versioneProgramma = 5.03, v.versioneStr = "5.03 - ES", v.versioneRegistry = "5.00 - ES";
  } else if (codice == "PTB") {
    v.versioneProgramma = 5.01, v.versioneStr = "5.01 - PTB", v.versioneRegistry = "5.00 - PTB";
  } else {
    v.versioneProgramma = 6.26, v.versioneStr = "6.26", v.versioneRegistry = "6.00";
  }
  v.chiaveRegistro = "\\SOFTWARE\\Kavro\\Tarivox\\" + v.versioneRegistry;
  // The documents written from now on carry the version the user sees.
  ImpostaVersioneSorgenteXQXE(v.versioneStr);
}

double VersioneProgramma() { return V().versioneProgramma; }
const std::string& VersioneStr() { return V().versioneStr; }
const std::string& VersioneRegistry() { return V().versioneRegistry; }
const std::string& ChiaveRegistro() { return V().chiaveRegistro; }

bool ControllaIstanza() {
  V().altraIstanza = ChiediAdAltraIstanza(QString::fromStdString(V().messaggioIstanza));
  return V().altraIstanza;
}

bool AltraIstanzaAttiva() { return V().altraIstanza; }
const std::string& MessaggioIstanza() { return V().messaggioIstanza; }
void ImpostaMessaggioIstanza(const std::string& nome) { V().messaggioIstanza = nome; }

void ImpostaDirProgramma() { V().dirProgramma = CartellaPercorsoProgramma(); }
const std::string& DirProgramma() { return V().dirProgramma; }

void ImpostaFormatiProgramma() {
  // Every number the program reads or writes goes through its own
  // locale-free routines ("." decimals, a blank between thousands, dates
  // DD/MM/YYYY); the C library is kept on the "C" numeric locale so that
  // nothing a library formats depends on the user's environment either.
  std::setlocale(LC_NUMERIC, "C");
}

void LeggiDBProvider() {
  std::string provider = V().dbProvider;
  if (LeggiRegistro(Radice::User, ChiaveRegistro(), "DBProvider", provider)) V().dbProvider = provider;
}

const std::string& DBProvider() { return V().dbProvider; }

void RegistraVersione() {
  ScriviRegistro(Radice::User, ChiaveRegistro(), "", "Tarivox vers." + VersioneStr());
  ScriviRegistro(Radice::User, ChiaveRegistro(), "DirProgramma", DirProgramma());
  ScriviRegistro(Radice::User, "\\SOFTWARE\\Kavro\\Tarivox", "VersioneRegistry", VersioneRegistry());
}

int AvviaProgramma(const std::function<int()>& finestraPrincipale) {
  // The settings the program and its database engines rely on.
  RegistraAppPath();
  ImpostaBDE();
  ControllaFileBDE(CartellaPercorsoProgramma());
  LeggiCambioLiraEuro();
  // The language edition. Without its resources the message (caption
  // "ATTENTION") has been shown; the program ends here, with a status that
  // says it failed: a main window built only to close would show its own
  // messages about the same missing files.
  if (!KVL10n().Inizializza()) return 1;
  ImpostaVersioni(KVL10n().Codice);
  // Qt's own texts (the standard file dialog, the buttons of message
  // boxes, context menus) in the edition's language.
  CaricaTraduzioniQt(KVL10n().Codice);
  ControllaIstanza();
  MostraSplash();
  ImpostaDirProgramma();
  ImpostaFormatiProgramma();
  QLocale::setDefault(QLocale::c());
  LeggiDBProvider();

  // Another instance answered: it has come forward, this one ends.
  if (AltraIstanzaAttiva()) return 0;
  MostraSplash();
  ScriviVersioneSplash();
  return finestraPrincipale();
}

void AzzeraValoriAvvio() {
  const std::string percorso = V().percorso;
  const std::string messaggio = V().messaggioIstanza;
  V() = Valori{};
  V().percorso = percorso;
  V().messaggioIstanza = messaggio;
}

}  // namespace tarivox
