// The executor's own state, shared by its source files: the heads of the
// two sorted lists and the built-in commands' registration.
#pragma once

#include "Plugins/PDebug/crCVar.h"

namespace crRegistry {

crCFunc* FirstCommand();
crCVar* FirstVariable();

// The built-in commands and "exitCode" (crExecutorCommands.cpp).
void RegisterBuiltins();
void DestroyBuiltins();

// Names compare as the C library's case-insensitive byte compare.
Vorlen::TINT32 CompareNames(const char* a_szA, const char* a_szB);
// The first a_iLength characters compared the same way.
Vorlen::TINT32 CompareNames(const char* a_szA, const char* a_szB, Vorlen::TINT32 a_iLength);

}  // namespace crRegistry
