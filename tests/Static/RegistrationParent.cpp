/*
 * Registers the parent and the idle class, whose deinitialisers log 'P' and 'I' through
 * NoteDeinit; the child's record refers to the parent's.
 */
#include "RegistrationClasses.h"

using Vorlen::TObject;

TDEFINE_CLASS_CREATE(AStaticTestParent)
void AStaticTestParent::InitialiseClass() {}
void AStaticTestParent::DeinitialiseClass() { NoteDeinit('P', ms_oClass); }
TDEFINE_CLASS_RECORD(AStaticTestParent, TObject, 0, 1)

TDEFINE_CLASS_CREATE(AStaticTestIdle)
void AStaticTestIdle::InitialiseClass() {}
void AStaticTestIdle::DeinitialiseClass() { NoteDeinit('I', ms_oClass); }
TDEFINE_CLASS_RECORD(AStaticTestIdle, TObject, 0, 1)
