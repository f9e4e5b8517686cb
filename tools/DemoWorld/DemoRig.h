// Skinned, animated models of the demo world: a skeleton of named bones,
// boxes that follow the bones, and looping sequences made of swings of the
// bones. Model space is the skin family's: z up, the model faces -y, +x on
// its left; the origin is between the feet.
//
//   Rig oRig("farmer");
//   int iPelvis = oRig.AddBone("pelvis", 0, {0, 0, 0.9f});
//   oRig.AddBox(iPelvis, {-0.2f, -0.1f, 0.8f}, {0.2f, 0.1f, 1.1f}, 0);
//   oRig.AddSequence({"walk", 1.0f, {{iLeftLeg, 0, 0.5f, 0.0f}}});
//   oRig.Write(a_rData);   // model, keyframe library and material library
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DemoWorld/DemoWorld.h"
#include "Fixtures/ModelWriter.h"
#include "Fixtures/AnimationWriter.h"

namespace demoworld {

// A bone's swing within a sequence: a rotation about one of the bone's axes
// (0 x, 1 y, 2 z) of a_fAmplitude radians times sin(2 pi (t + phase)) over
// the sequence, plus a fixed angle.
struct Swing
{
  int iBone = 0;
  int iAxis = 0;
  float fAmplitude = 0.0f;
  float fPhase = 0.0f;
  float fOffset = 0.0f;
  // How many cycles the sequence holds (a walk has one stride).
  int iCycles = 1;
};

struct RigSequence
{
  std::string oName;
  float fDuration = 1.0f;
  std::vector<Swing> aSwings;
  // The root bobs up and down by this much, twice a cycle.
  float fBob = 0.0f;
  // Lifts the whole body by this much (a jump).
  float fLift = 0.0f;
  // Laid over the animations that play, by its own weight (a head turn).
  bool bOverlay = false;
  // Carries the whole body this far (x, y, z) from its place: a tool
  // swung at a spot away from its model's origin.
  float afShift[3] = {0.0f, 0.0f, 0.0f};
};

class Rig
{
public:
  // The name of the model, its keyframe library and its material library.
  explicit Rig(std::string a_oName);

  // A bone under a_iParent (-1 for the root), a_afOffset from the parent's
  // origin; its index. Attachment bones are not animated.
  int AddBone(const std::string& a_rName, int a_iParent, const float (&a_afOffset)[3], bool a_bAttachment = false);
  // A box in model space that moves with the bone, coloured with swatch
  // a_iSwatch of the model's texture. Details are left out of the far level
  // of detail (the model has two: the near one holds every box).
  void AddBox(int a_iBone, const float (&a_afMin)[3], const float (&a_afMax)[3], int a_iSwatch, bool a_bDetail = false);
  // The same box turned by a_fTurn radians about an axis through the
  // origin: the model's y axis (a_iAxis 1), from +z towards +x (a mark on a
  // dial's face), or its x axis (0), from +z towards -y (a drum's stave).
  void AddTurnedBox(int a_iBone, const float (&a_afMin)[3], const float (&a_afMax)[3], int a_iSwatch, float a_fTurn, int a_iAxis = 1);
  // The texture's swatches, 0xAARRGGBB each (at most 16).
  void SetSwatches(const std::vector<uint32_t>& a_rColours) { m_aSwatches = a_rColours; }
  void AddSequence(const RigSequence& a_rSequence) { m_aSequences.push_back(a_rSequence); }
  // A collision box in model space, the faces of one named group.
  void AddCollisionBox(const std::string& a_rGroup, const float (&a_afMin)[3], const float (&a_afMax)[3]);

  const std::string& Name() const { return m_oName; }
  int FindBone(const std::string& a_rName) const;

  // The texture of the swatches, "<name>.tga" in the rig's library.
  std::vector<uint8_t> Texture() const;

  // "Data/models/<name>.kvz", "Data/models/<name>.kfb" and, unless another
  // library holds its texture (the player's costumes),
  // "Data/matlibs/<name>.mlq".
  void Write(DataSet& a_rData) const;
  void SetOwnLibrary(bool a_bOwn) { m_bOwnLibrary = a_bOwn; }
  // Collision meshes of the model (a shape the game collides against).
  void SetCollision(std::vector<fixtures::CollisionMesh> a_aMeshes) { m_aCollision = std::move(a_aMeshes); }
  // The levels' bounding sphere in model space, for a model drawn away from
  // its origin (the default sphere stands on the origin, as high as the
  // model's top).
  void SetBounds(const float (&a_afCentre)[3], float a_fRadius)
  {
    m_bBounds = true;
    for (int i = 0; i < 3; i++) m_afBounds[i] = a_afCentre[i];
    m_afBounds[3] = a_fRadius;
  }

private:
  struct BoneDesc
  {
    std::string oName;
    int iParent;
    float afOffset[3];
    bool bAttachment;
  };
  struct Box
  {
    int iBone;
    float afMin[3], afMax[3];
    int iSwatch;
    bool bDetail;
    float fTurn = 0.0f;
    int iTurnAxis = 1;
  };

  // The skin mesh of one level: every box, or those that are no detail.
  std::vector<uint8_t> SkinVertices(bool a_bFar, std::vector<uint16_t>& a_rIndices, float& a_rfTop) const;

  std::string m_oName;
  std::vector<BoneDesc> m_aBones;
  std::vector<Box> m_aBoxes;
  std::vector<uint32_t> m_aSwatches;
  std::vector<RigSequence> m_aSequences;
  std::vector<fixtures::CollisionMesh> m_aCollision;
  bool m_bOwnLibrary = true;
  bool m_bBounds = false;
  float m_afBounds[4] = {};
};

// A camera's model file: the skeleton's bones and one sequence of that
// name, length and loop mode (0 loops), without geometry.
std::vector<uint8_t> CameraModelFile(fixtures::Skeleton a_oSkeleton, const std::string& a_rSequence, float a_fDuration, int a_iLoopMode);

}  // namespace demoworld
