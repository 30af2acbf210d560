/*
 * Manages the language edition and the text conversions around it. QS and CP convert between
 * Windows-1252 strings and QString. TrovaSottoProgramma and LeggiIni find resource files under the
 * program folder and read one INI value, both ignoring case. The TKVL10n singleton's Inizializza
 * reads the edition code from the first settings file present. For an edition other than Italian,
 * it then checks the resource files and loads the language file, which also installs the callback
 * other layers use to look up texts. Testo, TestoForm and TraduciForm read those translations and
 * fall back to the Italian text.
 */
#include "Shared/core/shell/l10n.h"

#include <QAbstractButton>
#include <QTranslator>
#include <QLibraryInfo>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <memory>

#include "Platform/codepage.h"
#include "Platform/fileutil.h"
#include "Platform/messagesink.h"
#include "Shared/core/conversione.h"
#include "Shared/core/routines.h"
#include "Platform/tarivoxerror.h"
#include "Shared/core/shell/qtesto.h"
#include "Shared/core/shell/startup.h"

namespace tarivox {

// The bytes are widened to UTF-16 first and handed over with their length, not as a
// zero-terminated string.
QString QS(const std::string& cp1252) {
  const std::u16string u = Cp1252ToUtf16(cp1252);
  return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

// Reads the QString's UTF-16 units in place and narrows them to Windows-1252.
std::string CP(const QString& testo) {
  return Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(testo.utf16()),
                                           static_cast<std::size_t>(testo.size())));
}

namespace {

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
  return s.substr(a, b - a);
}

bool UgualiIgnorandoMaiuscole(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII a to z are folded to upper case. Any other byte, accented letters included, must
    // match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

// A path below the program folder, each part found as a case-insensitive
// file system finds it; the expected path when some part is missing.
std::string TrovaSottoProgramma(const std::vector<std::string>& parti, bool& trovato) {
  std::string cartella = CartellaPercorsoProgramma();
  std::string atteso = cartella;
  trovato = true;
  // Example: for {"Resources", "FR", "X.FR.rtf"} with no FR folder, resolving stops at the second
  // part. atteso still gets every part, giving the program folder plus "Resources/FR/X.FR.rtf" for
  // FileRisorsa's error message.
  for (std::size_t i = 0; i < parti.size(); ++i) {
    atteso += parti[i] + (i + 1 < parti.size() ? "/" : "");
    if (!trovato) continue;
    const std::string p = TrovaIgnorandoMaiuscole(cartella, parti[i]);
    const bool ultimo = i + 1 == parti.size();
    // Every part but the last must be an existing folder, and the last an existing file.
    if (p.empty() || (ultimo ? !EsisteFile(p) : !EsisteCartella(p))) {
      trovato = false;
      continue;
    }
    cartella = ultimo ? p : p + "/";
  }
  return trovato ? cartella : atteso;
}

// The value of a key of a section in an INI text; sections and keys are
// compared ignoring case, as the system's INI routines do.
bool LeggiIni(const std::string& testo, const std::string& sezione, const std::string& chiave, std::string& valore) {
  bool dentro = false;
  std::size_t i = 0;
  // The <= lets a last line with no newline be read. After a final newline, i equals the size, one
  // empty line is read and the loop ends with i past the size.
  while (i <= testo.size()) {
    std::size_t fine = testo.find('\n', i);
    if (fine == std::string::npos) fine = testo.size();
    const std::string riga = Trim(testo.substr(i, fine - i));
    i = fine + 1;
    if (riga.empty() || riga[0] == ';') continue;
    if (riga.front() == '[') {
      const auto chiusa = riga.find(']');
      // A header without ']' also ends the current section. A section that appears again is
      // entered again, so its keys are searched as well.
      dentro = chiusa != std::string::npos && UgualiIgnorandoMaiuscole(Trim(riga.substr(1, chiusa - 1)), sezione);
      continue;
    }
    const auto uguale = riga.find('=');
    // The first matching key wins. The line is split at its first '=', so a value may itself hold
    // '='.
    if (dentro && uguale != std::string::npos && UgualiIgnorandoMaiuscole(Trim(riga.substr(0, uguale)), chiave)) {
      valore = Trim(riga.substr(uguale + 1));
      if (valore.size() >= 2 && valore.front() == '"' && valore.back() == '"') valore = valore.substr(1, valore.size() - 2);
      return true;
    }
  }
  return false;
}

// A function-local pointer rather than an object, so LiberaKVL10n can drop the instance and KVL10n
// can build a fresh one.
std::unique_ptr<TKVL10n>& Singleton() {
  static std::unique_ptr<TKVL10n> s;
  return s;
}

}  // namespace

const std::vector<Risorsa>& TutteLeRisorse() {
  static const std::vector<Risorsa> tutte = {
      ris::Attention,          ris::RisorseMancanti,   ris::RichiestaConversione, ris::Esegui,
      ris::SelezionaProcedura, ris::SelezionaRichiesta, ris::SelezionaBancheDati, ris::NoBrowser,
      ris::MancaManuale,       ris::Informazione,      ris::NoManuale,            ris::MarginiErrati,
      ris::MarginiOrizzontali, ris::MarginiVerticali,  ris::RicercaTerminata,     ris::NonDisponibile,
      ris::NoSecondaIstanza,   ris::NoStampa,
      ris::DidascaliaErrore,   ris::DidascaliaAttenzione, ris::DidascaliaAttenzioneBreve, ris::DidascaliaMessaggio,
      ris::Avanti,             ris::Fine,              ris::Annulla,              ris::Avvertenze,
      ris::AttenzioneCalcora,  ris::AltriAvvisi, ris::PrezzoNonNumero, ris::PrezzoNonNumeroVoce, ris::HoCreatoFile,      ris::DaAprireConCalcora,   ris::HoConvertitoFile,
      ris::ChiudereTarivox,    ris::ConversioneInterrotta, ris::InserirePathNome, ris::CartellaNonEsiste,
      ris::FileNonEsiste,      ris::NomeNonValido,     ris::DocumentoEsistente,
      ris::CreaDocumento,      ris::FiltroDocumento,
  };
  return tutte;
}

TKVL10n::~TKVL10n() {
  // The installed callback captures this, so it is cleared before the object and its map go.
  if (traduttoreInstallato_) ImpostaTraduttoreTesti({});
}

bool TKVL10n::Inizializza() {
  // Everything is reset to Italian first, so a repeat call starts clean and a failure leaves
  // Italian texts for the warning below.
  traduzioni_.clear();
  if (traduttoreInstallato_) ImpostaTraduttoreTesti({});
  traduttoreInstallato_ = false;
  Codice = "IT";
  CodiceBreve = "IT";
  try {
    Codice = LeggiCurLang();
    // Only the first two letters decide on Italian: "ITA" counts as Italian and loads nothing.
    // "PTB" gives "PT" here, which VerificaRisorse sets back to "PTB" before the language file is
    // looked up.
    CodiceBreve = Codice.substr(0, std::min<std::size_t>(2, Codice.size()));
    if (CodiceBreve != "IT") {
      VerificaRisorse();
      CaricaTraduzioni(FileRisorsaLingua(NomeBaseProgramma() + ".LSYS"));
    }
    return true;
  } catch (const TarivoxError& e) {
    MostraAvviso(e.Messaggio(), Testo(ris::Attention), 0);
    return false;
  }
}

std::string TKVL10n::LeggiCurLang() const {
  std::string risultato = "IT";
  const std::string cartella = CartellaPercorsoProgramma();
  for (const std::string& nome : {std::string("Calcora.RSYS"), std::string("Calcora-RZM.RSYS"),
                                  NomeBaseProgramma() + ".RSYS"}) {
    const std::string percorso = TrovaIgnorandoMaiuscole(cartella, nome);
    if (percorso.empty() || !EsisteFile(percorso)) continue;
    try {
      std::string valore;
      if (LeggiIni(LeggiFile(percorso), "LANGUAGE", "CurLang", valore)) risultato = valore;
    } catch (const TarivoxError&) {
      // An unreadable settings file leaves the Italian edition.
    }
    break;
  }
  return risultato;
}

std::string TKVL10n::VerificaRisorse() {
  // Throws when the language file is missing, before the two help files are checked.
  FileRisorsa(NomeBaseProgramma() + ".LSYS", Codice);
  CodiceBreve = Codice;
  bool aiuto = false, manuale = false;
  TrovaSottoProgramma({"Resources", Codice, "Tarivox." + Codice + ".rtf"}, aiuto);
  TrovaSottoProgramma({"Resources", Codice, "TarivoxProgramma." + Codice + ".rtf"}, manuale);
  if (!aiuto || !manuale) throw TarivoxError(Testo(ris::RisorseMancanti) + "(ver. " + CodiceBreve + ")");
  return Codice;
}

std::string TKVL10n::FileRisorsa(const std::string& file, const std::string& codice) const {
  if (codice == "IT") return "";
  // Only '/' separates folders here. Example: "Prog.LSYS" with "FR" gives
  // Resources/FR/Prog.FR.LSYS. A name without a dot gets no extension, as in "Nome.FR".
  std::string nome = file.substr(file.find_last_of('/') == std::string::npos ? 0 : file.find_last_of('/') + 1);
  const auto punto = nome.find_last_of('.');
  const std::string estensione = punto == std::string::npos ? "" : nome.substr(punto);
  if (punto != std::string::npos) nome.resize(punto);
  bool trovato = false;
  const std::string percorso = TrovaSottoProgramma({"Resources", codice, nome + "." + codice + estensione}, trovato);
  if (!trovato) throw TarivoxError("L10n - File not found! \r\n" + percorso);
  return percorso;
}

std::string TKVL10n::FileRisorsaLingua(const std::string& file) const { return FileRisorsa(file, CodiceBreve); }

void TKVL10n::CaricaTraduzioni(const std::string& percorso) {
  const std::string testo = LeggiFile(percorso);
  // An invalid file is rejected before parsing, so the map loaded before stays as it was.
  if (!IsValidUtf8(testo)) throw TarivoxError("L10n - Invalid language file: \r\n" + percorso);
  traduzioni_ = LeggiFileLingua(testo);
  // Every layer of the program finds the edition's texts from now on.
  ImpostaTraduttoreTesti([this](const std::string& sezione, const std::string& chiave) -> const std::string* {
    const auto s = traduzioni_.find(sezione);
    if (s == traduzioni_.end()) return nullptr;
    const auto t = s->second.find(chiave);
    return t == s->second.end() ? nullptr : &t->second;
  });
  traduttoreInstallato_ = true;
}

std::string TKVL10n::Testo(const Risorsa& r) const {
  const auto s = traduzioni_.find("Risorse");
  if (s != traduzioni_.end()) {
    const auto t = s->second.find(r.chiave);
    if (t != s->second.end()) return t->second;
  }
  return r.italiano;
}

std::string TKVL10n::TestoForm(const std::string& form, const std::string& chiave, const std::string& italiano) const {
  const auto s = traduzioni_.find(form);
  if (s != traduzioni_.end()) {
    const auto t = s->second.find(chiave);
    if (t != s->second.end()) return t->second;
  }
  return italiano;
}

void TKVL10n::TraduciForm(QWidget* form, const std::string& sezione) const {
  const auto s = traduzioni_.find(sezione);
  if (s == traduzioni_.end() || !form) return;
  // The key "Caption" titles the form itself. Any other key is split at its last dot into object
  // name and property. Keys without a dot, unknown objects and properties other than Hint and
  // Caption are skipped.
  for (const auto& [chiave, testo] : s->second) {
    if (chiave == "Caption") {
      form->setWindowTitle(QS(testo));
      continue;
    }
    const auto punto = chiave.rfind('.');
    if (punto == std::string::npos) continue;
    const QString nome = QString::fromStdString(chiave.substr(0, punto));
    const std::string proprieta = chiave.substr(punto + 1);
    QWidget* w = form->findChild<QWidget*>(nome);
    if (!w) continue;
    if (proprieta == "Hint") {
      w->setToolTip(QS(testo));
    } else if (proprieta == "Caption") {
      // A caption goes to the first kind that matches: label, button, then group box. Any other
      // widget gets it as its window title.
      if (auto* l = qobject_cast<QLabel*>(w)) l->setText(QS(testo));
      else if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(QS(testo));
      else if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(QS(testo));
      else w->setWindowTitle(QS(testo));
    }
  }
}

TKVL10n& KVL10n() {
  if (!Singleton()) Singleton() = std::make_unique<TKVL10n>();
  return *Singleton();
}

void LiberaKVL10n() { Singleton().reset(); }

bool CaricaTraduzioniQt(const std::string& codice) {
  static std::unique_ptr<QTranslator> installato;
  // The previous translator goes first, so after any failure below no Qt translation stays
  // installed.
  if (installato) {
    QCoreApplication::removeTranslator(installato.get());
    installato.reset();
  }
  static const std::pair<const char*, const char*> kLingue[] = {
      {"IT", "it"}, {"FR", "fr"}, {"EN", "en"}, {"ES", "es"}, {"PTB", "pt_BR"}};
  const char* lingua = nullptr;
  for (const auto& [c, l] : kLingue)
    if (codice == c) lingua = l;
  if (!lingua) return false;
  auto t = std::make_unique<QTranslator>();
  // Looks for qtbase_<language> in Qt's translations folder. A missing file gives false.
  if (!t->load(QStringLiteral("qtbase_") + QLatin1String(lingua),
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  if (!QCoreApplication::installTranslator(t.get())) return false;
  // The static pointer keeps the translator alive as long as it is installed.
  installato = std::move(t);
  return true;
}

}  // namespace tarivox
