#include "FSM/AFunction.h"

using namespace Vorlen;

AFunction::AFunction(const char* a_szName)
{
  TString8 oName(a_szName);
  oName.MakeLower();
  m_pName = new TPString8(oName.GetString());
}

AFunction::AFunction(const AFunction& a_rOther) : m_pName(new TPString8(*a_rOther.m_pName)) {}

AFunction::~AFunction()
{
  delete m_pName;
}
