// The file kinds of the program's own dialog (one picture per kind, a cache
// of the system's icons per extension) and the listing that fills the
// dialog's file list a file at a time, so that a large folder never blocks
// the dialog and a new folder, filter or kind stops a listing at once.
#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVector>

namespace tarivox {

class TFormOpenSave;

// The process-wide list of kind names; position n is picture n of the two
// shared image lists.
class FileKinds {
 public:
  static FileKinds& Get();
  // Creates the lists once with the 43 fixed kinds.
  void LoadFileKinds();
  const QStringList& Nomi() const { return nomi_; }
  const QVector<QIcon>& Small() const { return small_; }
  const QVector<QIcon>& Large() const { return large_; }
  // Appends a kind with its pictures; returns its position.
  int Aggiungi(const QString& nome, const QIcon& small, const QIcon& large);
  // How many times the system was asked for an icon (to show the cache works).
  int InterrogazioniSistema() const { return interrogazioni_; }
  void ContaInterrogazione() { ++interrogazioni_; }

 private:
  QStringList nomi_;
  QVector<QIcon> small_, large_;
  bool caricato_ = false;
  int interrogazioni_ = 0;
};

// One name rule for the estimating product's tables: the file name begins
// with Prefix and its text from the first "." is exactly Ext.
bool MatchPrefixDB(const QString& path, const QString& prefix, const QString& ext, int index, int& imageIndex);
// The picture position of a file: a table rule, a fixed or cached kind, or
// one new system query per extension (per file for ".exe" and ".lnk").
bool GetFileIconIndex(const QString& path, int& imageIndex);
bool GetSharedImages(const QVector<QIcon>*& small, const QVector<QIcon>*& large);

// The listing of one folder into a dialog form. It runs on the user-interface
// thread in small slices from the event loop, so a request to end takes
// effect before the next file and nothing ever waits for another thread.
class TListFileThread : public QObject {
  Q_OBJECT
 public:
  explicit TListFileThread(TFormOpenSave* form);
  void Start();
  void Terminate();
  bool Terminated() const { return terminated_; }
  bool Finished() const { return finished_; }

 signals:
  void Fine();

 private:
  void Passo();
  void Termina();
  QPointer<TFormOpenSave> form_;
  QStringList nomi_;
  int prossimo_ = 0;
  bool terminated_ = false;
  bool finished_ = false;
};

}  // namespace tarivox
