// The script functions of one class: copies of its parent table's functions,
// then the class's own, ordered by the identity of their pooled names, and the
// getter that turns a call's context into the object the functions run on.
// Initialised tables are linked into one list, under their class's
// lower-cased name, where AFunctionRef finds them.
//
//   void AMyClass::InitialiseClass()
//   {
//     ms_oFunctionTable.Initialise(&AMyClass::GetScriptInstance);
//     ms_oFunctionTable.AddFunction(AMakeMethodPointer("DoIt", &AMyClass::DoIt));
//   }
#pragma once

#include "FSM/AFunction.h"
#include "FSM/ATaggedObjectRef.h"
#include "Vorlen/TArray.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TPString8.h"

class AFunctionTable : public Vorlen::TObject, public Vorlen::TNodeList<AFunctionTable>::TNode
{
public:
  // (this table, the call's context: an ATaggedObjectRef) -> the owner instance or null.
  typedef void* (*t_GetInstance)(AFunctionTable* a_pTable, void* a_pContext);
  typedef Vorlen::TNodeList<AFunctionTable> t_TableList;

  AFunctionTable(Vorlen::TClass* a_pClass, AFunctionTable* a_pParent);
  // Deletes what the table holds and leaves the list.
  ~AFunctionTable() override;

  AFunctionTable(const AFunctionTable&) = delete;
  AFunctionTable& operator=(const AFunctionTable&) = delete;

  // Names the table after its class (lower-cased), starts it with clones of
  // the parent's functions, takes the getter (the parent's when null) and
  // appends the table to the list. Initialising again starts over.
  void Initialise(t_GetInstance a_fnGetInstance);
  // Takes ownership; functions of equal names keep their order.
  void AddFunction(AFunction* a_pFunction);
  // Deletes the functions, leaves the list and forgets the name.
  void Deinitialise();

  // The first function added under that (lower-case) name, or null.
  AFunction* FindFunction(const Vorlen::TPString8& a_rName) const;
  // The instance a call with that context acts on; null without a getter.
  void* GetInstance(const ATaggedObjectRef* a_pContext);

  Vorlen::TClass* GetTableClass() const { return m_pClass; }
  AFunctionTable* GetParent() const { return m_pParent; }
  const Vorlen::TPString8& GetName() const { return m_Name; }
  Vorlen::TINT32 GetNumFunctions() const { return m_aFunctions.Size(); }
  AFunction* GetFunction(Vorlen::TINT32 a_iIndex) const { return m_aFunctions[a_iIndex]; }

  // The initialised tables, in the order of their initialisation.
  static t_TableList& GetTableList();

private:
  void DeleteFunctions();
  // Where a function of that name goes: after the last one of an equal name.
  Vorlen::TINT32 FindInsertIndex(const Vorlen::TPString8& a_rName) const;

  Vorlen::TClass* m_pClass;
  AFunctionTable* m_pParent;
  Vorlen::TPString8 m_Name;
  Vorlen::TArray<AFunction*> m_aFunctions;
  t_GetInstance m_fnGetInstance;
};
