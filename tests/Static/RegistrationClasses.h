// Classes registered from different source files, the child's file first.
#pragma once

#include "Vorlen/TObject.h"

class AStaticTestParent : public Vorlen::TObject
{
  TDECLARE_CLASS(AStaticTestParent, TObject)
};

class AStaticTestChild : public AStaticTestParent
{
  TDECLARE_CLASS(AStaticTestChild, AStaticTestParent)
};

// Never initialised.
class AStaticTestIdle : public Vorlen::TObject
{
  TDECLARE_CLASS(AStaticTestIdle, TObject)
};

// Whether the parent's record was still zero-filled when the child registered.
extern bool g_bParentZeroAtChildRegistration;

// Deinitialisations, in order: 'P' parent, 'C' child, 'I' the idle class;
// lower case when the record was still flagged initialised at the call.
extern char g_acDeinits[8];
void NoteDeinit(char a_cClass, const Vorlen::TClass& a_rClass);
