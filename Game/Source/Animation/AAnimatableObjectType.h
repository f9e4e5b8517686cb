// The shared description from which animatable objects are made: the model,
// the named-animation sets, the controller types and the texture swaps. Read
// by the animatable-object manager from type files and type libraries, kept
// in its type list; objects hold a plain pointer to their type.
#pragma once

#include "Animation/AAnimControllerType.h"
#include "Animation/ANamedAnimationSet.h"
#include "Vorlen/T2DList.h"
#include "Vorlen/T2Vector.h"
#include "Vorlen/TPString8.h"
#include "Vorlen/TRefCounted.h"

class AAnimatableObject;
class AModel;
class AModelInstance;
class PBProperties;

class AAnimatableObjectType : public Vorlen::T2GenericDList::Node
{
public:
  static constexpr Vorlen::TINT32 MAX_ANIMATION_SETS = 6;

  // The material whose texture a swap changes, and per swap its texture and
  // skin light; copies owned by the table.
  struct TextureSwaps
  {
    Vorlen::TINT32 iCount;
    char* pszMaterial;
    char** ppszTextures;
    char** ppszLights;
  };

  typedef Vorlen::T2Vector<Vorlen::TObjectRef<ANamedAnimationSet>, MAX_ANIMATION_SETS> t_AnimationSets;

  AAnimatableObjectType();
  // Releases the sets, deletes the controller types, hands the model back
  // and deletes the swap table.
  virtual ~AAnimatableObjectType();
  AAnimatableObjectType(const AAnimatableObjectType&) = delete;
  AAnimatableObjectType& operator=(const AAnimatableObjectType&) = delete;

  // Reads a description; always true.
  virtual Vorlen::TBOOL Create(const PBProperties* a_pProperties, const Vorlen::TPString8& a_rName);
  // A type without description: the model of that name, one empty set.
  virtual Vorlen::TBOOL Create(const Vorlen::TPString8& a_rName);
  // Called last when an object of the type was made.
  virtual void OnObjectCreated(AAnimatableObject* a_pObject) {}

  const Vorlen::TPString8& GetName() const { return m_strName; }
  AModel* GetModel() const { return m_pAModel; }
  AModelInstance* InstantiateModel() const;

  // The first set of that name, or null.
  Vorlen::TObjectRef<ANamedAnimationSet> FindAnimationSet(const Vorlen::TPString8& a_rName) const;
  // As FindAnimationSet, but the first set when none has the name.
  Vorlen::TObjectRef<ANamedAnimationSet> GetAnimationSet(const Vorlen::TPString8& a_rName) const;
  Vorlen::TObjectRef<ANamedAnimationSet> GetAnimationSetAt(Vorlen::TINT32 a_iIndex) const;
  Vorlen::TObjectRef<ANamedAnimationSet> GetFirstAnimationSet() const { return GetAnimationSetAt(0); }
  Vorlen::TINT32 GetNumAnimationSets() const { return m_vecAnimationSets.Size(); }

  Vorlen::T2DList<AAnimControllerType>& GetAnimControllerTypes() { return m_llAnimControllerTypes; }

  Vorlen::TINT32 GetNumTextureSwaps() const;
  const char* GetTextureSwapMaterial() const;
  const char* GetTextureSwapTexture(Vorlen::TINT32 a_iIndex) const;
  const char* GetTextureSwapLight(Vorlen::TINT32 a_iIndex) const;

protected:
  // What the destructors of the type and of its kinds release.
  void Destroy();

private:
  void LoadModel(const char* a_szModelName);
  Vorlen::TBOOL CreateAnimationSet(const PBProperties* a_pProperties);
  Vorlen::TBOOL CreateAnimControllerType(const PBProperties* a_pProperties);
  Vorlen::TBOOL CreateTextureSwaps(const PBProperties* a_pProperties);
  void DeleteTextureSwaps();

  Vorlen::TPString8 m_strName;
  t_AnimationSets m_vecAnimationSets;
  Vorlen::T2DList<AAnimControllerType> m_llAnimControllerTypes;
  AModel* m_pAModel;
  TextureSwaps* m_pTextureSwaps;
};
