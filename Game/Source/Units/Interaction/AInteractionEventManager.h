// The interaction events: a task that keeps a pool of event objects of every
// kind and three lists of them: free ones ready to activate, active ones that
// age every frame, and kept ones (expired, but remembered by some unit or of
// a kind that persists). A global id counter numbers the activations. The
// lists and the counter go into the quick save.
#pragma once

#include "FSM/AFunctionTable.h"
#include "GameInterface/Stack/AHackedQuickSave.h"
#include "Units/Interaction/AInteractionEvent.h"
#include "Vorlen/T2ObjectPool.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TQList.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TTask.h"

class AInteractionEventManager : public Vorlen::TTask, public Vorlen::TSingleton<AInteractionEventManager>
{
  TDECLARE_CLASS(AInteractionEventManager, Vorlen::TTask)

public:
  typedef Vorlen::TQList<AInteractionEvent> EventList;

  static constexpr Vorlen::TINT32 CAPACITY = 200;
  static constexpr const char* SAVE_TAG = "InteractionEventManager";

  // Where FirstEvent and NextEvent are in their walk.
  struct Cursor
  {
    const EventList* m_pList = TNULL;
    AInteractionEvent* m_pNext = TNULL;
  };

  AInteractionEventManager();
  // Every event goes back to the pool; the pool goes.
  ~AInteractionEventManager() override;

  virtual AFunctionTable* GetFunctionTable() { return &ms_oFunctionTable; }
  // Makes the pool, then the task's creation.
  Vorlen::TBOOL OnCreate() override;
  // Every event goes back to the pool; true.
  Vorlen::TBOOL Reset() override;
  // Active events age; expired ones are kept or freed.
  Vorlen::TBOOL OnUpdate(Vorlen::TFLOAT a_fDeltaTime) override;

  // A new object of the class in the pool, set up and reset, at the end of
  // the free list; null without a pool object or for a class that is not an
  // event kind.
  AInteractionEvent* PrepareEvent(const Vorlen::TClass* a_pClass);
  // The first free event of the class (or below), reset, given the next id
  // and put at the front of the active list; null when none.
  AInteractionEvent* ActivateEvent(const Vorlen::TClass* a_pClass);
  // PrepareEvent, then ActivateEvent.
  AInteractionEvent* CreateEvent(const Vorlen::TClass* a_pClass);
  template <class T>
  T* CreateEvent()
  {
    return static_cast<T*>(CreateEvent(&TGetClass(T)));
  }
  // The first active, else kept, event of the class or below; null for a
  // null class.
  AInteractionEvent* FindEvent(const Vorlen::TClass* a_pClass) const;
  // The class looked up by name (any case) below AInteractionEvent.
  AInteractionEvent* FindEventByName(Vorlen::TPString8 a_strClassName);
  AInteractionEvent* FindEventById(Vorlen::TINT32 a_iId) const;
  // The events of the class or below: active ones newest first, then kept.
  AInteractionEvent* FirstEvent(const Vorlen::TClass* a_pClass, Cursor& a_rCursor) const;
  AInteractionEvent* NextEvent(const Vorlen::TClass* a_pClass, Cursor& a_rCursor) const;

  // The tag, the id counter, the number active, then the active and the
  // kept lists.
  virtual void Save(AHackedQuickSave::Buffer* a_pBuffer);
  // Replaces every event with the saved ones (each list comes back
  // reversed). False, with a log line, for a record that is damaged: a wrong
  // tag, a count out of range, a class that is no event kind, or a record
  // cut short; what was read stays.
  virtual Vorlen::TBOOL Load(AHackedQuickSave::Buffer* a_pBuffer);

  Vorlen::TINT32 GetNumActive() const { return m_iNumActive; }
  Vorlen::TINT32 GetCapacity() const { return m_iCapacity; }
  const EventList& GetActiveList() const { return m_oActive; }
  const EventList& GetFreeList() const { return m_oFree; }
  const EventList& GetKeptList() const { return m_oKept; }
  static Vorlen::TINT32 GetNextId() { return ms_iNextId; }
  static void SetNextId(Vorlen::TINT32 a_iId) { ms_iNextId = a_iId; }
  // The class of that name (any case) below AInteractionEvent, or null.
  static const Vorlen::TClass* FindEventClass(const char* a_szName);
  // The kind a data word names: the class "ainteraction<word>event".
  static const Vorlen::TClass* FindEventKind(const char* a_szWord);
  static AInteractionEventManager* GetInteractionEventManagerNonInline() { return GetSingleton(); }

  static AFunctionTable ms_oFunctionTable;

private:
  typedef Vorlen::T2DerivedDynamicObjectPool<AInteractionEvent> EventPool;

  void SaveList(AHackedQuickSave::Buffer* a_pBuffer, const EventList& a_rList);
  Vorlen::TBOOL LoadList(AHackedQuickSave::Buffer* a_pBuffer, EventList& a_rList);
  // Made at creation, or by the first event of a manager used without it.
  Vorlen::TBOOL EnsurePool();
  // A constructed, set up and reset object of the class; null without one.
  AInteractionEvent* MakeEvent(const Vorlen::TClass* a_pClass);
  void FreeList(EventList& a_rList);
  static AInteractionEvent* FindInList(const EventList& a_rList, AInteractionEvent* a_pFrom, const Vorlen::TClass* a_pClass);
  static void* GetScriptInstance(AFunctionTable* a_pTable, void* a_pContext);

  EventList m_oActive;
  EventList m_oFree;
  EventList m_oKept;
  Vorlen::TINT32 m_iNumActive;
  Vorlen::TINT32 m_iCapacity;
  EventPool* m_pPool;

  static Vorlen::TINT32 ms_iNextId;
};
