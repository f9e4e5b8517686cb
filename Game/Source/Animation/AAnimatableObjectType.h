// The shared description from which animatable objects are made: the model
// and the table of texture swaps.
// Least version: only what its callers need so far.
#pragma once

#include "Vorlen/T2DList.h"
#include "Vorlen/TPString8.h"

class AModel;
class AModelInstance;
class PBProperties;

class AAnimatableObjectType : public Vorlen::T2GenericDList::Node
{
public:
  // The material whose texture a swap changes, and per swap its texture and
  // skin light; copies owned by the table.
  struct TextureSwaps
  {
    Vorlen::TINT32 iCount;
    char* pszMaterial;
    char** ppszTextures;
    char** ppszLights;
  };

  AAnimatableObjectType();
  // Hands the model back and deletes the swap table.
  virtual ~AAnimatableObjectType();
  AAnimatableObjectType(const AAnimatableObjectType&) = delete;
  AAnimatableObjectType& operator=(const AAnimatableObjectType&) = delete;

  // Reads a description: the model ("Model", else "Name", in
  // "data\models\") and the "Skins" table; always true.
  virtual Vorlen::TBOOL Create(const PBProperties* a_pProperties, const Vorlen::TPString8& a_rName);
  // A type without description: the model of that name.
  virtual Vorlen::TBOOL Create(const Vorlen::TPString8& a_rName);

  const Vorlen::TPString8& GetName() const { return m_strName; }
  AModel* GetModel() const { return m_pAModel; }
  AModelInstance* InstantiateModel() const;

  Vorlen::TINT32 GetNumTextureSwaps() const;
  const char* GetTextureSwapMaterial() const;
  // Null without a table or for an index outside it.
  const char* GetTextureSwapTexture(Vorlen::TINT32 a_iIndex) const;
  const char* GetTextureSwapLight(Vorlen::TINT32 a_iIndex) const;

private:
  void LoadModel(const char* a_szModelName);
  Vorlen::TBOOL CreateTextureSwaps(const PBProperties* a_pProperties);
  void DeleteTextureSwaps();

  Vorlen::TPString8 m_strName;
  AModel* m_pAModel;
  TextureSwaps* m_pTextureSwaps;
};
