/*
 * Registers the child class and records whether the parent's record was still blank at that
 * moment. It also holds the shared letter log that the classes' deinitialisers write through
 * NoteDeinit.
 */
#include "RegistrationClasses.h"

using Vorlen::TObject;

TDEFINE_CLASS_CREATE(AStaticTestChild)
void AStaticTestChild::InitialiseClass() {}
void AStaticTestChild::DeinitialiseClass() { NoteDeinit('C', ms_oClass); }
TDEFINE_CLASS_RECORD(AStaticTestChild, AStaticTestParent, 0, 1)

// Runs right after the registration above, before the parent's file.
bool g_bParentZeroAtChildRegistration = TGetClass(AStaticTestParent).GetName() == nullptr &&
                                        TGetClass(AStaticTestParent).GetParent() == nullptr;

// Constant-initialised, so no static constructor can overwrite the log later.
constinit char g_acDeinits[8] = {};

void NoteDeinit(char a_cClass, const Vorlen::TClass& a_rClass)
{
  size_t uiLength = 0;
  while (uiLength < sizeof(g_acDeinits) - 1 && g_acDeinits[uiLength]) uiLength++;
  // The last byte stays zero, so the eighth letter is dropped.
  if (uiLength < sizeof(g_acDeinits) - 1) g_acDeinits[uiLength] = a_rClass.IsInitialized() ? char(a_cClass + ('a' - 'A')) : a_cClass;
}
