#include "App/formfactory.h"

#include <QDialog>

namespace tarivox {

QDialog* CreaFormConvertitore(const std::string& form, const std::string& caption, QWidget* parent) {
  return nullptr;
}

}  // namespace tarivox
