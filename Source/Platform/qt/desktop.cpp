/*
 * Opens addresses and local files through a replaceable opener kept in one function-local static.
 * An empty opener falls back to QDesktopServices, and a local path is turned into a file URL
 * before it is opened.
 */
#include "Platform/qt/desktop.h"

#include <QDesktopServices>

namespace tarivox {

namespace {
ApritoreUrl& Apritore() {
  static ApritoreUrl apritore;
  return apritore;
}
}  // namespace

bool ApriUrl(const QUrl& url) {
  if (url.isEmpty() || !url.isValid()) return false;
  if (Apritore()) return Apritore()(url);
  return QDesktopServices::openUrl(url);
}

bool ApriDocumento(const QString& percorso) {
  if (percorso.isEmpty()) return false;
  return ApriUrl(QUrl::fromLocalFile(percorso));
}

ApritoreUrl ImpostaApritoreUrl(ApritoreUrl apritore) {
  ApritoreUrl vecchio = std::move(Apritore());
  Apritore() = std::move(apritore);
  return vecchio;
}

}  // namespace tarivox
