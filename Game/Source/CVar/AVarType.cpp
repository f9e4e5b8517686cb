/*
 * Maintains the list of named constants and fills or empties their pooled strings together. The
 * constructor only links a constant in and stores its name; the string stays empty until
 * Initialise walks the list, so a constant built after that walk is not filled.
 */
#include "CVar/AVarType.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

// Constant initialisation sets these before any constructor runs, so constants in any source file
// can link themselves in whatever the order of construction.
constinit AVarType* AVarType::ms_pHead = TNULL;
constinit AVarType* AVarType::ms_pTail = TNULL;
constinit TBOOL AVarType::s_bInitialised = TFALSE;

AVarType AVarType::ms_oBool("bool");
AVarType AVarType::ms_oInt("int");
AVarType AVarType::ms_oFloat("float");
AVarType AVarType::ms_oString("string");
AVarType AVarType::ms_oUnit("unit");

namespace {

// The names of the model files' shape and node records, interned with the
// type names.
AVarType s_aShapeNames[] = {AVarType("Position"),    AVarType("Rotation"),    AVarType("PrimType"),   AVarType("ePrimCapsule"), AVarType("ePrimSphere"),
                            AVarType("ePrimBox"),    AVarType("Radius"),      AVarType("Length"),     AVarType("Sides"),        AVarType("Scene Root"),
                            AVarType("BoneName"),    AVarType("Geom_Max"),    AVarType("Animations"), AVarType("Animations"),   AVarType("brth_lp")};

}  // namespace

AVarType::AVarType(const char* a_szName) : m_oString(), m_szName(a_szName), m_pNext(TNULL)
{
  if (ms_pTail)
    ms_pTail->m_pNext = this;
  else
    ms_pHead = this;
  ms_pTail = this;
}

AVarType::~AVarType()
{
  m_oString = nullptr;
}

void AVarType::Initialise(TPString8Pool* a_pPool)
{
  // Initialise and Deinitialise must alternate. The links survive Deinitialise, so the same list
  // can be filled again.
  TASSERT_TEXT(s_bInitialised != 1, "s_bInitialised != 1", "TASSERT");
  s_bInitialised = TTRUE;
  for (AVarType* pType = ms_pHead; pType; pType = pType->m_pNext)
  {
    // The handle takes its own reference; the look-up's goes with oEntry.
    TPString8 oEntry(a_pPool, pType->m_szName);
    pType->m_oString = oEntry;
  }
}

void AVarType::Deinitialise()
{
  TASSERT_TEXT(s_bInitialised != 0, "s_bInitialised != 0", "TASSERT");
  s_bInitialised = TFALSE;
  for (AVarType* pType = ms_pHead; pType; pType = pType->m_pNext) pType->m_oString = nullptr;
}
