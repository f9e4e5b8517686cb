// The static scenery of the world: fences, flowers, rocks, bushes, junk,
// houses, signs. Each is a terrain locator whose name begins with the name
// of one of 137 instanced models; the manager keeps one loaded model per
// kind, records every placed object as a small entry, draws them with
// culling, distance fading and two levels of detail, and gives them
// collision (a capsule or sphere, or the model's own collision meshes).
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TSphere.h"
#include "Physics/ACollisionData.h"
#include "Physics/ACollisionObjectModel.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TSingleton.h"

class ACollisionModelSet;
struct ATerrainLocator;
class ATerrainLocatorList;

namespace Vorlen {
class TKVZ;
class TManagedModel;
class TSceneObject;
}  // namespace Vorlen

class AInstanceManager : public Vorlen::TSingleton<AInstanceManager>
{
public:
  static constexpr Vorlen::TINT32 NUM_MODELS = 137;
  static constexpr Vorlen::TINT32 MAX_INSTANCES = 5000;
  static constexpr Vorlen::TINT32 MAX_RENDERED_INSTANCES = 512;
  static constexpr Vorlen::TINT32 MAX_NUM_LODS = 2;
  static constexpr Vorlen::TINT32 NUM_LISTS = 3;
  static constexpr Vorlen::TINT32 NUM_COLLISION_SET_NODES = 34;
  static constexpr Vorlen::TINT32 MAX_SECTIONS = 64;

  enum : Vorlen::TUINT8
  {
    FLAG_COLLISION_SETS = 0x02,
    FLAG_CREATE_COLLISION = 0x04 | 0x08,
    FLAG_INTERIOR = 0x10,
  };

  struct ModelDefinition
  {
    const char* m_szName;
    const char* m_szFile;
  };

  struct Model
  {
    Vorlen::TManagedModel* m_pManagedModel = TNULL;
    Vorlen::TSceneObject* m_pSceneObject = TNULL;
  };

  struct StaticInstanceEntry : public Vorlen::T2SList<StaticInstanceEntry>::Node
  {
    ATerrainLocatorList* m_pLocatorList = TNULL;
    Vorlen::TUINT16 m_uiLocatorIndex = 0;
    Vorlen::TUINT8 m_uiModel = 0;
    // Low nibble: scale code (scale = code × 0.2); high nibble: light 0..14.
    Vorlen::TUINT8 m_uiScaleAndLight = 0;
  };

  struct DynamicInstanceEntry : public Vorlen::T2SList<DynamicInstanceEntry>::Node
  {
    ATerrainLocatorList* m_pLocatorList = TNULL;
    Vorlen::TUINT16 m_uiLocatorIndex = 0;
    Vorlen::TUINT8 m_uiModel = 0;
    Vorlen::TUINT8 m_uiScaleAndLight = 0;
    // In terrain axes, in place of the locator's matrix.
    Vorlen::TMatrix44 m_oMatrix = Vorlen::TMatrix44::IDENTITY;
  };

  struct RenderListEntry
  {
    Vorlen::TMatrix44 m_oModelView;
    RenderListEntry* m_pNext;
  };

  struct CullInstance
  {
    Vorlen::TMatrix44 m_oMatrix;
    Vorlen::TSphere m_oBounds;
    Vorlen::TINT32 m_iModel;
    Vorlen::TINT32 m_iLocator;
    Vorlen::TUINT8 m_uiLight;
  };

  // A collision object that sits in a list.
  class ACollisionObjectModelNode : public ACollisionObjectModel, public Vorlen::T2SList<ACollisionObjectModelNode>::Node
  {
    TDECLARE_CLASS(ACollisionObjectModelNode, ACollisionObjectModel)

  public:
    ACollisionObjectModelNode() = default;
    ~ACollisionObjectModelNode() override;
  };

  struct CollisionSetNode : public Vorlen::T2SList<CollisionSetNode>::Node
  {
    ACollisionData m_oInstance;
  };

  // The collision of one locator list.
  struct List
  {
    Vorlen::T2SList<ACollisionObjectModelNode> m_CollisionObjects;
    Vorlen::T2SList<CollisionSetNode> m_CollisionSets;
    ATerrainLocatorList* m_pLocatorList = TNULL;
  };

  AInstanceManager();
  ~AInstanceManager();
  AInstanceManager(const AInstanceManager&) = delete;
  AInstanceManager& operator=(const AInstanceManager&) = delete;

  // Loads the listed model slots (indices out of the table are skipped);
  // always true.
  Vorlen::TBOOL LoadModels(Vorlen::TINT32 a_iInstanceLibIndex, Vorlen::TINT32 a_iNumModels, const Vorlen::TINT32* a_piModels,
                           Vorlen::TBOOL a_bCreateCollision, Vorlen::TBOOL a_bCreateCollisionSets, Vorlen::TINT32 a_iNumCollisionObjects);
  void Reset();
  void CreateInstances(ATerrainLocatorList* a_pList);
  void DestroyInstances(ATerrainLocatorList* a_pList);
  void CreateDynamicInstances(Vorlen::TINT32 a_iCount);
  void DestroyDynamicInstances();
  Vorlen::TBOOL Render();

  StaticInstanceEntry* FindInstance(Vorlen::TUINT8 a_uiModel, Vorlen::TINT32 a_iIndex);
  void GetInstanceBoneTransform(Vorlen::TINT32 a_iModel, const StaticInstanceEntry* a_pEntry, Vorlen::TINT32 a_iBone, Vorlen::TMatrix44& a_rOut) const;
  Vorlen::TINT32 GetCullInstances(CullInstance* a_pOut, Vorlen::TINT32 a_iMax) const;
  Vorlen::TINT32 GetCullVISRanges(Vorlen::TUINT32* a_puiOut, Vorlen::TINT32 a_iMaxPairs) const;
  static Vorlen::TINT32 GetTerrainVISRanges(Vorlen::TUINT32* a_puiOut, Vorlen::TINT32 a_iMaxPairs);
  // The model of a locator name: the first row whose name begins it
  // (ignoring case), -1 for none.
  static Vorlen::TINT32 FindModelIndex(const char* a_szName);
  // The packed scale and light byte of a locator's parameter byte.
  static Vorlen::TUINT8 PackScaleAndLight(Vorlen::TUINT8 a_uiParameter);

  Vorlen::TINT32 GetNumModels() const { return m_iNumModels; }
  const Model& GetModel(Vorlen::TINT32 a_iModel) const { return m_pModels[a_iModel]; }
  Vorlen::TSceneObject* GetModelSceneObject(Vorlen::TINT32 a_iModel) const { return m_pModels[a_iModel].m_pSceneObject; }
  Vorlen::TFLOAT GetLOD0Distance() const { return m_fLOD0Distance; }
  void GetVisibilityDistances(Vorlen::TFLOAT& a_rfLOD0, Vorlen::TFLOAT& a_rfVisible, Vorlen::TFLOAT& a_rfFade) const
  {
    a_rfLOD0 = m_fLOD0Distance;
    a_rfVisible = m_fVisibleDistance;
    a_rfFade = m_fFadeDistance;
  }
  void SetVisibilityDistances(Vorlen::TFLOAT a_fLOD0, Vorlen::TFLOAT a_fVisible, Vorlen::TFLOAT a_fFade)
  {
    m_fLOD0Distance = a_fLOD0;
    m_fVisibleDistance = a_fVisible;
    m_fFadeDistance = a_fFade;
  }
  Vorlen::TBOOL IsInteriorMode() const { return (m_uiFlags & FLAG_INTERIOR) != 0; }
  void SetInteriorMode(Vorlen::TBOOL a_bInterior) { m_uiFlags = a_bInterior ? (m_uiFlags | FLAG_INTERIOR) : (m_uiFlags & ~FLAG_INTERIOR); }
  static void SetStaticInstancesHidden(Vorlen::TBOOL a_bHidden) { ms_bStaticInstancesHidden = a_bHidden; }
  static Vorlen::TUINT32 GetVersion() { return ms_uiVersion; }
  Vorlen::TINT32 GetInstanceLibIndex() const { return m_iInstanceLibIndex; }
  const Vorlen::T2SList<StaticInstanceEntry>& GetStaticInstances() const { return m_StaticInstances; }
  const List& GetList(Vorlen::TINT32 a_iIndex) const { return m_aLists[a_iIndex]; }
  Vorlen::TINT32 GetNumCollisionSets() const { return m_iNumCollisionSets; }
  Vorlen::T2SList<DynamicInstanceEntry>& GetDynamicInstances() { return m_DynamicInstances; }
  Vorlen::T2SList<DynamicInstanceEntry>& GetFreeDynamicInstances() { return m_FreeDynamicInstances; }
  Vorlen::TINT32 GetNumDynamicInstances() const { return m_iNumDynamicInstances; }

  static const ModelDefinition ms_aModelDefinitions[NUM_MODELS];

private:
  void SetupCollisions(Vorlen::TBOOL a_bOn);
  void DestroyCollisionSets();
  void ClearList(List& a_rList);
  void LoadModel(Vorlen::TINT32 a_iModel, Vorlen::TKVZ* a_pKVZ);
  Vorlen::TUINT8 DecideCollisionKind(const ATerrainLocator& a_rLocator, const char* a_szName, Vorlen::TINT32 a_iModel,
                                     ACollisionModelSet* const* a_ppSets) const;
  void CreateCollision(List& a_rList, const StaticInstanceEntry& a_rEntry, Vorlen::TUINT8 a_uiKind, CollisionSetNode* a_pSetNode);
  ACollisionModelSet* FindCollisionSet(Vorlen::TINT32 a_iModel) const;
  // The world matrix of an entry: scale, locator (or dynamic) matrix, axis
  // conversion.
  void GetWorldMatrix(const ATerrainLocatorList* a_pList, Vorlen::TUINT16 a_uiLocator, const Vorlen::TMatrix44* a_pOwn, Vorlen::TFLOAT a_fScale,
                      Vorlen::TMatrix44& a_rOut) const;
  Vorlen::TBOOL GetCullSphere(const ATerrainLocatorList* a_pList, Vorlen::TUINT16 a_uiLocator, const Vorlen::TMatrix44* a_pOwn, Vorlen::TUINT8 a_uiModel,
                              Vorlen::TBOOL a_bReedFactor, Vorlen::TSphere& a_rOut) const;
  template <class Entry>
  void FillRenderList(const Vorlen::T2SList<Entry>& a_rList, Vorlen::TBOOL a_bAll, const Vorlen::TUINT32* a_puiRanges, Vorlen::TINT32 a_iNumRanges,
                      Vorlen::TINT32& a_riCount);
  void RenderLists(const Vorlen::TMatrix44& a_rView);

  Vorlen::TINT32 m_iNumModels;
  Model* m_pModels;
  RenderListEntry** m_apRenderLists;
  StaticInstanceEntry m_aStaticInstances[MAX_INSTANCES];
  Vorlen::T2SList<StaticInstanceEntry> m_StaticInstances;
  Vorlen::T2SList<StaticInstanceEntry> m_FreeStaticInstances;
  Vorlen::T2SList<DynamicInstanceEntry> m_DynamicInstances;
  Vorlen::T2SList<DynamicInstanceEntry> m_FreeDynamicInstances;
  Vorlen::TINT32 m_iNumDynamicInstances;
  DynamicInstanceEntry* m_pDynamicInstances;
  Vorlen::TFLOAT m_fLOD0Distance;
  Vorlen::TFLOAT m_fVisibleDistance;
  Vorlen::TFLOAT m_fFadeDistance;
  Vorlen::TUINT8 m_aClipFlags[MAX_RENDERED_INSTANCES];
  Vorlen::TINT32 m_iInstanceLibIndex;
  Vorlen::TINT32 m_iNumCollisionSets;
  ACollisionModelSet* m_apCollisionSets[NUM_MODELS];
  ACollisionObjectModelNode* m_pCollisionObjectNodes;
  Vorlen::TINT32 m_iNumCollisionObjectNodes;
  CollisionSetNode* m_pCollisionSetNodes;
  Vorlen::T2SList<ACollisionObjectModelNode> m_FreeCollisionObjectNodes;
  Vorlen::T2SList<CollisionSetNode> m_FreeCollisionSetNodes;
  List m_aLists[NUM_LISTS];
  Vorlen::TUINT8 m_uiFlags;
  // A list needing collision found every collision list taken (logged once).
  Vorlen::TBOOL m_bListsFullLogged = TFALSE;

  static Vorlen::TUINT32 ms_uiVersion;
  static Vorlen::TBOOL ms_bStaticInstancesHidden;
};
