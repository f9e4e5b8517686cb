// The particle-update functions, one per motion of an emitter record. Those
// that draw have a random generator each.
#include "FX/AParticleEmitter.h"
#include "Math/TMath.h"

using namespace Vorlen;

namespace {

TRandom s_oParticleUpdateRandom0;
TRandom s_oParticleUpdateRandom1;
TRandom s_oParticleUpdateRandom2;
TRandom s_oParticleUpdateRandom3;

// Velocity changes first and the position uses the new value: from rest, gravity 10 over 0.1 s
// gives speed 1 and a move of 0.1.
void ParticleUpdateMove(AParticle& a_rParticle, TFLOAT a_fGravity, TFLOAT a_fDeltaTime)
{
  a_rParticle.vVelocity.y += a_fGravity * a_fDeltaTime;
  a_rParticle.vPosition.x += a_rParticle.vVelocity.x * a_fDeltaTime;
  a_rParticle.vPosition.y += a_rParticle.vVelocity.y * a_fDeltaTime;
  a_rParticle.vPosition.z += a_rParticle.vVelocity.z * a_fDeltaTime;
}

void ParticleUpdateBallistic(AParticle& a_rParticle, const AParticleLibrary::EmitterRecord& a_rRecord, TFLOAT a_fDeltaTime)
{
  ParticleUpdateMove(a_rParticle, a_rRecord.fGravity, a_fDeltaTime);
}

void ParticleUpdateDrag(AParticle& a_rParticle, const AParticleLibrary::EmitterRecord& a_rRecord, TFLOAT a_fDeltaTime)
{
  // Each particle slows a little differently.
  TFLOAT fKeep = 1.0f - (2.0f + s_oParticleUpdateRandom0.GetFloat() * 0.5f) * a_fDeltaTime;
  // A long step would otherwise reverse the particle: with a draw of 0, 0.1 s keeps 0.8 of the
  // velocity, but 0.6 s would give -0.2. Gravity is added after the slowing, so this step's share
  // is not reduced.
  if (fKeep < 0.0f) fKeep = 0.0f;
  a_rParticle.vVelocity.Multiply(fKeep);
  ParticleUpdateMove(a_rParticle, a_rRecord.fGravity, a_fDeltaTime);
}

// Only x and z are nudged; upward movement has to come from the starting velocity or a negative
// gravity, as +Y is down.
void ParticleUpdateRise(AParticle& a_rParticle, const AParticleLibrary::EmitterRecord& a_rRecord, TFLOAT a_fDeltaTime)
{
  a_rParticle.vVelocity.x += s_oParticleUpdateRandom1.GetFloat2() * 0.5f * a_fDeltaTime;
  a_rParticle.vVelocity.z += s_oParticleUpdateRandom1.GetFloat2() * 0.5f * a_fDeltaTime;
  ParticleUpdateMove(a_rParticle, a_rRecord.fGravity, a_fDeltaTime);
}

void ParticleUpdateFlutter(AParticle& a_rParticle, const AParticleLibrary::EmitterRecord& a_rRecord, TFLOAT a_fDeltaTime)
{
  a_rParticle.vVelocity.x += s_oParticleUpdateRandom2.GetFloat2() * 4.0f * a_fDeltaTime;
  a_rParticle.vVelocity.z += s_oParticleUpdateRandom2.GetFloat2() * 4.0f * a_fDeltaTime;
  // The sideways kicks go in before the drag, which therefore damps them as well and also draws
  // from generator 0.
  ParticleUpdateDrag(a_rParticle, a_rRecord, a_fDeltaTime);
}

void ParticleUpdateSwirl(AParticle& a_rParticle, const AParticleLibrary::EmitterRecord& a_rRecord, TFLOAT a_fDeltaTime)
{
  // A quarter turn a second, a little more or less.
  const TFLOAT fAngle = (1.5707964f + s_oParticleUpdateRandom3.GetFloat2() * 0.3f) * a_fDeltaTime;
  const TFLOAT fCos = TMath::Cos(fAngle), fSin = TMath::Sin(fAngle);
  // The old x is kept because the z line needs it after x is overwritten. The turn is about Y: (1,
  // 0) in x and z becomes (0, 1) after a quarter turn.
  const TFLOAT fX = a_rParticle.vVelocity.x;
  a_rParticle.vVelocity.x = fX * fCos - a_rParticle.vVelocity.z * fSin;
  a_rParticle.vVelocity.z = fX * fSin + a_rParticle.vVelocity.z * fCos;
  ParticleUpdateMove(a_rParticle, a_rRecord.fGravity, a_fDeltaTime);
}

void ParticleUpdateStill(AParticle&, const AParticleLibrary::EmitterRecord&, TFLOAT) {}

// Indexed by the motion number, so the order must match the Motion values.
const AParticleEmitter::t_Motion s_afnParticleUpdateMotions[AParticleEmitter::NUM_MOTIONS] = {
    ParticleUpdateBallistic, ParticleUpdateDrag, ParticleUpdateRise, ParticleUpdateFlutter, ParticleUpdateSwirl, ParticleUpdateStill,
};

}  // namespace

// Neighbouring seeds give each generator its own start: 100 seeds them with 100 to 104.
void AParticleGenericEmitter::SeedRandom(TUINT32 a_uiSeed)
{
  ms_oRandom.SetSeed(a_uiSeed);
  s_oParticleUpdateRandom0.SetSeed(a_uiSeed + 1);
  s_oParticleUpdateRandom1.SetSeed(a_uiSeed + 2);
  s_oParticleUpdateRandom2.SetSeed(a_uiSeed + 3);
  s_oParticleUpdateRandom3.SetSeed(a_uiSeed + 4);
}

// An unknown number falls back to the still motion, so callers get a function they can call.
AParticleEmitter::t_Motion AParticleEmitter::GetMotion(TINT32 a_iMotion)
{
  return a_iMotion >= 0 && a_iMotion < NUM_MOTIONS ? s_afnParticleUpdateMotions[a_iMotion] : s_afnParticleUpdateMotions[MOTION_STILL];
}
