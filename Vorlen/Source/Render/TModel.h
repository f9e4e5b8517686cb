// A loaded model: up to five levels of detail (each a table of meshes with a
// bounding sphere), an optional skeleton, collision meshes, and the resource
// file all of them live in. The file is read in place: the engine takes the
// skeleton and collision symbols itself and hands the model to the loader
// callback the game installs, which builds the levels of detail.
//
// A model either owns its file, or takes its symbols from a file shared by
// many models (an asset pack), each name then preceded by the model's symbol
// prefix ("cow_" in "cow_Skeleton").
//
// Abstract: the back end's model (TModelHAL) supplies creation and release.
#pragma once

#include "Core/Types.h"
#include "Math/TSphere.h"
#include "Render/TModelCollision.h"

namespace Vorlen {

class TKVZ;
class TZMV;
class TMesh;
class TSkeleton;
class TModel;
class TModelInstance;

// One level of detail. The loader callback allocates the mesh table with
// new[]; TModelHAL::Unload destroys the meshes and frees it.
struct TModelLOD
{
  TModelLOD() : m_BoundingSphere(0.0f, 0.0f, 0.0f, 0.0f), m_iNumMeshes(0), m_ppMeshes(TNULL) {}

  TSphere m_BoundingSphere;
  TINT32 m_iNumMeshes;
  TMesh** m_ppMeshes;
};

class TModel
{
public:
  typedef TBOOL (*t_ModelLoaderCallback)(TModel* a_pModel);

  static constexpr TINT32 MAX_NUM_LODS = 5;
  static constexpr TINT32 NUM_LOD_DISTANCES = MAX_NUM_LODS - 1;
  // Symbol names with their prefix, terminator included.
  static constexpr TUINT32 SYMBOL_NAME_SIZE = 64;

  enum Flags : TUINT32
  {
    Flags_Created = 0x1,
    Flags_Loaded = 0x2,
    // A copy of another model: it reads that model's file, skeleton and
    // meshes but releases none of them.
    Flags_Copy = 0x4,
  };

  TModel();
  // Copies every member, the level records included. The copy is marked
  // Flags_Copy and owns only its own prefix and collision meshes; an
  // assigned model unloads what it held first.
  TModel(const TModel& a_rOther);
  TModel& operator=(const TModel& a_rOther);

  virtual TBOOL Create(const char* a_szName, TBOOL a_bLoad) = 0;
  virtual TBOOL Create(TZMV* a_pZMV, TBOOL a_bLoad) = 0;
  virtual void Delete() = 0;
  virtual TBOOL LoadFromFile(const char* a_szFileName) = 0;
  virtual void Unload() = 0;
  // Lets go of the file and the collision meshes still held.
  virtual ~TModel();
  virtual TBOOL GetUnknownFlag(void* a_pArg1, void* a_pArg2) = 0;

  // Takes over a resource file that is already loaded.
  TBOOL LoadKVZ(TKVZ* a_pKVZ);
  // Loads the file a_szName (no file given) or takes a_pKVZ as a shared
  // file whose symbols carry the first a_uiPrefixLength characters of
  // a_szName in front.
  TBOOL LoadKVZ(const char* a_szName, TKVZ* a_pKVZ, TUINT8 a_uiPrefixLength);
  // Reads the skeleton and the collision meshes, then runs the loader
  // callback. False, with the file kept, when a symbol is missing or
  // damaged.
  TBOOL LoadKVZ();
  void UnloadKVZ();

  // The address of the model's symbol a_szName in its file; null when there
  // is none (or the prefixed name does not fit SYMBOL_NAME_SIZE).
  void* GetSymbol(const char* a_szName) const;

  // The symbol name under which a model file (a path) is stored in a shared
  // file, found by its skeleton symbol: the lower-case base name, "_" and
  // "Skeleton". a_rszName receives the symbol's name as the file stores it.
  static TBOOL GetSkeletonAssetSymbolName(const char* a_szPath, const char*& a_rszName, TUINT8& a_ruiPrefixLength, TKVZ* a_pKVZ);

  // A new instance, with a skeleton instance when the model has a skeleton;
  // null when that cannot be made.
  TModelInstance* CreateInstance();

  // Reported for an index not below 5 or the level count; the access is
  // then refused and an empty level is returned.
  const TModelLOD& GetLOD(TUINT32 a_uiLOD) const;
  TModelLOD& GetLOD(TUINT32 a_uiLOD);
  // All MAX_NUM_LODS level records, whatever the level count.
  const TModelLOD* GetLODs() const { return m_aLODs; }
  TINT32 GetNumLODs() const { return m_iLODCount; }
  // A count outside 0 to MAX_NUM_LODS is reported and clamped.
  void SetNumLODs(TINT32 a_iNumLODs);
  // Switch distance between levels a_iIndex and a_iIndex + 1.
  TFLOAT GetLODDistance(TINT32 a_iIndex) const;
  void SetLODDistance(TINT32 a_iIndex, TFLOAT a_fDistance);

  TFLOAT GetRenderDistance() const { return m_fRenderDistance; }
  void SetRenderDistance(TFLOAT a_fDistance) { m_fRenderDistance = a_fDistance; }
  TSkeleton* GetSkeleton() const { return m_pSkeleton; }
  TKVZ* GetKVZ() const { return m_pKVZ; }
  TBOOL IsCreated() const { return (m_eFlags & Flags_Created) != 0; }
  TBOOL IsLoaded() const { return (m_eFlags & Flags_Loaded) != 0; }
  TUINT32 GetFlags() const { return m_eFlags; }
  TINT32 GetInstanceCount() const { return m_iInstanceCount; }
  TBOOL IsSharedKVZ() const { return m_bSharedKVZ; }
  const char* GetSymbolPrefix() const { return m_szSymbolPrefix; }
  TUINT8 GetSymbolPrefixLength() const { return m_uiSymbolPrefixLength; }

  TModelCollisionData* GetCollisionMeshes() const { return m_pCollisionMeshes; }
  TINT32 GetNumCollisionMeshes() const { return m_iNumCollisionMeshes; }

  static void SetLoaderKVZCallback(t_ModelLoaderCallback a_fnCallback) { ms_cbModelLoaderKVZ = a_fnCallback; }
  static void SetLoaderZMVCallback(t_ModelLoaderCallback a_fnCallback) { ms_cbModelLoaderZMV = a_fnCallback; }

  static t_ModelLoaderCallback ms_cbModelLoaderKVZ;
  static t_ModelLoaderCallback ms_cbModelLoaderZMV;

protected:
  friend class TModelInstance;

  // Reads "SkeletonHeader" and "Skeleton": the skeleton, its key window
  // bound to the named library when the render interface holds it. False
  // when the skeleton is missing or damaged.
  TBOOL LoadSkeleton();
  // Builds the collision meshes from "Collision", every record checked
  // against the file first.
  TBOOL LoadCollision();
  void DestroyCollisionMeshes();
  // Forgets the file (deleting an owned one) and the prefix.
  void ReleaseKVZ();
  // The prefix and a_szName; false (reported) when they do not fit.
  TBOOL MakeSymbolName(const char* a_szName, char (&a_rBuffer)[SYMBOL_NAME_SIZE]) const;
  // Takes every value of a_rOther as a copy (see the constructor).
  void CopyFrom(const TModel& a_rOther);

  TUINT32 m_eFlags;
  TINT32 m_iInstanceCount;
  TINT32 m_iLODCount;
  TFLOAT m_fRenderDistance;
  TSkeleton* m_pSkeleton;
  TModelLOD m_aLODs[MAX_NUM_LODS];
  TFLOAT m_afLODDistances[NUM_LOD_DISTANCES];
  TINT32 m_iNumCollisionMeshes;
  TModelCollisionData* m_pCollisionMeshes;
  TKVZ* m_pKVZ;
  char* m_szSymbolPrefix;
  TUINT8 m_uiSymbolPrefixLength;
  TBOOL m_bSharedKVZ;
};

}  // namespace Vorlen
