// Constants of the Volare importer.
#pragma once

namespace tarivox::v2k {

// The XQXE format version the importer's documents declare.
inline constexpr const char* kVersioneXQXE = "5.01";
// Around the error's own text in the importer's messages.
inline constexpr const char* kParentesiAperta = "[";
inline constexpr const char* kParentesiChiusa = "]";
// The number format of composition quantities: eight decimals.
inline constexpr const char* kFormatoQuantita = "15.8|1";
inline constexpr int kDecimaliQuantita = 8;

// The catalogue the Volare databases live in.
inline constexpr const char* kCatalogoVolare = "PiniWeb";

// The caption of the importer's questions (Windows-1252); its errors and
// warnings carry the captions of the run's one renderer.
inline constexpr const char* kTitoloInformacao = "INFORMA\xC7\xC3O";

}  // namespace tarivox::v2k
