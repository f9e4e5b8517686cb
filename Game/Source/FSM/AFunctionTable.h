// The script functions of one class: copies of its parent table's functions,
// then the class's own, and the getter that turns a call's context into the
// object the functions run on.
// Least version: only what its callers need so far.
#pragma once

#include "FSM/AFunction.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AFunctionTable : public Vorlen::TObject
{
public:
  // (this table, the call's context: an ATaggedObjectRef) -> the owner instance or null.
  typedef void* (*t_GetInstance)(AFunctionTable* a_pTable, void* a_pContext);

  AFunctionTable(Vorlen::TClass* a_pClass, AFunctionTable* a_pParent);
  ~AFunctionTable() override;

  AFunctionTable(const AFunctionTable&) = delete;
  AFunctionTable& operator=(const AFunctionTable&) = delete;

  // Names the table after its class (lower-cased), copies the parent's
  // functions and takes the getter (the parent's when null).
  void Initialise(t_GetInstance a_fnGetInstance);
  // Takes ownership.
  void AddFunction(AFunction* a_pFunction);
  // Deletes the functions and forgets the name.
  void Deinitialise();

  // The first function added under that (lower-case) name, or null.
  AFunction* FindFunction(const Vorlen::TPString8& a_rName) const;
  // The instance a call with that context acts on; null without a getter.
  void* GetInstance(void* a_pContext);

  Vorlen::TClass* GetTableClass() const { return m_pClass; }
  AFunctionTable* GetParent() const { return m_pParent; }
  const Vorlen::TPString8& GetName() const { return m_Name; }
  Vorlen::TINT32 GetNumFunctions() const { return m_aFunctions.Size(); }
  AFunction* GetFunction(Vorlen::TINT32 a_iIndex) const { return m_aFunctions[a_iIndex]; }

private:
  Vorlen::TClass* m_pClass;
  AFunctionTable* m_pParent;
  Vorlen::TPString8 m_Name;
  Vorlen::TArray<AFunction*> m_aFunctions;
  t_GetInstance m_fnGetInstance;
};
