// The run-time class record. Records form one tree headed by TObject's; a
// record registers itself under its parent when it is constructed, in any
// order (a child built before its parent is kept: link fields are never
// cleared by the constructor).
#pragma once

#include "Core/Types.h"

namespace Vorlen {

class TObject;

// A record stands for its class by address, so it cannot be copied. Static storage suits it:
// memory zeroed before constructors run gives the links a null start, and a child that registers
// early is then not wiped out by its parent's own constructor.
class TClass
{
public:
  typedef TObject* (*t_CreateTObject)();
  // Builds the object in memory the caller supplies, which has to meet the class's size and
  // alignment.
  typedef TObject* (*t_CreateTObjectInPlace)(void* a_pMem);
  typedef void (*t_InitFunction)();
  typedef void (*t_DeinitFunction)();
  typedef void (*t_RecurseTreeBaseFunc)(TClass* a_pClass, void* a_pUserData);
  typedef TBOOL (*t_RecurseTreeCheckFunc)(TClass* a_pClass, void* a_pUserData);

  TClass(const char* a_szName, TClass* a_pParent, t_CreateTObject a_fCreate, t_CreateTObjectInPlace a_fCreateInPlace,
         t_InitFunction a_fInit, t_DeinitFunction a_fDeinit, TUINT16 a_uiVersionMajor, TUINT16 a_uiVersionMinor,
         TUINT32 a_uiClassSize, TUINT32 a_uiClassAlignment);

  // A parentless record with all links cleared; usable for constant data.
  constexpr TClass(const char* a_szName, t_CreateTObject a_fCreate, t_CreateTObjectInPlace a_fCreateInPlace,
                   t_InitFunction a_fInit, t_DeinitFunction a_fDeinit, TUINT16 a_uiVersionMajor, TUINT16 a_uiVersionMinor,
                   TUINT32 a_uiClassSize, TUINT32 a_uiClassAlignment)
      : m_szName(a_szName),
        m_fCreate(a_fCreate),
        m_fCreateInPlace(a_fCreateInPlace),
        m_fInitialise(a_fInit),
        m_fDeinitialise(a_fDeinit),
        m_pParent(TNULL),
        m_pNextSibling(TNULL),
        m_pFirstChild(TNULL),
        m_uiVersionMajor(a_uiVersionMajor),
        m_uiVersionMinor(a_uiVersionMinor),
        m_uiClassSize(a_uiClassSize),
        m_uiClassAlignment(a_uiClassAlignment),
        m_bInitialised(TFALSE)
  {
  }

  ~TClass();

  TClass(const TClass&) = delete;
  TClass& operator=(const TClass&) = delete;

  static TClass* Find(const char* a_szName, TClass* a_pStart = TNULL);
  static TClass* FindRecurse(const char* const& a_rszName, TClass* a_pStart, TBOOL a_bSearchSiblings);

  TBOOL IsA(const TClass* a_pBase) const;
  TBOOL IsExactly(const TClass* a_pClass) const { return this == a_pClass; }
  // Takes a pointer, so a record is compared as oRecord == &oOther; two records with the same name
  // are still different.
  TBOOL operator==(const TClass* a_pClass) const { return this == a_pClass; }

  TObject* CreateObject() const;
  TObject* CreateObjectInPlace(void* a_pMem) const;

  void Initialize();
  void Deinitialize();
  TBOOL IsInitialized() const { return m_bInitialised; }
  static TBOOL TryInitialize(TClass* a_pClass);

  void RecurseTree(t_RecurseTreeBaseFunc a_fPre, t_RecurseTreeBaseFunc a_fPost, t_RecurseTreeCheckFunc a_fVisit, void* a_pUserData);
  void RecurseTree2(t_RecurseTreeBaseFunc a_fPre, t_RecurseTreeBaseFunc a_fPost, t_RecurseTreeCheckFunc a_fVisit, void* a_pUserData);

  TUINT32 GetMaxSizeOfDerivedClasses();
  TUINT32 GetMaxAlignmentOfDerivedClasses();

  const char* GetName() const { return m_szName; }
  TClass* GetParent() const { return m_pParent; }
  TClass* GetNextSibling() const { return m_pNextSibling; }
  TClass* GetFirstChild() const { return m_pFirstChild; }
  TUINT16 GetVersionMajor() const { return m_uiVersionMajor; }
  TUINT16 GetVersionMinor() const { return m_uiVersionMinor; }
  TUINT32 GetClassSize() const { return m_uiClassSize; }
  TUINT32 GetClassAlignment() const { return m_uiClassAlignment; }

private:
  // The constexpr constructor stores this pointer without copying the text, so the string has to
  // outlive the record; a literal does.
  const char* m_szName;
  t_CreateTObject m_fCreate;
  t_CreateTObjectInPlace m_fCreateInPlace;
  t_InitFunction m_fInitialise;
  t_DeinitFunction m_fDeinitialise;
  TClass* m_pParent;
  // Children form a singly linked list: start at the parent's m_pFirstChild and follow
  // m_pNextSibling until null. A parent with three children thus needs one child pointer, and two
  // sibling links join the children.
  TClass* m_pNextSibling;
  TClass* m_pFirstChild;
  TUINT16 m_uiVersionMajor;
  TUINT16 m_uiVersionMinor;
  TUINT32 m_uiClassSize;
  TUINT32 m_uiClassAlignment;
  TBOOL m_bInitialised;
};

}  // namespace Vorlen

// Names the static record itself, not a pointer to it, so take its address where a TClass* is
// wanted. A class that declares no ms_oClass of its own yields the one inherited from its base.
#define TGetClass(CLASS) CLASS::ms_oClass
