/*
 * Keeps the run-time class records in one tree rooted at TObject's record, and creates objects,
 * looks classes up by name and tests ancestry through it. Each record's constructor links it into
 * its parent's child list during static initialisation, and the searches and walks then follow the
 * first-child and next-sibling links down, while IsA follows the parent links up. Creation and
 * class-wide set-up go through function pointers stored in the record, with m_bInitialised
 * remembering whether the set-up has run.
 */
#include "Vorlen/TObject.h"

#include "Vorlen/T2String8.h"

namespace Vorlen {

// Constant data: exists before any constructor runs, so records of other
// classes can link into it from static initialisers in any order.
constinit TClass TObject::ms_oClass("TObject", &TObject::CreateTObject, &TObject::CreateTObjectInPlace, &TObject::InitialiseClass,
                                    &TObject::DeinitialiseClass, 0, 2, sizeof(TObject), alignof(TObject));

TObject* TObject::CreateTObject()
{
  return new TObject();
}

// The caller supplies memory of at least the class's size and alignment, and keeps ownership of
// it.
TObject* TObject::CreateTObjectInPlace(void* a_pMem)
{
  return new (a_pMem) TObject();
}

TClass::TClass(const char* a_szName, TClass* a_pParent, t_CreateTObject a_fCreate, t_CreateTObjectInPlace a_fCreateInPlace,
               t_InitFunction a_fInit, t_DeinitFunction a_fDeinit, TUINT16 a_uiVersionMajor, TUINT16 a_uiVersionMinor,
               TUINT32 a_uiClassSize, TUINT32 a_uiClassAlignment)
{
  // m_pNextSibling and m_pFirstChild are left alone: a child registered
  // before this record may already have linked itself in.
  m_szName = a_szName;
  m_fCreate = a_fCreate;
  m_fCreateInPlace = a_fCreateInPlace;
  m_fInitialise = a_fInit;
  m_fDeinitialise = a_fDeinit;
  m_pParent = a_pParent;
  m_uiVersionMajor = a_uiVersionMajor;
  m_uiVersionMinor = a_uiVersionMinor;
  m_uiClassSize = a_uiClassSize;
  m_uiClassAlignment = a_uiClassAlignment;
  m_bInitialised = TFALSE;

  if (!a_pParent) return;
  // A record already in the list must not be linked again: pushing it a second time would make the
  // sibling chain loop and the walks never end.
  for (TClass* pChild = a_pParent->m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
    if (pChild == this) return;
  // New children go to the front, so siblings registered as A, B, C are walked as C, B, A.
  m_pNextSibling = a_pParent->m_pFirstChild;
  a_pParent->m_pFirstChild = this;
}

TClass::~TClass()
{
  m_pFirstChild = TNULL;
  m_pNextSibling = TNULL;
  m_pParent = TNULL;
  if (m_bInitialised && m_fDeinitialise)
  {
    // Cleared before the call, so the record no longer counts as initialised while its tear-down
    // runs.
    m_bInitialised = TFALSE;
    m_fDeinitialise();
  }
}

TClass* TClass::Find(const char* a_szName, TClass* a_pStart)
{
  if (!a_pStart) a_pStart = &TObject::ms_oClass;
  return FindRecurse(a_szName, a_pStart, TFALSE);
}

// Depth first, a class before its children, ignoring letter case; the first match wins. Siblings
// of the starting class are searched only on request, which keeps Find inside the subtree it was
// given.
TClass* TClass::FindRecurse(const char* const& a_rszName, TClass* a_pStart, TBOOL a_bSearchSiblings)
{
  if (!a_rszName) return TNULL;
  for (TClass* pClass = a_pStart; pClass;)
  {
    TClass* pNext = a_bSearchSiblings ? pClass->m_pNextSibling : TNULL;
    if (T2String8::CompareNoCase(pClass->m_szName, a_rszName) == 0) return pClass;
    if (pClass->m_pFirstChild)
    {
      TClass* pFound = FindRecurse(a_rszName, pClass->m_pFirstChild, TTRUE);
      if (pFound) return pFound;
    }
    pClass = pNext;
  }
  return TNULL;
}

TBOOL TClass::IsA(const TClass* a_pBase) const
{
  if (!a_pBase) return TFALSE;
  // A base without registered children can only match itself, which saves the climb through the
  // parents.
  if (!a_pBase->m_pFirstChild) return this == a_pBase;
  for (const TClass* pClass = this; pClass; pClass = pClass->m_pParent)
    if (pClass == a_pBase) return TTRUE;
  return TFALSE;
}

TObject* TClass::CreateObject() const
{
  return m_fCreate ? m_fCreate() : TNULL;
}

TObject* TClass::CreateObjectInPlace(void* a_pMem) const
{
  return m_fCreateInPlace ? m_fCreateInPlace(a_pMem) : TNULL;
}

void TClass::Initialize()
{
  // Without a set-up function the flag stays false.
  if (!m_fInitialise) return;
  m_fInitialise();
  m_bInitialised = TTRUE;
}

void TClass::Deinitialize()
{
  if (!m_fDeinitialise) return;
  m_bInitialised = TFALSE;
  m_fDeinitialise();
}

TBOOL TClass::TryInitialize(TClass* a_pClass)
{
  if (!a_pClass->IsInitialized()) a_pClass->Initialize();
  return TTRUE;
}

void TClass::RecurseTree(t_RecurseTreeBaseFunc a_fPre, t_RecurseTreeBaseFunc a_fPost, t_RecurseTreeCheckFunc a_fVisit, void* a_pUserData)
{
  // The visitor is required here, and a false result skips the whole walk. Further down its result
  // is ignored.
  if (!a_fVisit(this, a_pUserData)) return;
  if (a_fPre) a_fPre(this, a_pUserData);
  RecurseTree2(a_fPre, a_fPost, a_fVisit, a_pUserData);
  if (a_fPost) a_fPost(this, a_pUserData);
}

void TClass::RecurseTree2(t_RecurseTreeBaseFunc a_fPre, t_RecurseTreeBaseFunc a_fPost, t_RecurseTreeCheckFunc a_fVisit, void* a_pUserData)
{
  for (TClass* pChild = m_pFirstChild; pChild; pChild = pChild->m_pNextSibling)
  {
    if (a_fVisit) a_fVisit(pChild, a_pUserData);
    // Below the starting class, the pre and post callbacks run only for classes that have
    // children; leaves get just the visit.
    if (pChild->m_pFirstChild)
    {
      if (a_fPre) a_fPre(pChild, a_pUserData);
      pChild->RecurseTree2(a_fPre, a_fPost, a_fVisit, a_pUserData);
      if (a_fPost) a_fPost(pChild, a_pUserData);
    }
  }
}

TUINT32 TClass::GetMaxSizeOfDerivedClasses()
{
  // Starts from this class's own size: with 16 here and descendants of 24 and 40, the result is
  // 40. Only classes registered by the time of the call count.
  TUINT32 uiMax = m_uiClassSize;
  RecurseTree2(TNULL, TNULL,
               [](TClass* a_pClass, void* a_pMax) {
                 TUINT32& rMax = *static_cast<TUINT32*>(a_pMax);
                 if (a_pClass->m_uiClassSize > rMax) rMax = a_pClass->m_uiClassSize;
                 return TTRUE;
               },
               &uiMax);
  return uiMax;
}

TUINT32 TClass::GetMaxAlignmentOfDerivedClasses()
{
  TUINT32 uiMax = m_uiClassAlignment;
  RecurseTree2(TNULL, TNULL,
               [](TClass* a_pClass, void* a_pMax) {
                 TUINT32& rMax = *static_cast<TUINT32*>(a_pMax);
                 if (a_pClass->m_uiClassAlignment > rMax) rMax = a_pClass->m_uiClassAlignment;
                 return TTRUE;
               },
               &uiMax);
  return uiMax;
}

}  // namespace Vorlen
