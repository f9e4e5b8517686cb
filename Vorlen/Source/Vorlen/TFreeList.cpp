/*
 * Hands out fixed-size items from a chain of free nodes and carves a new block when that chain is
 * empty. Freed items go back to the free chain, while the blocks stay on a second chain until
 * CloseAll releases them. Each list links itself into a global chain on construction, which is how
 * CloseAll reaches it.
 */
#include "Vorlen/TFreeList.h"

#include "Vorlen/TDebug.h"

namespace Vorlen {

// Constant initialisation makes both statics ready before a list in another source file is
// constructed at start-up.
constinit TFreeList* TFreeList::ms_pHead = TNULL;
constinit TBOOL TFreeList::ms_bClosed = TFALSE;

TFreeList::TFreeList(TINT32 a_iItemSize, TINT32 a_iInitialSize, TINT32 a_iGrowSize, const char* a_szName)
    : m_iItemCount(0),
      m_iItemSize(a_iItemSize),
      m_pFreeChain(TNULL),
      m_pBlockChain(TNULL),
      m_iGrowSize(0),
      m_pMemBlock(TNULL),
      m_szName(a_szName)
{
  TASSERT(a_iInitialSize >= 0);
  SetGrowSize(a_iGrowSize);
  m_iItemCount = a_iInitialSize;
  m_pNext = ms_pHead;
  ms_pHead = this;
}

TFreeList::~TFreeList()
{
  // Leave the global chain so CloseAll never walks a dead list.
  for (TFreeList** ppList = &ms_pHead; *ppList; ppList = &(*ppList)->m_pNext)
  {
    if (*ppList == this)
    {
      *ppList = m_pNext;
      break;
    }
  }
}

void TFreeList::SetGrowSize(TINT32 a_iGrowSize)
{
  m_iGrowSize = a_iGrowSize < 0 ? 8 : a_iGrowSize;
}

void TFreeList::SetCapacity(TINT32 a_iCapacity)
{
  if (m_iItemCount >= a_iCapacity) return;
  Node* pItem = static_cast<Node*>(AllocateBlock(a_iCapacity - m_iItemCount, m_iItemSize));
  if (!pItem) return;
  pItem->m_pNext = m_pFreeChain;
  m_pFreeChain = pItem;
}

void* TFreeList::Allocate(TUINT32 a_uiSize)
{
  if (a_uiSize != TUINT32(m_iItemSize)) return TMalloc(a_uiSize, TNULL, TNULL, -1);
  if (m_pFreeChain)
  {
    Node* pItem = m_pFreeChain;
    m_pFreeChain = pItem->m_pNext;
    return pItem;
  }
  return AllocateBlock(m_iGrowSize, m_iItemSize);
}

void TFreeList::Free(void* a_pItem)
{
  // After CloseAll the blocks are gone, so a late delete must not write a link into its item.
  if (ms_bClosed || !a_pItem) return;
  Node* pItem = static_cast<Node*>(a_pItem);
  pItem->m_pNext = m_pFreeChain;
  m_pFreeChain = pItem;
}

TUINT32 TFreeList::GetItemStride() const
{
  // A free item stores its link in its own memory, so the stride is at least one Node, rounded up
  // to its alignment: with 8-byte pointers, size 4 gives 8 and size 20 gives 24.
  TUINT32 uiSize = m_iItemSize < TINT32(sizeof(Node)) ? sizeof(Node) : TUINT32(m_iItemSize);
  return (uiSize + alignof(Node) - 1) & ~TUINT32(alignof(Node) - 1);
}

void* TFreeList::AllocateBlock(TINT32 a_iNumber, TINT32)
{
  TASSERT(a_iNumber > 0);
  // A list that may not grow still serves: one item at a time.
  if (a_iNumber <= 0) a_iNumber = 1;

  const TUINT32 uiStride = GetItemStride();
  Node* pBlock = static_cast<Node*>(TMalloc(kBlockHeaderSize + TUINT32(a_iNumber) * uiStride, m_pMemBlock, TNULL, -1));
  if (!pBlock) return TNULL;

  m_iItemCount += a_iNumber;
  pBlock->m_pNext = m_pBlockChain;
  m_pBlockChain = pBlock;

  TUINT8* pItems = reinterpret_cast<TUINT8*>(pBlock) + kBlockHeaderSize;
  Node* pPrevious = TNULL;
  // The last item is left out of the chain and returned: of 4 items the chain runs 2, 1, 0 and the
  // caller gets 3. A single item leaves the chain empty.
  for (TINT32 i = 0; i < a_iNumber - 1; i++)
  {
    Node* pItem = reinterpret_cast<Node*>(pItems + TUINT32(i) * uiStride);
    pItem->m_pNext = pPrevious;
    pPrevious = pItem;
  }
  m_pFreeChain = pPrevious;
  return pItems + TUINT32(a_iNumber - 1) * uiStride;
}

void TFreeList::CloseAll()
{
  for (TFreeList* pList = ms_pHead; pList; pList = pList->m_pNext)
  {
    while (pList->m_pBlockChain)
    {
      Node* pBlock = pList->m_pBlockChain;
      // The link lies inside the block, so it is read before the block is freed.
      pList->m_pBlockChain = pBlock->m_pNext;
      TFree(pBlock);
    }
    pList->m_pFreeChain = TNULL;
    pList->m_iItemCount = 0;
  }
  ms_bClosed = TTRUE;
}

}  // namespace Vorlen
