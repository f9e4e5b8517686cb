// A per-class free list behind a class's own allocation operators. It grows
// by blocks of items and keeps its memory until CloseAll at engine shutdown;
// requests of another size (derived classes) go to the memory manager.
#pragma once

#include "Core/TMemory.h"

namespace Vorlen {

class TFreeList
{
public:
  TFreeList(TINT32 a_iItemSize, TINT32 a_iInitialSize, TINT32 a_iGrowSize, const char* a_szName);
  ~TFreeList();

  TFreeList(const TFreeList&) = delete;
  TFreeList& operator=(const TFreeList&) = delete;

  void SetGrowSize(TINT32 a_iGrowSize);
  TINT32 GetGrowSize() const { return m_iGrowSize; }
  void SetCapacity(TINT32 a_iCapacity);
  TINT32 GetItemCount() const { return m_iItemCount; }
  TINT32 GetItemSize() const { return m_iItemSize; }
  const char* GetName() const { return m_szName; }
  void SetMemBlock(TMemory::MemBlock* a_pBlock) { m_pMemBlock = a_pBlock; }
  TMemory::MemBlock* GetMemBlock() const { return m_pMemBlock; }

  void* Allocate(TUINT32 a_uiSize);
  void Free(void* a_pItem);
  void* AllocateBlock(TINT32 a_iNumber, TINT32 a_iItemSize);

  static void CloseAll();
  static TBOOL IsClosed() { return ms_bClosed; }

private:
  struct Node
  {
    Node* m_pNext;
  };

  // Blocks start with a link, padded so that items keep 16-byte alignment.
  static constexpr TUINT32 kBlockHeaderSize = 16;
  TUINT32 GetItemStride() const;

  TFreeList* m_pNext;
  TINT32 m_iItemCount;
  TINT32 m_iItemSize;
  Node* m_pFreeChain;
  Node* m_pBlockChain;
  TINT32 m_iGrowSize;
  TMemory::MemBlock* m_pMemBlock;
  const char* m_szName;

  static TFreeList* ms_pHead;
  static TBOOL ms_bClosed;
};

}  // namespace Vorlen

// Class-specific allocation operators routed through the class's free list.
// A list that cannot grow answers null, and no constructor runs then.
#define TDECLARE_FREELIST_ALLOCATOR(CLASS)                                   \
public:                                                                      \
  static void* operator new(size_t a_uiSize) noexcept { return ms_oFreeList.Allocate(::Vorlen::TUINT32(a_uiSize)); } \
  static void operator delete(void* a_pMem) { ms_oFreeList.Free(a_pMem); } \
  static void* operator new(size_t, void* a_pMem) { return a_pMem; }      \
  static void operator delete(void*, void*) {}                             \
  static void SetupFreeList(::Vorlen::TINT32 a_iCapacity, ::Vorlen::TINT32 a_iGrowSize) \
  {                                                                        \
    ms_oFreeList.SetCapacity(a_iCapacity);                                 \
    ms_oFreeList.SetGrowSize(a_iGrowSize);                                 \
  }                                                                        \
  static ::Vorlen::TFreeList ms_oFreeList;                                 \
                                                                           \
private:

#define TDEFINE_FREELIST_ALLOCATOR(CLASS, GROW_SIZE) \
  ::Vorlen::TFreeList CLASS::ms_oFreeList(sizeof(CLASS), 0, GROW_SIZE, #CLASS);
