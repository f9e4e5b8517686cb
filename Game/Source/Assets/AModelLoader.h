// The game's model loader. It turns the material names of model files into
// shared render materials (one per shader family and name, counted, with the
// texture the model's material record names and the flags the
// material-properties tables give the name), builds the levels of detail of
// models loaded from resource files (skinned, world or grass meshes, as each
// level's header says), and names collision groups. Made by the game
// renderer at start-up; its data are static; main thread only.
#pragma once

#include "Core/TPtr32.h"
#include "File/TKVZ.h"
#include "Render/TZMVBase.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/TObject.h"
#include "Vorlen/TSingleton.h"

namespace Vorlen {
class TMaterial;
class TModel;
class TShader;
class TTexture;
class T2Texture;
struct TModelLOD;
}
class AMaterialLibrary;

class AModelLoader : public Vorlen::TObject, public Vorlen::TSingleton<AModelLoader>
{
  TDECLARE_CLASS(AModelLoader, Vorlen::TObject)

public:
  static constexpr Vorlen::TINT32 MAX_NUM_ALLOCATED_MATERIALS = 512;
  static constexpr Vorlen::TINT32 MAX_NUM_MODEL_MATERIALS = 150;
  static constexpr Vorlen::TUINT32 KEY_SIZE = 64;
  static constexpr Vorlen::TUINT32 TEXTURE_NAME_SIZE = 32;
  static constexpr Vorlen::TINT32 NUM_COLLISION_GROUPS = 20;
  static constexpr Vorlen::TINT32 NUM_GRASS_LAYERS = 7;
  // Mesh records a level of detail may hold.
  static constexpr Vorlen::TUINT32 MAX_NUM_LOD_MESHES = 65535;

  struct MaterialNode : public Vorlen::T2GenericDList::Node
  {
    Vorlen::TMaterial* m_pMaterial = TNULL;
    char m_szKey[KEY_SIZE] = {};
    Vorlen::TUINT16 m_uiRefCount = 0;
    Vorlen::TUINT16 m_uiIndex = 0;
    char m_szTextureName[TEXTURE_NAME_SIZE] = {};
  };

  // Records of the material-properties tables, as stored.
  struct ClampedMaterial
  {
    Vorlen::TPtr32<const char> szName;
    Vorlen::TUINT16 uiClampU;
    Vorlen::TUINT16 uiClampV;
  };
  struct AlphaRefMaterial
  {
    Vorlen::TPtr32<const char> szName;
    Vorlen::TUINT32 uiValue;
  };
  struct MaterialNameList
  {
    Vorlen::TINT32 iNumNames;
    Vorlen::TPtr32<const Vorlen::TPtr32<const char>> ppNames;
  };
  struct UVOffsetsPerSec
  {
    Vorlen::TPtr32<const char> szName;
    Vorlen::TFLOAT fU;
    Vorlen::TFLOAT fV;
  };
  struct UVOffsetsPerSecList
  {
    Vorlen::TINT32 iNumOffsets;
    Vorlen::TPtr32<const UVOffsetsPerSec> pOffsets;
  };

  static constexpr const char* MATERIAL_PROPERTIES_FILE = "Data\\MiscTextures\\MaterialProperties.kvz";
  static constexpr const char* GRASS_LAYERS_LIBRARY = "Data\\MiscTextures\\GrasslayertexWin.mlq";

  // Reads the material-properties tables (from the library's asset file when
  // one is open, else from their own file) and installs the model-loader
  // callbacks.
  AModelLoader();
  ~AModelLoader() override;
  AModelLoader(const AModelLoader&) = delete;
  AModelLoader& operator=(const AModelLoader&) = delete;

  // The material of the shader's family for the name: shared when it
  // exists (one more user), else made. Null for a shader of another family,
  // or when MAX_NUM_ALLOCATED_MATERIALS live already.
  static Vorlen::TMaterial* CreateMaterial(Vorlen::TShader* a_pShader, const char* a_szName);
  // One user less; the last one destroys the material.
  static void DestroyMaterial(Vorlen::TMaterial* a_pMaterial);
  // Every material looks its texture up again by name (the invalid texture
  // when it is not registered).
  static void UpdateMaterials();
  static void ChangeMaterialTexture(Vorlen::TMaterial* a_pMaterial, const char* a_szTextureName);
  // The index of a collision group's name, or -1 (an error names any other
  // than "default" and a dart plate's group).
  static Vorlen::TINT32 GetCollisionGroup(const char* a_szType);
  // A dart plate's group carries its colour and value ("coll_y_25").
  static Vorlen::TBOOL IsDartPlateGroup(const char* a_szType);

  // The grass layers' textures (from the start-up asset file).
  static void InitialiseStatic() { InitialiseGrassLayersTextures(); }
  static void InitialiseGrassLayersTextures();
  static void DestroyStatic();

  // The chicken range's surfaces, which the game finds by their group's
  // name (the board, its painted zones, the barn, the power lines, the
  // tower): loaded with no kind (-1), as "default" is, and no error.
  static Vorlen::TBOOL IsChickenRangeGroup(const char* a_szName);
  // The callbacks of the engine's models.
  static Vorlen::TBOOL AModelLoaderLoadZMVCallback(Vorlen::TModel* a_pModel);
  static Vorlen::TBOOL AModelLoaderLoadKVZCallback(Vorlen::TModel* a_pModel);
  // Every level of detail of the model. Damaged model data stop the loop
  // with false (logged): the levels built before stay in the model, the one
  // that failed is taken out whole.
  static Vorlen::TBOOL LoadKVZModelLODs(Vorlen::TModel* a_pModel);
  static Vorlen::TBOOL LoadSkinLOD(Vorlen::TModel* a_pModel, Vorlen::TINT32 a_iLOD, Vorlen::TModelLOD& a_rLOD, const Vorlen::KVZLODHeader& a_rHeader);
  static Vorlen::TBOOL LoadWorldMeshKVZ(Vorlen::TModel* a_pModel, Vorlen::TINT32 a_iLOD, Vorlen::TModelLOD& a_rLOD, const Vorlen::KVZLODHeader& a_rHeader);
  static Vorlen::TBOOL LoadGrassMeshKVZ(Vorlen::TModel* a_pModel, Vorlen::TINT32 a_iLOD, Vorlen::TModelLOD& a_rLOD, const Vorlen::KVZLODHeader& a_rHeader);

  static Vorlen::TINT32 GetNumCreatedMaterials() { return ms_iNumCreatedMaterials; }
  // The node holding the material, or null.
  static const MaterialNode* FindMaterialNode(const Vorlen::TMaterial* a_pMaterial);
  static const MaterialNode* FindMaterialNode(const char* a_szKey);
  static Vorlen::TINT32 GetNumCurrentModelMaterials() { return ms_iNumCurrentModelMaterials; }
  static const MaterialNode& GetAllocatedNode(Vorlen::TINT32 a_iIndex) { return ms_oNodesAlloc[a_iIndex]; }
  static const Vorlen::T2DList<MaterialNode>& GetFreeMaterials() { return ms_oFreeMaterials; }
  static const Vorlen::T2DList<MaterialNode>& GetUsedMaterials() { return ms_oUsedMaterials; }

  struct StaticListsGuard;

private:
  friend struct StaticListsGuard;

  // The position of the key in the sorted ids; a_rbFound tells whether the
  // entry there holds it.
  static Vorlen::TINT32 SearchMaterial(const char* a_szKey, Vorlen::TBOOL& a_rbFound);
  static MaterialNode* FindMaterial(const char* a_szKey);
  static void AddMaterial(const char* a_szKey, MaterialNode* a_pNode);
  static const Vorlen::TZMVBase::Material* FindMaterialInModel(const char* a_szName);
  static void MaterialApplyFlags(Vorlen::TMaterial* a_pMaterial, const char* a_szName);
  static void MaterialApplyClamp(Vorlen::TMaterial* a_pMaterial, Vorlen::TTexture* a_pTexture, const char* a_szName);
  static void MaterialApplyAlphaRef(Vorlen::TMaterial* a_pMaterial, const char* a_szName);
  static void WorldMaterialApplyProperties(Vorlen::TMaterial* a_pMaterial, const char* a_szName);
  static void WorldMaterialApplyUVOffsets(Vorlen::TMaterial* a_pMaterial, const char* a_szName);
  static Vorlen::TBOOL IsWorldEndRenderMaterial(const char* a_szName);
  static Vorlen::TBOOL IsWorldStartRenderMaterial(const char* a_szName);
  // Takes the material-properties tables that lie in a_rFile; a damaged
  // table is dropped (logged).
  static void TakeMaterialProperties(const Vorlen::TKVZ& a_rFile, Vorlen::TBOOL a_bPrefixed);
  static void ForgetMaterialProperties();
  static Vorlen::TBOOL CopyModelMaterials(Vorlen::TModel* a_pModel);

  // Used when no asset file is open.
  Vorlen::TKVZ m_oKVZ;

  static MaterialNode ms_oNodesAlloc[MAX_NUM_ALLOCATED_MATERIALS];
  static Vorlen::T2DList<MaterialNode> ms_oFreeMaterials;
  static Vorlen::T2DList<MaterialNode> ms_oUsedMaterials;
  static Vorlen::TUINT16 ms_oMaterialIds[MAX_NUM_ALLOCATED_MATERIALS];
  static Vorlen::TINT32 ms_iNumCreatedMaterials;

  static const Vorlen::TPtr32<const char>* ms_pGlowMaterials;
  static Vorlen::TINT32 ms_iNumGlowMaterials;
  static const Vorlen::TPtr32<const char>* ms_pDoubleSidedMaterials;
  static Vorlen::TINT32 ms_iNumDoubleSidedMaterials;
  static const ClampedMaterial* ms_pClampedMaterials;
  static Vorlen::TINT32 ms_iNumClampedMaterials;
  static const AlphaRefMaterial* ms_pAlphaRefMaterials;
  static Vorlen::TINT32 ms_iNumAlphaRefMaterials;
  static const MaterialNameList* ms_pWorldEndRender;
  static const MaterialNameList* ms_pWorldStartRender;
  static const UVOffsetsPerSecList* ms_pWorldUVOffsetsPerSec;

  static Vorlen::TZMVBase::MaterialsHeader ms_oCurrentModelMaterialsHeader;
  static Vorlen::TZMVBase::Material ms_oCurrentModelMaterials[MAX_NUM_MODEL_MATERIALS];
  static Vorlen::TINT32 ms_iNumCurrentModelMaterials;
};

static_assert(sizeof(AModelLoader::ClampedMaterial) == 8 && offsetof(AModelLoader::ClampedMaterial, uiClampV) == 6);
static_assert(sizeof(AModelLoader::AlphaRefMaterial) == 8);
static_assert(sizeof(AModelLoader::MaterialNameList) == 8);
static_assert(sizeof(AModelLoader::UVOffsetsPerSec) == 12 && offsetof(AModelLoader::UVOffsetsPerSec, fV) == 8);
static_assert(sizeof(AModelLoader::UVOffsetsPerSecList) == 8);

// The grass layers' texture data that grass drawing reads (entry 0 stays
// empty), and the library they belong to.
extern Vorlen::T2Texture* g_aGrassLayers[AModelLoader::NUM_GRASS_LAYERS];
extern AMaterialLibrary* g_pGrassLayersMatLib;
