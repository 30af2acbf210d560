// A converter form's constructor for the form factory (the form finds its
// registry row by its class name). Written once in the form's own file,
// inside the namespace:
// TARIVOX_FORM_CONVERTITORE(TWinCCIAACuneo)
#pragma once

#include <string>

class QDialog;
class QWidget;

#define TARIVOX_FORM_CONVERTITORE(classe)                                \
  QDialog* CreaForm_##classe(QWidget* parent, const std::string& caption); \
  QDialog* CreaForm_##classe(QWidget* parent, const std::string& caption) { return new classe(parent, caption); }
