/*
 * Drives vertex and index pools through a scripted Direct3D 8 layer and checks the device buffers
 * that come out. A factory fixes the vertex or index format and the size of its shared blocks; it
 * hands out pools, which are locked, written and unlocked with the number of elements used.
 * Managed pools keep a system-memory copy and are packed together into shared blocks, while a
 * dynamic pool gets a block of its own and writes straight to the device. GetHALBuffer then gives
 * the device buffers and the pool's offset in them. The tests cover sharing, packing, nested
 * locks, device loss, failures and software vertex processing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Platform/DX8/TIndexBlockResource.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TVertexBlockResource.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "TDisplayFixture.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// The helpers that return a value check with EXPECT, because googletest's ASSERT macros return
// without a value and compile only in void functions. A failed helper therefore carries on, and a
// null pool would crash in the line after its check.
class PoolTest : public dx8test::TDisplayTest
{
protected:
  // A vertex factory of one stream of a_uiVertexSize bytes, or of two streams.
  TVertexFactoryResource* MakeVertexFactory(TUINT16 a_uiMaxStatic, TUINT16 a_uiVertexSize = 44, TUINT16 a_uiSecondStream = 0)
  {
    auto* pFactory =
        static_cast<TVertexFactoryResource*>(m_pRenderer->CreateResource(&TGetClass(TVertexFactoryResource), "VFWORLD", TNULL));
    // Stream 1's size is filled in even when it is 0; the stream count of 1 is what keeps it out
    // of the format.
    TVertexFactoryFormat oFormat;
    oFormat.m_uiNumStreams = a_uiSecondStream ? 2 : 1;
    oFormat.m_aStreams[0].m_uiVertexSize = a_uiVertexSize;
    oFormat.m_aStreams[1].m_uiVertexSize = a_uiSecondStream;
    EXPECT_TRUE(pFactory->Create(&oFormat, a_uiMaxStatic, 0));
    return pFactory;
  }

  // Indices are 2 bytes wide here, which is why the tests turn index positions into byte offsets
  // by doubling them.
  TIndexFactoryResource* MakeIndexFactory(TUINT16 a_uiMaxStatic)
  {
    auto* pFactory = static_cast<TIndexFactoryResource*>(m_pRenderer->CreateResource(&TGetClass(TIndexFactoryResource), "IFSYS", TNULL));
    TIndexFactoryFormat oFormat;
    oFormat.m_uiIndexSize = 2;
    EXPECT_TRUE(pFactory->Create(&oFormat, a_uiMaxStatic, 0));
    return pFactory;
  }

  // A pool written with a_uiCount vertices; byte k of vertex i of stream s is (a_uiSeed + i + s) & 0xFF.
  TVertexPoolResource* FillVertices(TVertexFactoryResource* a_pFactory, TUINT16 a_uiCapacity, TUINT16 a_uiCount, TUINT8 a_uiSeed,
                                    TUINT16 a_uiFlags = 1)
  {
    // The default flag 1 makes a managed pool. Callers that want a dynamic one pass FLAGS_DYNAMIC
    // or 2.
    auto* pPool = static_cast<TVertexPoolResource*>(a_pFactory->CreatePoolResource(a_uiCapacity, a_uiFlags));
    EXPECT_NE(pPool, nullptr);
    TVertexPoolResourceInterface::LockBuffer oLock;
    EXPECT_TRUE(pPool->Lock(&oLock));
    const TVertexFactoryFormat& rFormat = a_pFactory->GetVertexFormat();
    // Adding the stream number keeps the streams apart, so data landing in the wrong stream shows
    // up. With seed 100, vertex 99 is filled with 199 in stream 0 and 200 in stream 1. The value
    // wraps at 256, which the large pools of 30000 vertices pass many times.
    for (TUINT32 s = 0; s < oLock.uiNumStreams; s++)
    {
      const TUINT32 uiSize = rFormat.GetVertexSize(s);
      for (TUINT32 i = 0; i < a_uiCount; i++) memset(oLock.apStreams[s] + i * uiSize, TUINT8(a_uiSeed + i + s), uiSize);
    }
    // The count given to the last unlock becomes the pool's number of vertices; the capacity only
    // limits it.
    pPool->Unlock(a_uiCount);
    return pPool;
  }

  // Index i is written as a_uiFirst + i. The fourth argument is that first value and not the
  // flags, so a call ending in 0 still makes a managed pool.
  TIndexPoolResource* FillIndices(TIndexFactoryResource* a_pFactory, TUINT16 a_uiCapacity, TUINT16 a_uiCount, TUINT16 a_uiFirst,
                                  TUINT16 a_uiFlags = 1)
  {
    auto* pPool = static_cast<TIndexPoolResource*>(a_pFactory->CreatePoolResource(a_uiCapacity, a_uiFlags));
    EXPECT_NE(pPool, nullptr);
    TIndexPoolResourceInterface::LockBuffer oLock;
    EXPECT_TRUE(pPool->Lock(&oLock));
    for (TUINT32 i = 0; i < a_uiCount; i++) oLock.pBuffer[i] = TUINT16(a_uiFirst + i);
    pPool->Unlock(a_uiCount);
    return pPool;
  }

  // The bytes of a device buffer.
  template <class TBuffer>
  std::vector<TUINT8> Contents(TBuffer* a_pBuffer, TUINT32 a_uiOffset, TUINT32 a_uiSize)
  {
    // An offset and size of 0 lock the whole buffer in Direct3D 8, so a_uiOffset is applied to the
    // copy instead. Both are in bytes. Vertex and index buffers share this Lock signature, which
    // lets one template serve both.
    BYTE* pData = nullptr;
    EXPECT_EQ(a_pBuffer->Lock(0, 0, &pData, 0), D3D_OK);
    std::vector<TUINT8> aBytes(pData + a_uiOffset, pData + a_uiOffset + a_uiSize);
    a_pBuffer->Unlock();
    return aBytes;
  }

  // Builds what FillVertices should have left in one stream. For stream s the caller adds s to the
  // seed itself: a pool filled with seed 100 is compared with seed 101 in stream 1.
  static std::vector<TUINT8> Pattern(TUINT32 a_uiCount, TUINT32 a_uiSize, TUINT8 a_uiSeed)
  {
    std::vector<TUINT8> aBytes;
    for (TUINT32 i = 0; i < a_uiCount; i++) aBytes.insert(aBytes.end(), a_uiSize, TUINT8(a_uiSeed + i));
    return aBytes;
  }

  // The device is lost at the next present and found again at the frame after.
  void LoseAndFindDevice();
};

// Runs whole frames, because the loss is met at a present and the recovery in a later frame; three
// frames leave room for both. A failed ASSERT here leaves only this helper, so the calling test
// goes on with its own checks.
void PoolTest::LoseAndFindDevice()
{
  D3D8Layer::LoseDevice(Device(), 1);
  for (int i = 0; i < 3; i++)
  {
    m_pRenderer->BeginScene();
    m_pRenderer->EndScene();
  }
  ASSERT_FALSE(D3D8Layer::IsDeviceLost(Device()));
}

}  // namespace

// Checks the bookkeeping before anything is locked: pools are counted by their factory, are its
// direct children, and have no block yet.
TEST_F(PoolTest, FactoriesCountTheirPoolsAndPoolsTakeTheirFlags)
{
  TVertexFactoryResource* pFactory = MakeVertexFactory(54050);
  EXPECT_EQ(pFactory->GetMaxStaticVertices(), 54050);
  EXPECT_EQ(pFactory->GetVertexFormat().GetNumStreams(), 1u);

  // Flag 4 is turned into the dynamic flag 2 and other bits are kept: 4 becomes 2, and further
  // down 12 (8 + 4) becomes 10 (8 + 2). The managed 1 | 16 stays 17.
  auto* pDynamic = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(100, 4));
  EXPECT_EQ(pDynamic->GetFlags(), 2);
  EXPECT_TRUE(pDynamic->IsDynamic());
  EXPECT_TRUE(pDynamic->IsCreated());
  // A pool is created at once but becomes valid only when contents have been published by an
  // unlock.
  EXPECT_FALSE(pDynamic->IsValid());
  EXPECT_EQ(pDynamic->GetParent(), pFactory);
  EXPECT_EQ(pDynamic->GetVertexBlock(), nullptr);
  auto* pManaged = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(100, 1 | 16));
  EXPECT_EQ(pManaged->GetFlags(), 17);
  EXPECT_EQ(pFactory->GetNumPools(), 2);
  Destroy(pDynamic);
  EXPECT_EQ(pFactory->GetNumPools(), 1);

  TIndexFactoryResource* pIndexFactory = MakeIndexFactory(64700);
  EXPECT_EQ(pIndexFactory->GetIndexFormat().m_uiIndexSize, 2u);
  auto* pIndexPool = static_cast<TIndexPoolResource*>(pIndexFactory->CreatePoolResource(30, 12));
  EXPECT_EQ(pIndexPool->GetFlags(), 10);
  EXPECT_TRUE(pIndexPool->IsDynamic());
  EXPECT_EQ(pIndexPool->GetIndices(), nullptr);

  // The interfaces cannot be made by class; a format of too many streams is refused.
  testsupport::TAssertCounter oCounter;
  // The refusal is both a null result and an assertion, so the counter has to exist before the
  // call.
  EXPECT_EQ(TGetClass(TVertexPoolResourceInterface).CreateObject(), nullptr);
  EXPECT_TRUE(oCounter.Saw("This class cannot be created at runtime!"));
  TVertexFactoryFormat oFormat;
  // Nine streams are one more than a format can hold. Create refuses the format and leaves the
  // resource not created.
  oFormat.m_uiNumStreams = 9;
  auto* pBad = static_cast<TVertexFactoryResource*>(m_pRenderer->CreateResource(&TGetClass(TVertexFactoryResource), TNULL, TNULL));
  EXPECT_FALSE(pBad->Create(&oFormat, 10, 0));
  EXPECT_FALSE(pBad->IsCreated());
  // The nine calls stop at 8 streams; the one that finds the format full asserts on the limit and
  // adds nothing.
  for (int i = 0; i < 9; i++) pBad->AddVertexStream(4);
  EXPECT_EQ(pBad->GetVertexFormat().GetNumStreams(), 8u);
  EXPECT_TRUE(oCounter.Saw("m_VertexFormat.m_uiNumStreams < TVertexFactoryFormat::MAX_NUM_STREAMS"));
}

// Tries pairs of full pools around the size of a shared block, to pin down the exact sum at which
// the second pool needs another block.
TEST_F(PoolTest, ManagedPoolsShareBlocksAtTheirSizes)
{
  TVertexFactoryResource* pVertexFactory = MakeVertexFactory(54050, 4);
  struct VertexCase
  {
    TUINT16 uiFirst, uiSecond;
    bool bShared;
  };
  // The block holds 54050 vertices. 30000 + 30000 is far too many, 27025 + 27025 fills it exactly
  // and is shared, and 27025 + 27026 is one vertex over.
  for (const VertexCase& c : {VertexCase{30000, 30000, false}, VertexCase{27025, 27025, true}, VertexCase{27025, 27026, false}})
  {
    TVertexPoolResource* pFirst = FillVertices(pVertexFactory, c.uiFirst, c.uiFirst, 1);
    TVertexPoolResource* pSecond = FillVertices(pVertexFactory, c.uiSecond, c.uiSecond, 2);
    ASSERT_NE(pFirst->GetVertexBlock(), nullptr);
    EXPECT_EQ(pFirst->GetVertexBlock() == pSecond->GetVertexBlock(), c.bShared) << c.uiFirst << " + " << c.uiSecond;
    // A shared block takes its size from the factory's static maximum and not from the pool that
    // caused it to be made.
    EXPECT_EQ(pFirst->GetVertexBlock()->GetMaxVertices(), 54050);
    // Both pools must go before the next case: a block left with free room could take in the next
    // pair and change the result.
    Destroy(pFirst);
    Destroy(pSecond);
  }

  TIndexFactoryResource* pIndexFactory = MakeIndexFactory(64700);
  struct IndexCase
  {
    TUINT16 uiFirst, uiSecond;
    bool bShared;
  };
  // Index blocks need one index to spare, so 32350 + 32350 = 64700 is refused although it would
  // fill the block exactly, while 32349 + 32350 = 64699 is shared.
  for (const IndexCase& c : {IndexCase{32350, 32350, false}, IndexCase{32349, 32350, true}})
  {
    TIndexPoolResource* pFirst = FillIndices(pIndexFactory, c.uiFirst, c.uiFirst, 0);
    TIndexPoolResource* pSecond = FillIndices(pIndexFactory, c.uiSecond, c.uiSecond, 0);
    ASSERT_NE(pFirst->GetIndexBlock(), nullptr);
    EXPECT_EQ(pFirst->GetIndexBlock() == pSecond->GetIndexBlock(), c.bShared) << c.uiFirst << " + " << c.uiSecond;
    Destroy(pFirst);
    Destroy(pSecond);
  }
}

// A vertex block takes a pool that fills it exactly; an index block wants
// one index to spare. Only managed blocks take managed pools.
TEST_F(PoolTest, VertexBlocksTakeAnExactFitIndexBlocksKeepOneToSpare)
{
  TVertexFactoryResource* pVertexFactory = MakeVertexFactory(1000, 4);
  TIndexFactoryResource* pIndexFactory = MakeIndexFactory(1000);
  TVertexPoolResource* pManagedVertices = FillVertices(pVertexFactory, 6, 6, 1);
  TVertexPoolResource* pDynamicVertices = FillVertices(pVertexFactory, 6, 6, 1, TVertexPoolResourceInterface::FLAGS_DYNAMIC);
  TIndexPoolResource* pManagedIndices = FillIndices(pIndexFactory, 6, 6, 0);
  TIndexPoolResource* pDynamicIndices = FillIndices(pIndexFactory, 6, 6, 0, TIndexPoolResourceInterface::FLAGS_DYNAMIC);
  // The arithmetic of the cases below rests on both kinds of pool holding 6 elements.
  ASSERT_EQ(pDynamicVertices->GetNumVertices(), 6);
  ASSERT_EQ(pDynamicIndices->GetNumIndices(), 6);

  struct Case
  {
    TUINT16 uiCapacity;
    TINT32 iUsed;
    bool bManagedBlock, bManagedPool;
    bool bVertexFits, bIndexFits;
  };
  // With 4 of 10 used, a pool of 6 brings the total to 10: the vertex block accepts that and the
  // index block does not. With 3 used the total is 9 and both accept. The last two rows have
  // plenty of room, so only the mismatch between managed and dynamic can refuse the pool.
  const Case aCases[] = {
      {10, 4, true, true, true, false},   // exactly full
      {10, 3, true, true, true, true},    // one to spare
      {10, 5, true, true, false, false},  // one too many
      {6, 0, true, true, true, false},    // an empty block of the pool's size
      {100, 0, false, true, false, false},
      {100, 0, true, false, false, false},
  };
  for (const Case& c : aCases)
  {
    const TUINT32 uiBlockFlags = c.bManagedBlock ? TVertexBlockResource::FLAGS_MANAGED : TVertexBlockResource::FLAGS_DYNAMIC;
    TVertexBlockResource* pVertexBlock = pVertexFactory->CreateBlockResource(c.uiCapacity, uiBlockFlags);
    TIndexBlockResource* pIndexBlock = pIndexFactory->CreateBlockResource(c.uiCapacity, uiBlockFlags);
    // The argument is a change and not a total. A new block starts at 0, so this makes it look
    // partly used without placing pools in it.
    pVertexBlock->ChildVertexUsedChanged(c.iUsed);
    pIndexBlock->ChildIndexUsedChanged(c.iUsed);
    EXPECT_EQ(pVertexBlock->CanFit(c.bManagedPool ? pManagedVertices : pDynamicVertices), c.bVertexFits)
        << c.uiCapacity << " " << c.iUsed;
    EXPECT_EQ(pIndexBlock->CanFit(c.bManagedPool ? pManagedIndices : pDynamicIndices), c.bIndexFits) << c.uiCapacity << " " << c.iUsed;
    // These blocks were made directly and hold no pools, so no pool's destruction would take them
    // away; the test destroys them itself.
    m_pRenderer->DestroyResource(pVertexBlock);
    m_pRenderer->DestroyResource(pIndexBlock);
  }
  Destroy(pManagedVertices);
  Destroy(pDynamicVertices);
  Destroy(pManagedIndices);
  Destroy(pDynamicIndices);
}

// Follows two pools through one shared block of two streams: where they are placed, what the
// device buffers hold, and how the block's count moves as pools shrink and go.
TEST_F(PoolTest, ManagedBlocksPackTheirPools)
{
  TVertexFactoryResource* pFactory = MakeVertexFactory(1000, 8, 4);
  // Capacity and count differ on purpose. Packing goes by the vertices written, so the second pool
  // starts at 50 and not at 200, and the block counts 50 + 100 = 150.
  TVertexPoolResource* pFirst = FillVertices(pFactory, 200, 50, 10);
  TVertexPoolResource* pSecond = FillVertices(pFactory, 200, 100, 100);
  TVertexBlockResource* pBlock = pSecond->GetVertexBlock();
  ASSERT_NE(pBlock, nullptr);
  EXPECT_EQ(pFirst->GetVertexBlock(), pBlock);
  EXPECT_EQ(pSecond->GetNumVertices(), 100);
  EXPECT_EQ(pBlock->GetVerticesUsed(), 150u);
  EXPECT_EQ(pBlock->Parent(), pFactory);
  // Placement puts the block between factory and pool: the pool's parent is now the block, whose
  // parent is the factory.
  EXPECT_EQ(pSecond->GetParent(), pBlock);

  TVertexBlockResource::HALBuffer oHAL;
  ASSERT_TRUE(pSecond->GetHALBuffer(&oHAL));
  EXPECT_EQ(oHAL.uiVertexOffset, 50);
  EXPECT_EQ(oHAL.uiNumStreams, 2u);
  // Overwrites the second pool's answer. As both pools live in the same block, the buffers read
  // below serve for both, and only the offset differs.
  ASSERT_TRUE(pFirst->GetHALBuffer(&oHAL));
  EXPECT_EQ(oHAL.uiVertexOffset, 0);

  D3DVERTEXBUFFER_DESC oDesc;
  ASSERT_EQ(oHAL.apVertexBuffers[0]->GetDesc(&oDesc), D3D_OK);
  // Each stream has its own buffer for the whole block: 1000 vertices of 8 bytes here, and 1000 of
  // 4 bytes for stream 1.
  EXPECT_EQ(oDesc.Size, 8000u);
  EXPECT_EQ(oDesc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(oDesc.Usage, DWORD(D3DUSAGE_WRITEONLY));
  // An FVF of 0 marks a buffer without a fixed-function vertex format.
  EXPECT_EQ(oDesc.FVF, 0u);
  ASSERT_EQ(oHAL.apVertexBuffers[1]->GetDesc(&oDesc), D3D_OK);
  EXPECT_EQ(oDesc.Size, 4000u);

  // Both pools' copies, back to back, in each stream.
  EXPECT_EQ(Contents(oHAL.apVertexBuffers[0], 0, 50 * 8), Pattern(50, 8, 10));
  // The offset counts vertices, so it is scaled by each stream's own vertex size: 50 * 8 = byte
  // 400 in stream 0, 50 * 4 = byte 200 in stream 1.
  EXPECT_EQ(Contents(oHAL.apVertexBuffers[0], 50 * 8, 100 * 8), Pattern(100, 8, 100));
  EXPECT_EQ(Contents(oHAL.apVertexBuffers[1], 50 * 4, 100 * 4), Pattern(100, 4, 101));

  // Unlocking with fewer vertices lowers the block's count.
  TVertexPoolResourceInterface::LockBuffer oLock;
  EXPECT_TRUE(pSecond->Lock(&oLock));
  pSecond->Unlock(60);
  // The block is told the difference, 60 - 100 = -40, so 150 becomes 110.
  EXPECT_EQ(pBlock->GetVerticesUsed(), 110u);

  // Destroying the first pool leaves the block and the second pool's offset.
  Destroy(pFirst);
  EXPECT_FALSE(pBlock->IsDying());
  // 110 less the first pool's 50 leaves 60. The hole at the front is not closed: the second pool
  // stays at 50, so an offset remains good while its neighbours are destroyed.
  EXPECT_EQ(pBlock->GetVerticesUsed(), 60u);
  ASSERT_TRUE(pSecond->GetHALBuffer(&oHAL));
  EXPECT_EQ(oHAL.uiVertexOffset, 50);

  // The last pool takes the block with it.
  const UINT uiLive = D3D8Layer::GetLiveResourceCount(Device());
  Destroy(pSecond);
  EXPECT_EQ(pFactory->FirstChild(), nullptr);
  // Two device resources go with the block, one vertex buffer for each stream.
  EXPECT_EQ(D3D8Layer::GetLiveResourceCount(Device()), uiLive - 2);
  EXPECT_EQ(pFactory->GetNumPools(), 0);
}

// Shows that packing moves indices without changing them: a pool's values are not raised by its
// position in the block, so users have to apply the offsets themselves.
TEST_F(PoolTest, IndexBlocksKeepThePoolsOwnValues)
{
  TIndexFactoryResource* pFactory = MakeIndexFactory(64700);
  TIndexPoolResource* pFirst = FillIndices(pFactory, 300, 300, 0);
  TIndexPoolResource* pSecond = FillIndices(pFactory, 500, 500, 7);
  TIndexBlockResource::HALBuffer oHAL;
  ASSERT_TRUE(pFirst->GetHALBuffer(&oHAL));
  EXPECT_EQ(oHAL.uiIndexOffset, 0);
  ASSERT_TRUE(pSecond->GetHALBuffer(&oHAL));
  EXPECT_EQ(oHAL.uiIndexOffset, 300);
  ASSERT_NE(oHAL.pIndexBuffer, nullptr);

  D3DINDEXBUFFER_DESC oDesc;
  oHAL.pIndexBuffer->GetDesc(&oDesc);
  EXPECT_EQ(oDesc.Format, D3DFMT_INDEX16);
  EXPECT_EQ(oDesc.Size, 64700u * 2u);
  EXPECT_EQ(oDesc.Pool, D3DPOOL_MANAGED);

  // The first pool fills indices 0 to 299 and the second 300 to 799. Index 299 holds 299, index
  // 300 starts again at the second pool's 7, and index 799 holds 7 + 499 = 506. memcpy reads the
  // 16-bit values out of a byte vector without alignment trouble.
  const std::vector<TUINT8> aBytes = Contents(oHAL.pIndexBuffer, 0, 800 * 2);
  TUINT16 uiIndex;
  memcpy(&uiIndex, &aBytes[299 * 2], 2);
  EXPECT_EQ(uiIndex, 299);
  memcpy(&uiIndex, &aBytes[300 * 2], 2);
  EXPECT_EQ(uiIndex, 7);
  memcpy(&uiIndex, &aBytes[799 * 2], 2);
  EXPECT_EQ(uiIndex, 7 + 499);

  EXPECT_EQ(pFirst->GetIndexBlock()->GetIndicesUsed(), 800u);
  Destroy(pFirst);
  EXPECT_EQ(pSecond->GetIndexBlock()->GetIndicesUsed(), 500u);
}

// Only the first lock hands out memory, yet a refused inner lock is counted too and needs its own
// unlock. The count given to the outermost unlock is the one that is kept.
TEST_F(PoolTest, NestedLocksCountAndOnlyTheLastUnlockPublishes)
{
  TVertexFactoryResource* pVertexFactory = MakeVertexFactory(1000, 4);
  auto* pPool = static_cast<TVertexPoolResource*>(pVertexFactory->CreatePoolResource(100, 1));
  TVertexPoolResourceInterface::LockBuffer oOuter, oInner;
  EXPECT_TRUE(pPool->Lock(&oOuter));
  EXPECT_EQ(oOuter.uiNumStreams, 1u);
  EXPECT_NE(oOuter.apStreams[0], nullptr);
  // The managed copy is not offered while its first contents are still being written.
  EXPECT_EQ(pPool->GetManagedStream(0), nullptr);
  EXPECT_FALSE(pPool->Lock(&oInner));
  EXPECT_EQ(oInner.apStreams[0], nullptr);
  EXPECT_EQ(pPool->GetLockCount(), 2);
  // The inner unlock only lowers the lock count from 2 to 1; its 40 is dropped, and the 30 of the
  // last unlock is published.
  pPool->Unlock(40);
  EXPECT_TRUE(pPool->IsLocked());
  EXPECT_EQ(pPool->GetNumVertices(), 0);
  EXPECT_FALSE(pPool->IsValid());
  pPool->Unlock(30);
  EXPECT_FALSE(pPool->IsLocked());
  EXPECT_EQ(pPool->GetNumVertices(), 30);
  EXPECT_TRUE(pPool->IsValid());
  // A managed pool's lock gives out the pool's own copy, so the pointer written through is the one
  // read back later.
  EXPECT_EQ(pPool->GetManagedStream(0), oOuter.apStreams[0]);

  testsupport::TAssertCounter oCounter;
  // An unlock without a lock asserts and changes nothing, so the 30 vertices stay.
  pPool->Unlock(10);
  EXPECT_TRUE(oCounter.Saw("m_uiLockCount > 0"));
  EXPECT_EQ(pPool->GetNumVertices(), 30);
  // The format has one stream, so stream 1 is out of range: an assertion and a null pointer.
  EXPECT_EQ(pPool->GetManagedStream(1), nullptr);
  EXPECT_TRUE(oCounter.Saw("a_uiStream < m_pFactory->GetVertexFormat().GetNumStreams()"));

  // Counts above the capacity are kept to it.
  oCounter.Clear();
  // The counter was cleared so that the one assertion counted is for the 150 vertices, which are
  // cut to the capacity of 100.
  EXPECT_TRUE(pPool->Lock(&oOuter));
  pPool->Unlock(150);
  EXPECT_EQ(pPool->GetNumVertices(), 100);
  EXPECT_EQ(oCounter.Count(), 1);

  TIndexFactoryResource* pIndexFactory = MakeIndexFactory(1000);
  // Flag 9 is managed (1) with a further bit (8), and both must still be there at the end.
  auto* pIndexPool = static_cast<TIndexPoolResource*>(pIndexFactory->CreatePoolResource(100, 9));
  TIndexPoolResourceInterface::LockBuffer oIndexLock;
  EXPECT_TRUE(pIndexPool->Lock(&oIndexLock));
  EXPECT_EQ(pIndexPool->GetIndices(), nullptr);
  EXPECT_FALSE(pIndexPool->Lock(&oIndexLock));
  pIndexPool->Unlock(10);
  // As with vertices, the last unlock's 12 counts and the inner 10 does not.
  pIndexPool->Unlock(12);
  EXPECT_EQ(pIndexPool->GetNumIndices(), 12);
  EXPECT_EQ(pIndexPool->GetIndices(), oIndexLock.pBuffer);
  EXPECT_EQ(pIndexPool->GetFlags(), 9);
}

// A dynamic pool's block is sized by the pool and not by the factory's maximum, and is refilled by
// each lock.
TEST_F(PoolTest, DynamicPoolsHaveBlocksOfTheirOwn)
{
  TVertexFactoryResource* pFactory = MakeVertexFactory(54050, 16);
  auto* pFirst = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(64, 2));
  auto* pSecond = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(32, 2));
  EXPECT_EQ(pFirst->GetManagedStream(0), nullptr);

  // Two rounds show that a block is reused: the second round's byte 0x41 replaces 0x40, and the
  // used count ends at 3 and not 6.
  for (int iFrame = 0; iFrame < 2; iFrame++)
  {
    for (TVertexPoolResource* pPool : {pFirst, pSecond})
    {
      TVertexPoolResourceInterface::LockBuffer oLock;
      // A value that Lock must overwrite, so that the 0 below is known to come from Lock.
      oLock.uiOffset = 99;
      ASSERT_TRUE(pPool->Lock(&oLock));
      EXPECT_EQ(oLock.uiOffset, 0u);
      memset(oLock.apStreams[0], 0x40 + iFrame, 16 * 3);
      pPool->Unlock(3);
    }
  }
  TVertexBlockResource* pBlock = pFirst->GetVertexBlock();
  ASSERT_NE(pBlock, nullptr);
  EXPECT_NE(pBlock, pSecond->GetVertexBlock());
  EXPECT_EQ(pBlock->GetFlags(), 2u);
  EXPECT_EQ(pBlock->GetMaxVertices(), 64);
  EXPECT_EQ(pSecond->GetVertexBlock()->GetMaxVertices(), 32);
  EXPECT_EQ(pBlock->GetVerticesUsed(), 3u);

  TVertexBlockResource::HALBuffer oHAL;
  ASSERT_TRUE(pFirst->GetHALBuffer(&oHAL));
  D3DVERTEXBUFFER_DESC oDesc;
  oHAL.apVertexBuffers[0]->GetDesc(&oDesc);
  EXPECT_EQ(oDesc.Size, 64u * 16u);
  EXPECT_EQ(oDesc.Pool, D3DPOOL_DEFAULT);
  EXPECT_EQ(oDesc.Usage, DWORD(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY));
  // Written straight to the device, with a discarding lock.
  EXPECT_EQ(Contents(oHAL.apVertexBuffers[0], 0, 16 * 3), std::vector<TUINT8>(48, 0x41));
  // Contents has just locked the same buffer with flags 0, so the first entry is the one to look
  // at. 0x2800 is D3DLOCK_DISCARD (0x2000) with D3DLOCK_NOSYSLOCK (0x0800); an offset and size of
  // 0 cover the whole buffer.
  const std::vector<D3D8Layer::Call> aLocks = D3D8Layer::FindCalls("IDirect3DVertexBuffer8::Lock");
  ASSERT_FALSE(aLocks.empty());
  EXPECT_EQ(aLocks[0].oArguments, "0, 0, 0x2800");

  TIndexFactoryResource* pIndexFactory = MakeIndexFactory(64700);
  auto* pIndexPool = static_cast<TIndexPoolResource*>(pIndexFactory->CreatePoolResource(90, 2));
  TIndexPoolResourceInterface::LockBuffer oIndexLock;
  ASSERT_TRUE(pIndexPool->Lock(&oIndexLock));
  oIndexLock.pBuffer[89] = 1234;
  pIndexPool->Unlock(90);
  TIndexBlockResource::HALBuffer oIndexHAL;
  ASSERT_TRUE(pIndexPool->GetHALBuffer(&oIndexHAL));
  D3DINDEXBUFFER_DESC oIndexDesc;
  oIndexHAL.pIndexBuffer->GetDesc(&oIndexDesc);
  EXPECT_EQ(oIndexDesc.Size, 180u);
  EXPECT_EQ(oIndexDesc.Pool, D3DPOOL_DEFAULT);
  // The last of 90 indices sits at byte 89 * 2 = 178. 1234 is 0x04D2, stored low byte first as D2
  // 04.
  EXPECT_EQ(Contents(oIndexHAL.pIndexBuffer, 178, 2), (std::vector<TUINT8>{1234 & 0xFF, 1234 >> 8}));
}

// Direct3D 8 refuses to reset a device while default-pool resources are alive, whereas managed
// resources outlast the reset. Dynamic blocks must therefore give up their buffers in time, and
// managed blocks must leave theirs alone.
TEST_F(PoolTest, ContentsSurviveALostDevice)
{
  TVertexFactoryResource* pFactory = MakeVertexFactory(1000, 4);
  TVertexPoolResource* pManaged = FillVertices(pFactory, 100, 100, 5);
  auto* pDynamic = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(10, 2));
  TVertexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pDynamic->Lock(&oLock));
  pDynamic->Unlock(10);
  TIndexFactoryResource* pIndexFactory = MakeIndexFactory(1000);
  TIndexPoolResource* pManagedIndices = FillIndices(pIndexFactory, 20, 20, 3);
  auto* pDynamicIndices = static_cast<TIndexPoolResource*>(pIndexFactory->CreatePoolResource(10, 2));
  TIndexPoolResourceInterface::LockBuffer oIndexLock;
  ASSERT_TRUE(pDynamicIndices->Lock(&oIndexLock));
  pDynamicIndices->Unlock(10);

  // Taken before the loss, so that the managed buffers can be compared by pointer afterwards.
  TVertexBlockResource::HALBuffer oManaged, oDynamic;
  TIndexBlockResource::HALBuffer oManagedIndices, oDynamicIndices;
  ASSERT_TRUE(pManaged->GetHALBuffer(&oManaged));
  ASSERT_TRUE(pDynamic->GetHALBuffer(&oDynamic));
  ASSERT_TRUE(pManagedIndices->GetHALBuffer(&oManagedIndices));
  ASSERT_TRUE(pDynamicIndices->GetHALBuffer(&oDynamicIndices));

  // Empties the log so that the counts below cover the loss and recovery only.
  D3D8Layer::ClearCalls();
  LoseAndFindDevice();

  // The dynamic blocks were released before the reset and made again after it.
  EXPECT_EQ(D3D8Layer::CountCalls("Reset"), 1u);
  EXPECT_EQ(D3D8Layer::FindCalls("Reset")[0].hResult, D3D_OK);
  // One buffer of each kind is made again, for the two dynamic blocks; a second creation would
  // mean that a managed block had been rebuilt.
  EXPECT_EQ(D3D8Layer::CountCalls("CreateVertexBuffer"), 1u);
  EXPECT_EQ(D3D8Layer::CountCalls("CreateIndexBuffer"), 1u);
  EXPECT_TRUE(pDynamic->GetVertexBlock()->IsValid());
  TVertexBlockResource::HALBuffer oAfter;
  ASSERT_TRUE(pDynamic->GetHALBuffer(&oAfter));
  EXPECT_NE(oAfter.apVertexBuffers[0], nullptr);
  // Only the dynamic buffers come back, so their contents are not compared; the pool just has to
  // be lockable for refilling.
  ASSERT_TRUE(pDynamic->Lock(&oLock));
  pDynamic->Unlock(10);

  // Managed blocks kept their buffers and contents; the pools their copies.
  ASSERT_TRUE(pManaged->GetHALBuffer(&oAfter));
  EXPECT_EQ(oAfter.apVertexBuffers[0], oManaged.apVertexBuffers[0]);
  EXPECT_EQ(Contents(oAfter.apVertexBuffers[0], 0, 400), Pattern(100, 4, 5));
  // Byte 399 is the last byte of vertex 99 (99 * 4 + 3), filled with 5 + 99 = 104.
  EXPECT_EQ(pManaged->GetManagedStream(0)[399], TUINT8(5 + 99));
  TIndexBlockResource::HALBuffer oIndicesAfter;
  ASSERT_TRUE(pManagedIndices->GetHALBuffer(&oIndicesAfter));
  EXPECT_EQ(oIndicesAfter.pIndexBuffer, oManagedIndices.pIndexBuffer);
  // Index 19 lies at byte 38 and holds 3 + 19 = 22, which fits in the low byte.
  EXPECT_EQ(Contents(oIndicesAfter.pIndexBuffer, 38, 2), (std::vector<TUINT8>{22, 0}));
}

TEST_F(PoolTest, FailuresAndCountsBeyondCapacities)
{
  testsupport::TAssertCounter oCounter;
  TVertexFactoryResource* pFactory = MakeVertexFactory(100, 4);

  // A buffer that cannot be made: reported, and the pool has no buffers to give.
  TVertexPoolResource* pPool = FillVertices(pFactory, 50, 50, 1);
  // The failure can be armed after the pool was filled because a managed block makes its device
  // buffers only when GetHALBuffer asks. It strikes once, so the second request succeeds.
  D3D8Layer::FailNext("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  TVertexBlockResource::HALBuffer oHAL;
  EXPECT_FALSE(pPool->GetHALBuffer(&oHAL));
  EXPECT_TRUE(oCounter.Saw("Unable to create a new vertex buffer!"));
  EXPECT_TRUE(pPool->GetHALBuffer(&oHAL));

  // A managed pool larger than the shared blocks: its block keeps what fits.
  TVertexPoolResource* pLarge = FillVertices(pFactory, 150, 150, 7);
  ASSERT_TRUE(pLarge->GetHALBuffer(&oHAL));
  // 150 vertices do not fit a block of 100. The block keeps its normal size, and the first 100
  // vertices, 400 bytes, reach the device.
  EXPECT_EQ(pLarge->GetVertexBlock()->GetMaxVertices(), 100);
  EXPECT_EQ(Contents(oHAL.apVertexBuffers[0], 0, 400), Pattern(100, 4, 7));

  // A dynamic pool whose buffers cannot be made locks nothing, and its unlock is quiet.
  oCounter.Clear();
  auto* pDynamic = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(10, 2));
  // A dynamic pool needs its device buffers as soon as it is locked, so here the same failure
  // shows in Lock.
  D3D8Layer::FailNext("CreateVertexBuffer", D3DERR_OUTOFVIDEOMEMORY);
  TVertexPoolResourceInterface::LockBuffer oLock;
  EXPECT_FALSE(pDynamic->Lock(&oLock));
  EXPECT_EQ(oLock.apStreams[0], nullptr);
  pDynamic->Unlock(0);
  EXPECT_FALSE(oCounter.Saw("0 != m_uiLockCount"));
  // The retry returns true, which a nested lock would not, so the failed attempt has left no lock
  // counted.
  EXPECT_TRUE(pDynamic->Lock(&oLock));
  pDynamic->Unlock(1);

  // A block lock that fails leaves that stream without memory.
  D3D8Layer::FailNext("IDirect3DVertexBuffer8::Lock", D3DERR_INVALIDCALL);
  // Lock succeeds although the only stream has no memory, so a caller has to check each stream
  // pointer before writing. The lock is counted and still needs its unlock, which reports the
  // buffer that was never locked.
  EXPECT_TRUE(pDynamic->Lock(&oLock));
  EXPECT_EQ(oLock.apStreams[0], nullptr);
  EXPECT_TRUE(oCounter.Saw("Couldn't lock stream vertex buffer"));
  pDynamic->Unlock(0);
  EXPECT_TRUE(oCounter.Saw("Couldn't unlock stream vertex buffer!"));

  // A pool of neither kind cannot be validated or locked.
  auto* pNeither = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(10, 3));
  EXPECT_FALSE(pNeither->Validate());
  EXPECT_FALSE(pNeither->Lock(&oLock));
  pNeither->Unlock(0);
  EXPECT_FALSE(pNeither->GetHALBuffer(&oHAL));
}

// On such a device the buffers must carry D3DUSAGE_SOFTWAREPROCESSING, for managed and dynamic
// blocks alike.
TEST_F(PoolTest, BuffersOfADeviceWithoutHardwareTransformsUseSoftwareProcessing)
{
  // A second interface on an adapter without transform and lighting.
  delete m_pRenderer;
  // The capability is removed before the new interface is created, so that the device is chosen
  // from the changed script. The new interface goes into m_pRenderer because the factory helpers
  // create through that member.
  D3D8Layer::Script oScript = D3D8Layer::DefaultScript();
  oScript.aAdapters[0].oHALCaps.DevCaps &= ~DWORD(D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  D3D8Layer::SetScript(oScript);
  m_pRenderer = new TRenderD3DInterface;
  m_pRenderer->SetAutoCreateSystemResources(TFALSE);
  ASSERT_TRUE(m_pRenderer->Create("Pastrel"));
  ASSERT_TRUE(CreateDisplay(dx8test::Params(640, 480, 32, 3, true)));
  // Without this the usage flags below would be compared for the wrong kind of device.
  ASSERT_FALSE(m_pRenderer->GetCurrentDevice()->SupportsHardwareTransformations());

  TVertexPoolResource* pPool = FillVertices(MakeVertexFactory(100, 4), 10, 10, 1);
  TVertexBlockResource::HALBuffer oHAL;
  ASSERT_TRUE(pPool->GetHALBuffer(&oHAL));
  D3DVERTEXBUFFER_DESC oDesc;
  oHAL.apVertexBuffers[0]->GetDesc(&oDesc);
  EXPECT_EQ(oDesc.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_SOFTWAREPROCESSING));

  auto* pIndexPool = static_cast<TIndexPoolResource*>(MakeIndexFactory(100)->CreatePoolResource(10, 2));
  TIndexPoolResourceInterface::LockBuffer oLock;
  ASSERT_TRUE(pIndexPool->Lock(&oLock));
  // Unlocking with no indices still leaves the dynamic pool with a buffer to describe.
  pIndexPool->Unlock(0);
  TIndexBlockResource::HALBuffer oIndexHAL;
  ASSERT_TRUE(pIndexPool->GetHALBuffer(&oIndexHAL));
  D3DINDEXBUFFER_DESC oIndexDesc;
  oIndexHAL.pIndexBuffer->GetDesc(&oIndexDesc);
  EXPECT_EQ(oIndexDesc.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC | D3DUSAGE_SOFTWAREPROCESSING));
}
