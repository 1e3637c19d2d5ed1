#pragma once
// A library symbol's definition in a binary form, made by the build beside the library's index
// (tools/library_index), so that a start takes the definitions it makes without parsing their
// JSON again. The form holds everything but the symbol's name and file, which the index gives.
//   std::string bytes = rt::prepareSymbol(def);
//   rt::SymbolDef again;
//   bool ok = rt::readPreparedSymbol(bytes, again);  // false for bytes not of this form
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

struct SymbolDef;

std::string prepareSymbol(const SymbolDef& def);
// The CRC-32C the index keeps of a prepared form, to know it unchanged when read: by the
// processor's instruction where it has one, else by table (the same value, which the second
// gives on any machine).
uint32_t preparedCrc(std::string_view bytes);
uint32_t preparedCrcByTable(std::string_view bytes);
// Fills def (its name and file left as they are); false when the bytes are damaged or of
// another form, def then half filled.
bool readPreparedSymbol(std::string_view bytes, SymbolDef& def);

}  // namespace rt
