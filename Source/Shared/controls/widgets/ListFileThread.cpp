/*
 * Builds the shared picture lists and the picture lookup for files, and runs a folder listing in
 * timed slices. The singleton FileKinds first draws pictures for the fixed kinds, then appends
 * system icons keyed by extension, so each kind's position in the name list is also its picture
 * index. Start takes the form's waiting names, reports their count with InizioListing and sorts
 * them. Each Passo then hands files to AggiungiFile for up to 15 ms before giving control back to
 * the event loop. A listing that runs to the end calls FineListing and emits Fine. After
 * Terminate, neither happens.
 */
#include "Shared/controls/widgets/ListFileThread.h"

#include <QCollator>
#include <QElapsedTimer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "Shared/controls/widgets/DlgOpenSave.h"

namespace tarivox {
namespace {

// Names of the fixed kinds by position; "(product)" and "(extension)" rows
// stand for the maker's other products and keep only their positions.
const char* const kKinds[43] = {
    "Empty", "Calcora", "Calcora Modelli", "Calcora Archivio", "DB", "DBF", "TXT", "ZIP", "RTF",
    "Calcora Stampe", "Calcora-C", "HTM", "DOC", "Calcora Listino", "Calcora Progetto",
    "Calcora Contabilit\xC3\xA0", ".QXE", "Calcora (Dis)", "Calcora Listino (Dis)", "Calcora Progetto (Dis)",
    "Calcora Contabilit\xC3\xA0 (Dis)", "Calcora Sicurezza", "Calcora Sicurezza (Dis)", "Calcora Capitolato",
    "Calcora Tabelle", ".KVM", ".KVA", ".KVS", ".KVC", ".KVT", "Calcora Tabelle Utente", "Calcora Grafici",
    "Calcora Report", "Calcora Config", "NON trovato", "sconosciuto", ".XQXE", ".KVP", ".KVR", ".KVG", ".PDF",
    ".KVX", ".KVL"};

// A built-in picture: a page with a short label.
QIcon Disegna(const QString& etichetta) {
  // Each icon holds a 16 px and a 32 px pixmap, labelled with 3 and 4 characters respectively.
  QIcon icona;
  for (int lato : {16, 32}) {
    QPixmap pm(lato, lato);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x55, 0x55, 0x55));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(lato * 0.15, 0.5, lato * 0.7, lato - 1.0));
    QFont f;
    // The small font size is floored at 5 px, giving 5 px at size 16 and 8 px at size 32.
    f.setPixelSize(std::max(5, lato / 4));
    p.setFont(f);
    p.setPen(QColor(0x1F, 0x4E, 0x79));
    p.drawText(QRect(0, 0, lato, lato), Qt::AlignCenter, etichetta.left(lato == 16 ? 3 : 4));
    icona.addPixmap(pm);
  }
  return icona;
}

// The key runs from the first dot. For example, "a.b.txt" gives ".b.txt". A name without a dot is
// its own key, so a file named TXT matches the fixed kind TXT.
QString Estensione(const QString& nomeFile) {
  int punto = nomeFile.indexOf('.');
  return punto < 0 ? nomeFile : nomeFile.mid(punto);
}

}  // namespace

FileKinds& FileKinds::Get() {
  static FileKinds k;
  return k;
}

void FileKinds::LoadFileKinds() {
  if (caricato_) return;
  caricato_ = true;
  for (const char* n : kKinds) {
    QString nome = QString::fromUtf8(n);
    // For example, ".KVM" is labelled "KVM", "Calcora Modelli" becomes "Calc" and "NON trovato"
    // becomes "NON".
    QString etichetta = nome.startsWith('.') ? nome.mid(1) : nome.section(' ', 0, 0).left(4);
    QIcon i = Disegna(etichetta);
    nomi_ << nome;
    small_ << i;
    large_ << i;
  }
}

// When no large picture is given, the small one is used, so the two lists stay the same length.
int FileKinds::Aggiungi(const QString& nome, const QIcon& small, const QIcon& large) {
  nomi_ << nome;
  small_ << small;
  large_ << (large.isNull() ? small : large);
  return nomi_.size() - 1;
}

// Both the prefix and the extension are compared case-sensitively. For example, "__Prog.DB"
// matches, but "__Prog.db" and "__a.b.DB" do not.
bool MatchPrefixDB(const QString& path, const QString& prefix, const QString& ext, int index, int& imageIndex) {
  const QString nome = QFileInfo(path).fileName();
  if (!nome.startsWith(prefix)) return false;
  int punto = nome.indexOf('.');
  if (punto < 0 || nome.mid(punto) != ext) return false;
  imageIndex = index;
  return true;
}

// The pointers refer to the live lists, so kinds added later appear through them too.
bool GetSharedImages(const QVector<QIcon>*& small, const QVector<QIcon>*& large) {
  FileKinds::Get().LoadFileKinds();
  small = &FileKinds::Get().Small();
  large = &FileKinds::Get().Large();
  return true;
}

bool GetFileIconIndex(const QString& path, int& imageIndex) {
  FileKinds& k = FileKinds::Get();
  k.LoadFileKinds();
  imageIndex = 34;
  struct Regola { const char* prefisso; int indice; };
  // Rules are tried in order, and the first match wins.
  static const Regola regole[] = {{"__", 1}, {")_", 3}, {"-", 30}, {"(_", 24}, {"^-", 10}};
  for (const Regola& r : regole)
    if (MatchPrefixDB(path, QString::fromLatin1(r.prefisso), QStringLiteral(".DB"), r.indice, imageIndex)) return true;

  QString chiave = Estensione(QFileInfo(path).fileName());
  if (chiave.compare(QStringLiteral(".EXE"), Qt::CaseInsensitive) == 0 ||
      chiave.compare(QStringLiteral(".LNK"), Qt::CaseInsensitive) == 0)
    chiave = path;  // such files carry icons of their own
  // Both the fixed names and the cached keys are searched, ignoring case. For example,
  // "Report.pdf" finds ".PDF" at position 40.
  const QStringList& nomi = k.Nomi();
  for (int i = 0; i < nomi.size(); ++i) {
    if (nomi[i].compare(chiave, Qt::CaseInsensitive) == 0) {
      imageIndex = i;
      return true;
    }
  }
  // Ask the system once per key.
  k.ContaInterrogazione();
  static QMimeDatabase mime;
  // The system is asked by extension only, without reading the file. Row 34 ("NON trovato") is the
  // fallback.
  QMimeType tipo = mime.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
  if (!tipo.isValid()) {
    imageIndex = 34;
    return true;
  }
  // An unknown type is not cached, so each later file with that extension queries the system
  // again.
  if (tipo.isDefault()) {
    imageIndex = 35;  // a kind the system does not know: nothing to cache
    return true;
  }
  QIcon icona = QIcon::fromTheme(tipo.iconName());
  if (icona.isNull()) icona = QIcon::fromTheme(tipo.genericIconName());
  if (icona.isNull()) icona = QFileIconProvider().icon(QFileIconProvider::File);
  if (icona.isNull()) {
    imageIndex = 34;
    return true;
  }
  // From here on, the key resolves from the list without another system query.
  imageIndex = k.Aggiungi(chiave, icona, icona);
  return true;
}

TListFileThread::TListFileThread(TFormOpenSave* form) : form_(form) {}

void TListFileThread::Start() {
  if (!form_) return;
  nomi_ = form_->NomiInAttesa();
  form_->InizioListing(nomi_.size());
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // The sort is case-insensitive, so "b.txt" is listed before "C.txt".
  std::sort(nomi_.begin(), nomi_.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  // The first slice runs from the event loop, after Start returns.
  QTimer::singleShot(0, this, &TListFileThread::Passo);
}

void TListFileThread::Passo() {
  if (terminated_ || !form_) return;
  // A slice of the folder at a time, so the dialog paints and reacts between slices.
  QElapsedTimer t;
  t.start();
  // With a budget of 15 ms per slice, the dialog can paint and handle input between slices.
  while (prossimo_ < nomi_.size() && !terminated_ && t.elapsed() < 15) {
    // The waiting names change only on a restart, which ends this listing first.
    const QString nome = nomi_[prossimo_++];
    try {
      form_->AggiungiFile(nome, terminated_);
    } catch (...) {
      // A failing owner handler ends nothing but that file.
    }
  }
  // A listing ended by Terminate stops without calling FineListing or emitting Fine.
  if (terminated_) return;
  if (prossimo_ < nomi_.size()) {
    QTimer::singleShot(0, this, &TListFileThread::Passo);
    return;
  }
  Termina();
}

void TListFileThread::Termina() {
  finished_ = true;
  if (form_) form_->FineListing();
  emit Fine();
}

// This only sets the flag; the running slice checks it before each file.
void TListFileThread::Terminate() { terminated_ = true; }

}  // namespace tarivox
