/*
 * The Ligurian wizard is built wholly by TWinListiniMdb and adds no behaviour;
 * TARIVOX_FORM_CONVERTITORE then takes the class.
 */
#include "IT/forms/WUnionCamereLiguri.h"

#include "Shared/core/forms/registroform.h"

namespace tarivox {

TWinUnionCamereLiguri::TWinUnionCamereLiguri(QWidget* owner, const std::string& caption)
    : TWinListiniMdb(owner, caption) {}

TARIVOX_FORM_CONVERTITORE(TWinUnionCamereLiguri)

}  // namespace tarivox
