// Where a quest element leads the player: a unit or an interior-network
// goal by name, or nowhere; while a quest runs it may show a mini-map icon
// there.
#pragma once

#include "Math/TVector4.h"
#include "Vorlen/TObject.h"

class AQuestElementLocator
{
public:
  enum Kind : Vorlen::TINT32
  {
    KIND_UNIT = 0,
    KIND_GOAL = 1,
    KIND_NONE = 2,
  };

  static constexpr Vorlen::TINT32 NAME_SIZE = 32;
  // The mini-map's positional icon kind of quest markers.
  static constexpr Vorlen::TINT32 MAP_ICON_KIND = 2;

  AQuestElementLocator();
  virtual ~AQuestElementLocator() = default;

  // "" gives none; "goal(name)" a goal and "unit(name)" a unit (the name up
  // to the closing parenthesis); any other text a goal of that whole name.
  // Names keep at most 31 characters.
  void SetLocation(const char* a_szText);
  // An icon on the HUD's mini-map: at the goal of the current interior
  // network, or on the unit registered under the name. Nothing while one is
  // shown, without a mini-map, or when the goal or unit does not exist.
  void AddMarker();
  void RemoveMarker();

  Vorlen::TINT32 GetKind() const { return m_iKind; }
  const char* GetName() const { return m_szName; }
  Vorlen::TINT32 GetMarkerId() const { return m_iMarkerId; }
  const Vorlen::TVector4& GetPosition() const { return m_vPosition; }

private:
  char m_szName[NAME_SIZE];
  Vorlen::TINT32 m_iKind;
  Vorlen::TVector4 m_vPosition;
  Vorlen::TINT32 m_iMarkerId;
};
