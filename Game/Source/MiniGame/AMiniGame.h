// A registered mini-game: one record per game, a row of the games' table
// (AMiniGameTable.cpp) in registration order. The loader, the party screens,
// the instruction screen and the replays read it through the mini-game
// manager's index. Texts are locale ids (-1 for none); names are C texts.
#pragma once

#include "Core/Types.h"

struct AMiniGame
{
  static constexpr Vorlen::TINT32 MAX_VARIANTS = 12;
  static constexpr Vorlen::TINT32 MAX_NUM_VARIANTS = MAX_VARIANTS;
  static constexpr Vorlen::TINT32 MAX_LEVELS = 12;

  // A scripted sequence of the game: its name (the file of the same name
  // unless m_szFile), its camera, its role, and the sequence state's music,
  // leave-the-mini-game, opaque-overlay and start-at-once switches.
  enum SequenceRole : Vorlen::TINT32
  {
    SEQUENCE_OTHER,
    SEQUENCE_INTRO,
    SEQUENCE_WIN,
    SEQUENCE_LOSE
  };
  struct Sequence
  {
    const char* m_szName = TNULL;
    const char* m_szCamera = "";
    SequenceRole m_eRole = SEQUENCE_OTHER;
    Vorlen::TINT32 m_iMusic = 1;
    Vorlen::TINT32 m_iLeaveMiniGame = 0;
    Vorlen::TINT32 m_iOpaqueOverlay = 1;
    Vorlen::TINT32 m_iStartAtOnce = 0;
    const char* m_szFile = TNULL;
  };
  static constexpr Vorlen::TINT32 MAX_SEQUENCES = 8;

  // Flags of the loader.
  static constexpr Vorlen::TUINT32 FLAG_GATES = 1;     // the gate manager is made
  static constexpr Vorlen::TUINT32 FLAG_REGROWTH = 2;  // regrowth is loaded

  // Its registration name (the state's class name as a rule) and state class
  // (null or empty: not implemented), and the kind word the states read.
  const char* m_szName = "";
  const char* m_szStateClass = TNULL;
  const char* m_szKind = "";
  // Title and description texts, the icon's texture section.
  Vorlen::TINT32 m_iTitleId = -1;
  Vorlen::TINT32 m_iDescriptionId = -1;
  const char* m_szIconName = "";
  // The instruction screen's picture and the load screen's ("" for none);
  // a level may show a load screen of its own (null: the game's).
  const char* m_szInstructionPicture = "";
  const char* m_szLoadingPicture = "";
  // Its scripted sequences: the intro, the win and lose outros and others
  // it plays by name, each with its camera and how it plays (see
  // AMiniGameState::PlaySequence).
  Sequence m_aSequences[MAX_SEQUENCES] = {};
  // Its result screens go over the whole stack (else under the game's
  // state, which stays current).
  bool m_bResultsPushed = false;
  const char* m_aszLevelLoadingPictures[MAX_LEVELS] = {};
  // The asset pack's library of each level; null entries use the name.
  const char* m_aszLibraries[MAX_LEVELS] = {};
  // The terrain row the loader sets for it (-1: the loader's own choice),
  // its instance set (-1 for none) and the loader's flags.
  Vorlen::TINT32 m_iTerrain = -1;
  Vorlen::TINT32 m_iInstanceSet = -1;
  Vorlen::TUINT32 m_uiFlags = 0;
  // Players: the least and most, computer players fill the set up to the
  // fill count, the developer start's count; the default level (-1 none).
  Vorlen::TINT32 m_iMinPlayers = 1;
  Vorlen::TINT32 m_iMaxPlayers = 1;
  Vorlen::TINT32 m_iFillCount = 1;
  Vorlen::TINT32 m_iNumPlayers = 1;
  Vorlen::TINT32 m_iDefaultLevel = -1;
  // The party variant (-1: not in the party list) and the variants' names.
  Vorlen::TINT32 m_iPartyVariant = -1;
  Vorlen::TINT32 m_iNumVariants = 1;
  Vorlen::TINT32 m_aiVariantNameIds[MAX_VARIANTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // Per level a name and an instruction text.
  Vorlen::TINT32 m_iNumLevels = 1;
  Vorlen::TINT32 m_aiLevelNameIds[MAX_LEVELS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  Vorlen::TINT32 m_aiLevelInstructionIds[MAX_LEVELS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The start countdown's style (AStartMiniGameHudElement's mode).
  Vorlen::TINT32 m_iCountdownStyle = 0;
  // A scripted sequence played from the game goes back into it at this
  // level, the main game to follow (-1: back to the state it was played
  // from).
  Vorlen::TINT32 m_iSequenceReturnLevel = -1;
  // Per level the gate types the loader opens when the game starts (bit n:
  // type n), with the gate manager the row's flag makes.
  Vorlen::TUINT32 m_auiLevelOpenGates[MAX_LEVELS] = {};
  // Started from the front end's carousel, computer players fill the set to
  // the most players before its teams are made.
  Vorlen::TBOOL m_bFillBeforeTeams = TFALSE;
  // A level's own instruction picture, the language's letter following its
  // name (null: the game's picture).
  const char* m_aszLevelInstructionPictures[MAX_LEVELS] = {};

  Vorlen::TINT32 GetTitleId() const { return m_iTitleId; }
  Vorlen::TINT32 GetNameTextId() const { return m_iTitleId; }
  Vorlen::TINT32 GetDescriptionTextId() const { return m_iDescriptionId; }
  const char* GetIconName() const { return m_szIconName ? m_szIconName : ""; }
  const char* GetPictureName() const { return GetIconName(); }
  const char* GetName() const { return m_szName ? m_szName : ""; }
  const char* GetStateClassName() const { return m_szStateClass; }
  Vorlen::TBOOL HasStateClass() const { return m_szStateClass && m_szStateClass[0]; }
  Vorlen::TINT32 GetMinPlayers() const { return m_iMinPlayers; }
  Vorlen::TINT32 GetMaxPlayers() const { return m_iMaxPlayers; }
  Vorlen::TINT32 GetPartyVariant() const { return m_iPartyVariant; }
  Vorlen::TINT32 GetNumVariants() const { return m_iNumVariants; }
  // -1 for a variant without a name or outside them.
  Vorlen::TINT32 GetVariantNameId(Vorlen::TINT32 a_iVariant) const
  {
    return a_iVariant >= 0 && a_iVariant < MAX_VARIANTS ? m_aiVariantNameIds[a_iVariant] : -1;
  }
  Vorlen::TINT32 GetLevelInstructionId(Vorlen::TINT32 a_iLevel) const
  {
    return a_iLevel >= 0 && a_iLevel < MAX_LEVELS ? m_aiLevelInstructionIds[a_iLevel] : -1;
  }

  // The games' table in registration order.
  static const AMiniGame* GetTable(Vorlen::TINT32& a_riCount);
  // Its sequence of that name, or its first of that role (null for none).
  const Sequence* FindSequence(const char* a_szName) const;
  const Sequence* FindSequence(SequenceRole a_eRole) const;
  // The row whose state class is that (null for none).
  static const AMiniGame* FindByStateClass(const char* a_szClass);
};

// A game played inside the main game, not registered with the manager (the
// barn, the micro games): its state class, the goal the player starts at
// when it is started (null: none; it then runs as the current state's
// child) and the phase of day it is played in (-1: any). A development
// start names it by its class.
struct AMicroGame
{
  const char* m_szStateClass;
  const char* m_szStartGoal;
  Vorlen::TINT32 m_iPhaseOfDay;

  // The table of these games.
  static const AMicroGame* GetTable(Vorlen::TINT32& a_riCount);
};
