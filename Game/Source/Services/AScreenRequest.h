// A request of the world (or a mini-game) to the screens above it, sent
// through the state-stack face (AStateStackService::Request) and answered at
// once by the play state or the stack: plain values in, the answer in the
// result fields. A request nobody answers (no stack, no play state, no
// screen) leaves the result fields as they were made: false, null, zero.
#pragma once

#include "Core/Types.h"
#include "Math/TVector4.h"

class AGameState;
class AInteractionSequence;
class AInteriorArea;
class AReplayableGame;
class ASimHudSet;
class AUnit;
class AUnitType;

namespace Vorlen {
class TGenericEmitter;
}

struct AScreenRequest
{
  // The kinds, with the fields each reads (in) and writes (out).
  enum Kind : Vorlen::TINT32
  {
    // The barn reward screen of the reward index for the item, with the
    // reward's flag (an amount for the money reward): in iValue, szName,
    // iFlag; out pState (the screen pushed, or null).
    KIND_BARN_REWARD,
    // A message pop-up of two locale strings with an OK button, pushed with
    // the game paused: in iValue (title), iFlag (text); out pEmitter (the
    // response emitter, announcing the picked command with the pop-up as
    // owner, or null).
    KIND_MESSAGE_POPUP,
    // The conversation of the animal and its sequence, when a state is
    // current: in pUnit, pSequence.
    KIND_CONVERSATION,
    // The inventory screen shows the item's type (also when missing): the
    // screen under the current state, else made under the host (null: the
    // play state, else the barn, else the current state); in pUnitType,
    // pState (host), bFlag (refresh the selection); out bResult (a screen
    // was had), vPosition (x, y: where picked-up items fly to).
    KIND_INVENTORY_ITEM,
    // Where picked-up items fly to, when the current state has the screen:
    // out bResult, vPosition (x, y).
    KIND_INVENTORY_PICKUP_POSITION,
    // The screen under the current state (made when missing) opens its shelf.
    KIND_INVENTORY_OPEN,
    // The play state's HUD shows a quest's time left in place of its clock:
    // started at fValue (out pHud: the HUD, or null without a play state or
    // a time-left element); set to fValue for pHud (below zero the clock is
    // back and the timer reset); ended for pHud.
    KIND_TIME_LEFT_START,
    KIND_TIME_LEFT_SET,
    KIND_TIME_LEFT_END,
    // The free roaming's collectible tracker, when a play state keeps one.
    // A collectible is named by its unit's registered name, whose seventh
    // character "2" to "9" is its entry. Found: in szName. Tracked: out
    // bResult (a tracker is kept). Known: in szName; out bResult (counted
    // as found).
    KIND_COLLECTIBLE_FOUND,
    KIND_COLLECTIBLE_TRACKED,
    KIND_COLLECTIBLE_KNOWN,
    // Whether the play state holds the quests' result music back: out
    // bResult.
    KIND_RESULT_MUSIC_BLOCKED,
    // The play state's target arrows on or off (off hides them): in bFlag.
    KIND_TARGET_ARROWS,
    // The milkweed spot of the area, while a play state with a collectible
    // tracker is on the stack: in pArea; out bResult, vPosition.
    KIND_MILKWEED_SPOT,
    // The world of a play state beneath a scene laid over it, updated for
    // the scene (world objects, HUD, inventory screen): in pState, fValue
    // (the time step).
    KIND_PLAY_WORLD_UPDATE,
    // A replay's level choice pushed: in pGame.
    KIND_REPLAY_VARIANT_SELECT,
    // A mini-game asked for at a level from 1 (the screen fades to black and
    // the loader starts it): in szName, iValue.
    KIND_MINI_GAME_START,
    // The start menu over the current state, when one may open now.
    KIND_START_MENU,
    // The start menu pushed as it is.
    KIND_START_MENU_PUSH,
    // The map screen pushed.
    KIND_MAP,
    // The wait for the terrain below the camera pushed.
    KIND_TERRAIN_STALL,
    // What the scenes the loader enters by state name (the shop, the
    // kitchen) ask of it: their terrain set (in iValue; not waiting,
    // loading), the player spawned, the way back to where the player came
    // from (in bFlag: now), and the class name of the state the loader left
    // for them (out szName; "" for none).
    KIND_SCENE_TERRAIN,
    KIND_SCENE_SPAWN_PLAYER,
    KIND_SCENE_LEAVE,
    KIND_SCENE_PREVIOUS,
    // The states' black overlay at a level from 0 (clear) to 1 (black): in
    // fValue. The screen shows it at the stack's next overlay change.
    KIND_BLACK_OVERLAY_LEVEL,
    // The current state's overlay black (bFlag) or none.
    KIND_CURRENT_OVERLAY,
  };

  explicit AScreenRequest(Kind a_eKind) : eKind(a_eKind) {}
  // A request of the kind with its number (iValue), or its flag (bFlag).
  static AScreenRequest Value(Kind a_eKind, Vorlen::TINT32 a_iValue)
  {
    AScreenRequest oRequest(a_eKind);
    oRequest.iValue = a_iValue;
    return oRequest;
  }
  static AScreenRequest Flag(Kind a_eKind, Vorlen::TBOOL a_bFlag)
  {
    AScreenRequest oRequest(a_eKind);
    oRequest.bFlag = a_bFlag;
    return oRequest;
  }

  Kind eKind;
  // In (szName out too).
  Vorlen::TINT32 iValue = 0;
  Vorlen::TINT32 iFlag = 0;
  Vorlen::TFLOAT fValue = 0.0f;
  Vorlen::TBOOL bFlag = TFALSE;
  const char* szName = "";
  AUnit* pUnit = TNULL;
  AUnitType* pUnitType = TNULL;
  AInteractionSequence* pSequence = TNULL;
  const AInteriorArea* pArea = TNULL;
  AReplayableGame* pGame = TNULL;
  // In and out: the host or the state pushed; the time-left HUD.
  AGameState* pState = TNULL;
  ASimHudSet* pHud = TNULL;
  // Out.
  Vorlen::TBOOL bResult = TFALSE;
  Vorlen::TGenericEmitter* pEmitter = TNULL;
  Vorlen::TVector4 vPosition = Vorlen::TVector4(0.0f, 0.0f, 0.0f, 1.0f);
};
