/*
 * Builds converter forms by class name, using the same CONVERTITORE rows that fill the converter
 * registry. The macro first expands each row into a declaration of its CreaForm_ function, then
 * again into a row of kForms. CreaFormConvertitore searches that table linearly, and
 * FormRegistrate lists its names in table order.
 */
#include "App/formfactory.h"

#include <QDialog>

#include "Shared/core/registro.h"

// Each converter form's file defines its constructor for the factory
// (TARIVOX_FORM_CONVERTITORE); the registry's rows name them.
#define CONVERTITORE(classe, ...)                                       \
  namespace tarivox {                                                   \
  QDialog* CreaForm_##classe(QWidget* parent, const std::string& caption); \
  }
#include "IT/convertitori.inc"
#include "ES/convertitori.inc"
#include "FR/convertitori.inc"
#include "EN/convertitori.inc"
#include "PTB/convertitori.inc"
#undef CONVERTITORE

namespace tarivox {

namespace {

struct FormRegistrata {
  const char* form;
  QDialog* (*crea)(QWidget* parent, const std::string& caption);
};

const FormRegistrata kForms[] = {
#define CONVERTITORE(classe, ...) {#classe, &CreaForm_##classe},
#include "IT/convertitori.inc"
#include "ES/convertitori.inc"
#include "FR/convertitori.inc"
#include "EN/convertitori.inc"
#include "PTB/convertitori.inc"
#undef CONVERTITORE
};

}  // namespace

QDialog* CreaFormConvertitore(const std::string& form, const std::string& caption, QWidget* parent) {
  for (const FormRegistrata& f : kForms) {
    // The match is exact and case-sensitive; if a name repeats, the first row wins.
    if (form != f.form) continue;
    QDialog* dlg = f.crea(parent, caption);
    // Closing the dialog does not delete it, so its lifetime stays with the caller or its parent.
    dlg->setAttribute(Qt::WA_DeleteOnClose, false);
    return dlg;
  }
  return nullptr;
}

std::vector<std::string> FormRegistrate() {
  std::vector<std::string> nomi;
  for (const FormRegistrata& f : kForms) nomi.emplace_back(f.form);
  return nomi;
}

}  // namespace tarivox
