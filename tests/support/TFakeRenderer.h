// A neutral back end for the tests of the render core: a render interface
// that keeps no device. It does the least a back end does (scene flag and
// events, contexts, the order-table registry), records the viewport calls
// and makes models that load from resource files. Header only, so that only
// the programs that use it link the render core.
#pragma once

#include <string>
#include <vector>

#include "Render/TMesh.h"
#include "Render/TModel.h"
#include "Render/TOrderTable.h"
#include "Render/TRenderContext.h"
#include "Render/TRenderInterface.h"
#include "Render/TSkeleton.h"
#include "Vorlen/TGenericPriList.h"

namespace testsupport {

class TFakeRenderContext : public Vorlen::TRenderContext
{
public:
  TFakeRenderContext(Vorlen::TRenderInterface* a_pRenderer, int* a_piDestroyed)
      : Vorlen::TRenderContext(a_pRenderer), m_piDestroyed(a_piDestroyed)
  {
  }
  ~TFakeRenderContext() override
  {
    if (m_piDestroyed) (*m_piDestroyed)++;
  }
  // As a back end: the projection and the frustum from the parameters.
  void Update() override
  {
    if (!IsDirty()) return;
    if (m_eCameraMode != 0)
    {
      ComputeOrthographicProjection(m_oProjection, m_oViewportParams, m_oProjParams);
      ComputeOrthographicFrustum(m_aFrustumPlanes, m_oViewportParams, m_oProjParams);
    }
    else
    {
      ComputePerspectiveProjection(m_oProjection, m_oViewportParams, m_oProjParams);
      ComputePerspectiveFrustum(m_aFrustumPlanes, m_oViewportParams, m_oProjParams);
    }
    for (Vorlen::TUINT32 i = 0; i < NUM_FRUSTUM_PLANES; i++) m_aGuardPlanes[i] = m_aFrustumPlanes[i];
  }

  Vorlen::TMatrix44 m_oProjection;
  int* m_piDestroyed;
};

// The object the fake may return from CreateUnknown.
class TFakeUnknown : public Vorlen::TObject
{
public:
  explicit TFakeUnknown(int* a_piDestroyed) : m_piDestroyed(a_piDestroyed) {}
  ~TFakeUnknown() override { (*m_piDestroyed)++; }
  int* m_piDestroyed;
};

// A back end's model: loads from a symbol of a resource file; unloading
// destroys the meshes of every level and lets the skeleton's key window go,
// except in a copy, which only forgets what it shares.
class TFakeModel : public Vorlen::TModel
{
public:
  TFakeModel() = default;
  TFakeModel(const TFakeModel&) = default;
  ~TFakeModel() override { Unload(); }

  Vorlen::TBOOL Create(const char* a_szName, Vorlen::TBOOL a_bLoad, Vorlen::TKVZ* a_pKVZ, Vorlen::TUINT8 a_uiPrefixLength)
  {
    m_eFlags |= Flags_Created;
    if (!a_bLoad) return TTRUE;
    if (LoadKVZ(a_szName, a_pKVZ, a_uiPrefixLength))
    {
      m_eFlags |= Flags_Loaded;
      return TTRUE;
    }
    m_eFlags &= ~Vorlen::TUINT32(Flags_Created);
    return TFALSE;
  }
  Vorlen::TBOOL Create(const char*, Vorlen::TBOOL) override { return TFALSE; }
  Vorlen::TBOOL Create(Vorlen::TZMV*, Vorlen::TBOOL) override { return TFALSE; }
  void Delete() override
  {
    Unload();
    delete this;
  }
  Vorlen::TBOOL LoadFromFile(const char*) override { return IsLoaded(); }
  void Unload() override
  {
    const bool bCopy = (m_eFlags & Flags_Copy) != 0;
    if (m_pSkeleton)
    {
      if (!bCopy) m_pSkeleton->GetKeyLibraryInstance().Destroy();
      m_pSkeleton = TNULL;
    }
    const Vorlen::TINT32 iNumLODs = m_iLODCount < MAX_NUM_LODS ? m_iLODCount : MAX_NUM_LODS;
    for (Vorlen::TINT32 i = 0; i < iNumLODs; i++)
    {
      Vorlen::TModelLOD& rLOD = m_aLODs[i];
      if (!rLOD.m_ppMeshes) continue;
      if (!bCopy)
      {
        for (Vorlen::TINT32 j = 0; j < rLOD.m_iNumMeshes; j++)
          if (rLOD.m_ppMeshes[j]) rLOD.m_ppMeshes[j]->DestroyResource();
        delete[] rLOD.m_ppMeshes;
      }
      rLOD.m_ppMeshes = TNULL;
      rLOD.m_iNumMeshes = 0;
    }
    UnloadKVZ();
  }
  Vorlen::TBOOL GetUnknownFlag(void*, void*) override { return TTRUE; }
};

class TFakeRenderer : public Vorlen::TRenderInterface
{
public:
  typedef Vorlen::TPriList<Vorlen::TOrderTable> t_OrderTables;

  // One call of the viewports' platform part: 'B'egin, 'E'nd or 'C'hange.
  struct ViewportCall
  {
    char cKind;
    Vorlen::TViewport* pViewport;
    Vorlen::TUINT32 uiEvent;
    bool operator==(const ViewportCall& a_rOther) const
    {
      return cKind == a_rOther.cKind && pViewport == a_rOther.pViewport && uiEvent == a_rOther.uiEvent;
    }
  };

  ~TFakeRenderer() override
  {
    // Tables that outlive the renderer are left unlinked.
    m_oOrderTables.RemoveAll();
  }

  Vorlen::TBOOL CreateDisplay(const DISPLAYPARAMS& a_rParams) override
  {
    if (!Vorlen::TRenderInterface::CreateDisplay()) return TFALSE;
    m_oDisplayParams = a_rParams;
    return TTRUE;
  }
  Vorlen::TBOOL DestroyDisplay() override { return Vorlen::TRenderInterface::DestroyDisplay(); }
  Vorlen::TBOOL Update(Vorlen::TFLOAT a_fDeltaTime) override { return Vorlen::TRenderInterface::Update(a_fDeltaTime); }

  // As a back end: the base step, the device scene, then the event.
  Vorlen::TBOOL BeginScene() override
  {
    Vorlen::TRenderInterface::BeginScene();
    SetInScene(TTRUE);
    GetBeginSceneEmitter().Throw(TNULL);
    return TTRUE;
  }
  Vorlen::TBOOL EndScene() override
  {
    GetEndSceneEmitter().Throw(TNULL);
    SetInScene(TFALSE);
    return TTRUE;
  }

  Vorlen::TRenderAdapter::Mode::Device* GetCurrentDevice() override { return TNULL; }
  DISPLAYPARAMS* GetCurrentDisplayParams() override { return &m_oDisplayParams; }
  Vorlen::TRenderContext* CreateRenderContext() override
  {
    return m_bGiveContext ? new TFakeRenderContext(this, &m_iContextsDestroyed) : TNULL;
  }
  Vorlen::TRenderCapture* CreateCapture() override { return TNULL; }
  void DestroyCapture(Vorlen::TRenderCapture*) override {}
  Vorlen::TObject* CreateUnknown(const char* a_szName, Vorlen::TINT32, Vorlen::TINT32, Vorlen::TINT32 a_iValue) override
  {
    m_oUnknownName = a_szName;
    m_iUnknownValue = a_iValue;
    return m_bGiveUnknown ? new TFakeUnknown(&m_iUnknownsDestroyed) : TNULL;
  }
  // Models come only from resource files.
  Vorlen::TModel* CreateModelZMV(Vorlen::TZMV*, Vorlen::TBOOL) override { return TNULL; }
  Vorlen::TModel* CreateModelZMVFile(const char*, Vorlen::TBOOL) override { return TNULL; }
  Vorlen::TModel* CreateModelKVZ(const char* a_szName, Vorlen::TBOOL a_bLoad, Vorlen::TKVZ* a_pKVZ,
                                 Vorlen::TUINT8 a_uiPrefixLength) override
  {
    if (!m_bGiveModels) return TNULL;
    TFakeModel* pModel = new TFakeModel();
    if (pModel->Create(a_szName, a_bLoad, a_pKVZ, a_uiPrefixLength)) return pModel;
    pModel->Delete();
    return TNULL;
  }
  Vorlen::TDebugText* CreateDebugText() override { return TNULL; }
  void DestroyDebugText() override {}

  // The order tables, by priority, flushed in that order.
  void RegisterOrderTable(Vorlen::TOrderTable* a_pOrderTable) override { m_oOrderTables.Insert(a_pOrderTable); }
  void FlushOrderTables() override
  {
    m_iFlushes++;
    for (Vorlen::TOrderTable* pTable = m_oOrderTables.Begin(); pTable != m_oOrderTables.End(); pTable = t_OrderTables::Next(pTable))
      pTable->Flush();
  }
  t_OrderTables& GetOrderTables() { return m_oOrderTables; }

  void BeginViewportSKU(Vorlen::TViewport* a_pViewport) override { m_oViewportCalls.push_back({'B', a_pViewport, 0}); }
  void EndViewportSKU(Vorlen::TViewport* a_pViewport) override
  {
    m_oViewportCalls.push_back({'E', a_pViewport, 0});
    Vorlen::TRenderInterface::EndViewportSKU(a_pViewport);
  }
  void ChangeViewportSKU(Vorlen::TViewport* a_pViewport, Vorlen::TUINT32 a_uiEvent) override
  {
    m_oViewportCalls.push_back({'C', a_pViewport, a_uiEvent});
  }

  using Vorlen::TRenderInterface::SetInScene;

  DISPLAYPARAMS m_oDisplayParams;
  bool m_bGiveContext = true;
  bool m_bGiveUnknown = false;
  bool m_bGiveModels = true;
  int m_iContextsDestroyed = 0;
  int m_iUnknownsDestroyed = 0;
  int m_iFlushes = 0;
  std::string m_oUnknownName;
  int m_iUnknownValue = 0;
  std::vector<ViewportCall> m_oViewportCalls;
  t_OrderTables m_oOrderTables;
};

}  // namespace testsupport
