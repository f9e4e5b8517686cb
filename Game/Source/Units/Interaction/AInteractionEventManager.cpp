/*
 * Builds interaction events inside the slots of one object pool and moves them through their life
 * by relinking them between lists. MakeEvent constructs an object, PrepareEvent parks it in the
 * free list, ActivateEvent numbers it and makes it active, and OnUpdate passes it to the kept or
 * the free list when it expires. The lookups search the active and kept lists, which are also the
 * two that Save and Load carry. m_iNumActive counts both of those together, so code that moves
 * events in or out of the pair has to adjust it.
 */
#include "Units/Interaction/AInteractionEventManager.h"

#include "AMemory.h"
#include "FSM/AFunctionPointer.h"
#include "FSM/AMethodPointerNArgsRT.h"
#include "Vorlen/TString8.h"
#include "Vorlen/TUtil.h"

using namespace Vorlen;

// Before the class record: the record's destruction may still deinitialise it.
AFunctionTable AInteractionEventManager::ms_oFunctionTable(&TGetClass(AInteractionEventManager), TNULL);

TDEFINE_CLASS_CREATE(AInteractionEventManager)
TDEFINE_CLASS_RECORD(AInteractionEventManager, TTask, 0, 1)

TINT32 AInteractionEventManager::ms_iNextId = 1;

namespace {

constexpr TUINT32 kInteractionEventManagerNameSize = 128;

}  // namespace

void AInteractionEventManager::InitialiseClass()
{
  typedef AInteractionEventManager M;
  ms_oFunctionTable.Initialise(&M::GetScriptInstance);
  ms_oFunctionTable.AddFunction(new AFunctionPointerNArgs<AInteractionEventManager*>("GetInteractionEventManagerNonInline", &M::GetInteractionEventManagerNonInline));
  ms_oFunctionTable.AddFunction(new AMethodPointerNArgsRT<AInteractionEvent*, M, TPString8>("FindEvent", &M::FindEventByName));
}

void AInteractionEventManager::DeinitialiseClass()
{
  ms_oFunctionTable.Deinitialise();
}

// Script calls act on the singleton, whatever table or context they come with.
void* AInteractionEventManager::GetScriptInstance(AFunctionTable*, void*)
{
  return GetSingleton();
}

AInteractionEventManager::AInteractionEventManager() : m_iNumActive(0), m_iCapacity(CAPACITY), m_pPool(TNULL) {}

AInteractionEventManager::~AInteractionEventManager()
{
  // The events live in the pool's memory, so they have to be destroyed before the pool is deleted.
  Reset();
  delete m_pPool;
}

// The pool is made once and reused by later calls. False means that it has no room for even one
// object.
TBOOL AInteractionEventManager::EnsurePool()
{
  if (!m_pPool) m_pPool = new EventPool(AMemory::GetAllocator(AMemory::POOL_Misc), m_iCapacity);
  return m_pPool->GetMaxNumber() > 0;
}

TBOOL AInteractionEventManager::OnCreate()
{
  EnsurePool();
  m_iNumActive = 0;
  return TTask::OnCreate();
}

// The events were constructed in place, so the destructor is called by hand and the pool takes
// back only the memory. Unlinking comes first: it needs a live object, and it gives the next
// Begin() a new head.
void AInteractionEventManager::FreeList(EventList& a_rList)
{
  while (!a_rList.IsEmpty())
  {
    AInteractionEvent* pEvent = a_rList.Begin();
    pEvent->Remove();
    pEvent->~AInteractionEvent();
    if (m_pPool) m_pPool->Free(pEvent);
  }
}

TBOOL AInteractionEventManager::Reset()
{
  FreeList(m_oActive);
  FreeList(m_oFree);
  FreeList(m_oKept);
  m_iNumActive = 0;
  return TTRUE;
}

const TClass* AInteractionEventManager::FindEventClass(const char* a_szName)
{
  if (!a_szName || !a_szName[0]) return TNULL;
  TClass* pBase = &TGetClass(AInteractionEvent);
  TClass* pClass = TClass::Find(a_szName, pBase);
  return pClass && pClass->IsA(pBase) ? pClass : TNULL;
}

const TClass* AInteractionEventManager::FindEventKind(const char* a_szWord)
{
  if (!a_szWord) return TNULL;
  TString8 oName;
  // The word "gift" gives "ainteractiongiftevent", which finds AInteractionGiftEvent because the
  // lookup ignores case.
  oName.Format("ainteraction%sevent", a_szWord);
  return FindEventClass(oName.GetString());
}

AInteractionEvent* AInteractionEventManager::MakeEvent(const TClass* a_pClass)
{
  // Only the kinds: the base cannot be made.
  if (!a_pClass || a_pClass == &TGetClass(AInteractionEvent) || !a_pClass->IsA(&TGetClass(AInteractionEvent))) return TNULL;
  // The slots have one fixed size, so a class that would not fit is refused before anything is
  // constructed.
  if (!EnsurePool() || a_pClass->GetClassSize() > m_pPool->GetObjectSize()) return TNULL;
  void* pSlot = m_pPool->TryMalloc(m_pPool->GetObjectSize());
  if (!pSlot) return TNULL;
  TObject* pObject = a_pClass->CreateObjectInPlace(pSlot);
  if (!pObject)
  {
    // No event exists yet for FreeList to find, so the slot has to be returned here.
    m_pPool->Free(pSlot);
    return TNULL;
  }
  AInteractionEvent* pEvent = static_cast<AInteractionEvent*>(pObject);
  pEvent->Setup(0);
  pEvent->Reset();
  return pEvent;
}

AInteractionEvent* AInteractionEventManager::PrepareEvent(const TClass* a_pClass)
{
  AInteractionEvent* pEvent = MakeEvent(a_pClass);
  if (pEvent) m_oFree.PushBack(pEvent);
  return pEvent;
}

// a_pFrom must be a node of a_rList or its End(), since the walk stops only at that list's end.
// Starting anywhere but Begin() resumes an earlier search.
AInteractionEvent* AInteractionEventManager::FindInList(const EventList& a_rList, AInteractionEvent* a_pFrom, const TClass* a_pClass)
{
  if (!a_pClass) return TNULL;
  for (AInteractionEvent* pEvent = a_pFrom; pEvent != a_rList.End(); pEvent = pEvent->Next())
    if (pEvent->GetClass()->IsA(a_pClass)) return pEvent;
  return TNULL;
}

AInteractionEvent* AInteractionEventManager::ActivateEvent(const TClass* a_pClass)
{
  AInteractionEvent* pEvent = FindInList(m_oFree, m_oFree.Begin(), a_pClass);
  if (!pEvent) return TNULL;
  // Reset has to come before SetId: a kind may record something when it gets its id, as the insult
  // event does with its time, and a later Reset would wipe it.
  pEvent->Reset();
  const TINT32 iId = ms_iNextId;
  // The step is done unsigned because signed overflow is undefined: 2147483647 is followed by
  // -2147483648. When the count climbs from -1 to 0, the 0 is skipped and 1 comes next.
  ms_iNextId = TINT32(TUINT32(ms_iNextId) + 1u);
  if (ms_iNextId == 0) ms_iNextId = 1;
  pEvent->SetId(iId);
  pEvent->Remove();
  m_oActive.PushFront(pEvent);
  m_iNumActive++;
  return pEvent;
}

AInteractionEvent* AInteractionEventManager::CreateEvent(const TClass* a_pClass)
{
  // The result is not needed. If the pool is full, ActivateEvent can still reuse an event of the
  // class that expired into the free list; and as the new object goes to the end, an older free
  // one is taken first.
  PrepareEvent(a_pClass);
  return ActivateEvent(a_pClass);
}

AInteractionEvent* AInteractionEventManager::FindEvent(const TClass* a_pClass) const
{
  AInteractionEvent* pEvent = FindInList(m_oActive, m_oActive.Begin(), a_pClass);
  return pEvent ? pEvent : FindInList(m_oKept, m_oKept.Begin(), a_pClass);
}

AInteractionEvent* AInteractionEventManager::FindEventByName(TPString8 a_strClassName)
{
  return FindEvent(FindEventClass(a_strClassName.GetString()));
}

AInteractionEvent* AInteractionEventManager::FindEventById(TINT32 a_iId) const
{
  // The free list is left out because an expired event there is not reset until it is activated
  // again, so its old id must not find it.
  for (const EventList* pList : {&m_oActive, &m_oKept})
    for (AInteractionEvent* pEvent = pList->Begin(); pEvent != pList->End(); pEvent = pEvent->Next())
      if (pEvent->GetId() == a_iId) return pEvent;
  return TNULL;
}

AInteractionEvent* AInteractionEventManager::NextEvent(const TClass* a_pClass, Cursor& a_rCursor) const
{
  while (a_rCursor.m_pList)
  {
    AInteractionEvent* pEvent = FindInList(*a_rCursor.m_pList, a_rCursor.m_pNext, a_pClass);
    if (pEvent)
    {
      // The cursor moves past the event before it is returned, so the caller may relink that
      // event. The one after it must stay where it is until the next call.
      a_rCursor.m_pNext = pEvent->Next();
      return pEvent;
    }
    if (a_rCursor.m_pList == &m_oActive)
    {
      a_rCursor.m_pList = &m_oKept;
      a_rCursor.m_pNext = m_oKept.Begin();
    }
    else
      a_rCursor.m_pList = TNULL;
  }
  return TNULL;
}

AInteractionEvent* AInteractionEventManager::FirstEvent(const TClass* a_pClass, Cursor& a_rCursor) const
{
  a_rCursor.m_pList = a_pClass ? &m_oActive : TNULL;
  a_rCursor.m_pNext = m_oActive.Begin();
  return NextEvent(a_pClass, a_rCursor);
}

TBOOL AInteractionEventManager::OnUpdate(TFLOAT a_fDeltaTime)
{
  AInteractionEvent* pEvent = m_oActive.Begin();
  while (pEvent != m_oActive.End())
  {
    // Read before Update, because an expired event is relinked below and its Next() would then
    // lead into another list.
    AInteractionEvent* pNext = pEvent->Next();
    if (!pEvent->Update(a_fDeltaTime))
    {
      // Both questions are asked before the choice, so the forgetting runs for persistent kinds
      // too. An event that goes to the kept list stays in m_iNumActive.
      const TBOOL bForgotten = pEvent->ForgetUnlessRemembered();
      const TBOOL bPersists = pEvent->PersistsAfterExpiry();
      pEvent->Remove();
      if (bPersists || !bForgotten)
        m_oKept.PushBack(pEvent);
      else
      {
        m_iNumActive--;
        m_oFree.PushBack(pEvent);
      }
    }
    pEvent = pNext;
  }
  return TTRUE;
}

// The count goes first so that LoadList knows how many records follow, and each class name
// precedes its data so that the right kind can be made before it reads its own fields.
void AInteractionEventManager::SaveList(AHackedQuickSave::Buffer* a_pBuffer, const EventList& a_rList)
{
  TINT32 iCount = 0;
  for (AInteractionEvent* pEvent = a_rList.Begin(); pEvent != a_rList.End(); pEvent = pEvent->Next()) iCount++;
  a_pBuffer->WriteInt32(iCount);
  for (AInteractionEvent* pEvent = a_rList.Begin(); pEvent != a_rList.End(); pEvent = pEvent->Next())
  {
    a_pBuffer->WriteString(pEvent->GetClass()->GetName());
    pEvent->Save(a_pBuffer);
  }
}

void AInteractionEventManager::Save(AHackedQuickSave::Buffer* a_pBuffer)
{
  a_pBuffer->WriteString(SAVE_TAG);
  a_pBuffer->WriteInt32(ms_iNextId);
  a_pBuffer->WriteInt32(m_iNumActive);
  SaveList(a_pBuffer, m_oActive);
  SaveList(a_pBuffer, m_oKept);
}

TBOOL AInteractionEventManager::LoadList(AHackedQuickSave::Buffer* a_pBuffer, EventList& a_rList)
{
  const TINT32 iCount = a_pBuffer->ReadInt32();
  // A negative count, or one above the capacity, can only come from a damaged record, so it is
  // refused before the loop.
  if (a_pBuffer->HasOverflowed() || iCount < 0 || iCount > m_iCapacity)
  {
    TUtil::Log(TUtil::LogType_Warning, "AInteractionEventManager: a saved list of %d events is damaged\n", iCount);
    return TFALSE;
  }
  for (TINT32 i = 0; i < iCount; i++)
  {
    char szClass[kInteractionEventManagerNameSize];
    const TBOOL bWhole = a_pBuffer->ReadString(szClass, sizeof(szClass));
    const TClass* pClass = bWhole ? FindEventClass(szClass) : TNULL;
    if (!pClass || pClass == &TGetClass(AInteractionEvent))
    {
      TUtil::Log(TUtil::LogType_Warning, "AInteractionEventManager: saved event %d names no event kind (\"%s\"); the list stops\n", i, szClass);
      return TFALSE;
    }
    AInteractionEvent* pEvent = MakeEvent(pClass);
    if (!pEvent)
    {
      TUtil::Log(TUtil::LogType_Warning, "AInteractionEventManager: no pool object left for saved event %d; the list stops\n", i);
      return TFALSE;
    }
    // Linked before it loads, so that an event whose record is cut short still belongs to a list
    // and Reset can free it. Pushing to the front turns a saved A, B, C into C, B, A.
    a_rList.PushFront(pEvent);
    pEvent->Load(a_pBuffer);
    if (a_pBuffer->HasOverflowed())
    {
      TUtil::Log(TUtil::LogType_Warning, "AInteractionEventManager: saved event %d is cut short\n", i);
      return TFALSE;
    }
  }
  return TTRUE;
}

TBOOL AInteractionEventManager::Load(AHackedQuickSave::Buffer* a_pBuffer)
{
  // Returns the slots of the present events to the pool, so that the saved ones have room, and
  // sets the count to 0 for the recount below.
  Reset();
  if (!a_pBuffer->ReadTag(SAVE_TAG)) TUtil::Log(TUtil::LogType_Warning, "AInteractionEventManager: the saved tag does not match\n");
  ms_iNextId = a_pBuffer->ReadInt32();
  if (ms_iNextId == 0) ms_iNextId = 1;
  // The number active is what comes back, whatever the record says.
  a_pBuffer->ReadInt32();
  // The kept list is read only after a whole active list, because after a failure the position in
  // the buffer is unknown. The recount also covers a partial load: 3 active and 2 kept events give
  // 5.
  const TBOOL bLoaded = LoadList(a_pBuffer, m_oActive) && LoadList(a_pBuffer, m_oKept);
  for (const EventList* pList : {&m_oActive, &m_oKept})
    for (AInteractionEvent* pEvent = pList->Begin(); pEvent != pList->End(); pEvent = pEvent->Next()) m_iNumActive++;
  return bLoaded;
}
