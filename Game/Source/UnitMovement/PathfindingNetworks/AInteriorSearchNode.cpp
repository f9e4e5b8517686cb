/*
 * Holds the bookkeeping of one A* search at a time in a single static table. A caller claims it
 * with Begin, clears it with Reset, seeds the start with Open, then alternates Pop and Relax until
 * done, and hands it back with End. Entries are themselves the nodes of the open list, so opening
 * and closing only relinks them.
 */
#include "UnitMovement/PathfindingNetworks/AInteriorSearchNode.h"

#include "Vorlen/TDebug.h"

using namespace Vorlen;

namespace {

// Made before the game runs, on the main thread.
AInteriorSearchTable s_oTable;

}  // namespace

AInteriorSearchTable::AInteriorSearchTable() : m_oOwner(std::this_thread::get_id()), m_bInUse(TFALSE)
{
  // Set once here, because Reset leaves m_iArea alone.
  for (TINT32 i = 0; i < NUM_NODES; i++) m_aNodes[i].m_iArea = i;
  Reset();
}

AInteriorSearchTable* AInteriorSearchTable::Begin()
{
  // The thread test comes first, so another thread returns before it reads m_bInUse.
  if (!TVERIFY_MSG(s_oTable.m_oOwner == std::this_thread::get_id(), "AInteriorSearchTable: a search from another thread")) return TNULL;
  if (!TVERIFY_MSG(!s_oTable.m_bInUse, "AInteriorSearchTable: a search inside a search")) return TNULL;
  s_oTable.m_bInUse = TTRUE;
  return &s_oTable;
}

void AInteriorSearchTable::End(AInteriorSearchTable* a_pTable)
{
  if (a_pTable) a_pTable->m_bInUse = TFALSE;
}

void AInteriorSearchTable::Reset()
{
  m_oOpen.RemoveAll();
  for (AInteriorSearchNode& rNode : m_aNodes)
  {
    rNode.m_iParent = -1;
    rNode.m_iState = AInteriorSearchNode::STATE_UNVISITED;
    rNode.m_fG = rNode.m_fH = rNode.m_fF = 0.0f;
  }
}

void AInteriorSearchTable::InsertOpen(AInteriorSearchNode* a_pNode)
{
  // Stops at the first entry whose f is not smaller, so a newcomer goes ahead of its equals: 5 put
  // into 3, 5, 8 lands before the old 5.
  TGenericDList::TNode* pAt = m_oOpen.Begin();
  while (pAt != m_oOpen.End() && static_cast<AInteriorSearchNode*>(pAt)->m_fF < a_pNode->m_fF) pAt = pAt->Next();
  a_pNode->InsertBefore(pAt);
}

void AInteriorSearchTable::Open(TINT32 a_iArea, TFLOAT a_fEstimate)
{
  AInteriorSearchNode& rNode = m_aNodes[a_iArea];
  rNode.m_iState = AInteriorSearchNode::STATE_OPEN;
  rNode.m_fG = 0.0f;
  rNode.m_fH = a_fEstimate;
  rNode.m_fF = a_fEstimate;
  // Appends without comparing f, which suits the empty list right after Reset.
  m_oOpen.InsertTail(&rNode);
}

AInteriorSearchNode* AInteriorSearchTable::Pop()
{
  if (m_oOpen.IsEmpty()) return TNULL;
  AInteriorSearchNode* pNode = static_cast<AInteriorSearchNode*>(m_oOpen.Head());
  pNode->Remove();
  pNode->m_iState = AInteriorSearchNode::STATE_CLOSED;
  return pNode;
}

void AInteriorSearchTable::Relax(TINT32 a_iArea, TINT32 a_iParent, TFLOAT a_fG, TFLOAT a_fH)
{
  AInteriorSearchNode& rNode = m_aNodes[a_iArea];
  const TINT32 iWas = rNode.m_iState;
  // The state has to be tested as well: Reset leaves g at 0, so the comparison alone would turn
  // down an unvisited entry. A closed entry can reopen, for example when g falls from 10 to 8.
  const TBOOL bBetter = iWas == AInteriorSearchNode::STATE_UNVISITED || a_fG < rNode.m_fG;
  if (!bBetter) return;
  rNode.m_iParent = a_iParent;
  rNode.m_fG = a_fG;
  rNode.m_fH = a_fH;
  rNode.m_fF = a_fG + a_fH;
  if (iWas == AInteriorSearchNode::STATE_OPEN) return;
  rNode.m_iState = AInteriorSearchNode::STATE_OPEN;
  InsertOpen(&rNode);
}
