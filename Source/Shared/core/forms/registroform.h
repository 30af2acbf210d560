// A converter form's constructor for the form factory, which hands it its
// registry row. Written once in the form's own file, inside the namespace:
// TARIVOX_FORM_CONVERTITORE(TWinCCIAACuneo)
#pragma once

#include <string>

class QDialog;
class QWidget;

namespace tarivox {
struct DescrittoreConvertitore;
}

#define TARIVOX_FORM_CONVERTITORE(classe)                                                                  \
  QDialog* CreaForm_##classe(QWidget* parent, const std::string& caption, const DescrittoreConvertitore& riga); \
  QDialog* CreaForm_##classe(QWidget* parent, const std::string& caption, const DescrittoreConvertitore& riga) { \
    auto* form = new classe(parent, caption);                                                              \
    form->ImpostaRiga(riga);                                                                               \
    return form;                                                                                           \
  }
