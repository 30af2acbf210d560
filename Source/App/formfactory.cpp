#include "App/formfactory.h"

#include <QDialog>
#include <functional>
#include <map>

#include "IT/forms/WCCIAACuneo.h"
#include "IT/forms/WCCIAAFerrara2013.h"
#include "IT/forms/WDEI2000.h"
#include "IT/forms/WEdilWin.h"
#include "IT/forms/WTelecom2000.h"
#include "IT/forms/WVenezia.h"

namespace tarivox {

namespace {

using Fabbrica = std::function<QDialog*(const std::string& caption, QWidget* parent)>;

template <class Form>
Fabbrica Crea() {
  return [](const std::string& caption, QWidget* parent) -> QDialog* { return new Form(parent, caption); };
}

// One row per converter form class, named as the procedure table names it.
const std::map<std::string, Fabbrica>& Fabbriche() {
  static const std::map<std::string, Fabbrica> tabella = {
      {"TWinCCIAACuneo", Crea<TWinCCIAACuneo>()},
      {"TWinDei2000", Crea<TWinDei2000>()},
      {"TWinEdilWin", Crea<TWinEdilWin>()},
      {"TWinCCIAA_Ferrara2013", Crea<TWinCCIAA_Ferrara2013>()},
      {"TWinTelecom2000", Crea<TWinTelecom2000>()},
      {"TWinVenezia", Crea<TWinVenezia>()},
  };
  return tabella;
}

}  // namespace

QDialog* CreaFormConvertitore(const std::string& form, const std::string& caption, QWidget* parent) {
  auto it = Fabbriche().find(form);
  if (it == Fabbriche().end()) return nullptr;
  QDialog* dlg = it->second(caption, parent);
  dlg->setAttribute(Qt::WA_DeleteOnClose, false);
  return dlg;
}

}  // namespace tarivox
