// The script functions of one class: a copy of its parent class's table,
// then its own, ordered by the identity of their pooled names. The class
// fills it in its InitialiseClass and empties it in its DeinitialiseClass.
// Least version: only what its callers need so far.
#pragma once

#include "FSM/AFunction.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TClass.h"

class AFunctionTable
{
public:
  // The object a call acts on, from the call's context.
  typedef void* (*t_GetInstance)(AFunctionTable* a_pTable, void* a_pContext);

  AFunctionTable(Vorlen::TClass* a_pClass, AFunctionTable* a_pParent);
  ~AFunctionTable();
  AFunctionTable(const AFunctionTable&) = delete;
  AFunctionTable& operator=(const AFunctionTable&) = delete;

  // The lower-cased class name, clones of the parent's functions, and the
  // getter (the parent's when none is given).
  void Initialise(t_GetInstance a_fnGetInstance);
  // Takes ownership; equal names keep their order.
  void AddFunction(AFunction* a_pFunction);
  // Deletes every function; the name becomes empty.
  void Deinitialise();

  // The first function of that (lower-case) name, or null.
  AFunction* FindFunction(const Vorlen::TPString8& a_rName) const;
  // Null without a getter.
  void* GetInstance(void* a_pContext);

  const Vorlen::TPString8& GetName() const { return m_Name; }
  Vorlen::TClass* GetOwnerClass() const { return m_pClass; }
  Vorlen::TINT32 GetNumFunctions() const { return m_aFunctions.Size(); }
  AFunction* GetFunction(Vorlen::TINT32 a_iIndex) const { return m_aFunctions[a_iIndex]; }

private:
  // The first index whose name orders after (a_bAfterEqual) or not before
  // the name.
  Vorlen::TINT32 Search(const Vorlen::TPString8& a_rName, Vorlen::TBOOL a_bAfterEqual) const;

  Vorlen::TClass* m_pClass;
  AFunctionTable* m_pParent;
  Vorlen::TPString8 m_Name;
  Vorlen::TArray<AFunction*> m_aFunctions;
  t_GetInstance m_fnGetInstance;
};
