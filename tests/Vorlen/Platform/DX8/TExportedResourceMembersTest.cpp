// Copies, assignments and creation helpers that the resource classes export:
// each copy owns what it frees.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstring>
#include <vector>

#include "Platform/DX8/T2Texture.h"
#include "Platform/DX8/TD3DAdapter.h"
#include "Platform/DX8/TIndexBlockResource.h"
#include "Platform/DX8/TIndexFactoryResource.h"
#include "Platform/DX8/TIndexPoolResource.h"
#include "Platform/DX8/TRenderContextD3D.h"
#include "Platform/DX8/TTextureResourceHAL.h"
#include "Platform/DX8/TVertexBlockResource.h"
#include "Platform/DX8/TVertexFactoryResource.h"
#include "Platform/DX8/TVertexPoolResource.h"
#include "Platform/DX8/TViewportHAL.h"
#include "TDisplayFixture.h"
#include "support/TAssertCounter.h"

using namespace Vorlen;

namespace {

// AddRef followed by Release leaves the count as it was, and Release returns the count after its
// own decrement, so the result is the current number of references. The tests take it once as a
// baseline and then compare against baseline + 1 or + 2 as copies come and go.
template <class T>
ULONG Refs(T* a_pObject)
{
  a_pObject->AddRef();
  return a_pObject->Release();
}

// Both helpers return a managed pool that is already filled and validated, so a test can go
// straight to comparing the system-memory contents or the device buffers of the copies.
class ExportedMembers : public dx8test::TDisplayTest
{
protected:
  TIndexPoolResource* MakeIndexPool()
  {
    auto* pFactory = static_cast<TIndexFactoryResource*>(m_pRenderer->CreateResource(&TGetClass(TIndexFactoryResource), "IF", TNULL));
    TIndexFactoryFormat oFormat;
    // Two bytes per index, matching the TUINT16 values written below and the memcmp sizes in the
    // pool test.
    oFormat.m_uiIndexSize = 2;
    pFactory->Create(&oFormat, 64, 0);
    auto* pPool = static_cast<TIndexPoolResource*>(pFactory->CreatePoolResource(16, TIndexPoolResourceInterface::FLAGS_MANAGED));
    TIndexPoolResourceInterface::LockBuffer oLock;
    // Writing is only done between Lock and Unlock. Unlock(6) states how many indices are in use,
    // so the pool reports 6 used out of its capacity of 16, with the values 100 to 105.
    EXPECT_TRUE(pPool->Lock(&oLock));
    for (TUINT16 i = 0; i < 6; i++) oLock.pBuffer[i] = TUINT16(100 + i);
    pPool->Unlock(6);
    EXPECT_TRUE(pPool->Validate());
    return pPool;
  }

  // Makes a pool of 8 vertices in two streams and fills 3 of them. Each stream gets its own byte
  // pattern and vertex size, so a copy that mixed up the streams or their lengths would be
  // noticed.
  TVertexPoolResource* MakeVertexPool()
  {
    auto* pFactory = static_cast<TVertexFactoryResource*>(m_pRenderer->CreateResource(&TGetClass(TVertexFactoryResource), "VF", TNULL));
    TVertexFactoryFormat oFormat;
    oFormat.m_uiNumStreams = 2;
    oFormat.m_aStreams[0].m_uiVertexSize = 12;
    oFormat.m_aStreams[1].m_uiVertexSize = 4;
    pFactory->Create(&oFormat, 64, 0);
    auto* pPool = static_cast<TVertexPoolResource*>(pFactory->CreatePoolResource(8, TVertexPoolResourceInterface::FLAGS_MANAGED));
    TVertexPoolResourceInterface::LockBuffer oLock;
    EXPECT_TRUE(pPool->Lock(&oLock));
    // Three vertices of 12 bytes give 36 bytes of 0x5A in stream 0; three of 4 bytes give 12 bytes
    // of 0xA5 in stream 1.
    memset(oLock.apStreams[0], 0x5A, 12 * 3);
    memset(oLock.apStreams[1], 0xA5, 4 * 3);
    pPool->Unlock(3);
    EXPECT_TRUE(pPool->Validate());
    return pPool;
  }
};

}  // namespace

TEST_F(ExportedMembers, ResourceCopiesStartOutsideTheTree)
{
  TResource* pParent = m_pRenderer->CreateResource(&TGetClass(TResource), "parent", TNULL);
  TResource* pChild = m_pRenderer->CreateResource(&TGetClass(TResource), "child", pParent);
  // Extra state bits are set before the copy is made, so the comparison of states below covers
  // more than what a fresh resource starts with.
  pChild->AddState(TResource::State_Valid | TResource::State_External);

  // The copy constructor takes over name, state, id, renderer and class, but not the links: the
  // copy has no parent, and the parent does not learn of it.
  TResource oCopy(*pChild);
  EXPECT_STREQ(oCopy.GetName(), "child");
  EXPECT_EQ(oCopy.GetState(), pChild->GetState());
  EXPECT_EQ(oCopy.GetUId(), pChild->GetUId());
  EXPECT_EQ(oCopy.GetRenderer(), m_pRenderer);
  EXPECT_FALSE(oCopy.IsLinked());
  EXPECT_EQ(oCopy.Parent(), nullptr);
  EXPECT_EQ(oCopy.GetClass(), &TGetClass(TResource));

  // An assigned resource keeps its place; the tree is untouched.
  TResource* pOther = m_pRenderer->CreateResource(&TGetClass(TResource), "other", pParent);
  *pOther = oCopy;
  // Assignment replaces the name but not the position. The parent's list still runs from pChild to
  // pOther, in the order of their creation.
  EXPECT_STREQ(pOther->GetName(), "child");
  EXPECT_EQ(pOther->Parent(), pParent);
  EXPECT_EQ(pParent->FirstChild(), pChild);
  EXPECT_EQ(pChild->Next(), pOther);
  Destroy(pParent);
}

TEST_F(ExportedMembers, BlocksComeFromTheirFreeListsAndShareDeviceBuffersByReference)
{
  TIndexBlockResource* pNewIndexBlock = TIndexBlockResource::CreateNew();
  ASSERT_NE(pNewIndexBlock, nullptr);
  // At least one rather than an exact number, because the free list is static and may already have
  // grown in earlier tests of the same run.
  EXPECT_GE(TIndexBlockResource::ms_oFreeList.GetItemCount(), 1);
  // A block fresh from the free list has no capacity yet; only its class is settled.
  EXPECT_EQ(pNewIndexBlock->GetMaxIndices(), 0);
  EXPECT_EQ(pNewIndexBlock->GetClass(), &TGetClass(TIndexBlockResource));
  delete pNewIndexBlock;
  TVertexBlockResource* pNewVertexBlock = TVertexBlockResource::CreateNew();
  ASSERT_NE(pNewVertexBlock, nullptr);
  EXPECT_GE(TVertexBlockResource::ms_oFreeList.GetItemCount(), 1);
  delete pNewVertexBlock;

  TIndexPoolResource* pIndexPool = MakeIndexPool();
  TIndexBlockResource* pIndexBlock = pIndexPool->GetIndexBlock();
  ASSERT_NE(pIndexBlock, nullptr);
  TIndexBlockResource::HALBuffer oIndexHAL;
  ASSERT_TRUE(pIndexPool->GetHALBuffer(&oIndexHAL));
  ASSERT_NE(oIndexHAL.pIndexBuffer, nullptr);
  // The baseline is taken while the pool's block already holds the buffer, so the differences
  // below come from the copies alone.
  const ULONG uiIndexRefs = Refs(oIndexHAL.pIndexBuffer);
  {
    // Copying a block does not make a second device buffer: the copy points to the same one and
    // adds a reference, which its destructor gives back.
    TIndexBlockResource oCopy(*pIndexBlock);
    EXPECT_EQ(oCopy.GetMaxIndices(), pIndexBlock->GetMaxIndices());
    EXPECT_EQ(oCopy.GetIndicesUsed(), pIndexBlock->GetIndicesUsed());
    EXPECT_EQ(Refs(oIndexHAL.pIndexBuffer), uiIndexRefs + 1);
    // A move hands the reference over instead of adding one, so the count stays at baseline + 1
    // although two block objects now exist.
    TIndexBlockResource oMoved(static_cast<TIndexBlockResource&&>(oCopy));
    EXPECT_EQ(Refs(oIndexHAL.pIndexBuffer), uiIndexRefs + 1);
    TIndexBlockResource oAssigned;
    // Copy assignment adds a reference of its own: oMoved and oAssigned now hold one each, which
    // makes baseline + 2.
    oAssigned = oMoved;
    EXPECT_EQ(Refs(oIndexHAL.pIndexBuffer), uiIndexRefs + 2);
    // The target must first let go of the reference it holds and then take the one of oMoved. Two
    // references become one; without the release the count would stay at baseline + 2.
    oAssigned = static_cast<TIndexBlockResource&&>(oMoved);
    EXPECT_EQ(Refs(oIndexHAL.pIndexBuffer), uiIndexRefs + 1);
  }
  // With the block's scope closed, the last copy has released its reference. A higher count here
  // would mean a leak, a lower one that the pool's own reference was given away.
  EXPECT_EQ(Refs(oIndexHAL.pIndexBuffer), uiIndexRefs);

  TVertexPoolResource* pVertexPool = MakeVertexPool();
  TVertexBlockResource* pVertexBlock = pVertexPool->GetVertexBlock();
  ASSERT_NE(pVertexBlock, nullptr);
  TVertexBlockResource::HALBuffer oVertexHAL;
  ASSERT_TRUE(pVertexPool->GetHALBuffer(&oVertexHAL));
  ASSERT_EQ(oVertexHAL.uiNumStreams, 2u);
  ASSERT_NE(oVertexHAL.apVertexBuffers[1], nullptr);
  // Measured on the second stream, so a copy that took a reference on the first buffer only would
  // fail.
  const ULONG uiVertexRefs = Refs(oVertexHAL.apVertexBuffers[1]);
  {
    TVertexBlockResource oCopy(*pVertexBlock);
    EXPECT_EQ(Refs(oVertexHAL.apVertexBuffers[1]), uiVertexRefs + 1);
    TVertexBlockResource oAssigned;
    oAssigned = oCopy;
    // Assigning again over a block that already holds this same buffer must balance itself: the
    // count is baseline + 2, one each for oCopy and oAssigned, and not + 3.
    oAssigned = *pVertexBlock;
    EXPECT_EQ(Refs(oVertexHAL.apVertexBuffers[1]), uiVertexRefs + 2);
  }
  EXPECT_EQ(Refs(oVertexHAL.apVertexBuffers[1]), uiVertexRefs);
}

TEST_F(ExportedMembers, PoolCopiesOwnTheirManagedMemory)
{
  TIndexPoolResource* pIndexPool = MakeIndexPool();
  {
    // Unlike the device buffers, managed memory is duplicated: the copy has a different pointer
    // with equal contents, while factory, capacity and used count are carried over.
    TIndexPoolResource oCopy(*pIndexPool);
    EXPECT_EQ(oCopy.GetFactory(), pIndexPool->GetFactory());
    EXPECT_EQ(oCopy.GetMaxIndices(), 16);
    EXPECT_EQ(oCopy.GetNumIndices(), 6);
    EXPECT_FALSE(oCopy.IsLocked());
    ASSERT_NE(oCopy.GetIndices(), nullptr);
    EXPECT_NE(oCopy.GetIndices(), pIndexPool->GetIndices());
    EXPECT_EQ(memcmp(oCopy.GetIndices(), pIndexPool->GetIndices(), 6 * sizeof(TUINT16)), 0);
    TIndexPoolResource oAssigned;
    // The target was default-constructed and has no factory, so assignment has to bring everything
    // needed to hold the indices. The last of them is 100 + 5 = 105.
    oAssigned = oCopy;
    EXPECT_NE(oAssigned.GetIndices(), oCopy.GetIndices());
    EXPECT_EQ(oAssigned.GetIndices()[5], 105);
  }
  // Read after both copies are destroyed: had one of them shared the pointer, this memory would
  // have been freed with it.
  EXPECT_EQ(pIndexPool->GetIndices()[0], 100);

  TVertexPoolResource* pVertexPool = MakeVertexPool();
  {
    TVertexPoolResource oCopy(*pVertexPool);
    EXPECT_EQ(oCopy.GetNumVertices(), 3);
    for (TUINT32 s = 0; s < 2; s++)
    {
      ASSERT_NE(oCopy.GetManagedStream(s), nullptr);
      EXPECT_NE(oCopy.GetManagedStream(s), pVertexPool->GetManagedStream(s));
      // The used lengths are 3 x 12 = 36 bytes for stream 0 and 3 x 4 = 12 bytes for stream 1.
      EXPECT_EQ(memcmp(oCopy.GetManagedStream(s), pVertexPool->GetManagedStream(s), s == 0 ? 36 : 12), 0);
    }
    TVertexPoolResource oAssigned;
    oAssigned = oCopy;
    EXPECT_EQ(oAssigned.GetManagedStream(1)[0], 0xA5);
  }
  EXPECT_EQ(pVertexPool->GetManagedStream(0)[0], 0x5A);
}

TEST_F(ExportedMembers, TextureCopiesKeepTheRegistryAndTheDeviceTextureIntact)
{
  TTextureFactoryHAL* pFactory = MakeTextureFactory();
  // 2 x 2 pixels of four bytes each, hence 16 bytes.
  const TUINT8 aRGBA[16] = {};
  TTexture* pTexture = pFactory->CreateTextureFromMemory(aRGBA, sizeof(aRGBA), 0x20, 2, 2);
  ASSERT_NE(pTexture, nullptr);
  // The device texture is asked for only after Validate has succeeded; the reference baseline
  // below depends on it being there.
  ASSERT_TRUE(pTexture->Validate());
  auto* pHAL = static_cast<TTextureResourceHAL*>(pTexture);
  IDirect3DTexture8* pD3DTexture = pHAL->GetD3DTexture();
  ASSERT_NE(pD3DTexture, nullptr);
  const ULONG uiRefs = Refs(pD3DTexture);
  // Numbered in the program's run, in hexadecimal: "mtex:1" for its first.
  char acName[16];
  // The counter is read after the texture was made, so it holds this texture's number. It is
  // static, and other tests in the same run may have moved it on, so the name can't be a fixed
  // string.
  snprintf(acName, sizeof(acName), "mtex:%x", unsigned(TTextureFactoryHAL::ms_uiNumFromMemory));
  const char* szName = acName;
  ASSERT_EQ(pFactory->FindTexture(szName), pTexture);
  {
    // Made with new so that it can be deleted while oAssigned still lives. The copy shares the
    // device texture and adds one reference; the assignment below adds another.
    TTextureResourceHAL* pCopy = new TTextureResourceHAL(*pHAL);
    EXPECT_EQ(pCopy->GetD3DTexture(), pD3DTexture);
    EXPECT_EQ(pCopy->GetWidth(), 2u);
    EXPECT_EQ(pCopy->GetTextureFlags(), pHAL->GetTextureFlags());
    EXPECT_EQ(pCopy->GetImageInfo().Width, pHAL->GetImageInfo().Width);
    EXPECT_EQ(Refs(pD3DTexture), uiRefs + 1);
    TTextureResourceHAL oAssigned;
    oAssigned = *pCopy;
    EXPECT_EQ(Refs(pD3DTexture), uiRefs + 2);
    delete pCopy;
  }
  // Both copies are gone: one by delete, one at the end of the scope. Neither may take the
  // original's reference or its registry entry with it.
  EXPECT_EQ(Refs(pD3DTexture), uiRefs);
  // The original still owns its name.
  EXPECT_EQ(pFactory->FindTexture(szName), pTexture);

  // A copied factory starts without entries.
  {
    // The copy keeps the factory's name but not its texture entries, so its destruction at the end
    // of the scope leaves the lookup in the original working.
    TTextureFactoryHAL oFactoryCopy(*pFactory);
    EXPECT_STREQ(oFactoryCopy.GetName(), pFactory->GetName());
    EXPECT_EQ(oFactoryCopy.FindTexture(szName), nullptr);
  }
  EXPECT_EQ(pFactory->FindTexture(szName), pTexture);

  // The base texture's creation steps ignore their arguments.
  TTextureResourceHAL oPlain;
  // The arguments have no bearing on the result: the step succeeds and marks the texture as
  // created.
  EXPECT_TRUE(oPlain.CreateResource("ignored", 7u));
  EXPECT_TRUE(oPlain.IsCreated());
}

TEST_F(ExportedMembers, DecodedImageAssignmentCopiesTheData)
{
  // Sixteen equal pixels after a 128-byte header: 128 + 16 x 4 = 192 bytes.
  const std::vector<TUINT8> aDDS = dx8test::MakeDDS(4, 4, std::vector<TUINT32>(16, 0xFF102030u));
  T2Texture oImage;
  // The buffer is handed to the image through SetData and is not freed by the test, so it needs an
  // allocation of its own instead of the vector's storage.
  TUINT8* pData = new TUINT8[aDDS.size()];
  memcpy(pData, aDDS.data(), aDDS.size());
  oImage.SetData(pData, TUINT32(aDDS.size()));
  ASSERT_EQ(oImage.Load(), S_OK);
  IDirect3DTexture8* pD3DTexture = oImage.GetD3DTexture();
  const ULONG uiRefs = Refs(pD3DTexture);
  {
    T2Texture oCopy;
    // The assignment treats the two parts differently: the file data is duplicated into new
    // memory, while the decoded device texture is shared with one more reference.
    oCopy = oImage;
    const void* pCopied = nullptr;
    TUINT32 uiSize = 0;
    oCopy.GetData(pCopied, uiSize);
    EXPECT_EQ(uiSize, aDDS.size());
    EXPECT_NE(pCopied, pData);
    EXPECT_EQ(memcmp(pCopied, aDDS.data(), aDDS.size()), 0);
    EXPECT_EQ(oCopy.GetD3DTexture(), pD3DTexture);
    EXPECT_EQ(oCopy.GetWidth(), 4u);
    EXPECT_EQ(Refs(pD3DTexture), uiRefs + 1);
  }
  EXPECT_EQ(Refs(pD3DTexture), uiRefs);
  EXPECT_EQ(oImage.GetD3DTexture(), pD3DTexture);
}

TEST_F(ExportedMembers, AdapterCopiesTakeTheIdentityButNotTheModes)
{
  TD3DAdapter* pAdapter = static_cast<TD3DAdapter*>(m_pRenderer->GetAdapterList()->Head());
  ASSERT_NE(pAdapter, nullptr);
  ASSERT_FALSE(pAdapter->GetModeList()->IsEmpty());
  // Recognisable values are put in before the copy, so the comparisons don't rest on whatever the
  // enumeration reported.
  pAdapter->SetVendorId(0x10DE);
  pAdapter->SetRevision(0xA1);

  const TD3DAdapter oCopy(*pAdapter);
  // The copy's list of modes is empty while the source keeps its own; the current mode, by
  // contrast, is copied and compared further down.
  EXPECT_TRUE(oCopy.GetModeList()->IsEmpty());
  EXPECT_FALSE(pAdapter->GetModeList()->IsEmpty());
  EXPECT_EQ(oCopy.GetAdapterIndex(), pAdapter->GetAdapterIndex());
  EXPECT_EQ(oCopy.GetVendorId(), 0x10DEu);
  EXPECT_EQ(oCopy.GetRevision(), 0xA1u);
  EXPECT_EQ(oCopy.GetDriver(), pAdapter->GetDriver());
  EXPECT_EQ(oCopy.GetProductID(), pAdapter->GetProductID());
  // The device identifier is a GUID, which is 16 bytes long.
  EXPECT_EQ(memcmp(oCopy.GetDeviceIdentifier(), pAdapter->GetDeviceIdentifier(), 16), 0);
  EXPECT_STREQ(oCopy.GetD3DIdentifier8()->Description, pAdapter->GetD3DIdentifier8()->Description);
  EXPECT_EQ(oCopy.GetMode().GetWidth(), pAdapter->GetMode().GetWidth());
  EXPECT_EQ(oCopy.GetMode().GetRefreshRate(), pAdapter->GetMode().GetRefreshRate());

  TD3DAdapter::Mode* pMode = static_cast<TD3DAdapter::Mode*>(pAdapter->GetModeList()->Head());
  // A copied mode, unlike a copied adapter, does bring its list along: device 0 can be found in
  // the copy. The const_cast is needed because GetDevice is not a const method.
  const TD3DAdapter::Mode oModeCopy(*pMode);
  EXPECT_EQ(oModeCopy.GetWidth(), pMode->GetWidth());
  const TRenderAdapter::Mode::Device* pDevice = const_cast<TD3DAdapter::Mode&>(oModeCopy).GetDevice(0);
  ASSERT_NE(pDevice, nullptr);
  EXPECT_STREQ(pDevice->GetTypeString(), "HAL");
  // Device 1 is used so that the index can't pass by being zero, and the whole caps structure is
  // compared byte for byte.
  const TD3DAdapter::Mode::Device oDeviceCopy(*static_cast<TD3DAdapter::Mode::Device*>(pMode->GetDevice(1)));
  EXPECT_EQ(oDeviceCopy.GetDeviceIndex(), 1u);
  EXPECT_EQ(memcmp(&oDeviceCopy.GetD3DCaps(), &static_cast<TD3DAdapter::Mode::Device*>(pMode->GetDevice(1))->GetD3DCaps(),
                   sizeof(D3DCAPS8)),
            0);
}

TEST_F(ExportedMembers, ViewportCopiesHaveContextsOfTheirOwn)
{
  TViewportHAL oViewport(TFALSE);
  oViewport.SetWidth(320.0f);
  oViewport.SetHeight(200.0f);
  oViewport.SetBackgroundColor(1, 2, 3, 4);
  // Viewports start with depth clearing allowed, so switching it off shows that the flag is really
  // copied.
  oViewport.AllowDepthClear(TFALSE);
  {
    TViewportHAL oCopy(oViewport);
    ASSERT_NE(oCopy.GetRenderContext(), nullptr);
    // Each viewport needs its own render context. With a shared one, changing or destroying one
    // viewport would reach into the other.
    EXPECT_NE(oCopy.GetRenderContext(), oViewport.GetRenderContext());
    EXPECT_EQ(oCopy.GetWidth(), 320.0f);
    EXPECT_EQ(oCopy.GetHeight(), 200.0f);
    EXPECT_FALSE(oCopy.IsDepthClearAllowed());
    TUINT8 r, g, b, a;
    oCopy.GetBackgroundColor(r, g, b, a);
    EXPECT_EQ(b, 3);

    TViewportHAL oAssigned(TFALSE);
    // Assignment copies the values but leaves the target its context: the pointer taken here must
    // still be the same afterwards.
    TRenderContext* pOwnContext = oAssigned.GetRenderContext();
    oAssigned = oViewport;
    EXPECT_EQ(oAssigned.GetRenderContext(), pOwnContext);
    EXPECT_EQ(oAssigned.GetHeight(), 200.0f);
  }
  EXPECT_EQ(oViewport.GetWidth(), 320.0f);

  // The Direct3D context copies its projection matrix too.
  TRenderContextD3D* pContext = TRenderContextD3D::Upcast(oViewport.GetRenderContext());
  // Update computes the projection first; otherwise the comparison would only match two matrices
  // in their starting state.
  pContext->Update();
  TRenderContextD3D oContextCopy(*pContext);
  EXPECT_EQ(memcmp(&oContextCopy.GetProjectionMatrix(), &pContext->GetProjectionMatrix(), sizeof(TMatrix44)), 0);
}
