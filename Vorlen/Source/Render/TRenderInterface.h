// The renderer: the one object through which the display, the render
// resources and the per-frame scene are reached. Abstract: the back end
// supplies the device. This part keeps the singleton, creation, display
// parameters and device search, scene counters and events, the transform
// stack, the lighting matrices, the system-resource slots and the resource
// tree.
#pragma once

#include "Core/TMemory.h"
#include "Math/TMatrix44.h"
#include "Math/TVector2.h"
#include "Render/TKeyframeLibraryManager.h"
#include "Render/TRenderAdapter.h"
#include "Render/TResource.h"
#include "Render/TTexture.h"
#include "Vorlen/TGenericEmitter.h"
#include "Vorlen/TNodeList.h"
#include "Vorlen/TNodeTree.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TRefCounted.h"
#include "Vorlen/TSingleton.h"
#include "Vorlen/TStack.h"

namespace Vorlen {

class TRenderContext;
class TRenderCapture;
class TDebugText;
class TViewport;
class TZMV;
class TKVZ;
class TModel;
class TOrderTable;

class TRenderInterface : public TObject, public TSingleton<TRenderInterface>, public TRefCounted
{
  TDECLARE_CLASS(TRenderInterface, TObject)

public:
  struct DISPLAYPARAMS
  {
    DISPLAYPARAMS() : bBorderless(TFALSE) {}

    TUINT32 uiWidth;
    TUINT32 uiHeight;
    // 32 or 16; any other value accepts every mode.
    TUINT32 uiColourDepth;
    // 0 "D16_S0", 1 "D15_S1", 2 "D24_S0", 3 "D24_S8", 4 "D32_S0".
    TUINT32 eDepthStencilFormat;
    TBOOL bWindowed;
    TBOOL bBorderless;
  };

  typedef TStack<TMatrix44, 20> t_TransformStack;

  static constexpr TUINT32 SYSRESOURCE_NUMOF = 28;
  static constexpr TUINT32 MAXNUMRESOURCES = 6000;
  static constexpr TUINT32 NUM_DEPTHSTENCILFORMATS = 5;
  static constexpr TUINT32 MEMBLOCK_SIZE = 268435456;

  // The slots that the game's renderer fills and other code reads by number.
  enum SYSRESOURCE : TUINT8
  {
    SYSRESOURCE_VFACTORIES = 0,
    SYSRESOURCE_VFSYSVNDUV1 = 1,
    SYSRESOURCE_VFSKIN = 2,
    SYSRESOURCE_VFWORLD = 6,
    SYSRESOURCE_IFACTORIES = 9,
    SYSRESOURCE_IFSYS = 10,
    SYSRESOURCE_SHADERS = 11,
    SYSRESOURCE_STORAGE = 21,
    SYSRESOURCE_MESHES = 22,
    SYSRESOURCE_TEXTURES = 23,
    SYSRESOURCE_SOUNDS = 24,
    SYSRESOURCE_GFXFILES = 25,
    SYSRESOURCE_TEXTUREFACTORY = 27,
  };

  static const char* const s_apDepthStencilFormatNames[NUM_DEPTHSTENCILFORMATS];

  TRenderInterface();
  ~TRenderInterface() override = 0;

  virtual TBOOL CreateDisplay(const DISPLAYPARAMS& a_rParams) = 0;
  virtual TBOOL DestroyDisplay() = 0;
  virtual TBOOL Update(TFLOAT a_fDeltaTime) = 0;
  virtual TBOOL BeginScene() = 0;
  virtual TBOOL EndScene() = 0;
  virtual TRenderAdapter::Mode::Device* GetCurrentDevice() = 0;
  virtual DISPLAYPARAMS* GetCurrentDisplayParams() = 0;
  virtual TBOOL Create();
  virtual TBOOL Destroy();
  virtual void RenderIndexPrimitive(TINT32, TINT32, TINT32, TINT32, TINT32, TINT32);
  virtual void DumpStats();
  virtual void GetScreenOffset(TVector2& a_rOffset);
  virtual void SetScreenOffset(const TVector2& a_rOffset);
  virtual TFLOAT GetScreenAspectRatio();
  virtual TFLOAT GetPixelAspectRatio();
  virtual TBOOL SetPixelAspectRatio(TFLOAT a_fRatio);
  virtual void FlushOrderTables();
  virtual TBOOL IsTextureFormatSupported(TTEXTURERESOURCEFORMAT a_eFormat);
  virtual TBOOL Supports32BitTextures();
  virtual TRenderContext* CreateRenderContext() = 0;
  virtual TRenderCapture* CreateCapture() = 0;
  virtual void DestroyCapture(TRenderCapture* a_pCapture) = 0;
  virtual void SetLightDirectionMatrix(const TMatrix44& a_rMatrix);
  virtual void SetLightColourMatrix(const TMatrix44& a_rMatrix);
  virtual void ConnectDefaultViewportHandlers(TViewport* a_pViewport);
  virtual TObject* CreateUnknown(const char* a_szName, TINT32, TINT32, TINT32) = 0;
  // The back end's model, created (and with a_bLoad loaded) from model data
  // in memory, a file, or a symbol of a resource file with the length of
  // its symbol prefix; null when it cannot be made or loaded.
  virtual TModel* CreateModelZMV(TZMV* a_pZMV, TBOOL a_bLoad) = 0;
  virtual TModel* CreateModelZMVFile(const char* a_szFileName, TBOOL a_bLoad) = 0;
  virtual TModel* CreateModelKVZ(const char* a_szName, TBOOL a_bLoad, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength) = 0;
  virtual void OnInitializationFailureDevice();
  virtual void OnInitializationFailureDisplay();
  virtual TDebugText* CreateDebugText() = 0;
  virtual void DestroyDebugText() = 0;
  virtual TBOOL CreateSystemResources();
  virtual void DestroySystemResources();
  // The back end keeps the order tables that FlushOrderTables flushes; here
  // a table is not kept.
  virtual void RegisterOrderTable(TOrderTable* a_pOrderTable);
  // The platform part of the viewports (TViewport's BeginSKU, EndSKU and
  // ChangeSKU). Here Begin and Change do nothing and End flushes the order
  // tables; the back end sets up its device at Begin.
  virtual void BeginViewportSKU(TViewport* a_pViewport);
  virtual void EndViewportSKU(TViewport* a_pViewport);
  virtual void ChangeViewportSKU(TViewport* a_pViewport, TUINT32 a_uiEvent);

  TBOOL IsCreated() const { return m_bCreated; }
  TBOOL IsDisplayCreated() const { return m_bDisplayCreated; }
  TBOOL IsInScene() const { return m_bInScene; }

  void SetAutoCreateSystemResources(TBOOL a_bAuto) { m_bAutoCreateSystemResources = a_bAuto; }
  TBOOL IsAutoCreateSystemResources() const { return m_bAutoCreateSystemResources; }

  TRenderContext* GetCurrentContext() const { return m_pCurrentContext; }
  // Returns the previous context.
  TRenderContext* SetCurrentRenderContext(TRenderContext* a_pContext);
  TRenderContext* GetCreatedContext() const { return m_pCreatedContext; }

  TUINT32 GetFrameCount() const { return m_uiFrameCount; }
  const TMatrix44& GetLightDirection() const { return m_LightDirection; }
  const TMatrix44& GetLightColour() const { return m_LightColour; }
  t_TransformStack& GetTransforms() { return m_Transforms; }

  TGenericEmitter& GetBeginSceneEmitter() { return m_BeginSceneEmitter; }
  TGenericEmitter& GetEndSceneEmitter() { return m_EndSceneEmitter; }

  TKeyframeLibraryManager& GetKeyframeLibraryManager() { return m_KeyframeLibraryManager; }
  TMemory::MemBlock* GetMemBlock() const { return m_pMemBlock; }
  TTexture* GetInvalidTexture() const { return m_pInvalidTexture; }
  TNodeList<TRenderAdapter>* GetAdapterList() { return &m_AdapterList; }

  // An index of SYSRESOURCE_NUMOF or more is refused (null).
  void SetResourceExplicit(TResource* a_pResource, TUINT8 a_uiSystemResource);
  TResource* GetSystemResource(TUINT8 a_uiSystemResource) const;

  // The first step of the back end's CreateDisplay.
  TBOOL CreateDisplay();
  // First fit in database order; null when no device passes.
  TRenderAdapter::Mode::Device* FindDevice(const DISPLAYPARAMS& a_rParams);

  // Resource tree.
  TResource* CreateResource(const TClass* a_pClass, const char* a_szName, TResource* a_pParent);
  void DestroyResource(TResource* a_pResource);
  void DestroyResourceRecurse(TResource* a_pFirst);
  void DestroyResourcesOfClassRecurse(const TClass* a_pClass, TResource* a_pFirst);
  void DestroyAllShaderResources();
  void FlushDyingResources();
  void DestroyDyingResources(TResource* a_pFirst);
  void DeleteResource(TResource* a_pResource);
  void DeleteResourceRecurse(TResource* a_pFirst);
  void DeleteResourceAtomic(TResource* a_pResource);

  TNodeTree<TResource>& GetResources() { return m_Resources; }
  TResource* GetFirstResource() const { return m_Resources.AttachedToTop(); }
  TUINT32 GetNextResourceUId() const { return m_uiNextResourceUId; }
  TBOOL HasDyingResources() const { return m_bHasDyingResources; }

protected:
  void SetInScene(TBOOL a_bInScene) { m_bInScene = a_bInScene; }
  void SetInvalidTexture(TTexture* a_pTexture) { m_pInvalidTexture = a_pTexture; }
  void SetDebugText(TDebugText* a_pDebugText) { m_pDebugText = a_pDebugText; }
  TDebugText* GetDebugText() const { return m_pDebugText; }

private:
  // Marks the resource dying, its subtree from the top down, and invalidates
  // them from the bottom up.
  void MarkDying(TResource* a_pResource);
  // Deletes what is left of the tree, children first, without OnDestroy.
  void DeleteRemainingResources(TResource* a_pFirst);
  // A deleted resource leaves the system slots.
  void ForgetSystemResource(TResource* a_pResource);

  TBOOL m_bAutoCreateSystemResources;
  TBOOL m_bInScene;
  TBOOL m_bCreated;
  TBOOL m_bDisplayCreated;
  TVector2 m_ScreenOffset;
  TRenderContext* m_pCurrentContext;
  TRenderContext* m_pCreatedContext;
  TResource* m_SystemResources[SYSRESOURCE_NUMOF];
  TMatrix44 m_LightDirection;
  TMatrix44 m_LightColour;
  TDebugText* m_pDebugText;
  TObject* m_pUnknown;
  TTexture* m_pInvalidTexture;
  TNodeList<TRenderAdapter> m_AdapterList;
  TNodeTree<TResource> m_Resources;
  TUINT32 m_uiNextResourceUId;
  TUINT32 m_uiFrameCount;
  TBOOL m_bHasDyingResources;
  TKeyframeLibraryManager m_KeyframeLibraryManager;
  TGenericEmitter m_BeginSceneEmitter;
  TGenericEmitter m_EndSceneEmitter;
  t_TransformStack m_Transforms;
  TMemory::MemBlock* m_pMemBlock;
  void* m_pMemBlockMemory;
};

}  // namespace Vorlen
