/*
 * Keeps the state behind the renderer and carries out the parts that need no device: creation, the
 * device search, a text dump of the adapters, and the life of the resource tree. Create makes a
 * context and a memory block, and Destroy releases them in reverse. Resources die in two phases:
 * the Destroy functions mark a subtree as dying and invalidate it, and a later flush, run from
 * Update or DestroySystemResources, calls OnDestroy and deletes it. The Delete functions are that
 * second phase and expect resources that are already invalid. The system slots hold plain pointers
 * into the tree, so deletion clears them as it goes.
 */
#include "Render/TRenderInterface.h"

#include <sys/mman.h>

#include <cstring>

#include "File/TFile.h"
#include "Render/TRenderContext.h"
#include "Render/TShader.h"
#include "Win32/Win32.h"

#if defined(VORLEN_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace Vorlen {

TDEFINE_CLASS_NORUNTIME(TRenderInterface, TObject, 0, 1)

const char* const TRenderInterface::s_apDepthStencilFormatNames[NUM_DEPTHSTENCILFORMATS] = {
  "D16_S0", "D15_S1", "D24_S0", "D24_S8", "D32_S0",
};

namespace {

// The render memory: zero-filled pages below 2 GiB, like the engine heap.
void* AllocRenderMemory(size_t a_uiSize)
{
  // MAP_NORESERVE claims no swap space up front, so a large block costs little until its pages are
  // touched. mmap reports failure as MAP_FAILED, which is not null, hence the translation for
  // callers that test for null.
  void* pMem = mmap(TNULL, a_uiSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT | MAP_NORESERVE, -1, 0);
  return pMem == MAP_FAILED ? TNULL : pMem;
}

void FreeRenderMemory(void* a_pMem, size_t a_uiSize)
{
#if defined(VORLEN_ASAN)
  // The block poisoned its free space; the next mapping here starts clean.
  ASAN_UNPOISON_MEMORY_REGION(a_pMem, a_uiSize);
#endif
  // The size must be the one that was mapped; a smaller one would leave the tail of the block
  // mapped.
  munmap(a_pMem, a_uiSize);
}

}  // namespace

TRenderInterface::TRenderInterface()
    : m_bAutoCreateSystemResources(TTRUE),
      m_bInScene(TFALSE),
      m_bCreated(TFALSE),
      m_bDisplayCreated(TFALSE),
      m_ScreenOffset(0.0f, 0.0f),
      m_pCurrentContext(TNULL),
      m_pCreatedContext(TNULL),
      m_pDebugText(TNULL),
      m_pUnknown(TNULL),
      m_pInvalidTexture(TNULL),
      m_uiNextResourceUId(1),
      m_uiFrameCount(0),
      m_bHasDyingResources(TFALSE),
      m_pMemBlock(TNULL),
      m_pMemBlockMemory(TNULL)
{
  // Gives the stack a valid top before the first BeginScene.
  m_Transforms.Reset();
  m_Transforms.Push().Identity();

  for (TUINT32 i = 0; i < SYSRESOURCE_NUMOF; i++) m_SystemResources[i] = TNULL;

  m_LightColour.Set(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
  m_LightDirection.Set(-0.47f, -0.74f, 0.47f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Pure in the class, yet it needs a body because the destructors of derived classes call it.
// Members are destroyed after the body, so the tree can still be walked here.
TRenderInterface::~TRenderInterface()
{
  // What is left is deleted with its subtree, without OnDestroy.
  DeleteRemainingResources(m_Resources.AttachedToTop());
}

// Display and frame

TBOOL TRenderInterface::CreateDisplay(const DISPLAYPARAMS&)
{
  // This overload is pure in the class but has a body for derived classes to call. It ignores the
  // parameters and just records that a display exists.
  m_bDisplayCreated = TTRUE;
  return TTRUE;
}

TBOOL TRenderInterface::CreateDisplay()
{
  TASSERT_MSG(TTRUE == IsCreated(), "TRender must be created");
  TASSERT_MSG(TFALSE == IsDisplayCreated(), "Display already created");
  m_bDisplayCreated = TTRUE;
  return TTRUE;
}

TBOOL TRenderInterface::DestroyDisplay()
{
  m_bDisplayCreated = TFALSE;
  return TTRUE;
}

TBOOL TRenderInterface::Update(TFLOAT)
{
  // Resources marked since the last update are deleted here, so a pointer to one stays allocated
  // until the next flush.
  FlushDyingResources();
  return TTRUE;
}

TBOOL TRenderInterface::BeginScene()
{
  m_uiFrameCount++;
  // Starts each frame with a single identity on the stack, so pushes left over from the previous
  // frame cannot pile up towards its limit of 20.
  m_Transforms.Reset();
  m_Transforms.Push().Identity();
  return TTRUE;
}

TBOOL TRenderInterface::Create()
{
  // A second creation would lose the first context and render memory.
  if (!TVERIFY_MSG(TFALSE == IsCreated(), "TRender already created")) return TFALSE;

  m_pCreatedContext = CreateRenderContext();

  // The memory block is optional: if the mapping fails, both pointers stay null and creation goes
  // on. Code that uses GetMemBlock has to allow for null.
  m_pMemBlockMemory = AllocRenderMemory(MEMBLOCK_SIZE);
  m_pMemBlock = m_pMemBlockMemory ? TMemory::GetMemory()->CreateMemBlockInPlace(m_pMemBlockMemory, MEMBLOCK_SIZE, "TRenderInterface") : TNULL;

  if (!m_pCreatedContext) return TFALSE;

  SetCurrentRenderContext(m_pCreatedContext);
  m_pUnknown = CreateUnknown("Render", 0, 0, 10);
  // Set last, so that a creation that failed for lack of a context still reads as not created.
  m_bCreated = TTRUE;
  return TTRUE;
}

TBOOL TRenderInterface::Destroy()
{
  // The resource tree is not touched here. Resources that need their OnDestroy must go through
  // DestroySystemResources or a flush earlier, because the destructor deletes leftovers without
  // it.
  TASSERT_MSG(TTRUE == IsCreated(), "TRender is not created");

  if (m_pUnknown)
  {
    m_pUnknown->Delete();
    m_pUnknown = TNULL;
  }
  if (m_pCreatedContext)
  {
    delete m_pCreatedContext;
    m_pCreatedContext = TNULL;
  }
  // Cleared even if another context was made current in the meantime; that one is not deleted,
  // since just the context made by Create is owned here.
  m_pCurrentContext = TNULL;
  m_bCreated = TFALSE;

  // The block was built inside the mapping, so it must be given up before the pages beneath it are
  // unmapped.
  if (m_pMemBlock)
  {
    TMemory::GetMemory()->FreeMemBlock(m_pMemBlock);
    m_pMemBlock = TNULL;
  }
  if (m_pMemBlockMemory)
  {
    FreeRenderMemory(m_pMemBlockMemory, MEMBLOCK_SIZE);
    m_pMemBlockMemory = TNULL;
  }
  return TTRUE;
}

void TRenderInterface::RenderIndexPrimitive(TINT32, TINT32, TINT32, TINT32, TINT32, TINT32) {}

void TRenderInterface::GetScreenOffset(TVector2& a_rOffset)
{
  a_rOffset = m_ScreenOffset;
}

void TRenderInterface::SetScreenOffset(const TVector2& a_rOffset)
{
  m_ScreenOffset = a_rOffset;
}

TFLOAT TRenderInterface::GetScreenAspectRatio()
{
  return 4.0f / 3.0f;
}

TFLOAT TRenderInterface::GetPixelAspectRatio()
{
  return 1.0f;
}

TBOOL TRenderInterface::SetPixelAspectRatio(TFLOAT)
{
  // TFALSE tells the caller that the ratio was not taken, in line with the constant 1.0 that the
  // getter returns.
  return TFALSE;
}

void TRenderInterface::FlushOrderTables() {}

TBOOL TRenderInterface::IsTextureFormatSupported(TTEXTURERESOURCEFORMAT)
{
  return TTRUE;
}

TBOOL TRenderInterface::Supports32BitTextures()
{
  return TFALSE;
}

void TRenderInterface::SetLightDirectionMatrix(const TMatrix44& a_rMatrix)
{
  m_LightDirection = a_rMatrix;
}

void TRenderInterface::SetLightColourMatrix(const TMatrix44& a_rMatrix)
{
  m_LightColour = a_rMatrix;
}

void TRenderInterface::ConnectDefaultViewportHandlers(TViewport*) {}

void TRenderInterface::RegisterOrderTable(TOrderTable*) {}

void TRenderInterface::BeginViewportSKU(TViewport*) {}

void TRenderInterface::EndViewportSKU(TViewport*)
{
  // A virtual call, so a back end that overrides just FlushOrderTables still has its tables
  // flushed at the end of a viewport.
  FlushOrderTables();
}

void TRenderInterface::ChangeViewportSKU(TViewport*, TUINT32) {}

void TRenderInterface::OnInitializationFailureDevice() {}

void TRenderInterface::OnInitializationFailureDisplay() {}

TBOOL TRenderInterface::CreateSystemResources()
{
  return TTRUE;
}

void TRenderInterface::DestroySystemResources()
{
  // Begins at the top of the tree, so it takes down every resource and not merely those in system
  // slots. The flush follows at once instead of waiting for the next Update.
  DestroyResourceRecurse(m_Resources.AttachedToTop());
  FlushDyingResources();
}

TRenderContext* TRenderInterface::SetCurrentRenderContext(TRenderContext* a_pContext)
{
  // Handing back the old context lets a caller switch for a while and then restore it. Nothing is
  // deleted here.
  TRenderContext* pPrevious = m_pCurrentContext;
  m_pCurrentContext = a_pContext;
  return pPrevious;
}

void TRenderInterface::SetResourceExplicit(TResource* a_pResource, TUINT8 systemResource)
{
  if (!TVERIFY_TEXT(systemResource < SYSRESOURCE_NUMOF, "systemResource >= 0 && systemResource < SYSRESOURCE_NUMOF", "Unknown resource")) return;
  // A slot must be empty before it is filled, and even a null argument trips this on an occupied
  // one. Deleting the resource empties its slot.
  TASSERT_MSG(m_SystemResources[ systemResource ] == TNULL, "This resource has already been assigned!");
  m_SystemResources[systemResource] = a_pResource;
}

TResource* TRenderInterface::GetSystemResource(TUINT8 systemResource) const
{
  if (!TVERIFY_TEXT(systemResource < SYSRESOURCE_NUMOF, "systemResource >= 0 && systemResource < SYSRESOURCE_NUMOF", "Unknown resource")) return TNULL;
  return m_SystemResources[systemResource];
}

// Device search

TRenderAdapter::Mode::Device* TRenderInterface::FindDevice(const DISPLAYPARAMS& a_rParams)
{
  // Walks adapters, then their modes, then the devices of each mode, and stops at the first that
  // passes every test; a closer match further on is not considered.
  for (TRenderAdapter* pAdapter = m_AdapterList.Begin(); pAdapter != m_AdapterList.End(); pAdapter = pAdapter->Next())
  {
    TNodeList<TRenderAdapter::Mode>* pModes = pAdapter->GetModeList();
    const TUINT32 uiNumDevices = pAdapter->GetNumSupportedDevices();

    for (TRenderAdapter::Mode* pMode = pModes->Begin(); pMode != pModes->End(); pMode = pMode->Next())
    {
      for (TUINT32 i = 0; i < uiNumDevices; i++)
      {
        TRenderAdapter::Mode::Device* pDevice = pMode->GetDevice(i);
        if (!pDevice || pDevice->IsSoftware()) continue;

        // Size and depth are read from the mode the device itself reports, not from the loop's
        // mode.
        TRenderAdapter::Mode* pDeviceMode = pDevice->GetMode();
        if (!pDeviceMode) continue;

        if (a_rParams.uiColourDepth == 32 && !pDeviceMode->Is32Bit()) continue;
        if (a_rParams.uiColourDepth == 16 && !pDeviceMode->Is16Bit()) continue;
        if (a_rParams.bWindowed && !pDevice->CanRenderWindowed()) continue;

        const TUINT32 uiWidth = pDeviceMode->GetWidth();
        const TUINT32 uiHeight = pDeviceMode->GetHeight();
        // A landscape window on a mode at least as high as it is wide just has to fit: 800x600
        // passes on 1080x1920 but fails on 768x1024, as 800 exceeds 768. In all other cases the
        // size must match exactly, windowed or not.
        if (uiHeight >= uiWidth && a_rParams.bWindowed && a_rParams.uiWidth > a_rParams.uiHeight)
        {
          if (a_rParams.uiWidth > uiWidth || a_rParams.uiHeight > uiHeight) continue;
        }
        else if (uiWidth != a_rParams.uiWidth || uiHeight != a_rParams.uiHeight)
        {
          continue;
        }

        if (pDevice->IsDepthStencilFormatSupported(a_rParams.eDepthStencilFormat)) return pDevice;
      }
    }
  }

  OutputDebugStringA("Unable to find the passed device!\n");
  return TNULL;
}

// Statistics

void TRenderInterface::DumpStats()
{
  TFile* pFile = TFile::Create("TRenderInterface.txt", TFILEMODE_CREATENEW);
  if (!pFile) return;

  TClass* pClass = GetClass();
  pFile->CPrintf("-\r\n");
  pFile->CPrintf("Vorlen rendering interface through object [\"%s\"] Version : %u.%u\r\n", pClass->GetName(),
                 TUINT32(pClass->GetVersionMinor()), TUINT32(pClass->GetVersionMajor()));
  pFile->CPrintf("-\r\n");

  for (TRenderAdapter* pAdapter = m_AdapterList.Begin(); pAdapter != m_AdapterList.End(); pAdapter = pAdapter->Next())
  {
    // The identifier: a 32-bit part, two 16-bit parts and eight bytes, shown
    // as one unsigned number in memory order.
    TUINT32 uiGuid1 = 0;
    // The parts start at zero, so an adapter without an identifier is printed as 0-0-0-0.
    TUINT16 uiGuid2 = 0, uiGuid3 = 0;
    TUINT64 uiGuid4 = 0;
    if (const TUINT8* pGuid = static_cast<const TUINT8*>(pAdapter->GetDeviceIdentifier()))
    {
      // The offsets 0, 4, 6 and 8 cover 16 bytes. memcpy avoids any demand on the pointer's
      // alignment. On a little-endian machine the bytes 01 02 at offset 4 print as 513.
      memcpy(&uiGuid1, pGuid, 4);
      memcpy(&uiGuid2, pGuid + 4, 2);
      memcpy(&uiGuid3, pGuid + 6, 2);
      memcpy(&uiGuid4, pGuid + 8, 8);
    }

    TNodeList<TRenderAdapter::Mode>* pModes = pAdapter->GetModeList();
    pFile->CPrintf("Adapter       : %d\r\n", TINT32(pAdapter->GetAdapterIndex()));
    pFile->CPrintf("  Driver      : %s\r\n", pAdapter->GetDriver().GetString());
    pFile->CPrintf("  Description : %s\r\n", pAdapter->GetDriverDescription().GetString());
    pFile->CPrintf("  Product ID  : %u\r\n", TUINT32(pAdapter->GetProductID()));
    pFile->CPrintf("  Version     : %u\r\n", TUINT32(pAdapter->GetVersion()));
    pFile->CPrintf("  Sub-version : %u\r\n", TUINT32(pAdapter->GetSubVersion()));
    pFile->CPrintf("  Build       : %u\r\n", TUINT32(pAdapter->GetBuild()));
    pFile->CPrintf("  GUID        : %u-%u-%u-%llu\r\n", uiGuid1, TUINT32(uiGuid2), TUINT32(uiGuid3), static_cast<unsigned long long>(uiGuid4));
    pFile->CPrintf("  Supports %d modes:\r\n", TINT32(pModes->Count()));

    const TUINT32 uiNumDevices = pAdapter->GetNumSupportedDevices();
    for (TRenderAdapter::Mode* pMode = pModes->Begin(); pMode != pModes->End(); pMode = pMode->Next())
    {
      pFile->CPrintf("    Mode %d: %ux%u , %uhz: 16/32 bit Frame Buffer [%s/%s]\r\n", TINT32(pMode->GetModeIndex()), pMode->GetWidth(),
                     pMode->GetHeight(), pMode->GetRefreshRate(), pMode->Is16Bit() ? "Yes" : "No", pMode->Is32Bit() ? "Yes" : "No");

      for (TUINT32 i = 0; i < uiNumDevices; i++)
      {
        TRenderAdapter::Mode::Device* pDevice = pMode->GetDevice(i);
        // Device slots may be empty. Software devices are listed here, although FindDevice skips
        // them.
        if (!pDevice) continue;
        pFile->CPrintf("      Supported Device [\"%s\"]: \r\n", pDevice->GetTypeString());
        pFile->CPrintf("        Supports Hardware TnL? [\"%s\"]: \r\n", pDevice->SupportsHardwareTransformations() ? "Yes!" : "No");
        pFile->CPrintf("        Supports Windowed? [\"%s\"]: \r\n", pDevice->CanRenderWindowed() ? "Yes!" : "No");
        pFile->CPrintf("        Supported Depth/Stencil Modes : ");
        // The same number is the format passed to the device and the index into the name table, so
        // the two must keep the same order.
        for (TUINT32 uiFormat = 0; uiFormat < NUM_DEPTHSTENCILFORMATS; uiFormat++)
        {
          if (pDevice->IsDepthStencilFormatSupported(uiFormat)) pFile->CPrintf("\"%s\" ", s_apDepthStencilFormatNames[uiFormat]);
        }
        pFile->CPrintf("\r\n");
      }
    }
  }

  pFile->Destroy();
}

// Resource tree

TResource* TRenderInterface::CreateResource(const TClass* pClass, const char* a_szName, TResource* a_pParent)
{
  if (!TVERIFY_MSG(pClass != TNULL, "TResource class is TNULL")) return TNULL;
  // An object of any other class would be taken for a resource.
  if (!TVERIFY_MSG(pClass->IsA( &TGetClass( TResource ) ), "TResource class is TNULL")) return TNULL;

  TResource* pResource = static_cast<TResource*>(pClass->CreateObject());
  TASSERT_MSG(pResource != TNULL, "Couldn't create TResource");
  if (!pResource) return TNULL;

  // An object that is already linked to a tree after construction is taken out first, so that it
  // ends up just under the parent asked for.
  if (pResource->Tree()) pResource->Tree()->Remove(pResource, TFALSE);

  if (a_pParent)
    m_Resources.Insert(a_pParent, pResource);
  else
    m_Resources.InsertAtTop(pResource);

  // The number must be set before the name, because a null name is turned into "res:" plus that
  // number. Counting starts at 1, so the first unnamed resource becomes "res:1"; 0 is what a
  // resource holds before it is numbered.
  pResource->SetUId(m_uiNextResourceUId++);
  pResource->SetRenderer(this);
  pResource->SetName(a_szName);
  return pResource;
}

void TRenderInterface::MarkDying(TResource* a_pResource)
{
  // Tells FlushDyingResources that there is work. For a resource R with children A and B the order
  // is: mark R, mark and invalidate A, mark and invalidate B, invalidate R.
  m_bHasDyingResources = TTRUE;
  a_pResource->AddState(TResource::State_Dying);
  DestroyResourceRecurse(a_pResource->FirstChild());
  a_pResource->Invalidate();
}

void TRenderInterface::DestroyResource(TResource* resource)
{
  if (!resource) return;
  TASSERT_MSG(TNULL != resource->Tree(), "Resource doesn't have a tree");
  TASSERT_MSG(TFALSE == resource->IsDead(), "Resource is already dead");
  // A second request before the flush does nothing.
  if (resource->IsDying()) return;
  MarkDying(resource);
}

void TRenderInterface::DestroyResourceRecurse(TResource* a_pFirst)
{
  if (!a_pFirst) return;

  // Siblings form a ring, so the one before the first is the last. An only child is its own
  // neighbour and the loop runs once.
  TResource* pLast = a_pFirst->Prev();
  TResource* pNode = a_pFirst;
  for (;;)
  {
    TResource* pNext = pNode->Next();
    const TBOOL bWasLast = (pNode == pLast);
    if (!pNode->IsDying()) MarkDying(pNode);
    if (bWasLast) break;
    pNode = pNext;
  }
}

void TRenderInterface::DestroyResourcesOfClassRecurse(const TClass* a_pClass, TResource* a_pFirst)
{
  if (!a_pFirst) return;

  TResource* pLast = a_pFirst->Prev();
  TResource* pNode = a_pFirst;
  for (;;)
  {
    TResource* pNext = pNode->Next();
    const TBOOL bWasLast = (pNode == pLast);
    // Children come first, so matches below a parent of another class are found while that parent
    // survives. A parent that matches takes its whole subtree with it, whatever the classes in it.
    DestroyResourcesOfClassRecurse(a_pClass, pNode->FirstChild());
    if (!pNode->IsDying() && pNode->GetClass()->IsA(a_pClass)) MarkDying(pNode);
    if (bWasLast) break;
    pNode = pNext;
  }
}

void TRenderInterface::DestroyAllShaderResources()
{
  // The walk covers the resource in the shader slot, its siblings and all their descendants. An
  // empty slot means nothing is marked, and the deletion itself waits for the next flush.
  DestroyResourcesOfClassRecurse(&TGetClass(TShader), m_SystemResources[SYSRESOURCE_SHADERS]);
}

void TRenderInterface::FlushDyingResources()
{
  while (m_bHasDyingResources)
  {
    // Cleared before the walk, not after: an OnDestroy that marks further resources sets it again,
    // and the loop makes another pass for them.
    m_bHasDyingResources = TFALSE;
    DestroyDyingResources(m_Resources.AttachedToTop());
  }
}

void TRenderInterface::DestroyDyingResources(TResource* a_pFirst)
{
  if (!a_pFirst) return;

  TResource* pLast = a_pFirst->Prev();
  TResource* pNode = a_pFirst;
  for (;;)
  {
    // Read before the node is dealt with, since it may be deleted below and its links with it.
    TResource* pNext = pNode->Next();
    const TBOOL bWasLast = (pNode == pLast);
    // A dying node goes with its entire subtree; a living one stays and is just searched for dying
    // descendants.
    if (pNode->IsDying())
    {
      DeleteResourceRecurse(pNode->FirstChild());
      DeleteResourceAtomic(pNode);
    }
    else
    {
      DestroyDyingResources(pNode->FirstChild());
    }
    if (bWasLast) break;
    pNode = pNext;
  }
}

void TRenderInterface::DeleteResource(TResource* a_pResource)
{
  if (!a_pResource) return;
  DeleteResourceRecurse(a_pResource->FirstChild());
  DeleteResourceAtomic(a_pResource);
}

void TRenderInterface::DeleteResourceRecurse(TResource* a_pFirst)
{
  TResource* pNode = a_pFirst;
  while (pNode)
  {
    TResource* pNext = pNode->Next();
    // A node that is its own successor is the last one left in the ring. With A, B and C, deleting
    // A and B leaves C pointing at itself, which ends the loop.
    if (pNext == pNode) pNext = TNULL;
    DeleteResourceAtomic(pNode);
    pNode = pNext;
  }
}

void TRenderInterface::DeleteResourceAtomic(TResource* a_pResource)
{
  if (!a_pResource) return;

  DeleteResourceRecurse(a_pResource->FirstChild());
  // Resources reach this point invalidated, as marking does. A direct caller of DeleteResource
  // must see to it beforehand.
  TASSERT(TFALSE == a_pResource->IsValid());
  // Runs while the resource is still in the tree, but after its children are gone. Resources that
  // were never created are skipped, as OnDestroy asserts on them.
  if (a_pResource->IsCreated()) a_pResource->OnDestroy();

  if (TNodeTree<TResource>* pTree = a_pResource->Tree()) pTree->Remove(a_pResource, TFALSE);
  ForgetSystemResource(a_pResource);

  // An external resource is just destructed; its memory is not released here.
  if (a_pResource->IsExternal())
    a_pResource->~TResource();
  else
    a_pResource->Delete();
}

void TRenderInterface::ForgetSystemResource(TResource* a_pResource)
{
  // All slots are checked, because the same resource may have been put in more than one.
  for (TUINT32 i = 0; i < SYSRESOURCE_NUMOF; i++)
  {
    if (m_SystemResources[i] == a_pResource) m_SystemResources[i] = TNULL;
  }
  if (m_pInvalidTexture && static_cast<TResource*>(m_pInvalidTexture) == a_pResource) m_pInvalidTexture = TNULL;
}

void TRenderInterface::DeleteRemainingResources(TResource* a_pFirst)
{
  TResource* pNode = a_pFirst;
  while (pNode)
  {
    TResource* pNext = pNode->Next();
    // The same ring test as in DeleteResourceRecurse, needed because each node is unlinked before
    // the next is visited.
    if (pNext == pNode) pNext = TNULL;
    DeleteRemainingResources(pNode->FirstChild());
    m_Resources.Remove(pNode, TFALSE);
    ForgetSystemResource(pNode);
    pNode->Delete();
    pNode = pNext;
  }
}

}  // namespace Vorlen
