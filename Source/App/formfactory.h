// Creates the converter form that a procedure node names.
#pragma once

#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace tarivox {

// The form of class `form` (a row's `form` of the procedure table) titled
// `caption`, or nullptr when this build has no such form.
QDialog* CreaFormConvertitore(const std::string& form, const std::string& caption, QWidget* parent);

// The form classes the factory can build, in the registry's order.
std::vector<std::string> FormRegistrate();

}  // namespace tarivox
