/*
 * Groups render packets by material, so that the packets of one material are drawn together
 * between its PreRender and PostRender. A material is registered first; adding a packet to its
 * entry also queues the entry in its table, and Flush or Render later walks that queue and empties
 * it. The pools and the packet count are static and shared by all tables. Since Flush and Render
 * set that count back to zero, the packets of every table must be added before the first table is
 * drawn, and new ones only after the last.
 */
#include "Render/TOrderTable.h"

#include "Render/TMaterial.h"
#include "Render/TMesh.h"
#include "Render/TRenderInterface.h"
#include "Render/TShader.h"

namespace Vorlen {

TRegMaterial* TOrderTable::s_pRegMaterials = TNULL;
TUINT32 TOrderTable::s_uiMaxMaterials = 0;
TUINT32 TOrderTable::s_uiNumRegisteredMaterials = 0;
TNodeList<TRegMaterial> TOrderTable::s_llRegMatFreeList;
TNodeList<TRegMaterial> TOrderTable::s_llRegMatRegisteredList;
TRenderPacket* TOrderTable::s_pRenderPackets = TNULL;
TUINT32 TOrderTable::s_uiMaxRenderPackets = 0;
TUINT32 TOrderTable::s_uiOrigMaxRenderPackets = 0;
TUINT32 TOrderTable::s_uiNumRenderPackets = 0;
TUINT32 TOrderTable::s_uiMaxNumRenderPackets = 0;

namespace {

// The entries live in one array: at exit the two lists must only let go of
// them, never delete them one by one.
struct TRegMaterialListsGuard
{
  ~TRegMaterialListsGuard()
  {
    TOrderTable::GetFreeList().RemoveAll();
    TOrderTable::GetRegisteredList().RemoveAll();
  }
} s_oRegMaterialListsGuard;

}  // namespace

// TRegMaterial

TRenderPacket* TRegMaterial::AddRenderPacket(TMesh* a_pMesh)
{
  TRenderPacket* pPacket = TOrderTable::AllocRenderPacket();
  if (!pPacket) return TNULL;

  // Packets are linked in front, so those added as A, B, C are drawn as C, B, A. UseMaterial links
  // entries the same way, so the material queued last is drawn first.
  pPacket->SetNextPacket(m_pFirstPacket);
  m_pFirstPacket = pPacket;
  if (m_pOrderTable) m_pOrderTable->UseMaterial(this);
  pPacket->SetMesh(a_pMesh);
  pPacket->SetMaterial(a_pMesh ? a_pMesh->GetMaterial() : TNULL);
  return pPacket;
}

void TRegMaterial::Render()
{
  // An entry deregistered while queued has no material left to bracket.
  TMaterial* pMaterial = m_pMaterial;
  if (pMaterial) pMaterial->PreRender();
  for (TRenderPacket* pPacket = m_pFirstPacket; pPacket; pPacket = pPacket->GetNextPacket())
  {
    TMesh* pMesh = pPacket->GetMesh();
    TShader* pShader = pMesh ? pMesh->GetOwnerShader() : TNULL;
    if (pShader) pShader->Render(pPacket);
  }
  // Clearing the chain and the queued bit makes the entry ready for new packets. With the bit left
  // set, UseMaterial would return early and those packets would not be drawn. The link to the next
  // entry is left alone because the table's loop reads it after this call.
  m_pFirstPacket = TNULL;
  m_uiFlags &= ~FLAGS_QUEUED;
  if (pMaterial) pMaterial->PostRender();
}

// TOrderTable

TOrderTable::TOrderTable() : m_pShader(TNULL), m_pQueue(TNULL) {}

TOrderTable::~TOrderTable()
{
  DestroyStaticData();
}

TOrderTable& TOrderTable::operator=(const TOrderTable& a_rOther)
{
  if (!IsLinked()) SetPriority(a_rOther.GetPriority());
  m_pShader = a_rOther.m_pShader;
  m_pQueue = a_rOther.m_pQueue;
  return *this;
}

TBOOL TOrderTable::Create(TShader* a_pShader, TINT32 a_iPriority)
{
  m_pQueue = TNULL;
  m_pShader = a_pShader;
  // The priority is set before the table is handed to the renderer, so registration sees the final
  // value.
  SetPriority(a_iPriority);
  if (TRenderInterface* pRenderer = TRenderInterface::GetSingleton()) pRenderer->RegisterOrderTable(this);
  return TTRUE;
}

void TOrderTable::CreateStaticData(TUINT32 a_uiMaxMaterials, TUINT32 a_uiMaxRenderPackets)
{
  // Pools made earlier are given back first rather than lost.
  DestroyStaticData();

  s_uiMaxRenderPackets = a_uiMaxRenderPackets;
  s_uiOrigMaxRenderPackets = a_uiMaxRenderPackets;
  s_uiNumRenderPackets = 0;
  s_pRenderPackets = a_uiMaxRenderPackets ? new TRenderPacket[a_uiMaxRenderPackets] : TNULL;
  if (!s_pRenderPackets) s_uiMaxRenderPackets = 0;

  s_pRegMaterials = a_uiMaxMaterials ? new TRegMaterial[a_uiMaxMaterials] : TNULL;
  s_uiMaxMaterials = s_pRegMaterials ? a_uiMaxMaterials : 0;
  for (TUINT32 i = 0; i < s_uiMaxMaterials; i++)
  {
    s_pRegMaterials[i].SetOrderTable(TNULL);
    s_llRegMatFreeList.InsertTail(&s_pRegMaterials[i]);
  }
}

void TOrderTable::DestroyStaticData()
{
  if (s_pRegMaterials)
  {
    DeregisterAllMaterials();
    // Deregistering has moved the entries to the free list. They are unlinked before the array is
    // freed, because the list nodes are the array's own elements and the list outlives them.
    for (TUINT32 i = 0; i < s_uiMaxMaterials; i++)
    {
      if (s_pRegMaterials[i].GetList() == &s_llRegMatFreeList) s_llRegMatFreeList.Remove(&s_pRegMaterials[i]);
    }
    delete[] s_pRegMaterials;
    s_pRegMaterials = TNULL;
  }
  if (s_pRenderPackets)
  {
    delete[] s_pRenderPackets;
    s_pRenderPackets = TNULL;
  }
}

TRegMaterial* TOrderTable::RegisterMaterial(TMaterial* a_pMaterial)
{
  TASSERT(s_uiNumRenderPackets == 0);

  // A material has one entry at a time. Registering it again returns that entry, even when another
  // table made it, and leaves its table unchanged.
  if (TRegMaterial* pRegMat = a_pMaterial->GetRegMaterial()) return pRegMat;

  if (s_llRegMatFreeList.IsEmpty())
  {
    TASSERT(TFALSE == s_llRegMatFreeList.IsEmpty());
    return TNULL;
  }

  TRegMaterial* pRegMat = s_llRegMatFreeList.Remove(s_llRegMatFreeList.Head());
  s_llRegMatRegisteredList.InsertTail(pRegMat);
  s_uiNumRegisteredMaterials++;
  pRegMat->SetFlags(TRegMaterial::FLAGS_REGISTERED);
  pRegMat->SetMaterial(a_pMaterial);
  pRegMat->SetOrderTable(this);
  a_pMaterial->SetRegMaterial(pRegMat);
  return pRegMat;
}

void TOrderTable::DeregisterMaterial(TRegMaterial* a_pRegMat)
{
  if (!a_pRegMat || !(a_pRegMat->GetFlags() & TRegMaterial::FLAGS_REGISTERED)) return;

  TASSERT(s_uiNumRenderPackets == 0);

  s_llRegMatRegisteredList.Remove(a_pRegMat);
  s_llRegMatFreeList.InsertHead(a_pRegMat);
  s_uiNumRegisteredMaterials--;
  a_pRegMat->SetFlags(0);
  if (TMaterial* pMaterial = a_pRegMat->GetMaterial()) pMaterial->SetRegMaterial(TNULL);
  a_pRegMat->SetMaterial(TNULL);
  a_pRegMat->SetOrderTable(TNULL);
}

void TOrderTable::DeregisterAllMaterials()
{
  while (!s_llRegMatRegisteredList.IsEmpty())
  {
    TRegMaterial* pRegMat = s_llRegMatRegisteredList.Head();
    DeregisterMaterial(pRegMat);
    // An entry whose registered bit was cleared by hand still leaves the list.
    if (pRegMat->GetList() == &s_llRegMatRegisteredList)
    {
      s_llRegMatRegisteredList.Remove(pRegMat);
      s_llRegMatFreeList.InsertHead(pRegMat);
      s_uiNumRegisteredMaterials--;
    }
  }
}

void TOrderTable::UseMaterial(TRegMaterial* a_pRegMat)
{
  // An entry is linked once however many packets it holds; linking the head of the queue again
  // would make it point to itself and the drawing loop would not end.
  if (a_pRegMat->GetFlags() & TRegMaterial::FLAGS_QUEUED) return;
  a_pRegMat->SetFlags(a_pRegMat->GetFlags() | TRegMaterial::FLAGS_QUEUED);
  a_pRegMat->SetNextRegMat(m_pQueue);
  m_pQueue = a_pRegMat;
}

// The count is raised before it serves as the index, so slot 0 is never handed out: a pool of 4
// gives slots 1, 2 and 3, and the fourth request is reported and gets null. Refused requests are
// counted too, so the count can pass the pool size.
TRenderPacket* TOrderTable::AllocRenderPacket()
{
  TASSERT(s_uiNumRenderPackets + 1 < s_uiMaxRenderPackets);
  s_uiNumRenderPackets++;
  // The pool may be gone while its size is kept.
  if (s_uiNumRenderPackets < s_uiMaxRenderPackets && s_pRenderPackets) return &s_pRenderPackets[s_uiNumRenderPackets];
  return TNULL;
}

void TOrderTable::Render()
{
  for (TRegMaterial* pRegMat = m_pQueue; pRegMat; pRegMat = pRegMat->GetNextRegMat()) pRegMat->Render();
  s_uiNumRenderPackets = 0;
  m_pQueue = TNULL;
}

void TOrderTable::Flush()
{
  // The peak is taken before the count is cleared below, and includes refused requests. Render
  // draws the same queue but neither records the peak nor calls the shader's StartFlush and
  // EndFlush.
  if (s_uiNumRenderPackets > s_uiMaxNumRenderPackets) s_uiMaxNumRenderPackets = s_uiNumRenderPackets;
  if (m_pShader) m_pShader->StartFlush();
  for (TRegMaterial* pRegMat = m_pQueue; pRegMat; pRegMat = pRegMat->GetNextRegMat()) pRegMat->Render();
  if (m_pShader) m_pShader->EndFlush();
  s_uiNumRenderPackets = 0;
  m_pQueue = TNULL;
}

}  // namespace Vorlen
