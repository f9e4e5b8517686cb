// The trees and bushes of the world. A tree is a terrain locator whose name
// begins with one of fifteen tree names, each selecting one of eight kinds;
// a kind is a trunk model (or none) carrying "FOB" bones at which its
// foliage model is drawn. Trees are drawn with distance culling, fading,
// two levels of detail and a light level each; they get a trunk capsule,
// foliage spheres for most kinds, and fruit through the regrowth manager.
#pragma once

#include "Core/Types.h"
#include "Math/TMatrix44.h"
#include "Math/TSphere.h"
#include "Math/TVector2.h"
#include "Math/TVector4.h"
#include "Vorlen/T2SList.h"
#include "Vorlen/TSingleton.h"

class ACollisionData;
class ACollisionModelSet;
class ACollisionObjectSimple;
class ATerrainLocatorList;

namespace Vorlen {
class TManagedModel;
class TSceneObject;
}  // namespace Vorlen

class ATreeManager : public Vorlen::TSingleton<ATreeManager>
{
public:
  static constexpr Vorlen::TINT32 MAX_INSTANCES = 1302;
  static constexpr Vorlen::TINT32 MAX_COLLISION_SETS = 5;
  static constexpr Vorlen::TINT32 MAX_RENDERED_TREES = 512;
  static constexpr Vorlen::TINT32 MAX_SECTIONS = 64;
  static constexpr Vorlen::TINT32 MAX_TREES_PER_CALL = 1300;
  static constexpr Vorlen::TINT32 NUM_TRUNKS = 8;
  static constexpr Vorlen::TINT32 NUM_FOB_MODELS = 16;

  struct TreeModel
  {
    ~TreeModel();

    Vorlen::TManagedModel* m_pManagedModel = TNULL;
    Vorlen::TSceneObject* m_pSceneObject = TNULL;
    Vorlen::TINT32 m_iFOBModel = 0;
    Vorlen::TINT32 m_iNumFOBs = 0;
    Vorlen::TMatrix44* m_pFOBMatrices = TNULL;
    Vorlen::TFLOAT m_fCentreOffset = 0.0f;
    Vorlen::TFLOAT m_fRadius = 0.0f;
  };

  struct TreeInstance : public Vorlen::T2SList<TreeInstance>::Node
  {
    ATerrainLocatorList* m_pLocatorList = TNULL;
    Vorlen::TUINT16 m_uiLocatorIndex = 0;
    // Bits 0-5 the trunk kind, bits 6-7 the variant.
    Vorlen::TUINT8 m_uiKind = 0;
    // The regrowth group of its fruit; 255: none.
    Vorlen::TUINT8 m_uiGroup = 255;
    ACollisionObjectSimple* m_pFOBCollisions = TNULL;
    ACollisionData* m_pCollisionData = TNULL;

    Vorlen::TINT32 GetKind() const { return m_uiKind & 0x3F; }
    Vorlen::TINT32 GetVariant() const { return m_uiKind >> 6; }
  };

  // As AInstanceManager::CullInstance.
  struct CullTree
  {
    Vorlen::TMatrix44 m_oMatrix;
    Vorlen::TSphere m_oBounds;
    Vorlen::TINT32 m_iModel;
    Vorlen::TINT32 m_iLocator;
    Vorlen::TUINT8 m_uiLight;
  };

  struct RenderEntry
  {
    Vorlen::TMatrix44 m_oModelView;
    RenderEntry* m_pNext;
    Vorlen::TUINT8 m_uiLight;
  };

  ATreeManager();
  ~ATreeManager();
  ATreeManager(const ATreeManager&) = delete;
  ATreeManager& operator=(const ATreeManager&) = delete;

  // Loads the models and fills the pool; always true.
  Vorlen::TBOOL Initialise();
  void CreateInstances(ATerrainLocatorList* a_pList);
  void DestroyInstances(ATerrainLocatorList* a_pList);
  void Render();

  void SetCollisionEnabled(Vorlen::TBOOL a_bEnabled);
  Vorlen::TBOOL IsCollisionEnabled() const { return m_bCollisionEnabled; }
  void SetCreateCollision(Vorlen::TBOOL a_bCreate) { m_bCreateCollision = a_bCreate; }
  Vorlen::TBOOL GetCreateCollision() const { return m_bCreateCollision; }

  TreeInstance* FindTreeInFront(const Vorlen::TVector4& a_rPosition, const Vorlen::TVector2& a_rDirection, Vorlen::TFLOAT a_fMaxDistance);
  TreeInstance* FindTreeByCollision(const ACollisionData* a_pData);
  Vorlen::TINT32 GetNumFOBs(const TreeInstance* a_pTree) const;
  Vorlen::TVector4 GetFOBPosition(const TreeInstance* a_pTree, Vorlen::TINT32 a_iIndex) const;
  Vorlen::TINT32 GetCullTrees(CullTree* a_pOut, Vorlen::TINT32 a_iMax) const;

  // The kind of a locator name (-1: none) and whether it gets foliage
  // spheres.
  static Vorlen::TINT32 FindTreeKind(const char* a_szName, Vorlen::TBOOL* a_pbFOBSpheres = TNULL);
  // 1 for "_brn", 2 for "_dkg" at the name's end (3 always for kind 7).
  static Vorlen::TINT32 FindVariant(const char* a_szName, Vorlen::TINT32 a_iKind);

  Vorlen::TINT32 GetNumTrunks() const { return m_iNumTrunks; }
  Vorlen::TSceneObject* GetTrunkSceneObject(Vorlen::TINT32 a_iKind) const { return m_pTrunks ? m_pTrunks[a_iKind].m_pSceneObject : TNULL; }
  Vorlen::TINT32 GetTrunkNumFOBs(Vorlen::TINT32 a_iKind) const { return m_pTrunks ? m_pTrunks[a_iKind].m_iNumFOBs : 0; }
  const Vorlen::TMatrix44& GetTrunkFOBMatrix(Vorlen::TINT32 a_iKind, Vorlen::TINT32 a_iIndex) const { return m_pTrunks[a_iKind].m_pFOBMatrices[a_iIndex]; }
  Vorlen::TSceneObject* GetTrunkFOBSceneObject(Vorlen::TINT32 a_iKind) const
  {
    return m_pTrunks && m_pFOBs ? m_pFOBs[2 * m_pTrunks[a_iKind].m_iFOBModel].m_pSceneObject : TNULL;
  }
  void GetDistances(Vorlen::TFLOAT& a_rfLOD, Vorlen::TFLOAT& a_rfVisible, Vorlen::TFLOAT& a_rfFade) const
  {
    a_rfLOD = m_fLODSwitchDistance;
    a_rfVisible = m_fVisibleDistance;
    a_rfFade = m_fFadeDistance;
  }
  void SetDistances(Vorlen::TFLOAT a_fLOD, Vorlen::TFLOAT a_fVisible, Vorlen::TFLOAT a_fFade)
  {
    m_fLODSwitchDistance = a_fLOD;
    m_fVisibleDistance = a_fVisible;
    m_fFadeDistance = a_fFade;
  }
  Vorlen::TFLOAT GetLODSwitchDistance() const { return m_fLODSwitchDistance; }
  static Vorlen::TUINT32 GetVersion() { return ms_uiVersion; }
  static void SetDrawingHidden(Vorlen::TBOOL a_bHidden) { ms_bDrawingHidden = a_bHidden; }
  static void SetFOBSelectorEnabled(Vorlen::TBOOL a_bEnabled) { ms_bFOBSelector = a_bEnabled; }
  const Vorlen::T2SList<TreeInstance>& GetTrees() const { return m_Trees; }
  Vorlen::TINT32 GetNumTrunkCollisions() const { return m_iNumTrunkCollisions; }

private:
  void Destroy();
  void DestroyCollisionSets();
  ACollisionModelSet* FindCollisionSet(Vorlen::TINT32 a_iKind) const;
  void LoadTreeModel(TreeModel& a_rModel, const char* a_szFile, Vorlen::TBOOL a_bTrunk);
  void GetWorldMatrix(const TreeInstance& a_rTree, Vorlen::TMatrix44& a_rOut) const;
  Vorlen::TFLOAT GetScale(const TreeInstance& a_rTree) const;
  void MakeFOBSpheres(TreeInstance& a_rTree, const Vorlen::TMatrix44& a_rWorld);
  void MakeTrunkCapsule(TreeInstance& a_rTree, ACollisionObjectSimple& a_rCapsule);
  Vorlen::TBOOL GetCullSphere(const TreeInstance& a_rTree, Vorlen::TSphere& a_rOut) const;
  void RenderLists(const Vorlen::TMatrix44& a_rLightDirection, const Vorlen::TMatrix44& a_rLightColour);

  Vorlen::TINT32 m_iNumTrunks;
  TreeModel* m_pTrunks;
  Vorlen::TINT32 m_iNumFOBs;
  TreeModel* m_pFOBs;
  RenderEntry** m_apRenderLists;
  ACollisionObjectSimple* m_pTrunkCollisions;
  Vorlen::TINT32 m_iNumTrunkCollisions;
  TreeInstance m_aTrees[MAX_INSTANCES];
  Vorlen::T2SList<TreeInstance> m_Trees;
  Vorlen::T2SList<TreeInstance> m_FreeTrees;
  Vorlen::TFLOAT m_fLODSwitchDistance;
  Vorlen::TFLOAT m_fVisibleDistance;
  Vorlen::TFLOAT m_fFadeDistance;
  Vorlen::TBOOL m_bCreateCollision;
  Vorlen::TBOOL m_bCollisionEnabled;
  Vorlen::TINT32 m_iNumCollisionSets;
  ACollisionModelSet* m_apCollisionSets[MAX_COLLISION_SETS];

  static Vorlen::TUINT32 ms_uiVersion;
  static Vorlen::TBOOL ms_bDrawingHidden;
  static Vorlen::TBOOL ms_bFOBSelector;
};
