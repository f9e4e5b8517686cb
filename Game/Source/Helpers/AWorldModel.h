// A model shared by every placement of one kind of world object (regrowth
// objects, static instances, trees): loaded once with one scene object that
// all placements are drawn through.
#pragma once

#include "Core/Types.h"

namespace Vorlen {
class TKVZ;
class TManagedModel;
struct TModelLOD;
class TSceneObject;
}  // namespace Vorlen

class AWorldModel
{
public:
  // The model from the file (or the resource file's symbol) and its scene
  // object: identity, then Euler angles (90°, 0, 0), no translation, the
  // local matrix as its matrix, skeleton updates off; high-detail lighting
  // set on its skin materials (with a_bSkinOnly, any other material is
  // reported). False, with both outputs null, when it did not load.
  static Vorlen::TBOOL Load(const char* a_szFile, Vorlen::TKVZ* a_pKVZ, Vorlen::TBOOL a_bHDLighting, Vorlen::TBOOL a_bSkinOnly,
                            Vorlen::TManagedModel*& a_rpModel, Vorlen::TSceneObject*& a_rpSceneObject);
  // Deletes the scene object, then the model; both become null.
  static void Unload(Vorlen::TManagedModel*& a_rpModel, Vorlen::TSceneObject*& a_rpSceneObject);
  // Every mesh of the level with the context's current matrices.
  static void RenderMeshes(const Vorlen::TModelLOD& a_rLOD);
};
