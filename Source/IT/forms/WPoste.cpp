#include "IT/forms/WPoste.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinPoste::TWinPoste(QWidget* owner, const std::string& caption) : TWinConvertitore(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinPoste)

}  // namespace tarivox
